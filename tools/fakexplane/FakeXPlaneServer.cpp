#include "FakeXPlaneServer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

#include "common/CircuitRoute.h"

namespace {

void Append(std::vector<std::uint8_t>& packet, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  packet.insert(packet.end(), bytes, bytes + size);
}

void AppendPair(std::vector<std::uint8_t>& packet, std::uint32_t index, float value) {
  Append(packet, &index, 4);
  Append(packet, &value, 4);
}

std::vector<std::uint8_t> Header(const char* kind = "RREF") {
  std::vector<std::uint8_t> packet(kind, kind + 4);
  packet.push_back(',');
  return packet;
}

bool EndsWith(const std::string& text, const char* end) {
  const std::size_t length = std::strlen(end);
  return text.size() >= length && text.compare(text.size() - length, length, end) == 0;
}

}  // namespace

FakeXPlaneServer::FakeXPlaneServer(const FakeXPlaneOptions& options) : options_(options) {
  if (!options.LogFile.empty()) {
    log_ = std::fopen(options.LogFile.c_str(), "w");
    if (!log_) throw std::runtime_error("fakexplane: cannot write the log file " + options.LogFile);
  }
}

FakeXPlaneServer::~FakeXPlaneServer() {
  if (log_) std::fclose(log_);
}

void FakeXPlaneServer::Log(const std::string& line) {
  if (!log_) return;
  std::fputs((line + "\n").c_str(), log_);
  std::fflush(log_);  // the tests may end this process at any time
}

// The character of a byte-array element ("sim/aircraft/view/acf_ICAO[2]"), 0 beyond the text.
float CharOf(const std::string& dataref, const std::string& array, const std::string& text) {
  const std::string prefix = array + "[";
  if (dataref.rfind(prefix, 0) != 0 || dataref.back() != ']') return -1.0f;
  const std::size_t element = std::strtoul(dataref.c_str() + prefix.size(), nullptr, 10);
  return element < text.size() ? static_cast<unsigned char>(text[element]) : 0.0f;
}

float FakeXPlaneServer::ValueOf(const std::string& dataref, std::uint64_t nowMs) const {
  const double seconds = static_cast<double>(nowMs - startMs_) / 1000.0;
  const CircuitPoint at =
      options_.FlyTo
          ? LegAt(seconds, {options_.Latitude, options_.Longitude}, *options_.FlyTo, options_.LegKnots)
      : options_.CircuitKnots > 0
          ? CircuitAt(seconds, options_.Latitude, options_.Longitude, options_.CircuitKnots)
          : CircuitPoint{options_.Latitude, options_.Longitude, 0, 0, 0};
  if (dataref == "sim/cockpit2/gauges/indicators/altitude_ft_pilot")
    return static_cast<float>(options_.Altitude);
  if (dataref == "sim/flightmodel/position/latitude") return static_cast<float>(at.latitude);
  if (dataref == "sim/flightmodel/position/longitude") return static_cast<float>(at.longitude);
  if (dataref == "sim/flightmodel/position/true_psi") return static_cast<float>(at.headingDegrees);
  // X-Plane gives the track from -180 to 180.
  if (dataref == "sim/flightmodel/position/hpath")
    return static_cast<float>(at.trackDegrees > 180 ? at.trackDegrees - 360 : at.trackDegrees);
  if (dataref == "sim/flightmodel/position/groundspeed")
    return static_cast<float>(at.groundSpeedKnots * 1852 / 3600);
  for (const auto& [array, text] :
       {std::pair<std::string, std::string>{"sim/aircraft/view/acf_ICAO", options_.AircraftType},
        {"sim/aircraft/view/acf_tailnum", options_.TailNumber}})
    if (const float c = CharOf(dataref, array, text); c >= 0) return c;
  return 0.0f;  // as X-Plane does for a name it does not know
}

void FakeXPlaneServer::Receive(const std::uint8_t* data, std::size_t size, Subscriber from,
                               std::uint64_t nowMs) {
  if (size < 13 || std::memcmp(data, "RREF", 5) != 0) {
    Log("ignored " + std::to_string(size) + " bytes");
    return;
  }
  std::uint32_t frequency, index;
  std::memcpy(&frequency, data + 5, 4);
  std::memcpy(&index, data + 9, 4);
  const std::size_t nameSize = std::min<std::size_t>(size - 13, 400);
  const std::string dataref(reinterpret_cast<const char*>(data + 13),
                            strnlen(reinterpret_cast<const char*>(data + 13), nameSize));
  for (auto it = subscriptions_.begin(); it != subscriptions_.end(); ++it)
    if (it->to == from && it->index == index) {
      subscriptions_.erase(it);
      break;
    }
  if (startMs_ == 0) startMs_ = nowMs;
  if (frequency == 0) {
    Log("unsubscribe " + std::to_string(index) + " " + dataref);
    return;
  }
  Log("subscribe " + std::to_string(index) + " " + std::to_string(frequency) + " " + dataref);
  subscriptions_.push_back({from, index, frequency, dataref, nowMs + options_.LateMs});
}

std::vector<Answer> FakeXPlaneServer::DueAnswers(std::uint64_t nowMs) {
  std::vector<Subscriber> subscribers;
  for (const Subscription& s : subscriptions_)
    if (s.nextMs <= nowMs && std::find(subscribers.begin(), subscribers.end(), s.to) == subscribers.end())
      subscribers.push_back(s.to);

  std::vector<Answer> answers;
  for (const Subscriber& to : subscribers) {
    std::vector<Subscription*> due;
    for (Subscription& s : subscriptions_)
      if (s.to == to && s.nextMs <= nowMs) {
        due.push_back(&s);
        s.nextMs = nowMs + 1000 / std::min<std::uint32_t>(std::max<std::uint32_t>(s.frequency, 1), 1000);
      }
    if (options_.SpoilMode != Spoil::None) {
      Answer spoiled{to, Header(), true};
      const float nan = std::numeric_limits<float>::quiet_NaN();
      const float inf = std::numeric_limits<float>::infinity();
      for (const Subscription* s : due) {
        float value = 0.0f;  // what must never show
        std::uint32_t index = s->index;
        if (options_.SpoilMode == Spoil::NotANumber) value = nan;
        if (options_.SpoilMode == Spoil::Infinite) value = inf;
        if (options_.SpoilMode == Spoil::Index) index -= 64;  // a reading's block of indexes
        if (options_.SpoilMode == Spoil::Range) {
          value = ValueOf(s->dataref, nowMs);
          if (EndsWith(s->dataref, "/latitude")) value = 95.0f;
          if (EndsWith(s->dataref, "/longitude")) value = -200.0f;
        }
        AppendPair(spoiled.packet, index, value);
      }
      switch (options_.SpoilMode) {
        case Spoil::Header:
          spoiled.packet[3] = 'X';
          break;
        case Spoil::Short:
          spoiled.packet.resize(5);
          break;
        case Spoil::Truncated:
          spoiled.packet.resize(spoiled.packet.size() - 3);
          break;
        case Spoil::Oversized:
          for (int i = 0; i < 100; ++i)
            AppendPair(spoiled.packet, 0xFFFFFF00u + static_cast<std::uint32_t>(i), 1.0f);
          break;
        default:
          break;
      }
      answers.push_back(std::move(spoiled));
    }
    if (options_.Silent) continue;
    Answer sound{to, Header(), false};
    for (const Subscription* s : due) AppendPair(sound.packet, s->index, ValueOf(s->dataref, nowMs));
    answers.push_back(std::move(sound));
  }
  return answers;
}
