#include "settings/SettingsTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "settings/Settings.h"

namespace {

// A registry key as a map of value names to texts.
using Store = std::map<std::string, std::string>;

Settings Load(const Store& store, const Settings& defaults = Settings{}) {
  return LoadSettings(defaults, [&](const std::string& name, const std::string& defaultText) {
    const auto found = store.find(name);
    return found == store.end() ? defaultText : found->second;
  });
}

std::vector<std::pair<std::string, std::string>> Save(const Settings& settings) {
  std::vector<std::pair<std::string, std::string>> written;
  SaveSettings(settings,
               [&](const std::string& name, const std::string& text) { written.emplace_back(name, text); });
  return written;
}

Settings With(const std::function<void(Settings&)>& change) {
  Settings settings;
  change(settings);
  return settings;
}

TEST(SettingsTable, AnEmptyStoreGivesTheDefaults) {
  const Settings defaults = DefaultSettings("C:\\Program Files\\Glimpso\\", "PILOT-PC");
  const Settings loaded = Load({}, defaults);
  EXPECT_EQ(loaded, defaults);
  EXPECT_EQ(loaded.folder, "C:\\Program Files\\Glimpso\\");
  EXPECT_EQ(loaded.prefix, "PILOT-PC");
  EXPECT_EQ(loaded.jpgQuality, 90);
  EXPECT_TRUE(loaded.sounds && loaded.simulatorLine && loaded.geotag && loaded.recordTrack);
  EXPECT_FALSE(loaded.latLon || loaded.halfSize || loaded.clickShot);
  EXPECT_EQ(loaded.overlay, "");
  EXPECT_EQ(loaded.monitor, 0);
  EXPECT_EQ(DefaultSettings("C:\\", "").prefix, "Snap");  // a computer without a name
}

// Each stored text against what it gives; a text that does not decode keeps the default.
TEST(SettingsTable, StoredTextsDecodeOrKeepTheDefault) {
  const struct {
    std::string name;
    std::string text;
    Settings expected;
  } cases[] = {
      {"JpgQuality", "10", With([](Settings& s) { s.jpgQuality = 25; })},  // as the bar clamps it
      {"JpgQuality", "101", With([](Settings& s) { s.jpgQuality = 100; })},
      {"JpgQuality", "abc", Settings{}},
      {"JpgQuality", "", Settings{}},
      {"SoundsCheck", "FALSE", With([](Settings& s) { s.sounds = false; })},
      {"SoundsCheck", "0", Settings{}},
      {"ClickShotCheck", " true", Settings{}},
      {"Monitor", "-1", With([](Settings& s) { s.monitor = -1; })},
      {"Monitor", "2147483648", Settings{}},
      {"Overlay", "Flight 7", With([](Settings& s) { s.overlay = "Flight 7"; })},
      {"Folder", "", With([](Settings& s) { s.folder = ""; })},  // an empty text is a text
      {"Prefix", "", With([](Settings& s) { s.prefix = ""; })},
      {"Simulator", "xplane", With([](Settings& s) { s.simulator.choice = SimulatorChoice::XPlane; })},
      {"Simulator", "msfs", Settings{}},
      {"XPlaneHost", "192.168.1.20", With([](Settings& s) { s.simulator.xplane.host = 0xC0A80114; })},
      {"XPlaneHost", "example.org", Settings{}},
      {"XPlanePort", "49001", With([](Settings& s) { s.simulator.xplane.port = 49001; })},
      {"XPlanePort", "0", Settings{}},
      {"OverlayTop", "0", With([](Settings& s) { s.overlayTop = 0; })},
      {"OverlayTop", "10001", Settings{}},
      {"OverlayTop", "-5", Settings{}},
      {"OverlayFontFace", "Consolas", With([](Settings& s) { s.overlayStyle.face = "Consolas"; })},
      {"OverlayFontFace", "", Settings{}},
      {"LocationFontFace", std::string(64, 'x'), Settings{}},
      {"OverlayFontSize", "200", With([](Settings& s) { s.overlayStyle.points = 200; })},
      {"LocationFontSize", "5", Settings{}},
      {"LocationFontColor", "16777215", With([](Settings& s) { s.positionStyle.colour = 0xFFFFFF; })},
      {"OverlayFontColor", "16777216", Settings{}},
      {"OverlayFontColor", "-1", Settings{}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Load({{c.name, c.text}}), c.expected) << c.name << " = '" << c.text << "'";
}

TEST(SettingsTable, SavesEveryWrittenValueInOrderAndReadsItBack) {
  Settings changed;
  changed.jpgQuality = 55;
  changed.sounds = false;
  changed.monitor = -1;  // no entry chosen
  changed.overlay = "Ü 7";
  changed.simulator = {SimulatorChoice::Fsuipc, {0x0A000002, 49005}};
  changed.folder = "shots\\";
  changed.prefix = "";
  changed.overlayTop = 0;
  changed.positionStyle = {"Consolas", 12, 0xFF00FF};
  changed.captureKey = "Ctrl+Shft";  // kept as it was, for the program to refuse and tell
  changed.captureButton = "046D:C215 button 3";
  changed.notify = true;
  const auto written = Save(changed);

  std::vector<std::string> names;
  for (const auto& [name, text] : written) names.push_back(name);
  // The ten values of the first versions in their order, then those that came later.
  const std::vector<std::string> expected = {
      "JpgQuality",      "SoundsCheck",      "ClickShotCheck",   "Monitor",          "SaveHalfSize",
      "Overlay",         "FsimEnable",       "FsimLatLon",       "Simulator",        "GeotagCheck",
      "TrackCheck",      "Folder",           "Prefix",           "OverlayTop",       "OverlayFontFace",
      "OverlayFontSize", "OverlayFontColor", "LocationFontFace", "LocationFontSize", "LocationFontColor",
      "CaptureKey",      "CaptureButton",    "NotifyCheck"};
  EXPECT_EQ(names, expected);  // where X-Plane listens is never written
  const Store stored(written.begin(), written.end());
  EXPECT_EQ(stored.at("JpgQuality"), "55");
  EXPECT_EQ(stored.at("SoundsCheck"), "false");
  EXPECT_EQ(stored.at("Monitor"), "-1");
  EXPECT_EQ(stored.at("Simulator"), "fsuipc");
  EXPECT_EQ(stored.at("LocationFontColor"), "16711935");
  EXPECT_EQ(stored.at("CaptureKey"), "Ctrl+Shft");
  EXPECT_EQ(stored.at("NotifyCheck"), "true");

  // Read back with what was written, and X-Plane's address set by hand.
  Store withAddress = stored;
  withAddress["XPlaneHost"] = "10.0.0.2";
  withAddress["XPlanePort"] = "49005";
  EXPECT_EQ(Load(withAddress), changed);
}

TEST(SettingsTable, EveryValueHasOneRow) {
  std::set<std::string> names;
  for (const SettingRow& row : SettingsTable()) EXPECT_TRUE(names.insert(row.name).second) << row.name;
}

// Every member reaches the capture; a relative folder is taken against the program's folder.
TEST(CaptureSettingsFrom, TakesEveryMemberTheCaptureUses) {
  Settings settings;
  settings.folder = "shots";
  settings.prefix = "Kadr";
  settings.jpgQuality = 33;
  settings.halfSize = true;
  settings.monitor = 2;
  settings.overlay = "Over";
  settings.overlayTop = 99;
  settings.overlayStyle = {"Tahoma", 30, 0x123456};
  settings.positionStyle = {"Verdana", 10, 0x654321};
  settings.simulatorLine = false;
  settings.latLon = true;
  settings.geotag = false;
  settings.recordTrack = false;
  settings.simulator = {SimulatorChoice::XPlane, {0x0A000002, 49005}};
  settings.sounds = false;
  const CaptureSettings capture = CaptureSettingsFrom(settings, "D:\\Glimpso\\");
  EXPECT_EQ(capture.folder, "D:\\Glimpso\\shots");
  EXPECT_EQ(capture.prefix, "Kadr");
  EXPECT_EQ(capture.quality, 33);
  EXPECT_TRUE(capture.halfSize);
  EXPECT_EQ(capture.monitorIndex, 2);
  EXPECT_EQ(capture.overlay, "Over");
  EXPECT_EQ(capture.overlayTop, 99);
  EXPECT_EQ(capture.overlayStyle, settings.overlayStyle);
  EXPECT_EQ(capture.positionStyle, settings.positionStyle);
  EXPECT_FALSE(capture.simulatorLine);
  EXPECT_TRUE(capture.latLon);
  EXPECT_FALSE(capture.geotag);
  EXPECT_FALSE(capture.recordTrack);
  EXPECT_EQ(capture.simulator, settings.simulator);
  EXPECT_FALSE(capture.sounds);

  EXPECT_EQ(CaptureSettingsFrom(Settings{}, "D:\\Glimpso\\").quality, 90);
  settings.folder = "E:\\Shots";
  EXPECT_EQ(CaptureSettingsFrom(settings, "D:\\Glimpso\\").folder, "E:\\Shots");
}

}  // namespace
