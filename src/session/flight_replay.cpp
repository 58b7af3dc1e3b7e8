#include "session/flight_replay.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <list>
#include <unordered_map>
#include <variant>

#include "taldrift/flight_state.h"
#include "taldrift/number_text.h"

namespace taldrift {

namespace {

// The generator's seed for numbers a record does not hold.
constexpr std::uint64_t kReplaySeed = 0;
// A snapshot copies the numbers still queued; beyond this many it is not
// taken, so a file that queues a million numbers cannot make every snapshot
// a large copy. Running on without drawing is cheap, so the seek stays short.
constexpr std::size_t kMaxSnapshotQueue = 4096;

// A segment as the surface is given it: the same segment in the same pen
// covers the same pixels with the same colour, whatever came before.
struct Segment {
  double x1, y1, x2, y2;
  Colour colour;
  int width;
  // Bit for bit: -0 and 0 are told apart, as the hash tells them apart.
  friend bool operator==(const Segment& a, const Segment& b) {
    return std::memcmp(&a.x1, &b.x1, sizeof(double)) == 0 &&
           std::memcmp(&a.y1, &b.y1, sizeof(double)) == 0 &&
           std::memcmp(&a.x2, &b.x2, sizeof(double)) == 0 &&
           std::memcmp(&a.y2, &b.y2, sizeof(double)) == 0 && a.colour == b.colour &&
           a.width == b.width;
  }
};

struct SegmentHash {
  std::size_t operator()(const Segment& s) const {
    std::uint64_t h = 0x9E3779B97F4A7C15u;
    const auto mix = [&h](std::uint64_t v) { h ^= v + 0x9E3779B97F4A7C15u + (h << 6) + (h >> 2); };
    for (double v : {s.x1, s.y1, s.x2, s.y2}) {
      std::uint64_t bits = 0;
      std::memcpy(&bits, &v, sizeof bits);
      mix(bits);
    }
    mix((std::uint64_t{s.colour.r} << 16) | (std::uint64_t{s.colour.g} << 8) | s.colour.b);
    mix(static_cast<std::uint64_t>(s.width));
    return static_cast<std::size_t>(h);
  }
};

// Where the flight began and the command of each second that has passed:
// the same for the same flight however it was given (by key or button, with
// keys the game ignores, resizes or the name typed in between).
std::string MovesOf(const FlightState& fs) {
  std::string moves;
  AppendShortest(moves, fs.PosX(1));
  moves += ' ';
  AppendShortest(moves, fs.PosY(1));
  for (int k = 1; k < fs.StepNo; ++k) {
    moves += fs.ThrustOn(k) != kFalse ? " burn " : " coast ";
    AppendShortest(moves, fs.HeadingRad(k));
  }
  return moves;
}

}  // namespace

// What the replay's Form1 draws on: the caller's surface, passed through
// while drawing; nothing while blind (the clears are counted); or, while
// recording, the segments since the last clear, each kept once at its last
// place in the order. Lines replace the pixels under them, so a segment
// drawn again later makes the earlier one of no effect, and the recorded
// segments, drawn in order after a clear, give the picture exactly.
class FlightReplay::ReplaySurface final : public Surface {
 public:
  enum class Mode { kDraw, kBlind, kRecord };

  explicit ReplaySurface(Surface& target) : target_(target) {}

  void SetMode(Mode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    if (mode == Mode::kDraw) ApplyPen();
    if (mode == Mode::kRecord) {
      segments_.clear();
      where_.clear();
      cleared_ = false;
    }
  }

  // Draws what was recorded onto the target, and draws from here on.
  void DrawRecorded() {
    if (cleared_) target_.SetBackColor(clear_back_);
    target_.Cls();
    for (const Segment& s : segments_) {
      target_.SetForeColor(s.colour);
      target_.SetDrawWidth(s.width);
      target_.Line(s.x1, s.y1, s.x2, s.y2);
    }
    segments_.clear();
    where_.clear();
    mode_ = Mode::kDraw;
    ApplyPen();
  }

  // The pen, the back colour and the current point as the game last set them.
  struct Pen {
    Colour back;
    Colour fore;
    int width;
    double cx;
    double cy;
  };
  Pen SavePen() const { return {back_, fore_, width_, cx_, cy_}; }
  void RestorePen(const Pen& pen) {
    back_ = pen.back;
    fore_ = pen.fore;
    width_ = pen.width;
    cx_ = pen.cx;
    cy_ = pen.cy;
    if (mode_ == Mode::kDraw) ApplyPen();
  }

  // What recording holds: the segments since the last clear, in order.
  struct Recorded {
    std::vector<Segment> segments;
    bool cleared;
    Colour clearBack;
  };
  Recorded SaveRecorded() const {
    return {std::vector<Segment>(segments_.begin(), segments_.end()), cleared_, clear_back_};
  }
  // Records from here on, on top of what `recorded` holds.
  void RecordFrom(const Recorded& recorded) {
    mode_ = Mode::kRecord;
    segments_.clear();
    where_.clear();
    for (const Segment& s : recorded.segments) {
      segments_.push_back(s);
      where_.emplace(s, std::prev(segments_.end()));
    }
    cleared_ = recorded.cleared;
    clear_back_ = recorded.clearBack;
  }

  // How many clears the game has asked for.
  std::size_t Clears() const { return clears_; }

  void Cls() override {
    ++clears_;
    if (mode_ == Mode::kDraw) target_.Cls();
    if (mode_ == Mode::kRecord) {
      segments_.clear();
      where_.clear();
      cleared_ = true;
      clear_back_ = back_;
    }
  }
  void SetBackColor(Colour c) override {
    back_ = c;
    if (mode_ == Mode::kDraw) target_.SetBackColor(c);
  }
  double ScaleWidth() const override { return target_.ScaleWidth(); }
  double ScaleHeight() const override { return target_.ScaleHeight(); }
  void SetForeColor(Colour c) override {
    fore_ = c;
    if (mode_ == Mode::kDraw) target_.SetForeColor(c);
  }
  void SetDrawWidth(int pixels) override {
    width_ = pixels;
    if (mode_ == Mode::kDraw) target_.SetDrawWidth(pixels);
  }
  void Line(double x1, double y1, double x2, double y2) override {
    if (mode_ == Mode::kDraw) target_.Line(x1, y1, x2, y2);
    if (mode_ == Mode::kRecord) Record(x1, y1, x2, y2);
    cx_ = x2;
    cy_ = y2;
  }
  void SetCurrentPoint(double x, double y) override {
    if (mode_ == Mode::kDraw) target_.SetCurrentPoint(x, y);
    cx_ = x;
    cy_ = y;
  }
  void LineTo(double x, double y) override {
    if (mode_ == Mode::kDraw) target_.LineTo(x, y);
    if (mode_ == Mode::kRecord) Record(cx_, cy_, x, y);
    cx_ = x;
    cy_ = y;
  }

 private:
  void Record(double x1, double y1, double x2, double y2) {
    const Segment s{x1, y1, x2, y2, fore_, width_};
    if (auto it = where_.find(s); it != where_.end()) {
      segments_.splice(segments_.end(), segments_, it->second);
      return;
    }
    segments_.push_back(s);
    where_.emplace(s, std::prev(segments_.end()));
  }

  // The pen, the back colour and the current point as the game last set
  // them, on the target.
  void ApplyPen() {
    target_.SetBackColor(back_);
    target_.SetForeColor(fore_);
    target_.SetDrawWidth(width_);
    target_.SetCurrentPoint(cx_, cy_);
  }

  Surface& target_;
  Mode mode_ = Mode::kDraw;
  std::size_t clears_ = 0;
  Colour back_{};
  Colour fore_{};
  int width_ = 1;
  double cx_ = 0;
  double cy_ = 0;
  bool cleared_ = false;
  Colour clear_back_{};
  std::list<Segment> segments_;
  std::unordered_map<Segment, std::list<Segment>::iterator, SegmentHash> where_;
};

struct FlightReplay::Snapshot {
  std::size_t position;
  Form1::Snapshot form;
  StdRandom random;
  int keyAscii;
  bool stopped;
  double width;
  double height;
  ReplaySurface::Pen pen;
};

struct FlightReplay::PictureSnapshot {
  Snapshot game;
  ReplaySurface::Recorded picture;
};

FlightReplay::FlightReplay(const FlightRecord& record, Surface& surface, SizeSetter setSize)
    : record_(record),
      surface_(std::make_unique<ReplaySurface>(surface)),
      set_size_(std::move(setSize)) {
  Rewind();
}

FlightReplay::~FlightReplay() = default;

void FlightReplay::SetSize(double width, double height) {
  width_ = width;
  height_ = height;
  set_size_(width, height);
}

void FlightReplay::Rewind() {
  target_.reset();
  events_.reset();
  form_.reset();
  random_ = std::make_unique<StdRandom>();
  random_->FixSeed(kReplaySeed);
  random_->Randomize();
  SetSize(BlindSurface().ScaleWidth(), BlindSurface().ScaleHeight());
  form_ = std::make_unique<Form1>(*surface_, *random_, help_);
  form_->SetDrawing(drawing_);
  events_ = std::make_unique<FlightEvents>(*form_, *surface_);
  target_ = std::make_unique<FlightTarget>(
      FlightTarget{*events_, *random_, [this](double w, double h) { SetSize(w, h); }});
  position_ = 0;
  stopped_ = false;
}

void FlightReplay::SetDrawing(bool on) {
  drawing_ = on;
  form_->SetDrawing(on);
  surface_->SetMode(on ? ReplaySurface::Mode::kDraw : ReplaySurface::Mode::kBlind);
}

void FlightReplay::RunEvents(std::size_t count) {
  if (count > record_.events.size()) count = record_.events.size();
  while (position_ < count) {
    if (position_ % kSnapshotInterval == 0) TakeSnapshot();
    const std::size_t clearsBefore = surface_->Clears();
    if (!stopped_) {
      ApplyFlightEvent(*target_, record_.events[position_].second);
      stopped_ = form_->Ctl().Form.ExitRequested;
    }
    if (clears_.size() == position_) clears_.push_back(surface_->Clears() != clearsBefore);
    ++position_;
  }
}

void FlightReplay::RunTo(std::size_t count) {
  if (count > record_.events.size()) count = record_.events.size();
  if (count < position_) Rewind();
  RunEvents(count);
}

void FlightReplay::TakeSnapshot() {
  const std::size_t slot = position_ / kSnapshotInterval;
  if (slot < snapshots_.size() || random_->QueuedCount() > kMaxSnapshotQueue) return;
  // Slots are filled in order; a slot passed over for its queue stays empty
  // and a later one is not taken out of turn.
  if (slot != snapshots_.size()) return;
  snapshots_.push_back(SaveGame());
}

FlightReplay::Snapshot FlightReplay::SaveGame() const {
  return Snapshot{position_, form_->Save(), *random_, target_->keyAscii,
                  stopped_,  width_,        height_,  surface_->SavePen()};
}

void FlightReplay::Restore(const Snapshot& snapshot) {
  form_->Restore(snapshot.form);
  *random_ = snapshot.random;
  target_->keyAscii = snapshot.keyAscii;
  stopped_ = snapshot.stopped;
  SetSize(snapshot.width, snapshot.height);
  surface_->RestorePen(snapshot.pen);
  position_ = snapshot.position;
}

void FlightReplay::RunBlindTo(std::size_t count) {
  if (count > record_.events.size()) count = record_.events.size();
  const bool drawing = drawing_;
  form_->SetDrawing(false);
  // The last snapshot at or before count.
  const std::size_t slot = std::min(count / kSnapshotInterval, snapshots_.size());
  if (slot > 0 && (count < position_ || snapshots_[slot - 1].position > position_)) {
    Restore(snapshots_[slot - 1]);
  } else if (count < position_) {
    Rewind();
    form_->SetDrawing(false);
  }
  RunEvents(count);
  form_->SetDrawing(drawing);
}

void FlightReplay::SeekTo(std::size_t count) {
  if (count > record_.events.size()) count = record_.events.size();
  // The picture at count is made by the events from the last one that
  // cleared it; before that, only the flight matters.
  surface_->SetMode(ReplaySurface::Mode::kBlind);
  RunBlindTo(count);
  std::size_t from = count;
  while (from > 0 && !clears_[from - 1]) --from;
  if (from > 0) --from;
  // The last picture kept since then, if any.
  const PictureSnapshot* kept = nullptr;
  for (const PictureSnapshot& p : pictures_) {
    if (p.game.position > from && p.game.position <= count) kept = &p;
  }
  if (kept != nullptr) {
    Restore(kept->game);
    surface_->RecordFrom(kept->picture);
  } else {
    RunBlindTo(from);
    surface_->SetMode(ReplaySurface::Mode::kRecord);
  }
  form_->SetDrawing(true);
  RunEvents(count);
  surface_->DrawRecorded();
  form_->SetDrawing(drawing_);
  if (!drawing_) surface_->SetMode(ReplaySurface::Mode::kBlind);
}

void FlightReplay::PrepareSeeks() {
  const bool drawing = drawing_;
  SetDrawing(false);
  RunTo(record_.events.size());
  // Where the picture has gone longest without a clear, the picture itself
  // is kept now and then, as its segments, so that no seek records more than
  // kPictureInterval events.
  pictures_.clear();
  // At position k, events 0 to k - 1 have run; lastClear is the last of
  // them that cleared the picture (or 0, before anything was drawn).
  std::size_t lastClear = 0;
  for (std::size_t k = 1; k <= clears_.size(); ++k) {
    if (clears_[k - 1]) lastClear = k - 1;
    if ((k - lastClear) % kPictureInterval == 0) {
      if (pictures_.empty() || pictures_.back().game.position < lastClear) {
        RunBlindTo(lastClear);
        surface_->SetMode(ReplaySurface::Mode::kRecord);
        form_->SetDrawing(true);
      }
      RunEvents(k);
      pictures_.push_back(PictureSnapshot{SaveGame(), surface_->SaveRecorded()});
    }
  }
  form_->SetDrawing(drawing);
  SetDrawing(drawing);
}

std::vector<std::size_t> ReplaySeconds(const FlightRecord& record) {
  BlindSurface surface;
  FlightReplay replay(record, surface,
                      [&surface](double width, double height) { surface.SetSize(width, height); });
  replay.SetDrawing(false);
  // The flight's time after each event; -1 before start-up.
  std::vector<int> steps;
  for (std::size_t k = 1; k <= replay.EventCount() && !replay.Stopped(); ++k) {
    replay.RunTo(k);
    steps.push_back(replay.Form().Started() ? replay.Form().State().StepNo : -1);
  }
  // A second is shown as it stood when the pilot gave the command that ended
  // it: after its last event, turns included.
  std::vector<std::size_t> seconds;
  for (std::size_t k = 0; k < steps.size(); ++k) {
    const bool last = k + 1 == steps.size() || steps[k + 1] != steps[k];
    if (steps[k] >= 0 && last) seconds.push_back(k + 1);
  }
  if (seconds.empty() || seconds.back() != replay.EventCount()) {
    seconds.push_back(replay.EventCount());
  }
  return seconds;
}

std::vector<SessionFlight> SessionFlights(const FlightRecord& record) {
  BlindSurface surface;
  FlightReplay replay(record, surface,
                      [&surface](double width, double height) { surface.SetSize(width, height); });
  // The flights are the game's, never the picture's: nothing is drawn.
  replay.SetDrawing(false);
  std::vector<SessionFlight> flights(1);
  for (std::size_t k = 0; k < replay.EventCount() && !replay.Stopped(); ++k) {
    const Form1& form = replay.Form();
    const int step = form.Started() ? form.State().StepNo : 0;
    const bool hadCode = form.Ctl().LabOver[2].Caption.size() > kCodeCaption.size();
    // A Restart that the game takes begins a new flight.
    const auto* click = std::get_if<script::Click>(&record.events[k].second);
    const bool restart = form.Started() && click != nullptr &&
                         click->control == ControlId::ButRestart &&
                         form.Ctl().CanClick(ControlId::ButRestart);
    replay.RunTo(k + 1);
    if (!form.Started()) continue;
    // A flight in which no time passed is no flight: the one after it takes
    // its place.
    if (restart) {
      if (flights.back().moves.empty()) flights.pop_back();
      flights.emplace_back();
    }
    SessionFlight& flight = flights.back();
    if (form.State().StepNo != step) {
      flight.moves = form.State().StepNo > 1 ? MovesOf(form.State()) : std::string();
    }
    const bool hasCode = form.Ctl().LabOver[2].Caption.size() > kCodeCaption.size();
    const std::string pilot = hasCode && !hadCode ? form.Ctl().TextOver.Text : flight.result.pilot;
    flight.result = ResultOf(form);
    flight.nameBoxText = flight.result.pilot;
    flight.result.pilot = hasCode ? pilot : std::string();
  }
  return flights;
}

std::size_t ReportedFlight(const std::vector<SessionFlight>& flights) {
  std::size_t best = flights.size() - 1;
  bool complete = false;
  for (std::size_t k = 0; k < flights.size(); ++k) {
    const FlightResult& r = flights[k].result;
    if (r.result == "complete" && (!complete || r.score > flights[best].result.score)) {
      best = k;
      complete = true;
    }
  }
  return best;
}

}  // namespace taldrift
