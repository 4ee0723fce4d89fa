// Feeds arbitrary bytes to the map of a folder's snapshots, from the listed names and the first
// bytes of each file to the KML and GPX documents, and checks that each document is well-formed
// XML whose points lie on the globe. Input: one byte of options (bit 0: latitude and longitude in
// the line), then files separated by "\n--\n", each a name, a byte 0x01, and the file's first bytes.
// Built with libFuzzer by hand (see fuzz/CMakeLists.txt); replay_main.cpp runs the same entry
// point over the committed corpus.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "maps/SnapMap.h"

namespace {

const AirportTable& Airports() {
  static const AirportTable table(
      ParseAirportTable("EHAM\t52.3086\t4.7639\tSchiphol\nNZCH\t-43.4894\t172.5319\tChristchurch\n"));
  return table;
}

[[noreturn]] void Fail() {
  __builtin_trap();
}

// The code point of the UTF-8 character at i, advancing i; fails on anything but valid UTF-8 of
// the characters XML 1.0 allows.
void CheckCharacter(std::string_view doc, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(doc[i]);
  const std::size_t length = lead < 0x80             ? 1
                             : (lead & 0xE0) == 0xC0 ? 2
                             : (lead & 0xF0) == 0xE0 ? 3
                             : (lead & 0xF8) == 0xF0 ? 4
                                                     : 0;
  if (length == 0 || i + length > doc.size()) Fail();
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(doc[i + k]);
    if ((next & 0xC0) != 0x80) Fail();
    c = c << 6 | (next & 0x3F);
  }
  static const char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kLeast[length]) Fail();
  const bool allowed = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
                       (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
  if (!allowed) Fail();
  i += length;
}

// Character data or an attribute value: no '<', and '&' only as one of the five entities.
void CheckText(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') Fail();
    if (text[i] == '&') {
      const std::size_t end = text.find(';', i);
      if (end == std::string_view::npos) Fail();
      const std::string_view entity = text.substr(i, end + 1 - i);
      if (entity != "&amp;" && entity != "&lt;" && entity != "&gt;" && entity != "&quot;" &&
          entity != "&apos;")
        Fail();
      i = end + 1;
      continue;
    }
    CheckCharacter(text, i);
  }
}

double Number(std::string_view text) {
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value)) Fail();
  return value;
}

void CheckLatitude(std::string_view text) {
  if (!(std::fabs(Number(text)) <= 90)) Fail();
}

void CheckLongitude(std::string_view text) {
  if (!(std::fabs(Number(text)) <= 180)) Fail();
}

// "lon,lat[,alt]" separated by blanks and line ends.
void CheckCoordinates(std::string_view text) {
  std::size_t i = 0;
  while (true) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\n')) ++i;
    if (i == text.size()) return;
    std::size_t end = text.find_first_of(" \n", i);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view tuple = text.substr(i, end - i);
    const std::size_t comma = tuple.find(',');
    if (comma == std::string_view::npos) Fail();
    CheckLongitude(tuple.substr(0, comma));
    const std::string_view rest = tuple.substr(comma + 1);
    const std::size_t second = rest.find(',');
    CheckLatitude(rest.substr(0, second));
    if (second != std::string_view::npos) Number(rest.substr(second + 1));
    i = end;
  }
}

// A small check of well-formedness for documents as the writers make them: the declaration, then
// elements that nest and close, attributes in double quotes, text as CheckText wants it or in a
// CDATA section, and the coordinates of the points on the globe.
void CheckDocument(std::string_view doc) {
  const std::string_view declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  if (doc.substr(0, declaration.size()) != declaration) Fail();
  std::vector<std::string> open;
  std::size_t i = declaration.size();
  bool root = false;
  while (i < doc.size()) {
    const std::size_t lt = doc.find('<', i);
    const std::string_view text = doc.substr(i, (lt == std::string_view::npos ? doc.size() : lt) - i);
    CheckText(text);
    if (!open.empty()) {
      if (open.back() == "coordinates") CheckCoordinates(text);
      if (open.back() == "ele") Number(text);
    } else if (text.find_first_not_of(" \n") != std::string_view::npos) {
      Fail();  // text outside the root element
    }
    if (lt == std::string_view::npos) break;
    // A CDATA section (the KML balloon's HTML): characters XML allows, up to its one end.
    if (doc.substr(lt, 9) == "<![CDATA[") {
      const std::size_t end = doc.find("]]>", lt + 9);
      if (end == std::string_view::npos || open.empty()) Fail();
      const std::string_view content = doc.substr(lt + 9, end - lt - 9);
      for (std::size_t k = 0; k < content.size();) CheckCharacter(content, k);
      i = end + 3;
      continue;
    }
    const std::size_t gt = doc.find('>', lt);
    if (gt == std::string_view::npos) Fail();
    std::string_view tag = doc.substr(lt + 1, gt - lt - 1);
    if (!tag.empty() && tag[0] == '/') {
      if (open.empty() || open.back() != tag.substr(1)) Fail();
      open.pop_back();
    } else {
      const bool empty = !tag.empty() && tag.back() == '/';
      if (empty) tag.remove_suffix(1);
      const std::size_t nameEnd = std::min(tag.find(' '), tag.size());
      const std::string name(tag.substr(0, nameEnd));
      if (name.empty() ||
          name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string::npos)
        Fail();
      if (open.empty()) {
        if (root) Fail();  // a second root
        root = true;
      }
      std::string_view attributes = tag.substr(nameEnd);
      while (!attributes.empty()) {
        if (attributes[0] != ' ') Fail();
        const std::size_t equals = attributes.find("=\"");
        if (equals == std::string_view::npos) Fail();
        const std::string_view attribute = attributes.substr(1, equals - 1);
        const std::size_t close = attributes.find('"', equals + 2);
        if (close == std::string_view::npos) Fail();
        const std::string_view value = attributes.substr(equals + 2, close - equals - 2);
        CheckText(value);
        if (attribute == "lat") CheckLatitude(value);
        if (attribute == "lon") CheckLongitude(value);
        attributes = attributes.substr(close + 1);
      }
      if (!empty) open.push_back(name);
    }
    i = gt + 1;
  }
  if (!open.empty() || !root) Fail();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const bool latLon = (data[0] & 1) != 0;
  std::map<std::string, std::string> heads;
  std::vector<std::string> names;
  std::string_view rest = input.substr(1);
  while (true) {
    const std::size_t end = rest.find("\n--\n");
    const std::string_view file = rest.substr(0, end);
    const std::size_t split = file.find('\x01');
    const std::string name(file.substr(0, split));
    if (heads
            .emplace(name,
                     split == std::string_view::npos ? std::string() : std::string(file.substr(split + 1)))
            .second)
      names.push_back(name);
    if (end == std::string_view::npos) break;
    rest = rest.substr(end + 4);
  }
  const SnapMap map = CollectSnapMap(
      names, [&](const std::string& name) { return ReadJpegExif(heads.at(name)); }, Airports(), latLon);
  if (map.snaps.size() + map.withoutPosition != names.size()) Fail();
  CheckDocument(WriteKml(map, names.front()));
  CheckDocument(WriteGpx(map, names.back()));
  return 0;
}
