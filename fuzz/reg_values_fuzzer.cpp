// The settings store's value parsers on any text, as a registry value may hold anything: what
// they accept comes back unchanged through the formatters.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Exception.h"
#include "simulator/SimulatorSettings.h"
#include "util/RegCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto number = Reg::ParseInt(text)) {
    if (Reg::ParseInt(Reg::FormatInt(*number)) != number) __builtin_trap();
  }
  if (const auto flag = Reg::ParseBool(text)) {
    if (Reg::ParseBool(Reg::FormatBool(*flag)) != flag) __builtin_trap();
  }
  if (const auto choice = ParseSimulatorChoice(text)) {
    if (ParseSimulatorChoice(SimulatorChoiceText(*choice)) != choice) __builtin_trap();
  }
  if (const auto host = ParseIpv4(text)) {
    if (ParseIpv4(Ipv4Text(*host)) != host) __builtin_trap();
  }
  if (const auto port = ParsePort(text)) {
    if (*port == 0) __builtin_trap();
  }
  try {
    const std::string key = Reg::KeyPath(text, "fuzz");
    if (key.rfind("Software\\", 0) != 0 || key.size() == 9) __builtin_trap();
  } catch (const vcl::Exception&) {
  }
  return 0;
}
