// The settings table of the user's documentation against the program's own table: every value
// the program keeps is named there, nothing else is, and a default written as a plain value is
// the program's default.
//   settings_doc_test FILE.md   (the table under the file's "## Settings" heading)

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "settings/SettingsTable.h"

namespace {

std::string documentPath;

struct DocumentedValue {
  std::string defaultText;  // empty when the document gives no plain value
  bool plainDefault = false;
};

// The `quoted` parts of a text, in order.
std::vector<std::string> Quoted(const std::string& text) {
  std::vector<std::string> parts;
  for (std::size_t open = text.find('`'); open != std::string::npos; open = text.find('`', open + 1)) {
    const std::size_t close = text.find('`', open + 1);
    if (close == std::string::npos) break;
    parts.push_back(text.substr(open + 1, close - open - 1));
    open = close;
  }
  return parts;
}

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The rows "| `Name` | meaning | default |" of the table under "## Settings"; a row may name
// several values ("`A`, `B`"), with as many defaults.
std::map<std::string, DocumentedValue> DocumentedSettings(const std::string& document) {
  const std::size_t heading = document.find("\n## Settings\n");
  if (heading == std::string::npos) {
    ADD_FAILURE() << documentPath << " has no \"## Settings\" heading";
    return {};
  }
  const std::size_t end = document.find("\n## ", heading + 1);
  std::istringstream section(document.substr(heading, end == std::string::npos ? end : end - heading));
  std::map<std::string, DocumentedValue> values;
  for (std::string line; std::getline(section, line);) {
    if (line.rfind("| `", 0) != 0) continue;
    std::vector<std::string> cells;
    std::istringstream row(line.substr(1));
    for (std::string cell; std::getline(row, cell, '|');) cells.push_back(Trimmed(cell));
    if (cells.size() < 3) {
      ADD_FAILURE() << "a row of fewer than three cells: " << line;
      continue;
    }
    const std::vector<std::string> names = Quoted(cells[0]);
    const std::string& defaults = cells[2];
    std::vector<std::string> plain;
    if (defaults == "empty") plain.assign(names.size(), "");
    if (defaults.rfind('`', 0) == 0) plain = Quoted(defaults);
    if (!plain.empty() && plain.size() != names.size())
      ADD_FAILURE() << "a row of " << names.size() << " values with " << plain.size()
                    << " defaults: " << line;
    for (std::size_t i = 0; i < names.size(); ++i) {
      DocumentedValue value;
      if (plain.size() == names.size()) value = {plain[i], true};
      if (!values.emplace(names[i], value).second) ADD_FAILURE() << names[i] << " is in the table twice";
    }
  }
  return values;
}

std::map<std::string, DocumentedValue> ReadDocument() {
  std::ifstream file(documentPath, std::ios::binary);
  if (!file) {
    ADD_FAILURE() << "cannot read " << documentPath;
    return {};
  }
  std::ostringstream text;
  text << file.rdbuf();
  return DocumentedSettings(text.str());
}

TEST(SettingsDocument, NamesEveryValueOfTheProgramAndNoOther) {
  const std::map<std::string, DocumentedValue> documented = ReadDocument();
  std::set<std::string> kept;
  for (const SettingRow& row : SettingsTable()) {
    kept.insert(row.name);
    EXPECT_TRUE(documented.count(row.name)) << row.name << " is missing from " << documentPath;
  }
  for (const auto& [name, value] : documented)
    EXPECT_TRUE(kept.count(name)) << documentPath << " names " << name << ", which the program does not keep";
}

TEST(SettingsDocument, PlainDefaultsAreTheProgramsDefaults) {
  const std::map<std::string, DocumentedValue> documented = ReadDocument();
  const Settings defaults;
  int compared = 0;
  for (const SettingRow& row : SettingsTable()) {
    const auto found = documented.find(row.name);
    if (found == documented.end() || !found->second.plainDefault) continue;
    EXPECT_EQ(found->second.defaultText, row.format(defaults)) << row.name << " in " << documentPath;
    ++compared;
  }
  EXPECT_GT(compared, 0) << "no default of " << documentPath << " is a plain value";
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: settings_doc_test FILE.md\n");
    return 2;
  }
  documentPath = argv[1];
  return RUN_ALL_TESTS();
}
