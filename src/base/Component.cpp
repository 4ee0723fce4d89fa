#include "base/Component.h"

#include <algorithm>

namespace vcl {

namespace {

void RemoveOne(std::vector<TComponent*>& list, TComponent* item) {
  auto at = std::find(list.begin(), list.end(), item);
  if (at != list.end()) list.erase(at);
}

}  // namespace

TComponent::~TComponent() {
  for (TComponent* other : watched_) RemoveOne(other->watchers_, this);
  // A watcher may stop watching others from Freed: take the list first.
  std::vector<TComponent*> watchers = std::move(watchers_);
  for (TComponent* watcher : watchers) {
    RemoveOne(watcher->watched_, this);
    watcher->Freed(this);
  }
}

void TComponent::FreeNotification(TComponent* other) {
  if (!other || other == this || std::count(watched_.begin(), watched_.end(), other)) return;
  watched_.push_back(other);
  other->watchers_.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* other) {
  if (!other) return;
  RemoveOne(watched_, other);
  RemoveOne(other->watchers_, this);
}

}  // namespace vcl
