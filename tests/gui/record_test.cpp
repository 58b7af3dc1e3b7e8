// Flights through the real window, offscreen, and their records: every record
// run through the script driver gives the window's flight exactly; a saved
// flight replays in another window second by second with the pilot's pixels;
// taldrift-check's verdict is the window's result; files that are not flights
// leave the window's flight as it was.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <climits>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "gui_support.h"
#include "platform/headless/replay_output.h"
#include "platform/qt/main_window.h"
#include "record_support.h"
#include "session/flight_check.h"
#include "session/flight_record.h"
#include "session/replay_session.h"
#include "session/script_line.h"

namespace taldrift {
namespace {

using test::RecordReplaysTheWindow;

// The shared whole flight: its random numbers and its keys.
struct Course {
  std::vector<double> randoms;
  std::vector<int> keys;
};

const Course& TheCourse() {
  static const Course course = [] {
    Course c;
    std::ifstream file(TALDRIFT_FLIGHTS_DIR "/full_course.script");
    for (std::string line; std::getline(file, line);) {
      const ScriptEvent event = ParseScriptLine(line);
      if (const auto* r = std::get_if<script::Random>(&event)) {
        c.randoms.insert(c.randoms.end(), r->values.begin(), r->values.end());
      } else if (const auto* k = std::get_if<script::Key>(&event)) {
        c.keys.push_back(k->code);
      }
    }
    return c;
  }();
  return course;
}

// Names for the results panel: letters with and without case, blanks at the
// start, marks, right-to-left text, emoji, control characters, a line feed
// (which the game holds as a blank) and a carriage return at the end (which a
// record must keep).
const std::vector<QString>& Names() {
  static const std::vector<QString> names = {
      QStringLiteral("Ann"),
      QString::fromUtf8("\u00E9va"),
      QStringLiteral(" x"),
      QString::fromUtf8("\u00DF\u0301"),
      QString::fromUtf8("\u05E9\u05DC\u202E"),
      QString::fromUtf8("\U0001F600\U0001F468\u200D\U0001F469"),
      QStringLiteral("a\tb"),
      QStringLiteral("two\nlines"),
      QStringLiteral("ends in CR\r"),
      QStringLiteral("ends in CRCR\r\r"),
      QString(QChar(0xD800)) + QStringLiteral("lone"),
      QStringLiteral("#not a comment"),
  };
  return names;
}

class WindowFixture : public ::testing::Test {
 protected:
  std::unique_ptr<MainWindow> OpenWindow(QSize size) {
    auto window = std::make_unique<MainWindow>(&random_);
    window->resize(size);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->Start();
    EXPECT_TRUE(window->Form().Started());
    // Start-up places the window at its design size; the test's size again.
    window->resize(size);
    QCoreApplication::processEvents();
    return window;
  }

  static QPushButton* Button(MainWindow& w, const char* name) {
    return w.findChild<QPushButton*>(QString::fromLatin1(name));
  }
  static bool Clickable(QPushButton* b) { return b != nullptr && b->isVisible() && b->isEnabled(); }
  static void ClickIfShown(MainWindow& w, const char* name) {
    QPushButton* b = Button(w, name);
    if (Clickable(b)) QTest::mouseClick(b, Qt::LeftButton);
  }
  static QWidget* KeyTarget(MainWindow& w) {
    QWidget* focus = w.focusWidget();
    return focus != nullptr ? focus : &w;
  }
  static void Key(MainWindow& w, int code) {
    QTest::keyClick(KeyTarget(w), static_cast<char>(code));
  }

  // The name committed into the name box, as an input method gives it.
  static void TypeName(MainWindow& w, const QString& name) {
    auto* box = w.findChild<QLineEdit*>(QStringLiteral("TextOver"));
    ASSERT_NE(box, nullptr);
    if (!box->isVisible()) return;
    box->setFocus();
    box->selectAll();
    QInputMethodEvent commit;
    commit.setCommitString(name);
    QApplication::sendEvent(box, &commit);
  }

  // Flies the whole course from a restart; `between` runs before every key.
  void FlyTheCourse(MainWindow& w, const std::function<void()>& between = {}) {
    for (double r : TheCourse().randoms) random_.Queue(r);
    ClickIfShown(w, "ButRestart");
    ClickIfShown(w, "ButOk(0)");
    for (int code : TheCourse().keys) {
      if (between) between();
      Key(w, code);
    }
    ASSERT_EQ(w.Form().State().FlightStatus, kFinished);
  }

  StdRandom random_;
};

// A randomized session: whole courses with resizes, harmless keys and names
// typed and submitted under them; flights of random commands that crash or
// run out of time; restarts at any moment.
class RecordedSessionTest : public WindowFixture,
                            public ::testing::WithParamInterface<std::uint32_t> {
 protected:
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(dice_); }

  void MaybeResize(MainWindow& w) {
    if (Below(12) != 0) return;
    w.resize(200 + Below(1400), 150 + Below(900));
    QCoreApplication::processEvents();
  }

  // Keys the game does nothing with, to wherever the keyboard sends them.
  void MaybeHarmlessKey(MainWindow& w) {
    static constexpr char kKeys[] = {'x', '7', 'Q', '-'};
    if (Below(10) == 0) Key(w, kKeys[Below(4)]);
  }

  void NamesAndCodes(MainWindow& w) {
    for (int n = Below(4); n >= 0; --n) {
      TypeName(w, Names()[static_cast<std::size_t>(Below(static_cast<int>(Names().size())))]);
      if (Below(3) != 0) ClickIfShown(w, "ButOver");
      MaybeResize(w);
    }
  }

  void RandomFlight(MainWindow& w) {
    static constexpr const char* kFlight[] = {"ButAcc(0)", "ButAcc(1)", "ButRotate(0)",
                                              "ButRotate(1)"};
    static constexpr char kCommands[] = {'a', 's', 'k', 'l'};
    ClickIfShown(w, "ButRestart");
    if (Below(4) != 0) ClickIfShown(w, "ButOk(0)");
    for (int n = 20 + Below(150); n > 0 && w.Form().State().FlightStatus == kFlying; --n) {
      if (Below(2) == 0) {
        ClickIfShown(w, kFlight[Below(4)]);
      } else {
        Key(w, kCommands[Below(4)]);
      }
      MaybeResize(w);
    }
  }

  std::mt19937 dice_{GetParam()};
};

TEST_P(RecordedSessionTest, EveryRecordReplaysToTheWindowsFlight) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  auto window = OpenWindow(QSize(500 + Below(600), 400 + Below(400)));
  std::optional<FlightResult> best;
  for (int flight = 0; flight < 4 && !HasFailure(); ++flight) {
    if (Below(2) == 0) {
      ASSERT_NO_FATAL_FAILURE(FlyTheCourse(*window, [&] {
        MaybeResize(*window);
        MaybeHarmlessKey(*window);
      }));
      NamesAndCodes(*window);
    } else {
      RandomFlight(*window);
    }
    ASSERT_TRUE(RecordReplaysTheWindow(*window)) << "flight " << flight;

    // Saved and checked, the verdict is the window's result.
    const QString path = dir.filePath(QStringLiteral("f%1.taldrift").arg(flight));
    ASSERT_EQ(window->SaveFlight(path), QString());
    const auto bytes = ReadRecordFile(path.toStdString());
    ASSERT_TRUE(bytes.has_value());
    const ReadRecordResult read = ReadFlightRecord(*bytes);
    ASSERT_TRUE(read.record.has_value()) << ErrorText(read.error);
    // The flight reported is the best complete one so far (every whole
    // course scores the same: the first), else the window's last.
    const FlightResult now = ResultOf(window->Form());
    if (now.result == "complete" && (!best || now.score > best->score)) best = now;
    const FlightResult& expected = best ? *best : now;
    const CheckedFlight checked = CheckFlight(*read.record);
    EXPECT_EQ(checked.verdict, expected.result) << checked.difference;
    EXPECT_EQ(checked.replayed.code, expected.code);
  }
}

std::vector<std::uint32_t> SessionSeeds() {
  std::vector<std::uint32_t> seeds;
  for (std::uint32_t s = 1; s <= 12; ++s) seeds.push_back(s * 104729u);
  return seeds;
}

INSTANTIATE_TEST_SUITE_P(Seeds, RecordedSessionTest, ::testing::ValuesIn(SessionSeeds()),
                         [](const ::testing::TestParamInfo<std::uint32_t>& seed) {
                           return "Seed" + std::to_string(seed.param);
                         });

// A flight saved by the window, run through the taldrift-replay executable,
// prints the window's state and history.
TEST_F(WindowFixture, ASavedFlightRunThroughTaldriftReplayGivesTheWindowsFlight) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  auto window = OpenWindow(QSize(720, 530));
  FlyTheCourse(*window, [&] {
    if (window->width() == 720) window->resize(650, 470);
  });
  TypeName(*window, QString::fromUtf8("\u00E9va \U0001F600"));
  ClickIfShown(*window, "ButOver");
  const QString path = dir.filePath(QStringLiteral("eva.taldrift"));
  ASSERT_EQ(window->SaveFlight(path), QString());

  QFile saved(path);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  QProcess replay;
  replay.start(QStringLiteral(TALDRIFT_REPLAY_EXE), {});
  ASSERT_TRUE(replay.waitForStarted());
  replay.write(saved.readAll() + "state\nhistory\n");
  replay.closeWriteChannel();
  ASSERT_TRUE(replay.waitForFinished(30000));
  EXPECT_EQ(replay.exitCode(), 0) << replay.readAllStandardError().toStdString();
  const QList<QByteArray> lines = replay.readAllStandardOutput().split('\n');
  ASSERT_GE(lines.size(), 2);
  // The driver also names the code the last key left; the window's keys were
  // the course's, the last of them not discarded.
  EXPECT_EQ(lines[0].toStdString(), StateLine(window->Form(), TheCourse().keys.back()));
  EXPECT_EQ(lines[1].toStdString(), HistoryLine(window->Form().State()));
}

// The picture's pixels, as a number that differs when they do.
std::size_t PictureHash(MainWindow& w) {
  const QImage& image = w.Surface().Image();
  return std::hash<std::string_view>{}(
      std::string_view(reinterpret_cast<const char*>(image.constBits()),
                       static_cast<std::size_t>(image.sizeInBytes())));
}

class ReplayWindowTest : public WindowFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    path_ = dir_.filePath(QStringLiteral("pilot.taldrift"));
  }

  // Flies the course in a window of `size`, names the pilot and makes the
  // code; saves the flight. Returns the picture of every second as the pilot
  // last saw it, before the command that ended it.
  std::vector<std::size_t> FlyAndSave(QSize size) {
    auto pilot = OpenWindow(size);
    std::vector<std::size_t> seen;
    int lastStep = 0;
    const auto look = [&] {
      const int step = pilot->Form().State().StepNo;
      if (step != lastStep) seen.push_back(0);
      seen.back() = PictureHash(*pilot);
      lastStep = step;
    };
    FlyTheCourse(*pilot, look);
    look();
    TypeName(*pilot, QStringLiteral("Ann"));
    ClickIfShown(*pilot, "ButOver");
    code_ = ResultOf(pilot->Form()).code;
    EXPECT_EQ(code_.size(), 13u);
    look();
    EXPECT_EQ(pilot->SaveFlight(path_), QString());
    return seen;
  }

  QTemporaryDir dir_;
  QString path_;
  std::string code_;
};

TEST_F(ReplayWindowTest, EachSecondShowsThePilotsPictureAndTheEndTheirNameAndCode) {
  const QSize size(640, 480);
  const std::vector<std::size_t> seen = FlyAndSave(size);

  auto viewer = OpenWindow(size);
  const std::string ownFlight = viewer->FlightRecordText("test");
  ASSERT_EQ(viewer->OpenFlight(path_), QString());
  ASSERT_TRUE(viewer->Replaying());
  const ReplaySession& replay = *viewer->Replay();
  // One for each second of the flight, the last ending with the code.
  ASSERT_EQ(replay.Count(), static_cast<int>(seen.size()));

  // Forward, then back from the end: every second has the pilot's pixels.
  for (int i = 0; i < replay.Count(); ++i) {
    viewer->SeekReplay(i);
    ASSERT_EQ(PictureHash(*viewer), seen[static_cast<std::size_t>(i)]) << "second " << i;
  }
  for (int i = replay.Count() - 1; i >= 0; i -= 37) {
    viewer->SeekReplay(i);
    ASSERT_EQ(PictureHash(*viewer), seen[static_cast<std::size_t>(i)]) << "second " << i;
  }

  // The bar steers it: the slider, the step buttons, play and pause. Its
  // position reads in seconds, as the Time label counts them.
  auto* slider = viewer->findChild<QSlider*>(QStringLiteral("ReplaySlider"));
  auto* where = viewer->findChild<QLabel*>(QStringLiteral("ReplayWhere"));
  ASSERT_NE(slider, nullptr);
  ASSERT_NE(where, nullptr);
  const QString last = QString::number(replay.Count() - 1);
  viewer->SeekReplay(0);
  EXPECT_EQ(where->text(), QStringLiteral("0 s of %1 s").arg(last));
  slider->setValue(10);
  EXPECT_EQ(replay.Index(), 10);
  EXPECT_EQ(PictureHash(*viewer), seen[10]);
  EXPECT_EQ(where->text(), QStringLiteral("10 s of %1 s").arg(last));
  // The game's buttons are shown as the pilot had them, but disabled: they
  // do nothing in a replay.
  for (const char* name : {"ButAcc(0)", "ButAcc(1)", "ButRotate(0)", "ButRotate(1)"}) {
    EXPECT_TRUE(Button(*viewer, name)->isVisible()) << name;
    EXPECT_FALSE(Button(*viewer, name)->isEnabled()) << name;
    EXPECT_TRUE(replay.Form().Ctl().Button(*ControlFromName(name)).Enabled) << name;
  }
  QTest::mouseClick(viewer->findChild<QPushButton*>(QStringLiteral("ReplayBack")), Qt::LeftButton);
  EXPECT_EQ(replay.Index(), 9);
  EXPECT_EQ(slider->value(), 9);
  QTest::mouseClick(viewer->findChild<QPushButton*>(QStringLiteral("ReplayForward")),
                    Qt::LeftButton);
  EXPECT_EQ(replay.Index(), 10);
  auto* play = viewer->findChild<QPushButton*>(QStringLiteral("ReplayPlay"));
  QTest::mouseClick(play, Qt::LeftButton);
  QTest::qWait(700);
  QTest::mouseClick(play, Qt::LeftButton);
  const int paused = replay.Index();
  EXPECT_GT(paused, 10);
  QTest::qWait(400);
  EXPECT_EQ(replay.Index(), paused);

  // The end: the results panel with the recorded name and code, marked as a
  // replay, read-only.
  viewer->SeekReplay(replay.Count() - 1);
  EXPECT_EQ(viewer->findChild<QLineEdit*>(QStringLiteral("TextOver"))->text(), "Ann");
  EXPECT_EQ(viewer->findChild<QLabel*>(QStringLiteral("LabOver(2)"))->text().toStdString(),
            std::string(kCodeCaption) + code_);
  EXPECT_TRUE(viewer->findChild<QWidget*>(QStringLiteral("ReplayBar"))->isVisible());
  EXPECT_TRUE(viewer->windowTitle().contains(QStringLiteral("read-only")));
  EXPECT_TRUE(viewer->findChild<QLineEdit*>(QStringLiteral("TextOver"))->isReadOnly());
  ASSERT_TRUE(viewer->CopyCode());
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), code_);
  EXPECT_TRUE(viewer->Note()->isVisible());
  EXPECT_EQ(viewer->Note()->text().toStdString(), "Code " + code_ + " copied");

  // Clicks and keys reach neither the replay nor the window's own flight.
  const std::string replayState = StateLine(replay.Form(), 0);
  ClickIfShown(*viewer, "ButRestart");
  ClickIfShown(*viewer, "ButOver");
  Key(*viewer, 'a');
  EXPECT_EQ(StateLine(replay.Form(), 0), replayState);
  EXPECT_EQ(viewer->FlightRecordText("test"), ownFlight);
  EXPECT_EQ(viewer->Form().State().StepNo, 1);

  // Leaving the replay: a fresh flight of the window's own, recorded.
  viewer->resize(700, 500);
  viewer->LeaveReplay();
  EXPECT_FALSE(viewer->Replaying());
  EXPECT_FALSE(viewer->findChild<QWidget*>(QStringLiteral("ReplayBar"))->isVisible());
  EXPECT_FALSE(viewer->windowTitle().contains(QStringLiteral("read-only")));
  EXPECT_TRUE(viewer->findChild<QWidget*>(QStringLiteral("CopyrightFrame(0)"))->isVisible());
  EXPECT_TRUE(Button(*viewer, "ButOk(0)")->isEnabled());
  EXPECT_TRUE(RecordReplaysTheWindow(*viewer));
}

// The record's text, with its date line as the driver writes it.
std::string WithoutDate(std::string text) {
  const std::string key = "\n# date: ";
  const std::size_t at = text.find(key);
  if (at == std::string::npos) return text;
  const std::size_t end = text.find('\n', at + 1);
  return text.replace(at + key.size(), end - at - key.size(), "unknown");
}

std::string FileText(const std::string& path) {
  const std::optional<std::string> text = ReadRecordFile(path);
  EXPECT_TRUE(text.has_value()) << path;
  return text.value_or("");
}

// The records that pass between the window and the page
// (tests/web/records/): what the window saves of the course is the file the
// page test opens, and the page's saved course opens here.
TEST_F(ReplayWindowTest, TheWindowsRecordOfTheCourseIsTheOneThePageOpens) {
  random_.FixSeed(20261220);
  auto pilot = OpenWindow(QSize(800, 600));
  FlyTheCourse(*pilot);
  TypeName(*pilot, QStringLiteral("Ann"));
  ClickIfShown(*pilot, "ButOver");
  EXPECT_EQ(ResultOf(pilot->Form()).code.size(), 13u);
  EXPECT_EQ(WithoutDate(pilot->FlightRecordText("now")),
            FileText(TALDRIFT_WEB_RECORDS_DIR "/desktop-ann.taldrift"));
}

TEST_F(ReplayWindowTest, ThePagesRecordOfTheCourseReplaysInTheWindow) {
  const QString path = QStringLiteral(TALDRIFT_WEB_RECORDS_DIR "/page-ann.taldrift");
  const std::optional<std::string> bytes = ReadRecordFile(path.toStdString());
  ASSERT_TRUE(bytes.has_value());
  const ReadRecordResult read = ReadFlightRecord(*bytes);
  ASSERT_TRUE(read.record.has_value()) << ErrorText(read.error);
  auto viewer = OpenWindow(QSize(640, 480));
  ASSERT_EQ(viewer->OpenFlight(path), QString());
  const ReplaySession& replay = *viewer->Replay();
  viewer->SeekReplay(replay.Count() - 1);
  const FlightResult result = ResultOf(replay.Form());
  EXPECT_EQ(result.result, "complete");
  for (const auto& [key, value] : ClaimsOf(result)) {
    const std::string* claim = FindClaim(read.record->claims, key);
    ASSERT_NE(claim, nullptr) << key;
    EXPECT_EQ(*claim, value) << key;
  }
  // The window shows the pilot's name and code.
  EXPECT_EQ(viewer->findChild<QLineEdit*>(QStringLiteral("TextOver"))->text(),
            QStringLiteral("Ann"));
  EXPECT_EQ(viewer->findChild<QLabel*>(QStringLiteral("LabOver(2)"))->text().toStdString(),
            std::string(kCodeCaption) + result.code);
}

TEST_F(ReplayWindowTest, AWindowOfAnotherSizeShowsTheFlightStretchedOverIt) {
  FlyAndSave(QSize(640, 480));
  auto viewer = OpenWindow(QSize(900, 300));
  ASSERT_EQ(viewer->OpenFlight(path_), QString());
  const ReplaySession& replay = *viewer->Replay();
  const int middle = replay.Count() / 2;
  viewer->SeekReplay(middle);
  const std::string state = StateLine(replay.Form(), 0);
  // The flight is the pilot's: its scale is that of the pilot's window.
  EXPECT_NE(replay.Form().State().ScaleX, viewer->Form().State().ScaleX);
  // Its trail fills this window's picture, and is drawn again when this
  // window is resized, at the same second.
  const auto trailPixels = [&] {
    return test::CountColour(viewer->Surface().Image(), qRgb(100, 0, 255));
  };
  EXPECT_GT(trailPixels(), 100);
  viewer->resize(500, 700);
  QCoreApplication::processEvents();
  EXPECT_EQ(viewer->Surface().PixelSize(), viewer->size() * viewer->devicePixelRatio());
  EXPECT_GT(trailPixels(), 100);
  EXPECT_EQ(replay.Index(), middle);
  EXPECT_EQ(StateLine(replay.Form(), 0), state);
}

TEST_F(ReplayWindowTest, AFileThatIsNoFlightIsNamedWithItsLineAndTheFlightStays) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"unknown event", "# a flight\nload\njump\n", "line 3: unknown event"},
      {"a printing event", "load\nstate\n", "line 2: not an event of a flight"},
      {"a seed", "seed 4\nload\n", "line 1: not an event of a flight"},
      {"a bad number", "random 0.5 1.5\n", "line 1: random value outside [0, 1)"},
      {"too large", std::string(kMaxRecordBytes + 1, '#'), "larger than"},
      {"too many lines", std::string(kMaxRecordLines + 1, '\n'), "more than 50000 lines"},
      {"empty", "", "no events of a flight"},
      {"blank lines", "\n\n", "no events of a flight"},
      {"a header alone", "# Taldrift flight record, format 2\n# pilot: Ann\n",
       "no events of a flight"},
      {"a newer format", "# Taldrift flight record, format 7\nload\n",
       "line 1: a record of format 7"},
  };
  auto window = OpenWindow(QSize(640, 480));
  QTest::mouseClick(Button(*window, "ButOk(0)"), Qt::LeftButton);
  Key(*window, 'a');
  const std::string before = StateLine(window->Form(), 0);
  for (const Case& c : cases) {
    const QString path = dir_.filePath(QStringLiteral("bad.taldrift"));
    {
      std::ofstream file(path.toStdString(), std::ios::binary);
      file << c.bytes;
    }
    const QString error = window->OpenFlight(path);
    EXPECT_TRUE(error.contains(QString::fromLatin1(c.message)))
        << c.what << ": " << error.toStdString();
    EXPECT_FALSE(window->Replaying()) << c.what;
  }
  EXPECT_FALSE(window->OpenFlight(dir_.filePath(QStringLiteral("none.taldrift"))).isEmpty());

  // Text from the file is shown escaped: direction overrides and C1 controls
  // never reach the dialog as they are, and a long line is cut.
  struct Quoted {
    const char* what;
    std::string line;
    std::string shown;  // what the message holds
    QChar hidden;       // what it must not hold
  };
  const std::vector<Quoted> quoted = {
      {"right-to-left overrides", "key \u202e\u202eevil", R"("key \u202e\u202eevil")",
       QChar(0x202E)},
      {"a C1 control", "jump \u009b31m", R"("jump \u009b31m")", QChar(0x9B)},
      {"a line of 200 letters", "jump " + std::string(195, 'x'),
       "\"jump " + std::string(55, 'x') + "\"...", QChar(0x202E)},
  };
  for (const Quoted& q : quoted) {
    const QString path = dir_.filePath(QStringLiteral("bad.taldrift"));
    {
      std::ofstream file(path.toStdString(), std::ios::binary);
      file << "load\n" << q.line << "\n";
    }
    const QString error = window->OpenFlight(path);
    EXPECT_TRUE(error.contains(QString::fromUtf8(q.shown)))
        << q.what << ": " << error.toStdString();
    const QString message = error.section(QChar('\n'), 1);
    EXPECT_FALSE(message.contains(q.hidden)) << q.what << ": " << error.toStdString();
    EXPECT_LE(message.size(), 120) << q.what << ": " << error.toStdString();
  }
  // So is the file's name.
  const QString evilName = dir_.filePath(QStringLiteral("a\u202Egnp.taldrift"));
  {
    std::ofstream file(evilName.toStdString(), std::ios::binary);
    file << "jump\n";
  }
  const QString evilError = window->OpenFlight(evilName);
  EXPECT_TRUE(evilError.contains(QStringLiteral("a\\u202egnp.taldrift")))
      << evilError.toStdString();
  EXPECT_FALSE(evilError.contains(QChar(0x202E)));

  // What is no regular file is refused before it is opened (a FIFO would
  // block the window until something wrote to it); a path too long says so.
  const QString fifo = dir_.filePath(QStringLiteral("pipe.taldrift"));
  ASSERT_EQ(mkfifo(fifo.toStdString().c_str(), 0600), 0);
  const QString fifoError = window->OpenFlight(fifo);
  EXPECT_TRUE(fifoError.contains(QStringLiteral("not a regular file"))) << fifoError.toStdString();
  EXPECT_TRUE(window->OpenFlight(dir_.path()).contains(QStringLiteral("not a regular file")));
  const QString tooLong = dir_.filePath(QString(PATH_MAX + 10, QChar('x')));
  const QString tooLongError = window->OpenFlight(tooLong);
  EXPECT_TRUE(tooLongError.contains(QStringLiteral("File name too long")))
      << tooLongError.toStdString();
  EXPECT_FALSE(window->Replaying());

  EXPECT_EQ(StateLine(window->Form(), 0), before);
  EXPECT_TRUE(RecordReplaysTheWindow(*window));
  // A byte-order mark an editor put in front is no fault.
  const QString marked = dir_.filePath(QStringLiteral("marked.taldrift"));
  {
    std::ofstream file(marked.toStdString(), std::ios::binary);
    file << "\xEF\xBB\xBF" << window->FlightRecordText("test");
  }
  EXPECT_EQ(window->OpenFlight(marked), QString());
  EXPECT_TRUE(window->Replaying());
}

TEST_F(ReplayWindowTest, OpeningAsksFirstWhileAFlightIsUnderWay) {
  auto window = OpenWindow(QSize(640, 480));
  auto* open = window->findChild<QAction*>(QStringLiteral("OpenFlightAction"));
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->shortcut(), QKeySequence(QKeySequence::Open));
  int asked = 0;
  window->SetDiscardQuestion([&asked] {
    ++asked;
    return false;
  });
  EXPECT_FALSE(window->FlightUnderWay());
  QTest::mouseClick(Button(*window, "ButOk(0)"), Qt::LeftButton);
  Key(*window, 's');
  ASSERT_TRUE(window->FlightUnderWay());
  const std::string before = StateLine(window->Form(), 0);
  open->trigger();
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(window->Replaying());
  EXPECT_EQ(StateLine(window->Form(), 0), before);
}

TEST_F(ReplayWindowTest, TheResultsPanelOffersSaveAndCopyAndTheCodeCanBeSelected) {
  auto window = OpenWindow(QSize(640, 480));
  auto* strip = window->findChild<QWidget*>(QStringLiteral("ResultActions"));
  auto* copy = window->findChild<QPushButton*>(QStringLiteral("CopyCode"));
  auto* save = window->findChild<QPushButton*>(QStringLiteral("SaveFlight"));
  auto* panel = window->findChild<QWidget*>(QStringLiteral("FrameWin"));
  ASSERT_TRUE(strip && copy && save && panel);
  EXPECT_FALSE(strip->isVisible());
  FlyTheCourse(*window);
  ASSERT_TRUE(panel->isVisible());
  EXPECT_TRUE(strip->isVisible());
  EXPECT_EQ(strip->geometry().top(), panel->geometry().bottom() + 1);
  EXPECT_TRUE(save->isVisible());
  EXPECT_FALSE(copy->isEnabled());
  EXPECT_FALSE(window->CopyCode());
  TypeName(*window, QStringLiteral("Bo"));
  ClickIfShown(*window, "ButOver");
  ASSERT_TRUE(copy->isEnabled());
  QGuiApplication::clipboard()->clear();
  QTest::mouseClick(copy, Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), ResultOf(window->Form()).code);
  EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("LabOver(2)"))->textInteractionFlags() &
              Qt::TextSelectableByMouse);
}

// Save and Copy code say that they worked, in a note that fades by itself.
TEST_F(ReplayWindowTest, SaveAndCopySayThatTheyWorkedInANoteThatFades) {
  auto window = OpenWindow(QSize(640, 480));
  QLabel* note = window->Note();
  EXPECT_FALSE(note->isVisible());
  FlyTheCourse(*window);
  ASSERT_EQ(window->SaveFlight(path_), QString());
  EXPECT_TRUE(note->isVisible());
  EXPECT_EQ(note->text(), QStringLiteral("Flight saved as pilot.taldrift"));
  EXPECT_TRUE(window->rect().contains(note->geometry()));
  EXPECT_TRUE(QTest::qWaitFor([note] { return !note->isVisible(); }, 8000));
  // A failed save says so in its message, not in the note.
  EXPECT_FALSE(
      window->SaveFlight(dir_.filePath(QStringLiteral("no/such/folder/f.taldrift"))).isEmpty());
  EXPECT_FALSE(note->isVisible());
}

// The record's pilot is the name the code was made from: a resize after the
// code empties the name box, and the record still names the pilot.
TEST_F(ReplayWindowTest, TheRecordsPilotIsTheNameTheCodeWasMadeFrom) {
  auto window = OpenWindow(QSize(640, 480));
  FlyTheCourse(*window);
  TypeName(*window, QStringLiteral("Ann"));
  ClickIfShown(*window, "ButOver");
  window->resize(700, 520);
  QCoreApplication::processEvents();
  ASSERT_EQ(window->Form().Ctl().TextOver.Text, "");
  const std::string record = window->FlightRecordText("test");
  EXPECT_NE(record.find("\n# flight: 1 of 1\n# pilot: Ann\n# result: complete\n"),
            std::string::npos)
      << record.substr(0, 300);
}

TEST(FlightFileNameTest, TheOfferedNameHoldsThePilotAndTheTimeAndSaveAddsTheExtension) {
  const QDateTime when(QDate(2026, 3, 2), QTime(9, 41, 7));
  EXPECT_EQ(MainWindow::OfferedFlightFileName("Zo\xC3\xAB O'Neil", when),
            QStringLiteral("Zo\u00EBONeil-2026-03-02-0941.taldrift"));
  EXPECT_EQ(MainWindow::OfferedFlightFileName("", when),
            QStringLiteral("flight-2026-03-02-0941.taldrift"));
  EXPECT_EQ(MainWindow::OfferedFlightFileName("=-+", when),
            QStringLiteral("flight-2026-03-02-0941.taldrift"));
  struct Case {
    QString typed;
    QString saved;
  };
  const std::vector<Case> cases = {
      {QStringLiteral("/home/p/zoe"), QStringLiteral("/home/p/zoe.taldrift")},
      {QStringLiteral("/home/p/zoe.taldrift"), QStringLiteral("/home/p/zoe.taldrift")},
      {QStringLiteral("/home/p/Zoe.TALDRIFT"), QStringLiteral("/home/p/Zoe.TALDRIFT")},
      {QStringLiteral("/home/p.d/zoe"), QStringLiteral("/home/p.d/zoe.taldrift")},
      {QStringLiteral("/home/p/zoe.txt"), QStringLiteral("/home/p/zoe.txt")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MainWindow::WithFlightExtension(c.typed), c.saved) << c.typed.toStdString();
  }
}

}  // namespace
}  // namespace taldrift
