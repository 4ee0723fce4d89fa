#include "imaging/StdioFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#ifdef __GLIBC__

namespace {

// A stream over nothing whose writes or whose close fail as a full share or a lost network
// drive makes them fail.
struct Faults {
  bool write;
  bool close;
};

ssize_t Write(void* cookie, const char*, size_t size) {
  return static_cast<Faults*>(cookie)->write ? -1 : static_cast<ssize_t>(size);
}

int Close(void* cookie) {
  return static_cast<Faults*>(cookie)->close ? -1 : 0;
}

TEST(StdioFile, CloseStreamReportsWhatFailsOnlyAtTheClose) {
  const struct {
    Faults faults;
    bool closed;
  } cases[] = {{{false, false}, true}, {{true, false}, false}, {{false, true}, false}};
  for (auto c : cases) {
    Faults faults = c.faults;
    imaging::StdioFile file(fopencookie(&faults, "wb", {nullptr, &Write, nullptr, &Close}));
    ASSERT_TRUE(file);
    std::fputs("buffered until the close", file.get());  // the failing write comes at the close
    EXPECT_EQ(imaging::CloseStream(file), c.closed) << faults.write << faults.close;
    EXPECT_FALSE(file);
  }
}

}  // namespace

#endif

// Controlled folder access refuses a write as a permission would: the text names the folder and
// where to allow Glimpso, and keeps the failing operation's own words first.
TEST(CreateFailureText, NamesTheFolderAndWhereToAllowGlimpsoOnlyWhereAccessWasRefused) {
  const std::string file = "C:\\Users\\Pilot\\Pictures\\Glimpso\\Demo-2027-jan-2-001.jpg";
  const std::string failed = imaging::CreateFailureText(file, imaging::CreateResult::Failed);
  EXPECT_EQ(failed, "Can't create output file '" + file + "'");
  const std::string refused = imaging::CreateFailureText(file, imaging::CreateResult::Refused);
  EXPECT_EQ(
      refused.rfind(failed + ": Windows refused to write into C:\\Users\\Pilot\\Pictures\\Glimpso. ", 0), 0u)
      << refused;
  EXPECT_NE(refused.find("Allow an app through Controlled folder access"), std::string::npos);
}
