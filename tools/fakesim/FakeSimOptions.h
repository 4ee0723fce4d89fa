#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How the stand-in misbehaves towards the records it serves, from batch GarbageFrom on.
enum class Garbage {
  None,
  Kind,    // every record's kind becomes 7
  Size,    // every read's size field grows by 4
  Huge,    // every read's size field points far past the block
  Number,  // every read's fourth field becomes an address-like number
  Fill,    // the whole block is filled with 0xAB
  Tail,    // only the last record's kind becomes 7
};

struct FakeSimOptions {
  std::string WindowClass = "FS98MAIN";
  double Latitude = 52.308052;  // Schiphol
  double Longitude = 4.764167;
  double CircuitKnots = 0;  // flies a circuit around the position at this speed (CircuitRoute.h)
  std::int32_t Altitude = 3500;
  std::uint32_t FsuipcVersion = 0x40000000;
  std::uint32_t FsVersion = 0xFADE000C;
  std::uint32_t Reply = 1;
  std::uint32_t ReplyFrom = 1;  // batch from which Reply is given; before it, 1
  bool Zeros = false;
  bool Hang = false;
  Garbage GarbageMode = Garbage::None;
  std::uint32_t GarbageFrom = 2;
  std::string LogFile;
  std::string ReadyEvent;
  std::uint32_t LifetimeSeconds = 0;  // 0: until closed
};

// Throws tools::UsageError with a message for the user on a bad command line.
FakeSimOptions ParseFakeSimOptions(const std::vector<std::string>& arguments);

extern const char kFakeSimUsage[];
