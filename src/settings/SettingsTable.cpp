#include "settings/SettingsTable.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "util/RegCodec.h"

namespace {

// How a member's type is stored as text.
template <class T>
struct Codec {
  std::function<std::string(const T&)> format;
  std::function<std::optional<T>(std::string_view)> parse;
};

const Codec<bool> kBool{Reg::FormatBool, Reg::ParseBool};

const Codec<std::string> kText{[](const std::string& text) { return text; },
                               [](std::string_view text) { return std::optional<std::string>(text); }};

Codec<int> IntWithin(int lowest, int highest) {
  return {Reg::FormatInt, [=](std::string_view text) -> std::optional<int> {
            const std::optional<std::int32_t> value = Reg::ParseInt(text);
            if (!value || *value < lowest || *value > highest) return std::nullopt;
            return *value;
          }};
}

const Codec<int> kInt = IntWithin(INT32_MIN, INT32_MAX);

// A number out of range is taken to the nearest end, as a scroll bar takes a position.
Codec<int> IntClampedTo(int lowest, int highest) {
  return {Reg::FormatInt, [=](std::string_view text) -> std::optional<int> {
            const std::optional<std::int32_t> value = Reg::ParseInt(text);
            if (!value) return std::nullopt;
            return std::clamp<int>(*value, lowest, highest);
          }};
}

const Codec<int> kOverlayTop{Reg::FormatInt, ParseOverlayTop};

const Codec<std::string> kFontFace{kText.format, [](std::string_view face) -> std::optional<std::string> {
                                     if (face.empty() || face.size() >= 64) return std::nullopt;
                                     return std::string(face);
                                   }};

// 0x00BBGGRR, stored as a decimal number.
const Codec<std::uint32_t> kColour{
    [](const std::uint32_t& colour) { return Reg::FormatInt(static_cast<std::int32_t>(colour)); },
    [](std::string_view text) -> std::optional<std::uint32_t> {
      const std::optional<std::int32_t> value = Reg::ParseInt(text);
      if (!value || *value < 0 || *value > 0xFFFFFF) return std::nullopt;
      return static_cast<std::uint32_t>(*value);
    }};

const Codec<SimulatorChoice> kSimulatorChoice{SimulatorChoiceText, ParseSimulatorChoice};
const Codec<std::uint32_t> kIpv4{Ipv4Text, ParseIpv4};
const Codec<std::uint16_t> kPort{[](const std::uint16_t& port) { return std::to_string(port); }, ParsePort};

enum class Access { ReadWrite, ReadOnly };

// A member of Settings, or a member of a member (a part of a text style, of the simulator
// settings): Member(&Settings::simulator, &SimulatorSettings::choice).
template <class... Path>
struct Member {
  explicit Member(Path... path) : path(path...) {}
  template <class S>
  decltype(auto) operator()(S& settings) const {
    return std::apply([&](auto... step) -> decltype(auto) { return (settings.*....*step); }, path);
  }
  std::tuple<Path...> path;
};

template <class T, class... Path>
SettingRow Row(std::string name, Member<Path...> member, Codec<T> codec, Access access = Access::ReadWrite) {
  static_assert(std::is_same_v<std::remove_cvref_t<decltype(member(std::declval<Settings&>()))>, T>,
                "the codec is for another type than the member");
  return {std::move(name), [=](const Settings& settings) { return codec.format(member(settings)); },
          [=](Settings& settings, std::string_view text) {
            if (std::optional<T> value = codec.parse(text)) member(settings) = std::move(*value);
          },
          access == Access::ReadWrite};
}

template <class T>
SettingRow Row(std::string name, T Settings::*member, Codec<T> codec, Access access = Access::ReadWrite) {
  return Row(std::move(name), Member(member), std::move(codec), access);
}

std::vector<SettingRow> MakeSettingsTable() {
  using S = Settings;
  return {
      Row("JpgQuality", &S::jpgQuality, IntClampedTo(25, 100)),
      Row("SoundsCheck", &S::sounds, kBool),
      Row("ClickShotCheck", &S::clickShot, kBool),
      Row("Monitor", &S::monitor, kInt),
      Row("SaveHalfSize", &S::halfSize, kBool),
      Row("Overlay", &S::overlay, kText),
      Row("FsimEnable", &S::simulatorLine, kBool),
      Row("FsimLatLon", &S::latLon, kBool),
      Row("Simulator", Member(&S::simulator, &SimulatorSettings::choice), kSimulatorChoice),
      // Where X-Plane listens, for a simulator on another computer: set by hand, never written.
      Row("XPlaneHost", Member(&S::simulator, &SimulatorSettings::xplane, &XPlaneAddress::host), kIpv4,
          Access::ReadOnly),
      Row("XPlanePort", Member(&S::simulator, &SimulatorSettings::xplane, &XPlaneAddress::port), kPort,
          Access::ReadOnly),
      Row("GeotagCheck", &S::geotag, kBool),
      Row("TrackCheck", &S::recordTrack, kBool),
      Row("Folder", &S::folder, kText),
      Row("Prefix", &S::prefix, kText),
      Row("OverlayTop", &S::overlayTop, kOverlayTop),
      Row("OverlayFontFace", Member(&S::overlayStyle, &TextStyle::face), kFontFace),
      Row("OverlayFontSize", Member(&S::overlayStyle, &TextStyle::points), IntWithin(6, 200)),
      Row("OverlayFontColor", Member(&S::overlayStyle, &TextStyle::colour), kColour),
      Row("LocationFontFace", Member(&S::positionStyle, &TextStyle::face), kFontFace),
      Row("LocationFontSize", Member(&S::positionStyle, &TextStyle::points), IntWithin(6, 200)),
      Row("LocationFontColor", Member(&S::positionStyle, &TextStyle::colour), kColour),
      Row("CaptureKey", &S::captureKey, kText),
      Row("CaptureButton", &S::captureButton, kText),
      Row("NotifyCheck", &S::notify, kBool),
  };
}

}  // namespace

const std::vector<SettingRow>& SettingsTable() {
  static const std::vector<SettingRow> table = MakeSettingsTable();
  return table;
}

Settings LoadSettings(const Settings& defaults, const ReadSetting& read) {
  Settings settings = defaults;
  for (const SettingRow& row : SettingsTable()) row.parse(settings, read(row.name, row.format(defaults)));
  return settings;
}

void SaveSettings(const Settings& settings, const WriteSetting& write) {
  for (const SettingRow& row : SettingsTable())
    if (row.written) write(row.name, row.format(settings));
}
