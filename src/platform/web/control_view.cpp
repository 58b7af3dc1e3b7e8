/*
 * Gives the page a snapshot of one control, found by its design-row name. ViewOf tries the command
 * buttons first, then the labels, the panels, the text boxes and the picture, and the first match
 * fills a ControlView; fields that a kind of control lacks keep their defaults. ControlFlags then
 * packs the yes-or-no parts of such a view into one number.
 */
#include "platform/web/control_view.h"

#include <stdexcept>
#include <string>

namespace taldrift {

namespace {

ControlView LabelView(const Label& label) {
  ControlView v;
  v.Text = label.Caption;
  v.Visible = label.Visible;
  v.ForeColor = label.ForeColor;
  v.BackColor = label.BackColor;
  return v;
}

// The panels are drawn in the title's colours on the panel grey, as on the
// desktop; the results panel's caption (it has none) in black.
ControlView FrameView(const Frame& frame, Colour text) {
  ControlView v;
  v.Text = frame.Caption;
  v.Visible = frame.Visible;
  v.ForeColor = text;
  v.BackColor = kPanelBack;
  return v;
}

// The match is exact, index in brackets included; null tells ViewOf to try the other kinds.
const Label* LabelNamed(const Controls& c, std::string_view name) {
  if (name == "LabTime") return &c.LabTime;
  if (name == "LabFuel") return &c.LabFuel;
  if (name == "temp") return &c.temp;
  if (name == "LabCopyright(6)") return &c.LabCopyright6;
  if (name == "LabOver(0)") return &c.LabOver[0];
  if (name == "LabOver(1)") return &c.LabOver[1];
  if (name == "LabOver(2)") return &c.LabOver[2];
  return nullptr;
}

}  // namespace

// Only ForeColor decides kFlagColoured. A visible panel gives 1 + 2 + 8 = 11, as Enabled keeps its
// default of true; a visible, enabled default button gives 1 + 2 + 4 = 7.
int ControlFlags(const ControlView& v) {
  return (v.Visible ? kFlagVisible : 0) | (v.Enabled ? kFlagEnabled : 0) |
         (v.IsDefault ? kFlagDefault : 0) | (v.ForeColor ? kFlagColoured : 0);
}

ControlView ViewOf(const Controls& c, std::string_view name) {
  if (const std::optional<ControlId> id = ControlFromName(name)) {
    const CommandButton& b = c.Button(*id);
    ControlView v;
    v.Text = b.Caption;
    v.Visible = b.Visible;
    v.Enabled = b.Enabled;
    v.IsDefault = c.DefaultButton == *id;
    return v;
  }
  if (const Label* label = LabelNamed(c, name)) return LabelView(*label);
  if (name == "CopyrightFrame(0)") return FrameView(c.CopyrightFrame0, kTitleText);
  if (name == "FrameWin") return FrameView(c.FrameWin, Rgb(0, 0, 0));
  if (name == "Help" || name == "TextOver") {
    ControlView v;
    v.Text = name == "Help" ? c.Help.Text : c.TextOver.Text;
    return v;
  }
  if (name == "ImgExplode") {
    ControlView v;
    v.Visible = c.ImgExplode.Visible;
    // Points into c rather than copying, so the view must not outlive the controls.
    v.Place = &c.ImgExplode;
    return v;
  }
  throw std::invalid_argument("no control called " + std::string(name));
}

}  // namespace taldrift
