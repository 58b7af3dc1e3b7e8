/*
 * Drives a Form1 through its event handlers and checks flight state, controls and recorded drawing
 * afterwards. Form_Load comes first, since the key, paint and flight button handlers do nothing
 * without a flight; the title panel then stays up until ButOk_Click(0) starts the game. Click
 * looks at whether the button can be clicked and returns false if not, while a handler called
 * directly skips that question. Random draws must be queued before the load or restart that uses
 * them.
 */
#include "fixture.h"

namespace taldrift::coretest {
namespace {

constexpr Colour kShip = Rgb(255, 100, 80);

TEST_F(Form1Test, StartUpShowsTheTitleAndTheShipAtItsStart) {
  EXPECT_FALSE(form.Started());
  Load();
  EXPECT_TRUE(form.Started());
  EXPECT_TRUE(ctl().CopyrightFrame0.Visible);
  EXPECT_FALSE(ctl().FrameWin.Visible);
  EXPECT_FALSE(ctl().ButAcc[0].Enabled);
  EXPECT_TRUE(ctl().Form.Visible);
  EXPECT_TRUE(ctl().Form.KeyPreview);
  EXPECT_EQ(ctl().Form.DrawMode, 13);
  EXPECT_EQ(ctl().Form.Height, 7330);
  EXPECT_EQ(ctl().LabTime.Caption, "Time: 0s");
  EXPECT_EQ(ctl().Help.Text, InfoText());

  const std::vector<DrawOp> ops = surface.TakeOps();
  EXPECT_EQ(ops.front().kind, DrawOp::Kind::Clear);
  // The ship comes last, in its own colour, at (80.5, 13).
  ASSERT_GE(ops.size(), 3u);
  for (std::size_t k = ops.size() - 3; k < ops.size(); ++k) EXPECT_EQ(ops[k].colour, kShip);
  // The first of the ship's three lines starts 1.5 world units right of PosX; with origin 0 and
  // scale 2 that is 82 * 2 = 164.
  EXPECT_NEAR(ops[ops.size() - 3].x1, (80.5 + 1.5) * 2, 1e-12);

  // A second start-up changes nothing.
  form.Form_Load();
  // TakeOps emptied the record above, so an entry here could come only from the second Form_Load.
  EXPECT_TRUE(surface.Ops().empty());
}

TEST_F(Form1Test, EventsBeforeStartUpFindNoFlightAndDoNothing) {
  int key = 'a';
  form.Form_KeyPress(key);
  form.Form_Paint();
  form.Form_Resize();
  form.ButAcc_Click(1);
  form.ButRotate_Click(0);
  EXPECT_TRUE(surface.Ops().empty());
  // The first entry of a flight is number 1, so StepNo 0 means that none has begun.
  EXPECT_EQ(fs().StepNo, 0);
}

TEST_F(Form1Test, StartGameRepaintsAndEnablesTheFlightButtons) {
  Load();
  surface.TakeOps();
  EXPECT_TRUE(form.Click(ControlId::ButOk0));
  EXPECT_FALSE(ctl().CopyrightFrame0.Visible);
  for (ControlId id :
       {ControlId::ButAcc0, ControlId::ButAcc1, ControlId::ButRotate0, ControlId::ButRotate1}) {
    EXPECT_TRUE(ctl().CanClick(id));
  }
  // One clear means one full repaint, and the ship is again the last thing drawn.
  EXPECT_EQ(CountClears(surface.Ops()), 1);
  EXPECT_EQ(surface.Ops().back().colour, kShip);
  // The title panel is gone, and its buttons with it.
  EXPECT_FALSE(form.Click(ControlId::ButOk0));
}

// Click runs the handler of the button's row with the row's index: coast and
// burn, turn one way and back.
TEST_F(Form1Test, ClickTellsTheHandlerItsIndex) {
  LoadAndStart();
  struct Case {
    ControlId id;
    int stepNo;
    int fuel;
    int headingDeg;
  };
  // The cases build on each other, so their order matters. From step 1, fuel 200 and heading 90,
  // coasting adds a step, burning adds a step and takes one unit of fuel, and the turns go to 105
  // and back to 90 without using a step or fuel.
  for (const Case c :
       {Case{ControlId::ButAcc0, 2, 200, 90}, Case{ControlId::ButAcc1, 3, 199, 90},
        Case{ControlId::ButRotate0, 3, 199, 105}, Case{ControlId::ButRotate1, 3, 199, 90}}) {
    SCOPED_TRACE(std::string(ButtonOf(c.id).name));
    ASSERT_TRUE(form.Click(c.id));
    EXPECT_EQ(fs().StepNo, c.stepNo);
    EXPECT_EQ(fs().Fuel, c.fuel);
    EXPECT_EQ(fs().HeadingDeg, c.headingDeg);
  }
}

// The flight buttons are still disabled here, yet keys work, in upper or lower case. Two keys take
// StepNo from 1 to 3, and the time shown is StepNo - 1, so 2s.
TEST_F(Form1Test, KeysFlyBehindTheTitleAndStartGameCarriesOn) {
  Load();
  int key = 'A';
  form.Form_KeyPress(key);
  form.Form_KeyPress(key = 's');
  EXPECT_EQ(fs().StepNo, 3);
  EXPECT_EQ(ctl().LabTime.Caption, "Time: 2s");
  form.ButOk_Click(0);
  EXPECT_EQ(fs().StepNo, 3);
  EXPECT_TRUE(ctl().ButAcc[1].Enabled);
}

TEST_F(Form1Test, StartGameAfterACrashDisablesTheButtonsAgain) {
  Load();
  // The status is written directly, with no crash flown, so ButOk_Click(0) has to notice it and
  // leave the flight buttons disabled.
  fs().FlightStatus = kCrashed;
  form.ButOk_Click(0);
  EXPECT_FALSE(ctl().ButAcc[0].Enabled);
  EXPECT_FALSE(ctl().ButRotate[1].Enabled);
}

TEST_F(Form1Test, DisabledOrHiddenControlsTakeNoClick) {
  Load();
  EXPECT_FALSE(form.Click(ControlId::ButAcc1));  // disabled on the title screen
  EXPECT_FALSE(form.Click(ControlId::ButOver));  // its panel is hidden
  EXPECT_EQ(fs().StepNo, 1);
  // No draws are queued for this restart, so the start position comes from the generator and is
  // not checked.
  EXPECT_TRUE(form.Click(ControlId::ButRestart));
}

TEST_F(Form1Test, RestartOnTheResultsPanelBringsBackTheTitle) {
  LoadAndStart();
  // Seven equals the course's beam count, so the next refresh finds the course complete.
  fs().BeamsCleared = 7;
  ctl().ImgExplode.Visible = true;
  form.ButRotate_Click(0);  // its refresh runs the completion
  ctl().TextOver.Text = "Ada";
  form.ButOver_Click();
  // Without a changed caption here, the check after the restart would pass even if nothing had
  // been reset.
  ASSERT_NE(ctl().LabOver[2].Caption, "Your Code is: ");
  ctl().Help.Text = "scribbles";

  // 0.3 is not below 0.3, which rules out the top, and 0.6 is not below 0.6, which rules out the
  // bottom. The ship starts on the left, at Y = 13 + 110 * 0.5 = 68.
  random.Queue(0.3);
  random.Queue(0.6);
  random.Queue(0.5);
  form.Click(ControlId::ButRestart);
  EXPECT_FALSE(ctl().FrameWin.Visible);
  EXPECT_FALSE(ctl().ImgExplode.Visible);
  EXPECT_TRUE(ctl().CopyrightFrame0.Visible);
  EXPECT_EQ(ctl().LabOver[2].Caption, "Your Code is: ");
  EXPECT_EQ(ctl().Help.Text, InfoText());
  EXPECT_EQ(fs().FlightStatus, kFlying);
  EXPECT_EQ(fs().PosX(1), 5);  // a new start, on the left side
  EXPECT_EQ(fs().PosY(1), 68);
}

TEST_F(Form1Test, HelpOpensTheBundledDocumentAtItsContents) {
  Load();
  form.Click(ControlId::ButOk1);
  ASSERT_EQ(help.Requests().size(), 1u);
  EXPECT_EQ(help.Requests()[0].name, "taldrift.hlp");
  EXPECT_EQ(help.Requests()[0].command, HelpViewer::kHelpContents);
  // Asking for help leaves the title up and the flight at its first step.
  EXPECT_TRUE(ctl().CopyrightFrame0.Visible);
  EXPECT_EQ(fs().StepNo, 1);
}

TEST_F(Form1Test, ExitAsksTheFrontEndToEnd) {
  Load();
  EXPECT_FALSE(ctl().Form.ExitRequested);
  form.Click(ControlId::ButExit);
  // The handler just raises a flag; ending the program is left to whoever reads it.
  EXPECT_TRUE(ctl().Form.ExitRequested);
}

TEST(InfoText, IsSectionsOfHeadingParagraphAndEmptyLine) {
  const std::string text = InfoText();
  std::vector<std::string> lines;
  std::size_t from = 0;
  // Each round cuts the text at the next CR LF and moves from past it, so after the loop from
  // stands behind the last line ending.
  for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2) {
    lines.push_back(text.substr(from, at - from));
  }
  EXPECT_EQ(from, text.size());  // every line ends with CR LF
  ASSERT_EQ(lines.size() % 3, 0u);
  ASSERT_GE(lines.size(), 12u);  // the aim, the controls, the score, tips
  for (std::size_t k = 0; k < lines.size(); k += 3) {
    EXPECT_FALSE(lines[k].empty());
    // A paragraph longer than its heading shows that the groups of three have not slipped by a
    // line.
    EXPECT_GT(lines[k + 1].size(), lines[k].size());
    EXPECT_TRUE(lines[k + 2].empty());
    // The split is at CR LF alone, so a bare LF would still be inside the paragraph.
    EXPECT_EQ(lines[k + 1].find('\n'), std::string::npos);
  }
  EXPECT_NE(text.find("key A"), std::string::npos);
}

}  // namespace
}  // namespace taldrift::coretest
