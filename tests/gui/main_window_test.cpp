// The real window on the offscreen platform: events reach the game's handlers,
// the widgets show the game's controls, and the picture shows the scene.

#include "platform/qt/main_window.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gui_support.h"
#include "platform/qt/design_units.h"
#include "platform/qt/panel_frame.h"

namespace taldrift {
namespace {

using test::CountColour;
using test::CountGreenish;

constexpr QRgb kShipRgb = qRgb(255, 100, 80);
constexpr QRgb kBeamRgb = qRgb(0, 255, 0);

// Random numbers that put the ship at (5, y) on the left edge of the course.
std::vector<double> LeftEdgeStart(double y) { return {0.9, 0.9, (y - 13) / 110}; }

QString Q(const std::string& s) { return QString::fromStdString(s); }

class MainWindowTest : public ::testing::Test {
 protected:
  // Opens the window at a fixed size and runs start-up, with these random
  // numbers first in line.
  void Open(const std::vector<double>& randoms) {
    Create(randoms);
    window_->resize(800, 560);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    window_->Start();
    ASSERT_TRUE(window_->Form().Started());
  }

  void Create(const std::vector<double>& randoms) {
    for (double r : randoms) random_.Queue(r);
    window_ = std::make_unique<MainWindow>(&random_);
  }

  template <typename W = QWidget>
  W* Find(const char* name) {
    W* w = window_->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }

  void Click(const char* name) {
    QPushButton* b = Find<QPushButton>(name);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isVisible() && b->isEnabled()) << name;
    QTest::mouseClick(b, Qt::LeftButton);
  }

  // Keys go where the keyboard sends them: the focused widget, or the window.
  void Key(char c) { QTest::keyClick(KeyTarget(), c); }
  void Key(Qt::Key k) { QTest::keyClick(KeyTarget(), k); }
  QWidget* KeyTarget() {
    QWidget* focus = window_->focusWidget();
    return focus != nullptr ? focus : window_.get();
  }

  const FlightState& Fs() { return window_->Form().State(); }
  const Controls& Ctl() { return window_->Form().Ctl(); }

  // Device pixels of a world point on the current page.
  QPoint WorldToPixel(double x, double y) {
    const double k = window_->Surface().PixelsPerMillimetre();
    return QPoint(static_cast<int>(std::lround((x - Fs().OriginX) * Fs().ScaleX * k)),
                  static_cast<int>(std::lround((y - Fs().OriginY) * Fs().ScaleY * k)));
  }
  // Device pixels around a world rectangle, with a margin of a few pixels.
  QRect WorldBox(double x1, double y1, double x2, double y2, int margin) {
    return QRect(WorldToPixel(x1, y1), WorldToPixel(x2, y2))
        .normalized()
        .adjusted(-margin, -margin, margin, margin);
  }

  // Every widget shows what its control holds.
  void ExpectMirrored() {
    const Controls& c = Ctl();
    for (const ButtonRow& b : kButtons) {
      const std::string name(b.name);
      SCOPED_TRACE(name);
      const QPushButton* w = Find<QPushButton>(name.c_str());
      ASSERT_NE(w, nullptr);
      const CommandButton& data = c.Button(b.id);
      EXPECT_EQ(w->text(), Q(data.Caption));
      EXPECT_EQ(w->isEnabled(), data.Enabled);
      EXPECT_EQ(!w->isHidden(), data.Visible);
      EXPECT_EQ(w->isDefault(), b.id == c.DefaultButton);
    }
    struct NamedLabel {
      const char* name;
      const Label* data;
    };
    for (const NamedLabel& l :
         {NamedLabel{"LabTime", &c.LabTime}, NamedLabel{"LabFuel", &c.LabFuel},
          NamedLabel{"temp", &c.temp}, NamedLabel{"LabCopyright(6)", &c.LabCopyright6},
          NamedLabel{"LabOver(0)", &c.LabOver[0]}, NamedLabel{"LabOver(1)", &c.LabOver[1]},
          NamedLabel{"LabOver(2)", &c.LabOver[2]}}) {
      SCOPED_TRACE(l.name);
      const QLabel* w = Find<QLabel>(l.name);
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(w->text(), Q(l.data->Caption));
      EXPECT_EQ(!w->isHidden(), l.data->Visible);
      const Colour fore = l.data->ForeColor;
      const Colour back = l.data->BackColor;
      EXPECT_EQ(w->palette().color(QPalette::WindowText), QColor(fore.r, fore.g, fore.b));
      EXPECT_EQ(w->palette().color(QPalette::Window), QColor(back.r, back.g, back.b));
    }
    EXPECT_EQ(!Find("CopyrightFrame(0)")->isHidden(), c.CopyrightFrame0.Visible);
    EXPECT_EQ(Find<PanelFrame>("CopyrightFrame(0)")->Caption(), Q(c.CopyrightFrame0.Caption));
    EXPECT_EQ(!Find("FrameWin")->isHidden(), c.FrameWin.Visible);
    EXPECT_EQ(Find<QLineEdit>("TextOver")->text(), Q(c.TextOver.Text));

    const QWidget* img = Find("ImgExplode");
    EXPECT_EQ(!img->isHidden(), c.ImgExplode.Visible);
    const double dpi = window_->logicalDpiX();
    EXPECT_EQ(img->geometry(), QRect(MillimetresToPixels(c.ImgExplode.Left, dpi),
                                     MillimetresToPixels(c.ImgExplode.Top, dpi),
                                     MillimetresToPixels(c.ImgExplode.Width, dpi),
                                     MillimetresToPixels(c.ImgExplode.Height, dpi)));
    EXPECT_EQ(window_->windowTitle(), Q(c.Form.Caption));
  }

  // The shared whole flight, played on the real widgets: its clicks on the
  // buttons, its keys to the focused widget. Each beam a step clears leaves
  // none of its colour where it was.
  void FlyTheWholeCourse() {
    std::ifstream script(TALDRIFT_FLIGHTS_DIR "/full_course.script");
    ASSERT_TRUE(script.is_open());
    std::vector<std::string> events;
    std::vector<double> randoms;
    for (std::string line; std::getline(script, line);) {
      if (line.empty() || line[0] == '#' || line == "load" || line == "state") continue;
      if (line.rfind("random ", 0) == 0) {
        std::istringstream values(line.substr(7));
        for (double r; values >> r;) randoms.push_back(r);
        continue;
      }
      events.push_back(line);
    }
    ASSERT_NO_FATAL_FAILURE(Open(randoms));
    const FlightState& fs = Fs();
    for (const std::string& event : events) {
      SCOPED_TRACE(event);
      const int cleared = fs.BeamsCleared;
      if (event.rfind("click ", 0) == 0) {
        ASSERT_NO_FATAL_FAILURE(Click(event.substr(6).c_str()));
      } else {
        ASSERT_EQ(event.rfind("key ", 0), 0u);
        ASSERT_EQ(event.size(), 5u);
        Key(event[4]);
      }
      // Each beam the step cleared has left none of its colour where it was
      // (on the page shown: beams elsewhere are off the picture anyway).
      for (int b = 1; b <= kBeamSlots && fs.BeamsCleared > cleared; ++b) {
        if (fs.BeamActive(b) != 0) continue;
        const QRect box = WorldBox(fs.BeamX1(b), fs.BeamY1(b), fs.BeamX2(b), fs.BeamY2(b), 1);
        EXPECT_EQ(CountGreenish(window_->Surface().Image(), box), 0) << "beam " << b;
      }
    }
  }

  StdRandom random_;
  std::unique_ptr<MainWindow> window_;
};

TEST_F(MainWindowTest, StartsMaximisedOnTheTitleWithTheShipDrawnAtItsStart) {
  Create({0.1, 0.5});  // top side: x = 3 + 155 * 0.5, y = 13
  window_->ShowAndStart();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  ASSERT_TRUE(QTest::qWaitFor([this] { return window_->Form().Started(); }));
  EXPECT_TRUE(window_->isMaximized());
  EXPECT_EQ(Fs().PosX(1), 80.5);
  EXPECT_EQ(Fs().PosY(1), 13);

  // The first frame was drawn at the size the window has now.
  const QImage& image = window_->Surface().Image();
  EXPECT_EQ(image.size(), window_->size() * window_->devicePixelRatio());
  EXPECT_GT(CountColour(image, kShipRgb, WorldBox(78.5, 11, 82.5, 15, 2)), 5);
  EXPECT_EQ(CountColour(image, kShipRgb),
            CountColour(image, kShipRgb, WorldBox(78.5, 11, 82.5, 15, 2)));

  ExpectMirrored();
  EXPECT_TRUE(Find("CopyrightFrame(0)")->isVisible());
  EXPECT_FALSE(Find("FrameWin")->isVisible());
  EXPECT_FALSE(Find("ButAcc(1)")->isEnabled());
  EXPECT_EQ(Find<QLabel>("LabTime")->text(), "Time: 0s");
  EXPECT_EQ(Find<QPushButton>("ButAcc(1)")->text(), QString::fromUtf8("10 m/s\u00B2"));
  EXPECT_EQ(Find<QPlainTextEdit>("Help")->toPlainText(),
            Q(InfoText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

TEST_F(MainWindowTest, ButtonClicksReachTheHandlersAndTheWidgetsFollow) {
  Open({0.1, 0.5});
  Click("ButOk(0)");  // Start Game
  EXPECT_FALSE(Find("CopyrightFrame(0)")->isVisible());
  EXPECT_TRUE(Find("ButAcc(1)")->isEnabled());
  ExpectMirrored();

  Click("ButAcc(1)");
  EXPECT_EQ(Find<QLabel>("LabFuel")->text(), "Fuel: 199");
  EXPECT_EQ(Find<QLabel>("LabTime")->text(), "Time: 1s");
  Click("ButRotate(1)");
  EXPECT_EQ(Fs().HeadingDeg, 75);
  Click("ButRotate(0)");
  Click("ButRotate(0)");
  EXPECT_EQ(Fs().HeadingDeg, 105);
  Click("ButAcc(0)");
  EXPECT_EQ(Fs().StepNo, 3);
  EXPECT_EQ(Find<QLabel>("LabFuel")->text(), "Fuel: 199");
  ExpectMirrored();

  Click("ButRestart");
  EXPECT_TRUE(Find("CopyrightFrame(0)")->isVisible());
  EXPECT_FALSE(Find("ButAcc(0)")->isEnabled());
  EXPECT_EQ(Find<QLabel>("LabTime")->text(), "Time: 0s");
  ExpectMirrored();
}

TEST_F(MainWindowTest, CommandKeysActInEitherCaseAndStillReachTheFocusedWidget) {
  Open({0.1, 0.5});
  struct Case {
    char key;
    int steps;  // seconds that pass
    int fuel;   // fuel spent
    int turn;   // degrees clockwise
  };
  for (const Case& c :
       {Case{'a', 1, 1, 0}, Case{'A', 1, 1, 0}, Case{'s', 1, 0, 0}, Case{'S', 1, 0, 0},
        Case{'k', 0, 0, -15}, Case{'K', 0, 0, -15}, Case{'l', 0, 0, 15}, Case{'L', 0, 0, 15}}) {
    SCOPED_TRACE(c.key);
    const int step = Fs().StepNo;
    const int fuel = Fs().Fuel;
    const int heading = Fs().HeadingDeg;
    Key(c.key);
    EXPECT_EQ(Fs().StepNo, step + c.steps);
    EXPECT_EQ(Fs().Fuel, fuel - c.fuel);
    EXPECT_EQ(Fs().HeadingDeg, (heading + c.turn + 360) % 360);
  }
  EXPECT_EQ(Find<QLabel>("LabTime")->text(), "Time: 4s");

  // In the information box: Enter is discarded while flying, other keys and
  // the command keys go on into the box.
  auto* box = Find<QPlainTextEdit>("Help");
  box->setFocus();
  box->moveCursor(QTextCursor::Start);
  const QString before = box->toPlainText();
  Key(Qt::Key_Return);
  EXPECT_EQ(box->toPlainText(), before);
  Key('x');
  Key('a');
  EXPECT_EQ(box->toPlainText(), "xa" + before);
  EXPECT_EQ(Fs().Fuel, 197);
}

TEST_F(MainWindowTest, ACrashDisablesTheFlightAndShowsTheExplosionUntilRestart) {
  Open(LeftEdgeStart(87));  // straight at the obstacle whose box is x 25..29, y 85..90
  auto* box = Find<QPlainTextEdit>("Help");
  box->setFocus();
  box->moveCursor(QTextCursor::Start);
  // The keys fly the ship even behind the title panel.
  for (int i = 0; i < 40 && Fs().FlightStatus == 0; ++i) Key('a');
  ASSERT_EQ(Fs().FlightStatus, 1);
  EXPECT_TRUE(Find("ImgExplode")->isVisible());
  EXPECT_FALSE(Find("ButRotate(0)")->isEnabled());
  ExpectMirrored();

  // Crashed, the game lets every key through, Enter included; and refuses
  // the command keys.
  const int step = Fs().StepNo;
  box->moveCursor(QTextCursor::End);
  const QString before = box->toPlainText();
  Key(Qt::Key_Return);
  Key('a');
  EXPECT_EQ(box->toPlainText(), before + "\na");
  EXPECT_EQ(Fs().StepNo, step);

  Click("ButRestart");
  EXPECT_FALSE(Find("ImgExplode")->isVisible());
  // The information text is put back, whatever was typed into it.
  EXPECT_EQ(box->toPlainText(),
            Q(InfoText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  ExpectMirrored();
}

TEST_F(MainWindowTest, AClearedBeamLeavesNoneOfItsColourOnThePicture) {
  Open(LeftEdgeStart(95));  // level flight to the right crosses beam 4 near x 39.5
  const FlightState& fs = Fs();
  // Beam 4 alone lies in this box.
  const QRect beam = WorldBox(fs.BeamX1(4), fs.BeamY1(4), fs.BeamX2(4), fs.BeamY2(4), 3);
  ASSERT_GT(CountColour(window_->Surface().Image(), kBeamRgb, beam), 20);

  Click("ButOk(0)");
  for (int i = 0; i < 4; ++i) Click("ButAcc(1)");
  for (int i = 0; i < 40 && fs.BeamActive(4) != 0; ++i) Click("ButAcc(0)");
  ASSERT_EQ(fs.BeamActive(4), 0);
  ASSERT_EQ(fs.FlightStatus, 0);
  const QImage& picture = window_->Surface().Image();
  EXPECT_EQ(CountGreenish(picture, beam), 0);
  // The ship is there, past the beam.
  const QRect ship = WorldBox(fs.PosX(fs.StepNo) - 2, 93, fs.PosX(fs.StepNo) + 2, 97, 2);
  EXPECT_GT(CountColour(picture, kShipRgb, ship), 5);

  // And the window shows the picture as it is, pixel for pixel.
  const QImage shown = window_->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(CountColour(shown, kShipRgb, ship), CountColour(picture, kShipRgb, ship));
  EXPECT_EQ(CountGreenish(shown, beam), 0);
  EXPECT_EQ(CountColour(shown, kBeamRgb), CountColour(picture, kBeamRgb));
}

TEST_F(MainWindowTest, AWholeFlightEndsOnTheResultsPanelWhichTakesTheName) {
  ASSERT_NO_FATAL_FAILURE(FlyTheWholeCourse());
  const FlightState& fs = Fs();
  ASSERT_EQ(fs.FlightStatus, -1);
  EXPECT_EQ(fs.StepNo, 229);
  EXPECT_EQ(Find<QLabel>("LabFuel")->text(), "Fuel: 95");
  EXPECT_TRUE(Find("FrameWin")->isVisible());
  EXPECT_TRUE(Find<QLabel>("LabOver(0)")->text().contains("Nice Flight!!"));
  // The refresh that completed the race looked at the status before it
  // completed, so the flight buttons stay enabled until the next refresh.
  EXPECT_TRUE(Find("ButAcc(0)")->isEnabled());
  EXPECT_EQ(CountGreenish(window_->Surface().Image()), 0);
  ExpectMirrored();

  // The results panel took the focus to the name box. Finished, every key
  // goes on to it, Enter included, and none flies the ship.
  auto* name = Find<QLineEdit>("TextOver");
  ASSERT_EQ(window_->focusWidget(), name);
  // The script's last two keys came after the finish: into the name box.
  EXPECT_EQ(Ctl().TextOver.Text, "ka");
  QSignalSpy enter(name, &QLineEdit::returnPressed);
  // Enter presses OK, which makes no code of a one-letter name.
  Key(Qt::Key_Backspace);
  Key(Qt::Key_Return);
  EXPECT_EQ(enter.count(), 1);
  EXPECT_EQ(Find<QLabel>("LabOver(2)")->text(), "Your Code is: ");
  EXPECT_TRUE(Find("ButOver")->isEnabled());
  Key(Qt::Key_Backspace);
  QTest::keyClicks(KeyTarget(), "Ada sk");
  EXPECT_EQ(Ctl().TextOver.Text, "Ada sk");
  EXPECT_EQ(fs.StepNo, 229);
  // Qt repaints (a blinking cursor, an uncovered window) only show the
  // picture; they do not run the game's repaint, which would empty the box.
  window_->repaint();
  QTest::qWait(20);
  EXPECT_EQ(name->text(), "Ada sk");

  Click("ButOver");
  const QString code = Find<QLabel>("LabOver(2)")->text();
  EXPECT_TRUE(code.startsWith("Your Code is: "));
  EXPECT_GT(code.size(), QString("Your Code is: ").size());
  EXPECT_FALSE(Find("ButOver")->isEnabled());
  ExpectMirrored();
  // The one-line captions are whole, however wide the platform's fonts run.
  for (const char* control : {"LabOver(1)", "LabOver(2)", "LabTime", "LabFuel", "ButOver",
                              "ButRestart", "ButExit", "ButAcc(0)", "ButAcc(1)"}) {
    SCOPED_TRACE(control);
    const QWidget* w = Find(control);
    const QString text = w->property("text").toString();
    ASSERT_FALSE(text.isEmpty());
    EXPECT_LE(QFontMetricsF(w->font()).horizontalAdvance(text), w->contentsRect().width());
  }

  // A resize runs the game's refresh, which completes the race again and so
  // empties the name box.
  window_->resize(700, 500);
  EXPECT_EQ(name->text(), "");
  EXPECT_TRUE(Find("ButOver")->isEnabled());
  EXPECT_FALSE(Find("ButAcc(0)")->isEnabled());
  ExpectMirrored();

  Click("ButRestart");
  EXPECT_FALSE(Find("FrameWin")->isVisible());
  EXPECT_EQ(Find<QLabel>("LabOver(2)")->text(), "Your Code is: ");
  ExpectMirrored();
}

TEST_F(MainWindowTest, ExitEndsTheProgramAtOnce) {
  Open({0.1, 0.5});
  QSignalSpy exit(window_.get(), &MainWindow::ExitRequested);
  Click("ButExit");
  EXPECT_EQ(exit.count(), 1);
  EXPECT_FALSE(window_->isVisible());
}

TEST_F(MainWindowTest, ResizingToNothingOrBeyondTheScreenIsQuiet) {
  Open({0.1, 0.5});
  Click("ButOk(0)");
  Click("ButAcc(1)");
  for (const QSize size :
       {QSize(0, 0), QSize(1, 1), QSize(0, 300), QSize(4000, 3000), QSize(800, 560)}) {
    SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
    window_->resize(size);
    QCoreApplication::processEvents();
    window_->repaint();
    (void)window_->grab();
    const QSize pixels = window_->size() * window_->devicePixelRatio();
    const QImage& image = window_->Surface().Image();
    if (pixels.isEmpty()) {
      EXPECT_TRUE(image.isNull());
    } else {
      EXPECT_EQ(image.size(), pixels);
    }
  }
  // The game goes on at the last size, the ship redrawn with its trail.
  Click("ButAcc(1)");
  EXPECT_EQ(Fs().StepNo, 3);
  EXPECT_GT(CountColour(window_->Surface().Image(), kShipRgb), 5);
}

TEST_F(MainWindowTest, TheTitleGivesTheFocusToStartGameWhereAStrayKeyDoesNoHarm) {
  Open({0.1, 0.5});
  QWidget* startGame = Find("ButOk(0)");
  EXPECT_EQ(window_->focusWidget(), startGame);
  // Neither a key the game ignores nor Enter (discarded while flying) does
  // anything; Space presses Start Game, which keeps the start position.
  Key('x');
  Key(Qt::Key_Return);
  EXPECT_TRUE(Find("CopyrightFrame(0)")->isVisible());
  Key(Qt::Key_Space);
  EXPECT_FALSE(Find("CopyrightFrame(0)")->isVisible());
  EXPECT_TRUE(Find("ButAcc(1)")->isEnabled());
  EXPECT_EQ(Fs().StepNo, 1);
  EXPECT_EQ(Fs().PosX(1), 80.5);
  EXPECT_EQ(Fs().PosY(1), 13);

  // The title that Restart brings back takes the focus from Restart again.
  random_.Queue(0.1);
  random_.Queue(0.2);  // top side: x = 3 + 155 * 0.2
  Click("ButRestart");
  EXPECT_EQ(window_->focusWidget(), startGame);
  Key(Qt::Key_Space);
  EXPECT_EQ(Fs().PosX(1), 34);
  EXPECT_FALSE(Find("CopyrightFrame(0)")->isVisible());
}

// The code for "ab" after the shared whole flight, with the random numbers
// of tests/replay/golden/finish_code.tail.
TEST_F(MainWindowTest, EnterInTheNameBoxPressesOk) {
  ASSERT_NO_FATAL_FAILURE(FlyTheWholeCourse());
  ASSERT_TRUE(Find("FrameWin")->isVisible());
  ASSERT_EQ(window_->focusWidget(), Find("TextOver"));
  for (double r : {0.0, 0.06, 0.5, 0.9999999999999999, 0.14, 0.98, 0.3, 0.7}) random_.Queue(r);
  Key(Qt::Key_Backspace);
  Key(Qt::Key_Backspace);
  QTest::keyClicks(KeyTarget(), "ab");
  ASSERT_EQ(Ctl().TextOver.Text, "ab");
  Key(Qt::Key_Enter);
  EXPECT_EQ(Find<QLabel>("LabOver(2)")->text(), "Your Code is: ABNZ-AHQ-DZHR");
  EXPECT_FALSE(Find("ButOver")->isEnabled());
  // OK is disabled now, and so is Enter: no second code.
  random_.Queue(0.5);
  Key(Qt::Key_Return);
  EXPECT_EQ(Find<QLabel>("LabOver(2)")->text(), "Your Code is: ABNZ-AHQ-DZHR");
  EXPECT_EQ(random_.Rnd(), 0.5);
}

// What a screen reader reads of the labels whose text is a value: the name
// says the value (Qt 6.4 exposes a named label by its name alone), and the
// name box that takes the focus at the end has the result as its description.
TEST_F(MainWindowTest, TheLabelsValuesAreInTheNamesAScreenReaderReads) {
  auto spoken = [](QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a != nullptr ? a->text(QAccessible::Name) : QString();
  };
  ASSERT_NO_FATAL_FAILURE(FlyTheWholeCourse());
  EXPECT_EQ(spoken(Find("LabFuel")), "Fuel left: 95");
  EXPECT_EQ(Find<QLabel>("LabTime")->text(), "Time: 228s");
  EXPECT_EQ(spoken(Find("LabTime")), "Elapsed time: 228s");
  const QString result = Find<QLabel>("LabOver(0)")->text().simplified();
  ASSERT_TRUE(result.contains("Nice Flight!!"));
  EXPECT_EQ(spoken(Find("LabOver(0)")), "Result: " + result);
  EXPECT_EQ(window_->focusWidget(), Find("TextOver"));
  EXPECT_EQ(Find("TextOver")->accessibleDescription(), result);
  EXPECT_EQ(spoken(Find("LabOver(2)")), "Your code");

  for (double r : {0.0, 0.06, 0.5, 0.9999999999999999, 0.14, 0.98, 0.3, 0.7}) random_.Queue(r);
  Key(Qt::Key_Backspace);
  Key(Qt::Key_Backspace);
  QTest::keyClicks(KeyTarget(), "ab");
  Key(Qt::Key_Enter);
  EXPECT_EQ(spoken(Find("LabOver(2)")), "Your code: ABNZ-AHQ-DZHR");

  // A new flight: the values follow the labels.
  random_.Queue(0.2);
  Click("ButRestart");
  Key(Qt::Key_Space);
  EXPECT_EQ(spoken(Find("LabTime")), "Elapsed time: 0s");
  EXPECT_EQ(spoken(Find("LabFuel")), "Fuel left: 200");
  Click("ButAcc(1)");
  EXPECT_EQ(spoken(Find("LabTime")), "Elapsed time: 1s");
  EXPECT_EQ(spoken(Find("LabFuel")), "Fuel left: 199");
}

TEST_F(MainWindowTest, TheWindowKeepsTheTopBarAndBothPanelsWhole) {
  Open({0.1, 0.5});
  for (const QSize size : {QSize(480, 360), QSize(1, 1), QSize(2000, 200), QSize(300, 1500)}) {
    SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
    window_->resize(size);
    QCoreApplication::processEvents();
    for (const char* control :
         {"LabTime", "LabFuel", "ButRotate(1)", "ButRotate(0)", "ButAcc(0)", "ButAcc(1)",
          "ButRestart", "ButExit", "CopyrightFrame(0)", "FrameWin"}) {
      SCOPED_TRACE(control);
      EXPECT_TRUE(window_->rect().contains(Find(control)->geometry())) << window_->size().width();
    }
    // The game drew at the size the window took.
    EXPECT_EQ(window_->Surface().Image().size(), window_->size() * window_->devicePixelRatio());
  }
}

TEST_F(MainWindowTest, StartUpsLeftTopAndHeightAreTheUnmaximisedPlacement) {
  Create({0.1, 0.5});
  window_->ShowAndStart();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  ASSERT_TRUE(QTest::qWaitFor([this] { return window_->Form().Started(); }));
  ASSERT_TRUE(window_->isMaximized());
  const QSize maximised = window_->size();

  const double dpi = window_->logicalDpiX();
  const QSize placed(TwipsToPixels(9600, dpi), TwipsToPixels(7330, dpi));
  ASSERT_NE(placed, maximised);
  window_->showNormal();
  EXPECT_TRUE(QTest::qWaitFor([&] { return window_->size() == placed; })) << window_->width();
  EXPECT_EQ(window_->frameGeometry().topLeft(), window_->screen()->geometry().topLeft());
  EXPECT_EQ(window_->Surface().Image().size(), placed * window_->devicePixelRatio());
  // Maximised and restored again, the window keeps what it had.
  window_->resize(placed + QSize(30, 20));
  window_->showMaximized();
  EXPECT_TRUE(QTest::qWaitFor([&] { return window_->size() == maximised; }));
  window_->showNormal();
  EXPECT_TRUE(QTest::qWaitFor([&] { return window_->size() == placed + QSize(30, 20); }));

  // A window shown at another size takes the placement at start-up itself.
  Open({0.1, 0.5});
  EXPECT_EQ(window_->size(), placed);
  EXPECT_EQ(window_->frameGeometry().topLeft(), window_->screen()->geometry().topLeft());
}

}  // namespace
}  // namespace taldrift
