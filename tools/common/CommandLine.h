#pragma once

// The command lines of the test peers and measuring tools: one way to read options and
// numbers, one way to report a wrong command line, one way to end.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Exception.h"

namespace tools {

// A wrong command line: the tool prints the message and its usage and ends with code 2.
class UsageError : public vcl::Exception {
 public:
  using vcl::Exception::Exception;
};

// Walks a tool's arguments in order. Every refusal is a UsageError "<tool>: <why>".
class CommandLine {
 public:
  CommandLine(std::string tool, std::vector<std::string> args);

  bool Done() const { return next_ >= args_.size(); }
  // The next word; the option whose value the next Value() reads.
  const std::string& Next();
  // The value that follows the option just read.
  const std::string& Value();
  // Value() read as a whole number of at least lowest.
  int IntValue(int lowest);
  // Value() read as a number of 0 to 0xFFFFFFFF in the given base.
  std::uint32_t WordValue(int base = 10);
  std::int64_t IntegerValue(int base = 10);
  double DoubleValue();

  [[noreturn]] void Refuse(const std::string& why) const;
  const std::string& Tool() const { return tool_; }

 private:
  std::string tool_;
  std::vector<std::string> args_;
  std::size_t next_ = 0;
  std::string option_;
};

// text as a whole number of at least lowest; what names it in the refusal.
int ParseInt(const std::string& tool, const std::string& text, const std::string& what, int lowest);

// A tool's main: without arguments (unless allowed) it prints the usage and ends with 2; a
// UsageError prints its message and the usage and ends with 2; any other error prints its
// message and ends with 1; otherwise run's result.
int RunTool(int argc, char** argv, const char* usage,
            const std::function<int(const std::vector<std::string>& args)>& run,
            bool allowNoArguments = false);

}  // namespace tools
