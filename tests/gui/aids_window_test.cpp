// The aids in the real window, offscreen: the switches and their keys, the
// overlays above the picture (never in it), the flight-log window with its
// table, plot and CSV, and the names a screen reader reads.

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>
#include <algorithm>
#include <memory>

#include "platform/qt/design_units.h"
#include "platform/qt/log_window.h"
#include "platform/qt/main_window.h"
#include "platform/qt/qt_conversions.h"
#include "platform/qt/replay_bar.h"
#include "platform/qt/result_actions.h"
#include "taldrift/layout.h"
#include "taldrift/ui_table.h"
#include "taldrift/velocity_diagram.h"

namespace taldrift {
namespace {

class AidsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    random_.Queue(0.1);
    random_.Queue(0.5);  // a start along the top at (80.5, 13)
    window_ = std::make_unique<MainWindow>(&random_);
    window_->resize(1000, 700);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    window_->Start();
    QTest::mouseClick(window_->findChild<QPushButton*>(QStringLiteral("ButOk(0)")), Qt::LeftButton);
  }

  void Key(Qt::Key key) {
    QWidget* focus = window_->focusWidget();
    QTest::keyClick(focus != nullptr ? focus : window_.get(), key);
  }
  void Key(char c) {
    QWidget* focus = window_->focusWidget();
    QTest::keyClick(focus != nullptr ? focus : window_.get(), c);
  }
  QImage Picture() { return window_->Surface().Image().copy(); }
  QImage Shown() { return window_->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  const FlightState& Fs() { return window_->Form().State(); }

  StdRandom random_;
  std::unique_ptr<MainWindow> window_;
};

TEST_F(AidsWindowTest, AllOffAtStartAndTheVectorsPaintAboveThePictureOnly) {
  for (QPushButton* b :
       {window_->VectorsButton(), window_->TrueAnglesButton(), window_->LogButton()}) {
    EXPECT_FALSE(b->isChecked());
    EXPECT_TRUE(b->isVisible());
    // Right of Exit: the design has nothing there.
    EXPECT_GT(b->geometry().left(),
              window_->findChild<QWidget*>(QStringLiteral("ButExit"))->geometry().right());
  }
  Key('a');
  Key('s');
  const QImage picture = Picture();
  const QImage plain = Shown();

  Key(Qt::Key_F2);
  EXPECT_TRUE(window_->Form().Aids().Vectors);
  EXPECT_TRUE(window_->VectorsButton()->isChecked());
  const QImage withVectors = Shown();
  EXPECT_NE(withVectors, plain);
  // The retained picture is untouched: erasing and repainting stay exact.
  EXPECT_EQ(Picture(), picture);
  // The overlay's colours are nowhere in the picture, and are on the screen.
  const QRgb velocity = qRgb(0, 210, 255);
  int shownVelocity = 0;
  for (int y = 0; y < withVectors.height(); ++y) {
    for (int x = 0; x < withVectors.width(); ++x)
      shownVelocity += withVectors.pixel(x, y) == velocity;
  }
  EXPECT_GT(shownVelocity, 0);

  // A command with the vectors on changes the picture exactly as without.
  Key('a');
  const QImage pictureAfterBurn = Picture();
  window_->VectorsButton()->click();
  EXPECT_FALSE(window_->Form().Aids().Vectors);
  EXPECT_EQ(Picture(), pictureAfterBurn);
  // Off again: the window shows the picture and nothing else.
  QImage expected = Shown();
  Key(Qt::Key_F2);
  Key(Qt::Key_F2);
  EXPECT_EQ(Shown(), expected);
}

// The velocity diagram is painted in its box, above the picture: the box
// shows v's and Δv's colours and the diagram's dark fill, the picture none of
// it, and with the vectors off the box shows the picture again.
TEST_F(AidsWindowTest, TheDiagramIsPaintedInItsBoxAboveThePicture) {
  Key('a');
  const QImage plain = Shown();
  Key(Qt::Key_F2);
  const VelocityDiagram d = BuildVelocityDiagram(Fs(), TopBarBottom());
  ASSERT_TRUE(d.shown && d.burn);
  const double perMm = window_->Surface().PixelsPerMillimetre() / window_->devicePixelRatioF();
  const QRect box(static_cast<int>(d.left * perMm), static_cast<int>(d.top * perMm),
                  static_cast<int>(d.width * perMm), static_cast<int>(d.height * perMm));
  ASSERT_TRUE(QRect(QPoint(0, 0), window_->size()).contains(box));
  const QImage shown = Shown();
  const QImage picture = Picture();
  auto count = [&](const QImage& image, QRgb rgb) {
    int n = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
      for (int x = box.left(); x <= box.right(); ++x) n += image.pixel(x, y) == rgb;
    }
    return n;
  };
  EXPECT_GT(count(shown, qRgb(0, 210, 255)), 20) << "v";
  EXPECT_GT(count(shown, qRgb(255, 215, 0)), 20) << "\u0394v";
  EXPECT_EQ(count(picture, qRgb(0, 210, 255)), 0);
  EXPECT_EQ(count(picture, qRgb(255, 215, 0)), 0);
  // The ship is in none of the box.
  const FlightState& fs = Fs();
  const QPointF ship((fs.PosX(fs.StepNo) - fs.OriginX) * fs.ScaleX * perMm,
                     (fs.PosY(fs.StepNo) - fs.OriginY) * fs.ScaleY * perMm);
  EXPECT_FALSE(QRectF(box).contains(ship));
  Key(Qt::Key_F2);
  EXPECT_EQ(Shown(), plain);
}

// A replay's picture is the recorded flight's, stretched over the window:
// the aids, which show the window's own flight, are not painted over it; the
// switch stays as the pupil set it.
TEST_F(AidsWindowTest, NoAidIsPaintedOverAReplay) {
  Key('a');
  Key('s');
  Key(Qt::Key_F2);
  const QRgb velocity = qRgb(0, 210, 255);
  const auto count = [](const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour;
    }
    return n;
  };
  const QImage own = Shown();
  ASSERT_GT(count(own, velocity), 0);
  const QString record = QStringLiteral(TALDRIFT_WEB_RECORDS_DIR "/desktop-ann.taldrift");
  ASSERT_EQ(window_->OpenFlight(record), QString());
  const QImage replay = Shown();
  EXPECT_EQ(count(replay, velocity), 0);
  // The switch is the pupil's and stays on.
  EXPECT_TRUE(window_->VectorsButton()->isChecked());
  window_->LeaveReplay();
  EXPECT_TRUE(window_->Form().Aids().Vectors);
}

TEST_F(AidsWindowTest, TrueAnglesCentreThePageAndOffRestoresTheOriginalPicture) {
  // Wider than the page's proportions (start-up set the window's own height).
  window_->resize(1000, 560);
  // QTRY_COMPARE would not fail a GoogleTest test; waiting and asserting does.
  ASSERT_TRUE(QTest::qWaitFor([this] { return window_->size() == QSize(1000, 560); }));
  Key('a');
  Key('a');
  window_->Form().Form_Paint();  // the full redraw the switch will also do
  const QImage original = Picture();
  const double scaleX = Fs().ScaleX;

  Key(Qt::Key_F3);
  EXPECT_TRUE(window_->TrueAnglesButton()->isChecked());
  EXPECT_EQ(Fs().ScaleX, Fs().ScaleY);
  EXPECT_LT(Fs().ScaleX, scaleX);  // 1000 x 560 is wider than the page
  EXPECT_GT(Fs().OffsetX, 0);
  EXPECT_EQ(Fs().OffsetY, 0);
  // The room left and right of the page is covered, above the picture.
  const QImage shown = Shown();
  EXPECT_EQ(shown.pixel(2, shown.height() / 2), qRgb(22, 22, 22));
  EXPECT_EQ(shown.pixel(shown.width() - 3, shown.height() / 2), qRgb(22, 22, 22));

  window_->TrueAnglesButton()->click();
  EXPECT_EQ(Fs().ScaleX, scaleX);
  EXPECT_EQ(Picture(), original);
  EXPECT_EQ(Shown().pixel(2, shown.height() / 2), original.pixel(2, shown.height() / 2));
}

TEST_F(AidsWindowTest, TheLogWindowListsEveryEntryLiveAndExportsTheCsv) {
  Key('a');
  Key(Qt::Key_F4);
  LogWindow* log = window_->Log();
  ASSERT_NE(log, nullptr);
  EXPECT_TRUE(log->isVisible());
  QAbstractItemModel* model = log->Table()->model();
  EXPECT_EQ(model->rowCount(), 2);
  ASSERT_EQ(model->columnCount(), 10);
  // Real column headers, in the CSV's order.
  EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Second (s)"));
  EXPECT_EQ(model->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Speed (m/s)"));
  EXPECT_EQ(model->headerData(9, Qt::Horizontal).toString(), QString::fromUtf8("Heading (\u00B0)"));
  EXPECT_TRUE(log->Table()->horizontalHeader()->isVisible());

  // Live: each command adds its row; the row it began at gets its command.
  window_->activateWindow();
  Key('l');
  Key('a');
  Key('s');
  EXPECT_EQ(model->rowCount(), 4);
  EXPECT_EQ(model->data(model->index(1, 8)).toString(), QStringLiteral("burn"));
  EXPECT_EQ(model->data(model->index(1, 9)).toInt(), 105);
  EXPECT_EQ(model->data(model->index(2, 8)).toString(), QStringLiteral("coast"));
  EXPECT_EQ(model->data(model->index(3, 8)).toString(), QString());
  EXPECT_EQ(model->data(model->index(1, 5)).toString(), QStringLiteral("10.000"));
  // The plot has one point per second for each of its three lines; the burn
  // from rest shows as 10 m/s at second 1.
  for (QLineSeries* s : {log->SpeedSeries(), log->VelXSeries(), log->VelYSeries()}) {
    EXPECT_EQ(s->count(), 4);
  }
  EXPECT_EQ(log->SpeedSeries()->at(1), QPointF(1, 10));
  EXPECT_EQ(log->VelXSeries()->at(1), QPointF(1, 10));

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("flight.csv"));
  ASSERT_TRUE(log->ExportTo(path));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll().toStdString(), LogCsv(window_->Form().Log()));
  EXPECT_FALSE(log->ExportTo(dir.filePath(QStringLiteral("no-such-dir/flight.csv"))));

  // Restart: the log starts over with the new flight.
  QTest::mouseClick(window_->findChild<QPushButton*>(QStringLiteral("ButRestart")), Qt::LeftButton);
  EXPECT_EQ(model->rowCount(), 1);
  EXPECT_EQ(log->SpeedSeries()->count(), 1);

  // Closing the window switches the log off.
  log->close();
  EXPECT_FALSE(window_->LogButton()->isChecked());
  EXPECT_FALSE(window_->Form().Aids().Log);
}

// The switches, the spoken names, the wrapped labels, the log's columns and buttons are
// the table's rows, each one: a row changed or added there shows here without
// a line of the window changed.
TEST_F(AidsWindowTest, TheWidgetsFollowTheTableOfControls) {
  const double dpi = window_->logicalDpiX();
  const auto aidOn = [this](AidId id) {
    const AidSwitches& aids = window_->Form().Aids();
    return id == AidId::Vectors      ? aids.Vectors
           : id == AidId::TrueAngles ? aids.TrueAngles
                                     : aids.Log;
  };
  for (const AidSwitchRow& d : kUiTable.aids) {
    SCOPED_TRACE(std::string(d.name));
    auto* b = window_->findChild<QPushButton*>(ToQString(d.name));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text(), ToQString(d.caption));
    EXPECT_EQ(b->accessibleName(), ToQString(d.caption));
    EXPECT_EQ(b->toolTip(), ToQString(d.tooltip));
    EXPECT_EQ(b->accessibleDescription(), ToQString(d.tooltip));
    EXPECT_EQ(b->geometry(),
              QRect(TwipsToPixels(d.left, dpi), TwipsToPixels(kUiTable.aidTop, dpi),
                    TwipsToPixels(d.width, dpi), TwipsToPixels(kUiTable.aidHeight, dpi)));
    EXPECT_EQ(b->font(), DesignFont(DesignOf(kUiTable.aidFontOf).Font));
    // Its key switches its own aid, and only that one.
    for (const bool on : {true, false}) {
      QTest::keySequence(window_.get(), QKeySequence(ToQString(d.key)));
      EXPECT_EQ(b->isChecked(), on);
      for (const AidSwitchRow& other : kUiTable.aids) {
        EXPECT_EQ(aidOn(other.id), on && other.id == d.id) << other.name;
      }
      window_->activateWindow();
    }
  }

  for (const ControlDesign& d : WindowDesign()) {
    if (d.Kind != ControlKind::Label) continue;
    const auto* label = window_->findChild<QLabel*>(ToQString(d.Name));
    ASSERT_NE(label, nullptr) << d.Name;
    const bool wrapped = std::find(kUiTable.wrapped.begin(), kUiTable.wrapped.end(), d.Name) !=
                         kUiTable.wrapped.end();
    EXPECT_EQ(label->wordWrap(), wrapped) << d.Name;
  }

  for (const SpokenName& s : kUiTable.spoken) {
    const QWidget* w = window_->findChild<QWidget*>(ToQString(s.control));
    ASSERT_NE(w, nullptr) << s.control;
    // A label that shows a value says it after its name: "Elapsed time: 0s".
    const std::string said = w->accessibleName().toStdString();
    EXPECT_TRUE(said == s.spoken || said.rfind(std::string(s.spoken) + ": ", 0) == 0)
        << s.control << ": " << said;
  }

  // The flight files' buttons and the replay bar's, as the table has them.
  ReplayBar bar;
  ResultActions actions;
  for (const FileButtonRow& row : kUiTable.fileButtons) {
    const QString name = ToQString(row.name);
    if (row.id == FileButton::Open) {
      // On the desktop, an action of the window (Ctrl+O and the context menu).
      const auto* open = window_->findChild<QAction*>(QStringLiteral("OpenFlightAction"));
      ASSERT_NE(open, nullptr);
      EXPECT_EQ(open->text(), ToQString(row.caption));
      continue;
    }
    const bool strip = row.id == FileButton::Save || row.id == FileButton::Copy;
    const auto* b =
        strip ? actions.findChild<QPushButton*>(name) : bar.findChild<QPushButton*>(name);
    ASSERT_NE(b, nullptr) << row.name;
    EXPECT_EQ(b->text(), ToQString(row.caption));
    EXPECT_EQ(b->toolTip(), ToQString(row.tooltip));
  }

  Key('a');
  Key(Qt::Key_F4);
  ASSERT_NE(window_->Log(), nullptr);
  QAbstractItemModel* model = window_->Log()->Table()->model();
  for (const LogButtonRow& row : kUiTable.logButtons) {
    const auto* b = window_->Log()->findChild<QPushButton*>(ToQString(row.name));
    ASSERT_NE(b, nullptr) << row.name;
    EXPECT_EQ(b->text(), ToQString(row.caption));
    EXPECT_EQ(b->accessibleName(), ToQString(row.spoken));
    EXPECT_EQ(b->accessibleDescription(), ToQString(row.description));
  }
  ASSERT_EQ(model->columnCount(), static_cast<int>(kUiTable.logColumns.size()));
  const LogEntry& burnt = window_->Form().Log().Entries()[1];
  for (int c = 0; c < model->columnCount(); ++c) {
    const LogColumn& column = kUiTable.logColumns[static_cast<std::size_t>(c)];
    SCOPED_TRACE(std::string(column.name));
    EXPECT_EQ(model->headerData(c, Qt::Horizontal).toString().toStdString(),
              LogColumnHeading(column));
    const auto align = model->data(model->index(1, c), Qt::TextAlignmentRole).toInt();
    EXPECT_EQ((align & Qt::AlignLeft) != 0, column.word);
    const QString shown = model->data(model->index(1, c)).toString();
    if (column.decimals > 0) {
      // Exactly the table's decimals: the point, then that many digits.
      ASSERT_GE(shown.indexOf(QLatin1Char('.')), 0) << shown.toStdString();
      EXPECT_EQ(shown.size() - shown.indexOf(QLatin1Char('.')) - 1, column.decimals)
          << shown.toStdString();
    }
  }
  // The speed column reads the entry's speed, rounded.
  EXPECT_EQ(
      model->data(model->index(1, static_cast<int>(LogColumnIndex("Speed")))).toString(),
      QString::number(burnt.SpeedMs, 'f', kUiTable.logColumns[LogColumnIndex("Speed")].decimals));
}

// The plot reads on its own: numbered axes with their quantities and units, a
// legend naming the three lines; the table's world units and the plot's m/s
// are told apart under the plot and on the table's headers.
TEST_F(AidsWindowTest, ThePlotHasNumberedAxesWithUnitsALegendAndSaysHowTheUnitsMeet) {
  Key(Qt::Key_F4);
  LogWindow* log = window_->Log();
  ASSERT_NE(log, nullptr);
  const QList<QAbstractAxis*> axes = log->Chart()->axes();
  ASSERT_EQ(axes.size(), 2);
  QStringList titles;
  for (QAbstractAxis* axis : axes) {
    EXPECT_TRUE(axis->labelsVisible());
    EXPECT_TRUE(axis->isVisible());
    titles << axis->titleText();
  }
  EXPECT_TRUE(titles.contains(QStringLiteral("time (s)"))) << titles.join('|').toStdString();
  EXPECT_TRUE(titles.contains(QStringLiteral("speed, vx, vy (m/s)")))
      << titles.join('|').toStdString();
  EXPECT_TRUE(log->Chart()->legend()->isVisible());
  QStringList names;
  for (QLegendMarker* marker : log->Chart()->legend()->markers()) {
    EXPECT_TRUE(marker->isVisible());
    names << marker->label();
  }
  EXPECT_EQ(names, (QStringList{"speed (m/s)", "vx (m/s)", "vy (m/s)"}));
  EXPECT_TRUE(log->UnitsNote()->isVisible());
  EXPECT_TRUE(log->UnitsNote()->text().contains(QStringLiteral("1 unit/s = 20 m/s")));
  QAbstractItemModel* model = log->Table()->model();
  EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("vx (units/s)"));
  EXPECT_TRUE(model->headerData(3, Qt::Horizontal, Qt::ToolTipRole).toString().contains("20 m/s"));
}

TEST_F(AidsWindowTest, EveryControlHasANameForAScreenReader) {
  Key(Qt::Key_F4);
  ASSERT_NE(window_->Log(), nullptr);
  EXPECT_EQ(window_->findChild<QWidget*>(QStringLiteral("ButRotate(1)"))->accessibleName(),
            QStringLiteral("Turn counter-clockwise"));
  EXPECT_EQ(window_->findChild<QWidget*>(QStringLiteral("ButRotate(0)"))->accessibleName(),
            QStringLiteral("Turn clockwise"));
  for (QWidget* top :
       {static_cast<QWidget*>(window_.get()), static_cast<QWidget*>(window_->Log())}) {
    for (QWidget* w : top->findChildren<QWidget*>()) {
      const bool control = qobject_cast<QPushButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                           qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTableView*>(w) ||
                           qobject_cast<QChartView*>(w) ||
                           (qobject_cast<QLabel*>(w) && w->parent() == window_.get());
      if (!control || w->objectName() == QStringLiteral("temp")) continue;
      EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
    }
  }
}

}  // namespace
}  // namespace taldrift
