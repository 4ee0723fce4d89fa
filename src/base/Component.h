#pragma once

#include <vector>

namespace vcl {

// A non-visual part of a form that other components may point at. A component that keeps a
// pointer to another one watches it (FreeNotification) and is told through Freed when it goes,
// so that no pointer outlives its target.
class TComponent {
 public:
  TComponent() = default;
  virtual ~TComponent();
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  // From now on, Freed(other) is called on this component when `other` is destroyed.
  void FreeNotification(TComponent* other);
  void RemoveFreeNotification(TComponent* other);

 protected:
  virtual void Freed(TComponent* /*component*/) {}

 private:
  std::vector<TComponent*> watchers_;  // told when this one is destroyed
  std::vector<TComponent*> watched_;   // the ones this one is told about
};

}  // namespace vcl
