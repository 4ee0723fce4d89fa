#include "position/AirportTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>

#include "core/support/ShippedAirportTable.h"

using namespace std::string_literals;

namespace {

void ExpectAirport(const Airport& airport, const std::string& icao, double latitude, double longitude,
                   const std::string& name) {
  EXPECT_EQ(airport.Icao, icao);
  EXPECT_DOUBLE_EQ(airport.Latitude, latitude) << icao;
  EXPECT_DOUBLE_EQ(airport.Longitude, longitude) << icao;
  EXPECT_EQ(airport.Name, name);
}

TEST(AirportTable, ReadsDataLinesAndSkipsCommentsAndEmptyLines) {
  const auto airports = ParseAirportTable(
      ";--------\r\n;ICAO\tLatitude\tLongitude\tCity/Airport\r\n;--------\r\n"
      "AGGH\t-09.417769\t160.053604\tHenderson\r\n"
      "\r\n"
      "EHAM\t52.308052\t004.764167\tSchiphol\r\n"
      "51Z\t65.143707\t-149.369965\tNew Minto\n"              // LF alone ends a line
      "MPR18\t18.115800\t-065.421700\tCamp Garcia Vieques\r"  // CR alone too
      "MMGU\t20.521130\t-103.309600\t\r\n");
  ASSERT_EQ(airports.size(), 5u);
  ExpectAirport(airports[0], "AGGH", -9.417769, 160.053604, "Henderson");
  ExpectAirport(airports[1], "EHAM", 52.308052, 4.764167, "Schiphol");
  ExpectAirport(airports[2], "51Z", 65.143707, -149.369965, "New Minto");
  ExpectAirport(airports[3], "MPR18", 18.1158, -65.4217, "Camp Garcia Vieques");
  ExpectAirport(airports[4], "MMGU", 20.52113, -103.3096, "");
}

TEST(AirportTable, CutsLinesAtTabsOnly) {
  const auto airports = ParseAirportTable(
      "KJFK\t\t40.639447\t-073.779317\tKennedy Intl\r\n"  // two tabs count as one
      "KLAX\t33.942501\t-118.407997\tLos Angeles Intl\tsecond name\tthird\r\n"
      "KLAX\t1\t2\r\n"                // duplicates stay, in file order, without a name
      " ;X\t3\t4\tnot a comment\r\n"  // only a semicolon at the very start makes a comment
      " ;comment\r\n"                 // one word: skipped
      "EHAM\t52.3\r\n"                // two words: skipped
      "EHAM\r\n");
  ASSERT_EQ(airports.size(), 4u);
  ExpectAirport(airports[0], "KJFK", 40.639447, -73.779317, "Kennedy Intl");
  ExpectAirport(airports[1], "KLAX", 33.942501, -118.407997, "Los Angeles Intl");
  ExpectAirport(airports[2], "KLAX", 1, 2, "");
  ExpectAirport(airports[3], " ;X", 3, 4, "not a comment");
}

TEST(AirportTable, NulEndsTheText) {
  const auto airports = ParseAirportTable("AAAA\t1\t2\tA\r\nBB\0BB\t3\t4\r\nCCCC\t5\t6\r\n"s);
  ASSERT_EQ(airports.size(), 1u);
  EXPECT_EQ(airports[0].Icao, "AAAA");
  EXPECT_TRUE(ParseAirportTable(""s).empty());
  EXPECT_TRUE(ParseAirportTable("\0AAAA\t1\t2\r\n"s).empty());
}

struct NumberCase {
  std::string text;
  double value;
};

void PrintTo(const NumberCase& number, std::ostream* out) {
  *out << '"' << number.text << '"';
}

class AirportTableNumbers : public testing::TestWithParam<NumberCase> {};

// Coordinates are read like strtod, but always with a point and decimal only.
TEST_P(AirportTableNumbers, ReadsTheLongestNumericPrefix) {
  const auto airports = ParseAirportTable("XXXX\t" + GetParam().text + "\t" + GetParam().text + "\r\n");
  ASSERT_EQ(airports.size(), 1u);
  EXPECT_EQ(airports[0].Latitude, GetParam().value) << GetParam().text;
  EXPECT_EQ(airports[0].Longitude, GetParam().value) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    AirportTable, AirportTableNumbers,
    testing::Values(NumberCase{"-09.417769", -9.417769}, NumberCase{"004.764167", 4.764167},
                    NumberCase{"  12.5", 12.5}, NumberCase{"+4.5", 4.5}, NumberCase{"7.25 N", 7.25},
                    NumberCase{"52,3", 52}, NumberCase{"1.2.3", 1.2}, NumberCase{"1e2", 100},
                    NumberCase{"2.5E-1x", 0.25}, NumberCase{"3e", 3}, NumberCase{"3e+", 3},
                    NumberCase{".5", 0.5}, NumberCase{"5.", 5}, NumberCase{"-", 0}, NumberCase{".", 0},
                    NumberCase{"0.1", 0.1}, NumberCase{"123456.789012345", 123456.789012345},
                    NumberCase{"1234567.890123456", 1234567.890123456}, NumberCase{"abc", 0},
                    NumberCase{"0x1A", 0}, NumberCase{"inf", 0}, NumberCase{"nan", 0},
                    NumberCase{"1e999", std::numeric_limits<double>::infinity()},
                    NumberCase{"-0.01e400", -std::numeric_limits<double>::infinity()},
                    NumberCase{"1e-999", 0}, NumberCase{"12345e-99999999999999", 0}));

// 3 to 5 capital letters or digits.
bool IsIdentifier(const std::string& text) {
  return text.size() >= 3 && text.size() <= 5 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
         });
}

TEST(AirportTable, ShippedTableIsWellFormed) {
  const std::string& bytes = ShippedAirportTableBytes();
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  EXPECT_EQ(bytes.find('\0'), std::string::npos);
  EXPECT_EQ(bytes.rfind(";", 0), 0u);

  const auto airports = ParseAirportTable(bytes);
  std::size_t lines = 0;
  for (std::size_t pos = 0; (pos = bytes.find("\r\n", pos)) != std::string::npos; pos += 2) ++lines;
  EXPECT_EQ(airports.size(), lines - 3);  // every line but the three comment lines is an airport
  EXPECT_GT(airports.size(), 20000u);

  // Coordinates come out as the C library reads them.
  std::size_t index = 0;
  std::istringstream lineStream(bytes);
  for (std::string line; std::getline(lineStream, line) && index < airports.size();) {
    if (line.empty() || line[0] == ';') continue;
    const std::size_t latitude = line.find('\t') + 1;
    const std::size_t longitude = line.find('\t', latitude) + 1;
    EXPECT_EQ(airports[index].Latitude, std::strtod(line.c_str() + latitude, nullptr)) << line;
    EXPECT_EQ(airports[index].Longitude, std::strtod(line.c_str() + longitude, nullptr)) << line;
    ++index;
  }
  EXPECT_EQ(index, airports.size());

  for (const Airport& airport : airports) {
    EXPECT_TRUE(IsIdentifier(airport.Icao)) << airport.Icao;
    const auto characters = std::count_if(airport.Name.begin(), airport.Name.end(), [](char c) {
      return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    });
    EXPECT_LE(characters, 30) << airport.Icao;  // the names are UTF-8 once read
    EXPECT_TRUE(airport.Latitude >= -90 && airport.Latitude <= 90) << airport.Icao;
    EXPECT_TRUE(airport.Longitude >= -180 && airport.Longitude <= 180) << airport.Icao;
  }
}

}  // namespace
