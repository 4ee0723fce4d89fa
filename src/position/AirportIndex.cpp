#include "position/AirportIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "position/AirportTable.h"

namespace {

constexpr std::uint32_t kLeafSize = 8;

// Slack between the chord that bounds a box and the best distance so far. The arc cosine inside
// GreatCircleDistance is off by up to some 2e-8 radians near zero; the unit vectors' chords by
// far less. A box is skipped only when it lies clearly beyond the best, so nothing that might tie
// or win is ever skipped.
constexpr double kChordSlack = 1e-6;

double Square(double value) {
  return value * value;
}

// The straight-line distance through the sphere, squared, that no point farther than the given
// great-circle distance can undercut.
double ChordBoundSquared(double miles) {
  const double angle = miles / MilesPerRadian();
  const double chord = angle >= std::numbers::pi ? 2.0 : 2.0 * std::sin(angle / 2.0);
  return Square(chord + kChordSlack);
}

// The position as a point on the unit sphere.
void UnitVector(const SpherePoint& point, double (&xyz)[3]) {
  xyz[0] = point.CosLatitude * std::cos(point.LongitudeRadians);
  xyz[1] = point.CosLatitude * std::sin(point.LongitudeRadians);
  xyz[2] = point.SinLatitude;
}

}  // namespace

AirportIndex::AirportIndex(const std::vector<Airport>& airports) {
  points_.reserve(airports.size());
  for (std::size_t index = 0; index < airports.size(); ++index) {
    const Airport& airport = airports[index];
    // A position off the globe has no distance from anything; it would only spoil the tree.
    if (!IsOnTheGlobe(airport.Latitude, airport.Longitude)) continue;
    Point& point = points_.emplace_back();
    point.Sphere = MakeSpherePoint(airport.Latitude, airport.Longitude);
    point.Index = static_cast<std::uint32_t>(index);
    UnitVector(point.Sphere, point.Xyz);
  }
  if (points_.empty()) return;
  nodes_.reserve(4 * points_.size() / kLeafSize + 1);
  Build(0, static_cast<std::uint32_t>(points_.size()));
}

std::uint32_t AirportIndex::Build(std::uint32_t begin, std::uint32_t end) {
  const auto id = static_cast<std::uint32_t>(nodes_.size());
  nodes_.push_back({});
  Node node{};
  node.Begin = begin;
  node.End = end;
  for (int axis = 0; axis < 3; ++axis) {
    node.Low[axis] = std::numeric_limits<double>::infinity();
    node.High[axis] = -std::numeric_limits<double>::infinity();
  }
  for (std::uint32_t i = begin; i < end; ++i) {
    for (int axis = 0; axis < 3; ++axis) {
      node.Low[axis] = std::min(node.Low[axis], points_[i].Xyz[axis]);
      node.High[axis] = std::max(node.High[axis], points_[i].Xyz[axis]);
    }
  }
  if (end - begin > kLeafSize) {
    int widest = 0;
    for (int axis = 1; axis < 3; ++axis)
      if (node.High[axis] - node.Low[axis] > node.High[widest] - node.Low[widest]) widest = axis;
    const std::uint32_t middle = begin + (end - begin) / 2;
    std::nth_element(points_.begin() + begin, points_.begin() + middle, points_.begin() + end,
                     [widest](const Point& a, const Point& b) { return a.Xyz[widest] < b.Xyz[widest]; });
    node.Children[0] = Build(begin, middle);
    node.Children[1] = Build(middle, end);
  }
  nodes_[id] = node;
  return id;
}

std::optional<AirportIndex::Match> AirportIndex::Nearest(double latitude, double longitude) const {
  // Past the date line the longitude wraps round; NaN or a latitude past a pole is nowhere.
  if (nodes_.empty() || !(std::fabs(latitude) <= 90.0) || !std::isfinite(longitude)) return std::nullopt;
  const SpherePoint aircraft = MakeSpherePoint(latitude, longitude);
  double target[3];
  UnitVector(aircraft, target);
  const auto boxDistanceSquared = [&target](const Node& node) {
    double sum = 0.0;
    for (int axis = 0; axis < 3; ++axis)
      sum += Square(std::max({node.Low[axis] - target[axis], target[axis] - node.High[axis], 0.0}));
    return sum;
  };

  std::optional<Match> best;
  double bound = std::numeric_limits<double>::infinity();
  struct Pending {
    std::uint32_t Node;
    double BoxDistanceSquared;
  };
  Pending stack[64];  // one entry per level and one more: the tree is some 12 levels deep
  std::size_t depth = 0;
  stack[depth++] = {0, 0.0};
  while (depth > 0) {
    const Pending pending = stack[--depth];
    if (pending.BoxDistanceSquared > bound) continue;
    const Node& node = nodes_[pending.Node];
    if (node.Children[0] == 0) {
      for (std::uint32_t i = node.Begin; i < node.End; ++i) {
        const Point& point = points_[i];
        const double distance = GreatCircleDistance(point.Sphere, aircraft);
        if (!best || distance < best->Distance || (distance == best->Distance && point.Index < best->Index)) {
          best = Match{point.Index, distance};
          bound = ChordBoundSquared(distance);
        }
      }
      continue;
    }
    // The nearer child goes on top of the stack, to be searched first.
    const Pending first{node.Children[0], boxDistanceSquared(nodes_[node.Children[0]])};
    const Pending second{node.Children[1], boxDistanceSquared(nodes_[node.Children[1]])};
    const bool firstIsNearer = first.BoxDistanceSquared <= second.BoxDistanceSquared;
    stack[depth++] = firstIsNearer ? second : first;
    stack[depth++] = firstIsNearer ? first : second;
  }
  return best;
}
