#include "session/replay_session.h"

#include <algorithm>
#include <utility>

namespace taldrift {

ReplaySession::ReplaySession(FlightRecord record, std::string fileName, Surface& picture)
    : record_(std::move(record)),
      file_name_(std::move(fileName)),
      surface_(picture),
      replay_(record_, surface_,
              [this](double width, double height) { surface_.SetSize(width, height); }),
      seconds_(ReplaySeconds(record_)) {
  // One pass without drawing keeps the replay's snapshots of the whole
  // record, so that every seek from here on costs a bounded number of events.
  replay_.PrepareSeeks();
  // Whatever the window showed goes; a record without events draws nothing.
  picture.Cls();
  Seek(0);
}

void ReplaySession::Seek(int index) {
  index_ = std::clamp(index, 0, Count() - 1);
  replay_.SeekTo(seconds_[static_cast<std::size_t>(index_)]);
}

void ReplaySession::Redraw() { replay_.SeekTo(seconds_[static_cast<std::size_t>(index_)]); }

}  // namespace taldrift
