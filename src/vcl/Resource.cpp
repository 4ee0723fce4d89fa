#include "vcl/Resource.h"

#include <string>

#include "base/Exception.h"

namespace vcl {

std::string_view ResourceBytes(const char* name, const char* type) {
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC info = FindResourceA(module, name, type);
  HGLOBAL loaded = info ? LoadResource(module, info) : nullptr;
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) throw Exception(std::string("Resource ") + name + " not found");
  return {static_cast<const char*>(bytes), SizeofResource(module, info)};
}

}  // namespace vcl
