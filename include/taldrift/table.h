#pragma once
// A fixed-size table with lower bound 1, as the game's formulas are written:
// PosX(StepNo), VertX(ObstFirst(i)). Every access is checked; an index outside
// 1..N throws std::out_of_range instead of touching memory it does not own.

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace taldrift {

template <typename T, std::size_t N>
class Table {
 public:
  constexpr T& operator()(long index) { return values_[Slot(index)]; }
  constexpr const T& operator()(long index) const { return values_[Slot(index)]; }

  // Fills every slot with the same value.
  constexpr void Fill(const T& value) { values_.fill(value); }

  friend constexpr bool operator==(const Table&, const Table&) = default;

 private:
  static constexpr std::size_t Slot(long index) {
    if (index < 1 || index > static_cast<long>(N)) {
      throw std::out_of_range("table index " + std::to_string(index) + " outside 1.." +
                              std::to_string(N));
    }
    return static_cast<std::size_t>(index - 1);
  }

  std::array<T, N> values_{};
};

}  // namespace taldrift
