/*
 * Checks the course tables that LoadCourse writes into a FlightState: outline vertices, obstacle
 * boxes and beam ends. Loaded gives each test its own state, so the tests share nothing. Tables
 * are indexed from 1, and one vertex list runs through all nine obstacles, each box row naming its
 * slice. The last two tests load a second time and pin what a repeat must not change.
 */
#include "course/course.h"

#include <gtest/gtest.h>

namespace taldrift {
namespace {

// Sets ObstCount before LoadCourse runs. BeamActive is not set here, so a test that needs lit
// beams fills it itself.
FlightState Loaded() {
  FlightState fs;
  fs.ObstCount = 9;
  LoadCourse(fs);
  return fs;
}

TEST(LoadCourse, ConvertsOutlinesToWorldCoordinates) {
  const FlightState fs = Loaded();
  EXPECT_EQ(fs.VertX(1), 64);
  EXPECT_EQ(fs.VertY(1), 80);
  EXPECT_EQ(fs.VertX(17), 64);
  EXPECT_EQ(fs.VertY(17), 80);

  // The seventh point repeats the first to close the outline, so six corners take vertices 73 to
  // 79.
  const int obstacle9[][2] = {{330, 34}, {331, 31}, {333, 31}, {334, 32},
                              {333, 34}, {331, 35}, {330, 34}};
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(fs.VertX(73 + k), obstacle9[k][0]) << k;
    EXPECT_EQ(fs.VertY(73 + k), obstacle9[k][1]) << k;
  }
}

TEST(LoadCourse, ComputesEachObstaclesBox) {
  const FlightState fs = Loaded();
  struct Box {
    int orgX, orgY, maxX, maxY, first, last;
  };
  // Each first is the previous last plus 1, so the slices leave no gap.
  const Box boxes[] = {
      {50, 80, 83, 113, 1, 17},   {269, 45, 299, 73, 18, 28}, {135, 32, 145, 43, 29, 38},
      {10, 25, 15, 30, 39, 44},   {78, 40, 83, 44, 45, 51},   {246, 47, 250, 50, 52, 58},
      {110, 85, 116, 90, 59, 65}, {25, 85, 29, 90, 66, 72},   {329, 31, 334, 35, 73, 79}};
  for (int i = 1; i <= 9; ++i) {
    const Box& b = boxes[i - 1];
    SCOPED_TRACE(i);
    EXPECT_EQ(fs.ObstOrgX(i), b.orgX);
    EXPECT_EQ(fs.ObstOrgY(i), b.orgY);
    EXPECT_EQ(fs.ObstMaxX(i), b.maxX);
    EXPECT_EQ(fs.ObstMaxY(i), b.maxY);
    EXPECT_EQ(fs.ObstFirst(i), b.first);
    EXPECT_EQ(fs.ObstLast(i), b.last);
    // Every outline is closed, and no edge is vertical.
    EXPECT_EQ(fs.VertX(b.first), fs.VertX(b.last));
    EXPECT_EQ(fs.VertY(b.first), fs.VertY(b.last));
    // The contact tests' walk divides by an edge's X difference, which must therefore not be zero.
    for (int j = b.first; j < b.last; ++j) EXPECT_NE(fs.VertX(j), fs.VertX(j + 1)) << j;
  }
  // Obstacle 2's box starts at its origin although no vertex lies there.
  int leftmost = 1000;
  for (int j = 18; j <= 28; ++j) leftmost = std::min<int>(leftmost, fs.VertX(j));
  EXPECT_EQ(leftmost, 272);
}

TEST(LoadCourse, EntersTheBeamsAsWorldCoordinates) {
  const FlightState fs = Loaded();
  EXPECT_EQ(fs.BeamX1(1), 69.6);
  EXPECT_EQ(fs.BeamY2(1), 44.2);
  // Beam 5 keeps its ends in the order given, larger X first; they are not sorted.
  EXPECT_EQ(fs.BeamX1(5), 109.8);
  EXPECT_EQ(fs.BeamX2(5), 79.9);
  EXPECT_EQ(fs.BeamX1(7), 330.1);
  EXPECT_EQ(fs.BeamY2(7), 48.9);
}

TEST(LoadCourse, TwiceGivesTheSameTablesAsOnce) {
  const FlightState once = Loaded();
  FlightState twice = once;
  LoadCourse(twice);
  EXPECT_EQ(twice.VertX, once.VertX);
  EXPECT_EQ(twice.VertY, once.VertY);
  EXPECT_EQ(twice.ObstMaxX, once.ObstMaxX);
  EXPECT_EQ(twice.ObstMaxY, once.ObstMaxY);
  EXPECT_EQ(twice.BeamX1, once.BeamX1);
  // Converting already converted vertices again would move this one away from 64.
  EXPECT_EQ(twice.VertX(1), 64);
}

TEST(LoadCourse, LeavesClearedBeamsCleared) {
  FlightState fs = Loaded();
  fs.BeamActive.Fill(kTrue);
  fs.BeamActive(2) = 0;
  fs.BeamsCleared = 1;
  LoadCourse(fs);
  EXPECT_EQ(fs.BeamActive(2), 0);
  EXPECT_EQ(fs.BeamsCleared, 1);
}

}  // namespace
}  // namespace taldrift
