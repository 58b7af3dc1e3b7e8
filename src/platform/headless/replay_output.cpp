/*
 * Turns the state of the form, its history, the predicted next second and the drawing operations
 * into single lines of JSON text. Everything is built by appending to one string. StateLine uses
 * ObjectWriter, which places braces and commas, and nests further objects by letting helpers
 * append to the string that Key returns; the other lines write their punctuation directly. The
 * callers add the line feed.
 */
#include "platform/headless/replay_output.h"

#include <optional>
#include <string_view>

#include "session/json_text.h"
#include "taldrift/prediction.h"

namespace taldrift {

namespace {

// Writes the members of one JSON object in the order they are added.
class ObjectWriter {
 public:
  // The opening brace is written here and the closing one by the destructor, so the text is a
  // complete object only once the writer has gone out of scope.
  explicit ObjectWriter(std::string& out) : out_(out) { out_ += '{'; }
  ~ObjectWriter() { out_ += '}'; }
  ObjectWriter(const ObjectWriter&) = delete;
  ObjectWriter& operator=(const ObjectWriter&) = delete;

  // Starts a member; the caller appends its value.
  std::string& Key(std::string_view name) {
    // The separator goes before each member but the first, so no comma is left dangling at the
    // end.
    if (!first_) out_ += ", ";
    first_ = false;
    AppendJsonString(out_, name);
    out_ += ": ";
    return out_;
  }
  void Number(std::string_view name, double value) { AppendJsonNumber(Key(name), value); }
  void Integer(std::string_view name, long value) { AppendJsonNumber(Key(name), value); }
  void String(std::string_view name, std::string_view value) { AppendJsonString(Key(name), value); }
  void Bool(std::string_view name, bool value) { AppendJsonBool(Key(name), value); }

 private:
  std::string& out_;
  bool first_ = true;
};

void AppendFlagArray(std::string& out, const Table<Int16, kBeamSlots>& flags) {
  out += '[';
  // The table is indexed from 1, so slot 1 becomes the first element of the JSON array.
  for (int i = 1; i <= kBeamSlots; ++i) {
    if (i > 1) out += ", ";
    AppendJsonNumber(out, static_cast<long>(flags(i)));
  }
  out += ']';
}

void AppendEnabled(std::string& out, const Controls& ctl) {
  // This writer works on the same string as the caller's. Its closing brace is written when the
  // function returns, before the caller adds its next member.
  ObjectWriter o(out);
  for (ControlId id : {ControlId::ButAcc0, ControlId::ButAcc1, ControlId::ButRotate0,
                       ControlId::ButRotate1, ControlId::ButOver}) {
    o.Bool(ButtonOf(id).key, ctl.Button(id).Enabled);
  }
}

void AppendVisible(std::string& out, const Controls& ctl) {
  ObjectWriter o(out);
  o.Bool("CopyrightFrame0", ctl.CopyrightFrame0.Visible);
  o.Bool("FrameWin", ctl.FrameWin.Visible);
  o.Bool("ImgExplode", ctl.ImgExplode.Visible);
}

}  // namespace

std::string StateLine(const Form1& form, int keyAscii) {
  const FlightState& fs = form.State();
  const Controls& ctl = form.Ctl();
  const Int16 step = fs.StepNo;
  std::string out;
  {
    // The inner block ends the writer's life before the return. With both in one scope, the result
    // could be taken from out before the destructor had added the closing brace.
    ObjectWriter o(out);
    o.Integer("StepNo", step);
    // Position, heading and thrust are read from the history at the current step; the velocities
    // are single values without a history.
    o.Number("PosX", fs.PosX(step));
    o.Number("PosY", fs.PosY(step));
    o.Number("HeadingRad", fs.HeadingRad(step));
    o.Integer("ThrustOn", fs.ThrustOn(step));
    o.Number("VelX", fs.VelX);
    o.Number("VelY", fs.VelY);
    o.Integer("HeadingDeg", fs.HeadingDeg);
    o.Integer("Fuel", fs.Fuel);
    o.Integer("FlightStatus", fs.FlightStatus);
    o.Integer("BeamsCleared", fs.BeamsCleared);
    AppendFlagArray(o.Key("BeamActive"), fs.BeamActive);
    o.Integer("PageX", fs.PageX);
    o.Integer("PageY", fs.PageY);
    o.Number("OriginX", fs.OriginX);
    o.Number("OriginY", fs.OriginY);
    o.Number("ScaleX", fs.ScaleX);
    o.Number("ScaleY", fs.ScaleY);
    o.Number("Score", fs.Score);
    o.String("LabTime", ctl.LabTime.Caption);
    o.String("LabFuel", ctl.LabFuel.Caption);
    o.String("LabOver0", ctl.LabOver[0].Caption);
    o.String("LabOver2", ctl.LabOver[2].Caption);
    o.String("TextOver", ctl.TextOver.Text);
    AppendEnabled(o.Key("Enabled"), ctl);
    AppendVisible(o.Key("Visible"), ctl);
    o.Number("ImgExplodeLeft", ctl.ImgExplode.Left);
    o.Number("ImgExplodeTop", ctl.ImgExplode.Top);
    o.String("DefaultButton", ButtonOf(ctl.DefaultButton).key);
    o.Integer("KeyAscii", keyAscii);
    // The true-angles aid adds where it puts the page on the surface.
    if (form.Aids().TrueAngles) {
      o.Number("OffsetX", fs.OffsetX);
      o.Number("OffsetY", fs.OffsetY);
    }
  }
  return out;
}

std::string HistoryLine(const FlightState& fs) {
  std::string out = "{\"history\": [";
  // The history is indexed from 1, and a StepNo of 0 gives an empty array. The int counter cannot
  // wrap even if StepNo holds the largest 16-bit value.
  for (int i = 1; i <= fs.StepNo; ++i) {
    if (i > 1) out += ", ";
    out += '[';
    AppendJsonNumber(out, fs.PosX(i));
    out += ", ";
    AppendJsonNumber(out, fs.PosY(i));
    out += ", ";
    AppendJsonNumber(out, fs.HeadingRad(i));
    out += ", ";
    AppendJsonNumber(out, static_cast<long>(fs.ThrustOn(i)));
    out += ']';
  }
  out += "]}";
  return out;
}

namespace {

// Writes one named pair, the velocity or the position as the flag says. An absent prediction
// becomes null, so the key is present either way.
void AppendPair(std::string& out, std::string_view name, const std::optional<Kinematics>& k,
                bool velocity) {
  AppendJsonString(out, name);
  out += ':';
  if (!k) {
    out += "null";
    return;
  }
  out += '[';
  AppendJsonNumber(out, velocity ? k->VelX : k->PosX);
  out += ',';
  AppendJsonNumber(out, velocity ? k->VelY : k->PosY);
  out += ']';
}

}  // namespace

std::string AidsLine(const FlightState& fs) {
  // A single prediction supplies all four pairs, so each position belongs to the velocity printed
  // beside it.
  const NextSecond next = PredictNextSecond(fs);
  std::string out = "{";
  AppendPair(out, "CoastPos", next.Coast, false);
  out += ',';
  AppendPair(out, "CoastVel", next.Coast, true);
  out += ',';
  AppendPair(out, "BurnPos", next.Burn, false);
  out += ',';
  AppendPair(out, "BurnVel", next.Burn, true);
  out += '}';
  return out;
}

// A clear followed by one line gives {"ops": [["clear"], ["line", x1, y1, x2, y2, colour,
// width]]}. An empty list still gives a line, with an empty array.
std::string OpsLine(const std::vector<DrawOp>& ops) {
  std::string out = "{\"ops\": [";
  bool first = true;
  for (const DrawOp& op : ops) {
    if (!first) out += ", ";
    // Cleared before the branch for a clear leaves the loop body early, so that the operation
    // after it still gets its comma.
    first = false;
    if (op.kind == DrawOp::Kind::Clear) {
      out += "[\"clear\"]";
      continue;
    }
    out += "[\"line\"";
    for (double v : {op.x1, op.y1, op.x2, op.y2}) {
      out += ", ";
      AppendJsonNumber(out, v);
    }
    out += ", ";
    AppendJsonString(out, ToHex(op.colour));
    out += ", ";
    // The cast matches the long used for whole numbers elsewhere, while the coordinates above go
    // out as doubles.
    AppendJsonNumber(out, static_cast<long>(op.width));
    out += ']';
  }
  out += "]}";
  return out;
}

}  // namespace taldrift
