// Long seeded random runs through the real window, offscreen. Each seed plays
// a few hundred events: clicks on every button, whether it can be clicked or
// not; keys of every kind to the focused widget; resizes down to nothing and
// far past the screen; minimising and restoring; restarts, Start Game and
// Exit; finished flights, and names of every kind typed into the results
// panel. Some seeds also fly the shared whole course with the window being
// resized and repainted under it. After every event the flight must be sound
// and the widgets must show the game's controls; every so often, and at the
// end of every window, the window's record run through the script driver must
// give the window's flight exactly. A failure names its seed and
// the events that led to it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "platform/qt/help_browser.h"
#include "platform/qt/main_window.h"
#include "platform/qt/panel_frame.h"
#include "record_support.h"
#include "session/script_line.h"
#include "taldrift/utf8.h"

namespace taldrift {
namespace {

constexpr int kSeedCount = 40;
constexpr int kEventsPerSeed = 300;

// Events per seed: kEventsPerSeed, or TALDRIFT_STRESS_EVENTS for a longer
// soak by hand.
int EventsPerSeed() {
  static const int events = [] {
    const int n = qEnvironmentVariableIntValue("TALDRIFT_STRESS_EVENTS");
    return n > 0 ? n : kEventsPerSeed;
  }();
  return events;
}
// One seed in this many also flies the whole course.
constexpr int kReplayEvery = 5;
// How many of the last events a failure shows.
constexpr std::size_t kHistoryShown = 20;
// The window's record is replayed after this many events, and at the end.
constexpr int kRecordCheckEvery = 60;

const QString kCodePrefix = QStringLiteral("Your Code is: ");

// The buttons in the order the runs pick them: the four flight buttons first,
// Exit last. Names and handlers come from kButtons; this list only orders it.
constexpr std::array<ControlId, kButtons.size()> kPickOrder{{
    ControlId::ButAcc0,
    ControlId::ButAcc1,
    ControlId::ButRotate0,
    ControlId::ButRotate1,
    ControlId::ButOk0,
    ControlId::ButOk1,
    ControlId::ButRestart,
    ControlId::ButOver,
    ControlId::ButExit,
}};
constexpr bool PicksEveryButtonOnce() {
  for (const ButtonRow& row : kButtons) {
    int seen = 0;
    for (ControlId id : kPickOrder) seen += id == row.id ? 1 : 0;
    if (seen != 1) return false;
  }
  return true;
}
static_assert(PicksEveryButtonOnce());
std::string_view PickName(std::size_t i) { return ButtonOf(kPickOrder[i]).name; }
constexpr std::size_t kFlightButtons = 4;
constexpr std::size_t kTurnClockwise = 2;
constexpr std::size_t kTurnCounterClockwise = 3;
constexpr std::size_t kRestartButton = 6;
constexpr std::size_t kOverButton = 7;
constexpr std::size_t kExitButton = 8;

// Window sizes with nothing or next to nothing in one direction or both, and
// beyond any screen. The largest is drawn on an 80 MB picture, so it comes up
// rarely (see Resize).
constexpr std::array<QSize, 14> kOddSizes{{
    {0, 0},
    {1, 1},
    {0, 1},
    {1, 0},
    {0, 300},
    {300, 0},
    {1, 2000},
    {2000, 1},
    {2, 3},
    {7, 5},
    {799, 599},
    {801, 601},
    {1920, 1080},
    {3001, 17},
}};
constexpr QSize kHugeSize{5000, 4000};

// Pieces names are made of: letters with and without case, blanks, digits,
// marks that combine with what comes before, right-to-left text and the
// controls that steer it, emoji (pairs of surrogates, joined sequences, flags),
// control characters, noncharacters, and surrogates without their partner.
const std::vector<QString>& Pieces() {
  static const std::vector<QString> pieces = {
      QStringLiteral("a"),
      QStringLiteral("Z"),
      QStringLiteral(" "),
      QStringLiteral("7"),
      QString::fromUtf8("\u00E9"),                    // e with acute, precomposed
      QString::fromUtf8("\u00DF"),                    // sharp s: no one-letter capital
      QString::fromUtf8("\u01C5"),                    // a title-case letter
      QString::fromUtf8("\u0131"),                    // dotless i
      QString::fromUtf8("\u0436"),                    // Cyrillic zhe
      QString::fromUtf8("\u0301"),                    // combining acute
      QString::fromUtf8("\u0308\u20DD"),              // diaeresis, enclosing circle
      QString::fromUtf8("\u05E9\u05DC\u05D5\u05DD"),  // Hebrew
      QString::fromUtf8("\u0627\u0644\u0633"),        // Arabic
      QString::fromUtf8("\u202E"),                    // right-to-left override
      QString::fromUtf8("\u200F\u2066\u202C"),        // RLM, LRI, PDF
      QString::fromUtf8("\U0001F600"),                // emoji
      QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467"),  // a joined family
      QString::fromUtf8("\U0001F1E9\U0001F1EA\U0001F44D\U0001F3FD"),    // flag, skin tone
      QString::fromUtf8("\U00010428"),    // Deseret small letter, beyond 16 bits
      QString::fromUtf8("\u6F22\uFF21"),  // CJK, full-width A
      QStringLiteral("\t\n\r"),
      QString(QChar(0x01)) + QChar(0x1B) + QChar(0x7F) + QChar(0x85),
      QString(QChar(0)),
      QString::fromUtf8("\u200B\uFEFF\uFFFD\uFFFF\uFFFE"),
      // Surrogates without their partner: high, low, and a pair the wrong
      // way round.
      QString(QChar(0xD800)),
      QString(QChar(0xDFFF)),
      QString(QChar(0xDC00)) + QChar(0xD83D),
  };
  return pieces;
}
constexpr std::size_t kLoneSurrogates = 3;  // the last pieces

// The characters a QString holds once written as UTF-8: a surrogate without
// its partner cannot be written and stands as one replacement character.
std::vector<char32_t> CharsOf(const QString& s) {
  std::vector<char32_t> chars;
  for (qsizetype i = 0; i < s.size(); ++i) {
    const char16_t u = s[i].unicode();
    if (QChar::isHighSurrogate(u) && i + 1 < s.size() &&
        QChar::isLowSurrogate(s[i + 1].unicode())) {
      chars.push_back(QChar::surrogateToUcs4(u, s[i + 1].unicode()));
      ++i;
    } else if (QChar::isSurrogate(u)) {
      chars.push_back(kReplacementChar);
    } else {
      chars.push_back(u);
    }
  }
  return chars;
}

// The game holds the name as valid UTF-8, one character for each character
// of the box. A lone surrogate may come out as U+FFFD or as "?".
::testing::AssertionResult GameHoldsTheName(const std::string& game, const QString& box) {
  if (ValidUtf8(game) != game) return ::testing::AssertionFailure() << "not valid UTF-8";
  const std::vector<char32_t> held = DecodeUtf8(game);
  const std::vector<char32_t> typed = CharsOf(box);
  if (held.size() != typed.size()) {
    return ::testing::AssertionFailure()
           << "the game holds " << held.size() << " characters, the box " << typed.size();
  }
  for (std::size_t i = 0; i < held.size(); ++i) {
    const bool replaced = typed[i] == kReplacementChar && (held[i] == U'?');
    if (held[i] != typed[i] && !replaced) {
      return ::testing::AssertionFailure() << "character " << i << ": the game holds U+" << std::hex
                                           << static_cast<std::uint32_t>(held[i]) << ", the box U+"
                                           << static_cast<std::uint32_t>(typed[i]);
    }
  }
  return ::testing::AssertionSuccess();
}

// A result code caption: "Your Code is: ", then nothing or a code of 12 to 16
// characters with four capitals, "-", ..., "-", four capitals.
::testing::AssertionResult WellFormedCodeCaption(const std::string& caption) {
  const std::string prefix = kCodePrefix.toStdString();
  if (caption.rfind(prefix, 0) != 0) return ::testing::AssertionFailure() << "no prefix";
  const std::vector<char32_t> code = DecodeUtf8(std::string_view(caption).substr(prefix.size()));
  if (code.empty()) return ::testing::AssertionSuccess();
  if (code.size() < 12 || code.size() > 16) {
    return ::testing::AssertionFailure() << code.size() << " characters";
  }
  const std::size_t n = code.size();
  if (code[4] != U'-' || code[n - 5] != U'-') return ::testing::AssertionFailure() << "no dashes";
  for (std::size_t k = 0; k < 4; ++k) {
    for (char32_t c : {code[k], code[n - 1 - k]}) {
      if (c < U'A' || c > U'Z') return ::testing::AssertionFailure() << "frame letter";
    }
  }
  return ::testing::AssertionSuccess();
}

// Whatever a click on a button that cannot be clicked could have changed.
struct Snapshot {
  int step;
  int heading;
  int fuel;
  int status;
  int cleared;
  double x;
  double y;
  bool title;
  bool results;
  bool explosion;
  bool helpShown;
  std::array<bool, kButtons.size()> enabled;
  std::string time;
  std::string fuelText;
  std::string code;
  std::string name;

  bool operator==(const Snapshot&) const = default;
};

void PrintTo(const Snapshot& s, std::ostream* os) {
  *os << "step " << s.step << " heading " << s.heading << " fuel " << s.fuel << " status "
      << s.status << " cleared " << s.cleared << " at (" << s.x << ", " << s.y << ") title "
      << s.title << " results " << s.results << " explosion " << s.explosion << " help "
      << s.helpShown << " enabled";
  for (bool e : s.enabled) *os << ' ' << e;
  *os << " [" << s.time << "] [" << s.fuelText << "] [" << s.code << "] name of " << s.name.size()
      << " bytes";
}

// The events of one seed come from this generator, so a seed replays exactly.
class Dice {
 public:
  explicit Dice(std::uint32_t seed) : engine_(seed) {}
  int Below(int n) { return static_cast<int>(engine_() % static_cast<std::uint32_t>(n)); }
  bool OneIn(int n) { return Below(n) == 0; }
  int Between(int low, int high) { return low + Below(high - low + 1); }
  // An index below n.
  std::size_t Pick(std::size_t n) { return static_cast<std::size_t>(Below(static_cast<int>(n))); }

 private:
  std::mt19937 engine_;
};

// The shared whole flight: the random numbers of its start and its events.
struct CourseScript {
  std::vector<double> randoms;
  std::vector<ScriptEvent> events;
};

CourseScript ReadCourse() {
  CourseScript course;
  std::ifstream file(TALDRIFT_FLIGHTS_DIR "/full_course.script");
  EXPECT_TRUE(file.is_open());
  for (std::string line; std::getline(file, line);) {
    ScriptEvent event = ParseScriptLine(line);
    if (const auto* r = std::get_if<script::Random>(&event)) {
      course.randoms.insert(course.randoms.end(), r->values.begin(), r->values.end());
    } else if (std::holds_alternative<script::Click>(event) ||
               std::holds_alternative<script::Key>(event)) {
      course.events.push_back(std::move(event));
    }
  }
  return course;
}

// How much one seed did, for the summary line.
struct Tally {
  int events = 0;
  int clicksRefused = 0;
  int resizes = 0;
  int hugeResizes = 0;
  int windows = 1;
  int finished = 0;
  int names = 0;
  int codes = 0;
  int fullHistory = 0;
  int replays = 0;
  int recordChecks = 0;
};

class StressTest : public ::testing::TestWithParam<std::uint32_t> {
 protected:
  void SetUp() override {
    seed_ = GetParam();
    dice_ = std::make_unique<Dice>(seed_);
    // The game's own draws (start positions, code letters) follow the seed too.
    random_.FixSeed(seed_);
    replayAt_ = seed_ % kReplayEvery == 0 ? dice_->Between(1, EventsPerSeed()) : 0;
    Open();
  }

  void TearDown() override {
    if (HasFailure()) {
      std::ostringstream shown;
      for (const std::string& e : history_) shown << "\n  " << e;
      ADD_FAILURE() << "seed " << seed_ << ", the last events:" << shown.str();
    }
    std::cout << "seed " << seed_ << ": " << tally_.events << " events, " << tally_.clicksRefused
              << " refused clicks, " << tally_.resizes << " resizes (" << tally_.hugeResizes
              << " huge), " << tally_.windows << " windows, " << tally_.finished
              << " finished flights, " << tally_.names << " names, " << tally_.codes << " codes, "
              << tally_.fullHistory << " full histories, " << tally_.replays << " whole courses, "
              << tally_.recordChecks << " records replayed\n";
  }

  void Open() {
    window_ = std::make_unique<MainWindow>(&random_);
    window_->resize(800, 560);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    window_->Start();
    ASSERT_TRUE(window_->Form().Started());
    for (std::size_t i = 0; i < kButtons.size(); ++i) {
      buttons_[i] = Find<QPushButton>(std::string(PickName(i)).c_str());
    }
    title_ = Find<PanelFrame>("CopyrightFrame(0)");
    results_ = Find<PanelFrame>("FrameWin");
    time_ = Find<QLabel>("LabTime");
    fuel_ = Find<QLabel>("LabFuel");
    code_ = Find<QLabel>("LabOver(2)");
    explosion_ = Find<QLabel>("ImgExplode");
    name_ = Find<QLineEdit>("TextOver");
    info_ = Find<QPlainTextEdit>("Help");
  }

  template <typename W>
  W* Find(const char* name) {
    W* w = window_->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }

  const FlightState& Fs() { return window_->Form().State(); }
  const Controls& Ctl() { return window_->Form().Ctl(); }

  void Note(const std::string& what) {
    history_.push_back(std::to_string(tally_.events) + ": " + what);
    if (history_.size() > kHistoryShown) history_.pop_front();
  }

  QWidget* KeyTarget() {
    QWidget* focus = window_->focusWidget();
    return focus != nullptr ? focus : window_.get();
  }

  // Whether a click can reach the widget: shown, enabled, and in a window
  // that is not ending.
  bool Clickable(const QWidget* w) {
    return w->isVisible() && w->isEnabled() && !Ctl().Form.ExitRequested;
  }

  Snapshot Take() {
    const FlightState& fs = Fs();
    const Controls& c = Ctl();
    Snapshot s{fs.StepNo,
               fs.HeadingDeg,
               fs.Fuel,
               fs.FlightStatus,
               fs.BeamsCleared,
               fs.PosX(fs.StepNo),
               fs.PosY(fs.StepNo),
               c.CopyrightFrame0.Visible,
               c.FrameWin.Visible,
               c.ImgExplode.Visible,
               window_->Help().Window() != nullptr && window_->Help().Window()->isVisible(),
               {},
               c.LabTime.Caption,
               c.LabFuel.Caption,
               c.LabOver[2].Caption,
               c.TextOver.Text};
    for (std::size_t i = 0; i < kButtons.size(); ++i) {
      s.enabled[i] = c.Button(kPickOrder[i]).Enabled;
    }
    return s;
  }

  // --- Events -------------------------------------------------------------

  void OneEvent() {
    ++tally_.events;
    if (tally_.events == replayAt_) return FlyTheCourse();
    if (Ctl().FrameWin.Visible && dice_->OneIn(3)) return TypeName();
    const int roll = dice_->Below(200);
    if (roll < 60) return ClickSomething();
    if (roll < 115) return PressKey();
    if (roll < 127) return MoveFocus();
    if (roll < 145) return Resize();
    if (roll < 157) return ChangeWindowState();
    if (roll < 166) return Repaint();
    if (roll < 178) return FinishFlight();
    if (roll < 197) return HoldKey();
    if (roll < 198) return CoastToTheEndOfHistory();
    if (roll < 199) return Exit();
    return PressKey();
  }

  // A click on any button but Exit, shown or not, enabled or not, or on the
  // picture around them. One that cannot be clicked changes nothing.
  void ClickSomething() {
    // The buttons before Exit, and the window itself in Exit's place.
    const auto i = dice_->Pick(kExitButton + 1);
    if (i == kExitButton) {
      const QPoint at(dice_->Below(std::max(window_->width(), 1)),
                      dice_->Below(std::max(window_->height(), 1)));
      Note("click the window at " + std::to_string(at.x()) + ", " + std::to_string(at.y()));
      QTest::mouseClick(window_.get(), Qt::LeftButton, Qt::NoModifier, at);
      return;
    }
    QPushButton* b = buttons_[i];
    const bool live = Clickable(b);
    Note("click " + std::string(PickName(i)) + (live ? "" : " (cannot be clicked)"));
    const Snapshot before = Take();
    QTest::mouseClick(b, Qt::LeftButton);
    if (live) {
      ExpectClickEffect(kPickOrder[i]);
    } else {
      ++tally_.clicksRefused;
      EXPECT_EQ(Take(), before) << PickName(i) << " could not be clicked";
    }
  }

  // What Restart and Start Game leave, whatever they were pressed on.
  void ExpectClickEffect(ControlId id) {
    if (id == ControlId::ButRestart) {
      EXPECT_EQ(Fs().StepNo, 1);
      EXPECT_EQ(Fs().Fuel, kStartFuel);
      EXPECT_EQ(Fs().FlightStatus, kFlying);
      EXPECT_EQ(Fs().BeamsCleared, 0);
      EXPECT_TRUE(title_->isVisible());
      EXPECT_FALSE(results_->isVisible());
      EXPECT_FALSE(explosion_->isVisible());
      EXPECT_EQ(code_->text(), kCodePrefix);
      for (std::size_t i = 0; i < kFlightButtons; ++i) EXPECT_FALSE(buttons_[i]->isEnabled());
    } else if (id == ControlId::ButOk0) {
      EXPECT_FALSE(title_->isVisible());
      // Enabled, then disabled again by the refresh where they do not apply.
      const bool flying = Fs().FlightStatus == kFlying;
      const bool timeLeft = flying && Fs().StepNo < kHistorySize;
      EXPECT_EQ(buttons_[0]->isEnabled(), timeLeft);
      EXPECT_EQ(buttons_[1]->isEnabled(), timeLeft && Fs().Fuel > 0);
      EXPECT_EQ(buttons_[2]->isEnabled(), flying);
      EXPECT_EQ(buttons_[3]->isEnabled(), flying);
    } else if (id == ControlId::ButOk1) {
      ASSERT_NE(window_->Help().Window(), nullptr);
      EXPECT_TRUE(window_->Help().Window()->isVisible());
    }
  }

  // One key to the focused widget: the command keys in both cases, Enter, and
  // other keys, typed characters from outside ASCII among them.
  void PressKey() {
    QWidget* target = KeyTarget();
    const std::string to = " to " + target->objectName().toStdString();
    const int kind = dice_->Below(20);
    if (kind < 8) {
      const char c = "askASKLl"[kind];
      Note(std::string("key ") + c + to);
      QTest::keyClick(target, c);
    } else if (kind < 11) {
      Note("key Enter" + to);
      QTest::keyClick(target, kind == 10 ? Qt::Key_Enter : Qt::Key_Return);
    } else if (kind < 16) {
      struct Named {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* name;
      };
      static const std::array<Named, 8> keys{{
          {Qt::Key_Tab, Qt::NoModifier, "Tab"},
          {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
          {Qt::Key_Space, Qt::NoModifier, "Space"},
          {Qt::Key_Backspace, Qt::NoModifier, "Backspace"},
          {Qt::Key_Escape, Qt::NoModifier, "Escape"},
          {Qt::Key_Delete, Qt::NoModifier, "Delete"},
          {Qt::Key_Up, Qt::NoModifier, "Up"},
          {Qt::Key_F1, Qt::NoModifier, "F1"},
      }};
      const int pick = dice_->Below(static_cast<int>(keys.size()) + 1);
      if (pick == static_cast<int>(keys.size())) {
        Note("key Ctrl+A" + to);
        SelectAll(target);
        return;
      }
      const Named& k = keys[static_cast<std::size_t>(pick)];
      Note(std::string("key ") + k.name + to);
      QTest::keyClick(target, k.key, k.modifiers);
    } else if (kind < 19) {
      // A key that types a character beyond ASCII, one a keyboard layout or
      // a compose key can give.
      const QString text = AnyPiece();
      Note("key typing " + std::to_string(text.size()) + " UTF-16 units" + to);
      QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, text, Qt::NoModifier);
    } else {
      static const std::array<const char*, 4> words{{"sal k", "Hello", "LLLL", "x1 ;"}};
      const char* word = words[dice_->Pick(words.size())];
      Note(std::string("keys \"") + word + "\"" + to);
      QTest::keyClicks(target, QString::fromLatin1(word));
    }
  }

  // Ctrl+A as a keyboard gives it: the key A with the control character 1 as
  // its text, which is no command.
  static void SelectAll(QWidget* target) {
    QTest::sendKeyEvent(QTest::Click, target, Qt::Key_A, QString(QChar(1)), Qt::ControlModifier);
  }

  // One key for each character: the letter keys for ASCII letters, digits
  // and blanks, otherwise a key that types the character (a surrogate pair
  // together, a lone surrogate alone).
  static void TypeKeys(QWidget* target, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
      const QChar c = text[i];
      if (c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char(' '))) {
        QTest::keyClick(target, c.toLatin1());
        continue;
      }
      qsizetype n = 1;
      if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) n = 2;
      QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, text.mid(i, n), Qt::NoModifier);
      i += n - 1;
    }
  }

  // A command key held down: each repeat is checked like an event of its own.
  void HoldKey() {
    const char c = "aassAkl"[dice_->Below(7)];
    const int times = dice_->Between(5, 60);
    Note(std::string("hold ") + c + " for " + std::to_string(times));
    for (int i = 0; i < times && !HasFailure(); ++i) {
      QTest::keyClick(KeyTarget(), c);
      CheckInvariants();
    }
  }

  // Coasting on until the flight ends or the history is full; at rest, as on
  // a fresh flight, the ship stays clear of the course all the way. A full
  // history takes no more seconds.
  void CoastToTheEndOfHistory() {
    Note("coast until the flight ends or the history is full");
    while (Fs().FlightStatus == kFlying && Fs().StepNo < kHistorySize && !HasFailure()) {
      QTest::keyClick(KeyTarget(), 's');
      CheckInvariants();
    }
    if (Fs().StepNo < kHistorySize) return;
    ++tally_.fullHistory;
    // A flight that finished at the last entry has put the focus in the name
    // box, where the next letter is typed: the history's check is for a
    // flight still under way.
    if (Fs().FlightStatus != kFlying) return;
    const Snapshot full = Take();
    QTest::keyClick(KeyTarget(), dice_->OneIn(2) ? 's' : 'a');
    EXPECT_EQ(Take(), full);
  }

  // The focus goes where a click puts it, or on with Tab, or nowhere.
  void MoveFocus() {
    const int kind = dice_->Below(4);
    if (kind == 3) {
      Note("focus nowhere");
      if (QWidget* focus = window_->focusWidget()) focus->clearFocus();
      return;
    }
    QWidget* w = kind == 0 ? static_cast<QWidget*>(info_) : static_cast<QWidget*>(name_);
    if (kind < 2 && Clickable(w)) {
      Note("click into " + w->objectName().toStdString());
      QTest::mouseClick(w, Qt::LeftButton);
      return;
    }
    Note("key Tab to " + KeyTarget()->objectName().toStdString());
    QTest::keyClick(KeyTarget(), Qt::Key_Tab);
  }

  void Resize() {
    QSize size;
    if (dice_->OneIn(50)) {
      size = kHugeSize;
      ++tally_.hugeResizes;
    } else if (dice_->OneIn(2)) {
      size = kOddSizes[dice_->Pick(kOddSizes.size())];
    } else {
      size = QSize(dice_->Between(2, 2100), dice_->Between(2, 1600));
    }
    ++tally_.resizes;
    Note("resize to " + std::to_string(size.width()) + " x " + std::to_string(size.height()));
    window_->resize(size);
  }

  void ChangeWindowState() {
    switch (dice_->Below(4)) {
      case 0:
        Note("minimise");
        window_->showMinimized();
        break;
      case 1:
        Note("restore");
        window_->showNormal();
        break;
      case 2:
        Note("maximise");
        window_->showMaximized();
        break;
      default:
        Note("full screen");
        window_->showFullScreen();
        break;
    }
  }

  void Repaint() {
    Note("repaint and grab");
    window_->repaint();
    (void)window_->grab();
  }

  // Every beam counted as cleared, then a turn: its refresh completes the
  // race and opens the results panel on an empty name.
  void FinishFlight() {
    FlightState& fs = window_->Form().State();
    if (fs.FlightStatus != kFlying) {
      Note("finish: not flying");
      return;
    }
    // The beams are cleared by hand, not by an event: no record holds that,
    // so the window's record is held against its flight for the last time.
    if (!record_tampered_) CheckRecordReplays();
    record_tampered_ = true;
    for (int b = 1; b <= fs.BeamCount; ++b) fs.BeamActive(b) = kFalse;
    fs.BeamsCleared = fs.BeamCount;
    const std::size_t turn = dice_->OneIn(2) ? kTurnClockwise : kTurnCounterClockwise;
    if (Clickable(buttons_[turn])) {
      Note("finish: all beams cleared, click " + std::string(PickName(turn)));
      QTest::mouseClick(buttons_[turn], Qt::LeftButton);
    } else {
      Note("finish: all beams cleared, key l to " + KeyTarget()->objectName().toStdString());
      QTest::keyClick(KeyTarget(), 'l');
    }
    ++tally_.finished;
    EXPECT_EQ(fs.FlightStatus, kFinished);
    EXPECT_TRUE(results_->isVisible());
    EXPECT_TRUE(buttons_[kOverButton]->isEnabled());
    EXPECT_EQ(name_->text(), QString());
    EXPECT_TRUE(Ctl().LabOver[0].Caption.rfind("Congratulations", 0) == 0);
  }

  QString AnyPiece() { return Pieces()[dice_->Pick(Pieces().size())]; }

  QString MakeName() {
    switch (dice_->Below(8)) {
      case 0:
        return QString();
      case 1:
        return QString(dice_->Between(1, 8), QChar(' '));
      case 2:
        return AnyPiece();
      case 3: {
        // A letter buried under thousands of combining marks.
        QString name = QStringLiteral("o");
        for (int i = dice_->Between(1000, 3000); i > 0; --i) name += QChar(0x0301);
        return name;
      }
      case 4: {
        const std::vector<QString>& pieces = Pieces();
        QString name = pieces[pieces.size() - 1 - dice_->Pick(kLoneSurrogates)];
        for (int i = dice_->Between(1, 6); i > 0; --i) name += AnyPiece();
        return name;
      }
      case 5: {
        // Thousands of characters of every kind.
        QString name;
        while (name.size() < 3000) name += AnyPiece();
        return name;
      }
      default: {
        QString name;
        for (int i = dice_->Between(2, 12); i > 0; --i) name += AnyPiece();
        return name;
      }
    }
  }

  // A name into the results panel's box: the box emptied with the keyboard,
  // the name typed key by key or committed by an input method, then OK,
  // Enter or nothing.
  void TypeName() {
    ++tally_.names;
    const QString name = MakeName();
    if (Clickable(name_)) {
      QTest::mouseClick(name_, Qt::LeftButton);
      SelectAll(name_);
      QTest::keyClick(name_, Qt::Key_Backspace);
    }
    const bool typed = name.size() <= 40 && dice_->OneIn(2);
    Note("name of " + std::to_string(name.size()) + " UTF-16 units " +
         (typed ? "typed" : "committed") + " into " + KeyTarget()->objectName().toStdString());
    if (typed) {
      TypeKeys(KeyTarget(), name);
    } else {
      QInputMethodEvent commit;
      commit.setCommitString(name);
      QApplication::sendEvent(KeyTarget(), &commit);
    }
    EXPECT_TRUE(GameHoldsTheName(Ctl().TextOver.Text, name_->text()));

    const int submit = dice_->Below(10);
    if (submit < 7) {
      const bool live = Clickable(buttons_[kOverButton]);
      const std::vector<char32_t> chars = CharsOf(name_->text());
      const Snapshot before = Take();
      Note(std::string("click ButOver") + (live ? "" : " (cannot be clicked)"));
      QTest::mouseClick(buttons_[kOverButton], Qt::LeftButton);
      if (live && chars.size() >= 2) {
        ++tally_.codes;
        EXPECT_FALSE(buttons_[kOverButton]->isEnabled());
        const std::vector<char32_t> code =
            DecodeUtf8(std::string_view(Ctl().LabOver[2].Caption)
                           .substr(static_cast<std::size_t>(kCodePrefix.size())));
        ASSERT_GE(code.size(), 6u);
        // The name's first character as the game holds it, in upper case
        // where it has one.
        const char32_t first = DecodeUtf8(Ctl().TextOver.Text).front();
        EXPECT_EQ(code[5], QChar::toUpper(first))
            << "U+" << std::hex << static_cast<std::uint32_t>(first);
      } else {
        // A name shorter than two characters is refused: OK stays enabled.
        EXPECT_EQ(Take(), before);
      }
    } else if (submit < 9) {
      Note("key Enter in the name box");
      QTest::keyClick(KeyTarget(), Qt::Key_Return);
    }
  }

  // Exit ends this window at once.
  void Exit() {
    Note("click ButExit");
    QSignalSpy exit(window_.get(), &MainWindow::ExitRequested);
    QTest::mouseClick(buttons_[kExitButton], Qt::LeftButton);
    EXPECT_EQ(exit.count(), 1);
    EXPECT_TRUE(Ctl().Form.ExitRequested);
  }

  // After Exit, whether clicked or pressed with Space or Enter on the focused
  // button, the window is hidden; the run goes on in a new one.
  void ReopenIfEnded() {
    if (!Ctl().Form.ExitRequested) return;
    CheckRecordReplays();
    EXPECT_FALSE(window_->isVisible());
    window_.reset();
    Open();
    record_tampered_ = false;
    ++tally_.windows;
  }

  // The whole course from a restart, its keys to whichever widget has the
  // focus, with the window resized, minimised and repainted under it now and
  // then: the flight ends where it always ends.
  void FlyTheCourse() {
    static const CourseScript course = ReadCourse();
    Note("fly the whole course");
    ++tally_.replays;
    for (double r : course.randoms) random_.Queue(r);
    QTest::mouseClick(buttons_[kRestartButton], Qt::LeftButton);
    for (const ScriptEvent& event : course.events) {
      if (HasFailure()) return;
      if (dice_->OneIn(15)) {
        switch (dice_->Below(4)) {
          case 0:
            Resize();
            break;
          case 1:
            ChangeWindowState();
            break;
          case 2:
            Repaint();
            break;
          default:
            MoveFocus();
            break;
        }
        QCoreApplication::processEvents();
        CheckInvariants();
      }
      if (const auto* click = std::get_if<script::Click>(&event)) {
        const auto it = std::find(kPickOrder.begin(), kPickOrder.end(), click->control);
        ASSERT_NE(it, kPickOrder.end());
        QPushButton* b = buttons_[static_cast<std::size_t>(it - kPickOrder.begin())];
        ASSERT_TRUE(Clickable(b)) << ButtonOf(*it).name;
        QTest::mouseClick(b, Qt::LeftButton);
      } else {
        const int code = std::get<script::Key>(event).code;
        ASSERT_TRUE(code > 0 && code < 128);
        QTest::keyClick(KeyTarget(), static_cast<char>(code));
      }
      CheckInvariants();
    }
    EXPECT_EQ(Fs().FlightStatus, kFinished);
    EXPECT_EQ(Fs().StepNo, 229);
    EXPECT_EQ(Fs().Fuel, 95);
    EXPECT_TRUE(results_->isVisible());
  }

  // --- Checks after every event -------------------------------------------

  void CheckInvariants() {
    const FlightState& fs = Fs();
    const Controls& c = Ctl();
    EXPECT_GE(fs.StepNo, 1);
    EXPECT_LE(fs.StepNo, kHistorySize);
    EXPECT_GE(fs.BeamsCleared, 0);
    EXPECT_LE(fs.BeamsCleared, fs.BeamCount);
    if (fs.StepNo >= 1 && fs.StepNo <= kHistorySize) {
      EXPECT_EQ(fs.HeadingRad(fs.StepNo), fs.HeadingDeg * kPi / 180);
    }
    EXPECT_EQ(fs.HeadingDeg % 15, 0);
    EXPECT_GE(fs.HeadingDeg, 0);
    EXPECT_LT(fs.HeadingDeg, 360);
    EXPECT_GE(fs.Fuel, 0);
    EXPECT_LE(fs.Fuel, kStartFuel);
    EXPECT_TRUE(fs.FlightStatus == kFlying || fs.FlightStatus == kCrashed ||
                fs.FlightStatus == kFinished);
    if (fs.FlightStatus == kFinished) {
      EXPECT_GE(fs.Score, 1);
      EXPECT_LE(fs.Score, 32767);
      EXPECT_EQ(fs.Score, std::nearbyint(fs.Score));
    }
    EXPECT_TRUE(WellFormedCodeCaption(c.LabOver[2].Caption)) << c.LabOver[2].Caption;

    // The widgets show the controls.
    for (std::size_t i = 0; i < kButtons.size(); ++i) {
      const CommandButton& data = c.Button(kPickOrder[i]);
      EXPECT_EQ(buttons_[i]->isEnabled(), data.Enabled) << PickName(i);
      EXPECT_EQ(!buttons_[i]->isHidden(), data.Visible) << PickName(i);
    }
    EXPECT_EQ(!title_->isHidden(), c.CopyrightFrame0.Visible);
    EXPECT_EQ(!results_->isHidden(), c.FrameWin.Visible);
    EXPECT_EQ(!explosion_->isHidden(), c.ImgExplode.Visible);
    EXPECT_EQ(time_->text().toStdString(), c.LabTime.Caption);
    EXPECT_EQ(fuel_->text().toStdString(), c.LabFuel.Caption);
    EXPECT_EQ(code_->text().toStdString(), c.LabOver[2].Caption);
    EXPECT_TRUE(GameHoldsTheName(c.TextOver.Text, name_->text()));

    // The picture has the window's size, or no pixels at all.
    const QSize pixels = window_->size() * window_->devicePixelRatio();
    if (pixels.isEmpty()) {
      EXPECT_TRUE(window_->Surface().PixelSize().isEmpty());
    } else {
      EXPECT_EQ(window_->Surface().PixelSize(), pixels);
    }
  }

  void CheckRecordReplays() {
    if (record_tampered_) return;
    ++tally_.recordChecks;
    EXPECT_TRUE(test::RecordReplaysTheWindow(*window_));
  }

  // Whether the test has changed the window's flight behind its events.
  bool record_tampered_ = false;
  std::uint32_t seed_ = 0;
  std::unique_ptr<Dice> dice_;
  int replayAt_ = 0;
  StdRandom random_;
  std::unique_ptr<MainWindow> window_;
  std::array<QPushButton*, kButtons.size()> buttons_{};
  PanelFrame* title_ = nullptr;
  PanelFrame* results_ = nullptr;
  QLabel* time_ = nullptr;
  QLabel* fuel_ = nullptr;
  QLabel* code_ = nullptr;
  QLabel* explosion_ = nullptr;
  QLineEdit* name_ = nullptr;
  QPlainTextEdit* info_ = nullptr;
  std::deque<std::string> history_;
  Tally tally_;
};

TEST_P(StressTest, EveryEventLeavesASoundFlightShownOnTheWidgets) {
  for (int n = 0; n < EventsPerSeed() && !HasFailure(); ++n) {
    OneEvent();
    // Qt's own work: painting, and the resizes a change of window state brings.
    QCoreApplication::processEvents();
    if (!HasFailure()) CheckInvariants();
    if (!HasFailure() && n % kRecordCheckEvery == kRecordCheckEvery - 1) CheckRecordReplays();
    ReopenIfEnded();
  }
  if (!HasFailure()) CheckRecordReplays();
}

std::vector<std::uint32_t> Seeds() {
  std::vector<std::uint32_t> seeds;
  for (int i = 1; i <= kSeedCount; ++i) seeds.push_back(static_cast<std::uint32_t>(i) * 7919u);
  return seeds;
}

INSTANTIATE_TEST_SUITE_P(Seeds, StressTest, ::testing::ValuesIn(Seeds()),
                         [](const ::testing::TestParamInfo<std::uint32_t>& seed) {
                           return "Seed" + std::to_string(seed.param);
                         });

}  // namespace
}  // namespace taldrift
