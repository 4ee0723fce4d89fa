#include "clipput/ClipputOptions.h"

#include "common/CommandLine.h"

const char kClipputUsage[] =
    "usage: clipput --text TEXT | --empty | --picture WxH [--pattern test|desktop] [--seed N] | --bmp FILE\n"
    "               [--as ddb|dib|section] [--bpp 1|4|8|16|24|32] [--bitfields] [--bottom-up|--top-down]\n"
    "               [--repeat N] [--interval MS] [--step EVENT] [--hold MS [--swap WxH]] [--report]\n"
    "  --as ddb      CF_BITMAP compatible with the screen (default)\n"
    "  --as dib      CF_DIB of --bpp bits (palette up to 8 bits, 5-5-5 at 16 bits); --bitfields gives\n"
    "                5-6-5 masks at 16 bits and red-in-the-low-byte masks at 32 bits\n"
    "  --as section  CF_BITMAP holding a 24-bit DIB section\n"
    "  --step EVENT  before each put after the first, waits until the named event is set\n"
    "  --hold MS     opens the clipboard again right after the last put and keeps it open MS ms\n"
    "  --swap WxH    at the end of the hold, puts a picture of that size before closing the clipboard\n"
    "  --report      prints 'frequency <counts per second>' once, then 'set <n> <counter>' with the\n"
    "                performance counter taken right before each SetClipboardData\n";

namespace {

[[noreturn]] void Refuse(const std::string& why) {
  throw tools::UsageError("clipput: " + why);
}

void ReadSize(const std::string& text, ClipputOptions& o) {
  const auto x = text.find_first_of("xX");
  if (x == std::string::npos) Refuse("--picture needs WIDTHxHEIGHT, not '" + text + "'");
  o.width = tools::ParseInt("clipput", text.substr(0, x), "--picture width", 1);
  o.height = tools::ParseInt("clipput", text.substr(x + 1), "--picture height", 1);
}

}  // namespace

ClipputOptions ParseClipputOptions(const std::vector<std::string>& args) {
  ClipputOptions o;
  bool contentGiven = false, bppGiven = false, orientationGiven = false;
  auto setContent = [&](ClipputOptions::Content c) {
    if (contentGiven) Refuse("give only one of --text, --empty, --picture and --bmp");
    contentGiven = true;
    o.content = c;
  };

  tools::CommandLine line("clipput", args);
  while (!line.Done()) {
    const std::string a = line.Next();
    const auto value = [&]() -> const std::string& { return line.Value(); };
    if (a == "--text") {
      setContent(ClipputOptions::Content::Text);
      o.text = value();
    } else if (a == "--empty") {
      setContent(ClipputOptions::Content::Nothing);
    } else if (a == "--picture") {
      setContent(ClipputOptions::Content::Picture);
      ReadSize(value(), o);
    } else if (a == "--bmp") {
      setContent(ClipputOptions::Content::BmpFile);
      o.bmpFile = value();
    } else if (a == "--pattern") {
      o.pattern = value();
      if (o.pattern != "test" && o.pattern != "desktop") Refuse("unknown --pattern '" + o.pattern + "'");
    } else if (a == "--seed") {
      o.seed = static_cast<unsigned>(line.IntValue(0));
    } else if (a == "--as") {
      const std::string& kind = value();
      if (kind == "ddb")
        o.kind = ClipputOptions::Kind::Ddb;
      else if (kind == "dib")
        o.kind = ClipputOptions::Kind::Dib;
      else if (kind == "section")
        o.kind = ClipputOptions::Kind::Section;
      else
        Refuse("unknown --as '" + kind + "'");
    } else if (a == "--bpp") {
      o.bitsPerPixel = line.IntValue(1);
      bppGiven = true;
      if (o.bitsPerPixel != 1 && o.bitsPerPixel != 4 && o.bitsPerPixel != 8 && o.bitsPerPixel != 16 &&
          o.bitsPerPixel != 24 && o.bitsPerPixel != 32)
        Refuse("--bpp must be 1, 4, 8, 16, 24 or 32");
    } else if (a == "--bitfields") {
      o.bitfields = true;
    } else if (a == "--top-down" || a == "--bottom-up") {
      o.topDown = a == "--top-down";
      orientationGiven = true;
    } else if (a == "--repeat") {
      o.repeat = line.IntValue(1);
    } else if (a == "--interval") {
      o.intervalMs = line.IntValue(0);
    } else if (a == "--step") {
      o.stepEvent = value();
    } else if (a == "--hold") {
      o.holdMs = line.IntValue(0);
    } else if (a == "--swap") {
      ClipputOptions size;
      ReadSize(value(), size);
      o.swapWidth = size.width;
      o.swapHeight = size.height;
    } else if (a == "--report") {
      o.report = true;
    } else {
      Refuse("unknown argument '" + a + "'");
    }
  }

  if (!contentGiven) Refuse("nothing to put");
  if (o.swapWidth && (o.holdMs == 0 || o.content != ClipputOptions::Content::Picture))
    Refuse("--swap needs --hold and --picture");
  const bool picture =
      o.content == ClipputOptions::Content::Picture || o.content == ClipputOptions::Content::BmpFile;
  if (!picture && (bppGiven || orientationGiven || o.bitfields))
    Refuse("--bpp, --bitfields, --top-down and --bottom-up are for pictures");
  if (o.kind != ClipputOptions::Kind::Dib && (bppGiven || orientationGiven || o.bitfields))
    Refuse("--bpp, --bitfields, --top-down and --bottom-up are for --as dib");
  if (o.bitfields && o.bitsPerPixel != 16 && o.bitsPerPixel != 32) Refuse("--bitfields needs --bpp 16 or 32");
  return o;
}
