#pragma once

// One reference to a COM object, released on every way out.

namespace vcl {

template <typename Interface>
class ComRef {
 public:
  ComRef() = default;
  ~ComRef() {
    if (object_) object_->Release();
  }
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;
  Interface* get() const { return object_; }
  Interface* operator->() const { return object_; }
  // Where a creating call (CoCreateInstance, SHCreateItemFromParsingName) puts the new reference.
  void** Out() { return reinterpret_cast<void**>(&object_); }
  // The same for a call that gives the interface itself (IFileDialog::GetResult).
  Interface** Slot() { return &object_; }

 private:
  Interface* object_ = nullptr;
};

}  // namespace vcl
