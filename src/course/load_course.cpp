#include <array>

#include "course/course.h"

namespace taldrift {

namespace {

struct ObstacleEntry {
  Int16 OrgX, OrgY, First, Last;
};

constexpr std::array<ObstacleEntry, 9> kObstacles{{
    {50, 80, 1, 17},
    {269, 45, 18, 28},
    {135, 32, 29, 38},
    {10, 25, 39, 44},
    {78, 40, 45, 51},
    {246, 47, 52, 58},
    {110, 85, 59, 65},
    {25, 85, 66, 72},
    {329, 31, 73, 79},
}};

struct Vertex {
  Int16 X, Y;
};

// Vertices relative to their obstacle's origin, in entry order; each outline
// ends on its first vertex again. Kept one outline to a few lines, as printed.
// clang-format off
constexpr std::array<Vertex, 79> kVertices{{
    // Obstacle 1, entries 1 to 17.
    {14, 0}, {16, 0}, {23, 8}, {29, 8}, {30, 18}, {32, 20}, {31, 25}, {33, 27}, {30, 30},
    {25, 30}, {19, 33}, {18, 30}, {8, 30}, {0, 25}, {3, 20}, {2, 8}, {14, 0},
    // Obstacle 2, entries 18 to 28.
    {14, 0}, {16, 0}, {23, 8}, {29, 8}, {30, 18}, {22, 28}, {10, 27}, {7, 24}, {3, 23},
    {4, 8}, {14, 0},
    // Obstacle 3, entries 29 to 38.
    {3, 0}, {7, 0}, {8, 3}, {7, 5}, {10, 8}, {9, 10}, {5, 11}, {2, 11}, {0, 3}, {3, 0},
    // Obstacle 4, entries 39 to 44.
    {3, 0}, {4, 1}, {5, 3}, {2, 5}, {0, 4}, {3, 0},
    // Obstacle 5, entries 45 to 51.
    {1, 3}, {2, 0}, {4, 0}, {5, 1}, {4, 3}, {2, 4}, {1, 3},
    // Obstacle 6, entries 52 to 58.
    {1, 0}, {3, 0}, {4, 1}, {3, 3}, {1, 3}, {0, 2}, {1, 0},
    // Obstacle 7, entries 59 to 65.
    {2, 0}, {5, 0}, {6, 2}, {5, 5}, {2, 5}, {0, 4}, {2, 0},
    // Obstacle 8, entries 66 to 72.
    {1, 0}, {3, 0}, {4, 1}, {3, 4}, {1, 5}, {0, 2}, {1, 0},
    // Obstacle 9, entries 73 to 79.
    {1, 3}, {2, 0}, {4, 0}, {5, 1}, {4, 3}, {2, 4}, {1, 3},
}};
// clang-format on

struct BeamEntry {
  double X1, Y1, X2, Y2;
};

// World coordinates, walked from end A (X1, Y1) to end B (X2, Y2).
constexpr std::array<BeamEntry, 7> kBeams{{
    {69.6, 84.1, 79.6, 44.2},
    {83.1, 41, 135.2, 37},
    {15.3, 28, 79.4, 41.3},
    {28.6, 87.8, 51.1, 102.7},
    {109.8, 88.9, 79.9, 96.3},
    {249.7, 48.7, 272.3, 58.5},
    {330.1, 32.8, 288.3, 48.9},
}};

}  // namespace

void LoadCourse(FlightState& fs) {
  for (std::size_t i = 0; i < kObstacles.size(); ++i) {
    const long o = static_cast<long>(i) + 1;
    fs.ObstOrgX(o) = kObstacles[i].OrgX;
    fs.ObstOrgY(o) = kObstacles[i].OrgY;
    fs.ObstFirst(o) = kObstacles[i].First;
    fs.ObstLast(o) = kObstacles[i].Last;
  }
  for (std::size_t j = 0; j < kVertices.size(); ++j) {
    const long v = static_cast<long>(j) + 1;
    fs.VertX(v) = kVertices[j].X;
    fs.VertY(v) = kVertices[j].Y;
  }

  const Int16 count = fs.ObstCount;
  for (Int16 i = 1; i <= count; ++i) {
    fs.ObstMaxX(i) = 0;
    fs.ObstMaxY(i) = 0;
    for (Int16 j = fs.ObstFirst(i); j <= fs.ObstLast(i); ++j) {
      fs.VertX(j) = static_cast<Int16>(fs.VertX(j) + fs.ObstOrgX(i));
      fs.VertY(j) = static_cast<Int16>(fs.VertY(j) + fs.ObstOrgY(i));
      if (fs.VertX(j) > fs.ObstMaxX(i)) fs.ObstMaxX(i) = fs.VertX(j);
      if (fs.VertY(j) > fs.ObstMaxY(i)) fs.ObstMaxY(i) = fs.VertY(j);
    }
  }

  for (std::size_t b = 0; b < kBeams.size(); ++b) {
    const long n = static_cast<long>(b) + 1;
    fs.BeamX1(n) = kBeams[b].X1;
    fs.BeamY1(n) = kBeams[b].Y1;
    fs.BeamX2(n) = kBeams[b].X2;
    fs.BeamY2(n) = kBeams[b].Y2;
  }
}

}  // namespace taldrift
