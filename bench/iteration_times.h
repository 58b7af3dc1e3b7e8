#pragma once
// The time of every iteration of a benchmark, for a median that an iteration
// delayed by other work on the machine does not move.

#include <algorithm>
#include <chrono>
#include <vector>

namespace taldrift::bench {

class IterationTimes {
 public:
  using Clock = std::chrono::steady_clock;

  // Records the time from `start` to now and returns it in seconds.
  double Add(Clock::time_point start) {
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    times_.push_back(seconds);
    return seconds;
  }

  // Records a time measured elsewhere, in seconds, and returns it.
  double Record(double seconds) {
    times_.push_back(seconds);
    return seconds;
  }

  // In seconds; 0 when nothing was recorded.
  double Median() {
    if (times_.empty()) return 0;
    auto middle = times_.begin() + static_cast<std::ptrdiff_t>(times_.size() / 2);
    std::nth_element(times_.begin(), middle, times_.end());
    return *middle;
  }

  // The time that this share q (0 to 1) of the iterations took at most, in
  // seconds; 0 when nothing was recorded.
  double Quantile(double q) {
    if (times_.empty()) return 0;
    const auto k = static_cast<std::ptrdiff_t>(q * static_cast<double>(times_.size() - 1));
    auto at = times_.begin() + k;
    std::nth_element(times_.begin(), at, times_.end());
    return *at;
  }

  long Count() const { return static_cast<long>(times_.size()); }

  // How many iterations took longer than `seconds`.
  long Over(double seconds) const {
    return std::count_if(times_.begin(), times_.end(), [seconds](double t) { return t > seconds; });
  }

 private:
  std::vector<double> times_;
};

}  // namespace taldrift::bench
