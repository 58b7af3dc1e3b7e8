#pragma once
// A saved flight shown in a window: the record, played on a Form1 of its own
// onto the window's picture, positioned at any of its seconds. The window's
// own flight is not touched. The desktop window and the page show their
// replays through it.

#include <cstddef>
#include <string>
#include <vector>

#include "session/flight_record.h"
#include "session/flight_replay.h"
#include "session/stretched_surface.h"
#include "taldrift/surface.h"

namespace taldrift {

class ReplaySession {
 public:
  ReplaySession(FlightRecord record, std::string fileName, Surface& picture);

  ReplaySession(const ReplaySession&) = delete;
  ReplaySession& operator=(const ReplaySession&) = delete;

  // The seconds that can be shown, from 0 (start-up) to Count() - 1 (the
  // end of the record).
  int Count() const { return static_cast<int>(seconds_.size()); }
  int Index() const { return index_; }
  void Seek(int index);
  // Draws the present second again, after the picture was lost (a resize).
  void Redraw();

  const Form1& Form() const { return replay_.Form(); }
  const std::string& FileName() const { return file_name_; }

 private:
  FlightRecord record_;
  std::string file_name_;
  StretchedSurface surface_;
  FlightReplay replay_;
  std::vector<std::size_t> seconds_;
  int index_ = 0;
};

}  // namespace taldrift
