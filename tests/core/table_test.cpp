#include "taldrift/table.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace taldrift {
namespace {

TEST(Table, IndexesFromOneAndRefusesEverythingOutside) {
  Table<int, 3> t;
  t(1) = 10;
  t(3) = 30;
  EXPECT_EQ(t(1), 10);
  EXPECT_EQ(t(2), 0);
  EXPECT_EQ(t(3), 30);
  for (long bad : {0L, -1L, 4L, 501L}) {
    EXPECT_THROW(t(bad) = 1, std::out_of_range) << bad;
  }
  // A refused write leaves the table as it was.
  EXPECT_EQ(t, ([] {
              Table<int, 3> u;
              u(1) = 10;
              u(3) = 30;
              return u;
            }()));
}

}  // namespace
}  // namespace taldrift
