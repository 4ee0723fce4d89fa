#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "position/GreatCircle.h"

struct Airport;

// The nearest-airport search: a k-d tree over the airports' positions as points on the unit
// sphere, so that the poles and the 180 degree meridian are nothing special. The tree only
// prunes; the answer is decided by GreatCircleDistance itself, with the earlier record winning
// on equal distances, exactly as a scan of every record would decide.
class AirportIndex {
 public:
  AirportIndex() = default;
  explicit AirportIndex(const std::vector<Airport>& airports);

  // The table index of the nearest airport and its distance in nautical miles; nothing for an
  // empty table or a position that is nowhere on the globe. Records off the globe are never
  // nearest.
  struct Match {
    std::size_t Index;
    double Distance;
  };
  std::optional<Match> Nearest(double latitude, double longitude) const;

 private:
  struct Point {
    double Xyz[3];  // unit vector
    SpherePoint Sphere;
    std::uint32_t Index;  // in the table
  };
  struct Node {
    double Low[3], High[3];     // bounding box of the node's points
    std::uint32_t Begin, End;   // its points in points_
    std::uint32_t Children[2];  // 0 for a leaf (the root is never a child)
  };

  std::uint32_t Build(std::uint32_t begin, std::uint32_t end);

  std::vector<Point> points_;  // in tree order
  std::vector<Node> nodes_;    // nodes_[0] is the root
};
