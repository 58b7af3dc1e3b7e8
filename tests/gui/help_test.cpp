// The help: bundled in the program, opened by name, never read from disk.

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QUrl>

#include "platform/qt/help_browser.h"
#include "platform/qt/main_window.h"
#include "platform/qt/qt_help_viewer.h"

namespace taldrift {
namespace {

// Runs a test from an empty directory that holds decoy help files, and
// returns to where it was afterwards.
class DecoyDirectory {
 public:
  DecoyDirectory() : previous_(QDir::currentPath()) {
    EXPECT_TRUE(dir_.isValid());
    QDir(dir_.path()).mkdir(QStringLiteral("help"));
    for (const char* name : {"taldrift.hlp", "taldrift.html", "help/taldrift.html", "decoy.png"}) {
      QFile file(dir_.filePath(QString::fromLatin1(name)));
      EXPECT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("<html><body>DECOY</body></html>");
    }
    QDir::setCurrent(dir_.path());
  }
  ~DecoyDirectory() { QDir::setCurrent(previous_); }

  QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

 private:
  QTemporaryDir dir_;
  QString previous_;
};

TEST(HelpTest, TheHelpButtonOpensTheBundledDocumentAtItsContents) {
  DecoyDirectory decoys;
  StdRandom random;
  MainWindow window(&random);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.Start();

  auto* help = window.findChild<QPushButton*>(QStringLiteral("ButOk(1)"));
  ASSERT_NE(help, nullptr);
  QTest::mouseClick(help, Qt::LeftButton);

  HelpBrowser* browser = window.Help().Window();
  ASSERT_NE(browser, nullptr);
  EXPECT_TRUE(browser->isVisible());
  EXPECT_TRUE(browser->isWindow());
  const QString text = browser->toPlainText();
  EXPECT_TRUE(text.contains(QStringLiteral("One second of flight")));
  EXPECT_TRUE(text.contains(QStringLiteral("Contents")));
  EXPECT_FALSE(text.contains(QStringLiteral("DECOY")));
  EXPECT_EQ(browser->verticalScrollBar()->value(), 0);
  // Links inside the document are followed; links out of it are not.
  emit browser->anchorClicked(QUrl(QStringLiteral("#score")));
  const int atScore = browser->verticalScrollBar()->value();
  EXPECT_GT(atScore, 0);
  emit browser->anchorClicked(QUrl(QStringLiteral("https://localhost/")));
  emit browser->anchorClicked(QUrl::fromLocalFile(decoys.Path("taldrift.html")));
  EXPECT_EQ(browser->verticalScrollBar()->value(), atScore);
  EXPECT_FALSE(browser->toPlainText().contains(QStringLiteral("DECOY")));
  // The title panel and the flight stay as they were.
  EXPECT_EQ(window.Form().Ctl().CommonDialog1.HelpFile, "taldrift.hlp");
  EXPECT_TRUE(window.Form().Ctl().CopyrightFrame0.Visible);
  EXPECT_EQ(window.Form().State().StepNo, 1);
}

TEST(HelpTest, UnknownNamesAndOutsideResourcesFindNothing) {
  DecoyDirectory decoys;
  QtHelpViewer viewer;
  for (const char* name : {"taldrift.html", "help/taldrift.html", "TALDRIFT.HLP", ""}) {
    SCOPED_TRACE(name);
    viewer.ShowHelp(name, HelpViewer::kHelpContents);
    const QString text = viewer.Window()->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("not found")));
    EXPECT_FALSE(text.contains(QStringLiteral("DECOY")));
  }

  // What the document could name: only the program's resources load.
  HelpBrowser* browser = viewer.Window();
  for (const QUrl& url :
       {QUrl(QStringLiteral("decoy.png")), QUrl::fromLocalFile(decoys.Path("decoy.png")),
        QUrl(QStringLiteral("http://localhost/decoy.png"))}) {
    SCOPED_TRACE(url.toString().toStdString());
    EXPECT_FALSE(browser->loadResource(QTextDocument::ImageResource, url).isValid());
  }
  EXPECT_TRUE(browser
                  ->loadResource(QTextDocument::ImageResource,
                                 QUrl(QStringLiteral("qrc:/pictures/explode.png")))
                  .isValid());
}

// The texts of the help's elements of one kind: those of class "control" (a
// control the help names) or the <kbd> elements (a key), as plain text.
QStringList Named(const QString& html, const QString& pattern) {
  QStringList names;
  QRegularExpressionMatchIterator it = QRegularExpression(pattern).globalMatch(html);
  while (it.hasNext()) {
    const QString inner = it.next().captured(QStringLiteral("inner"));
    names << QTextDocumentFragment::fromHtml(inner).toPlainText().trimmed();
  }
  return names;
}

// The desktop's help, as the program carries it, names only what the window
// has: every control by a caption or an action of the window, every key by a
// shortcut of the window or, for a letter, by what it does to the flight.
TEST(HelpTest, TheDesktopsHelpNamesOnlyControlsAndKeysTheWindowHas) {
  StdRandom random;
  MainWindow window(&random);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.Start();
  QFile file(QStringLiteral(":/help/taldrift.html"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(file.readAll());

  // The flight log's window is made when it is first shown.
  QTest::keyClick(&window, Qt::Key_F4);
  QSet<QString> controls;
  for (const QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
    controls << b->text().remove(QLatin1Char('&'));
  }
  QSet<QString> keys;
  for (const QAction* a : window.findChildren<QAction*>()) {
    controls << a->text().remove(QLatin1Char('&'));
    for (const QKeySequence& k : a->shortcuts()) keys << k.toString(QKeySequence::PortableText);
  }
  for (const QShortcut* s : window.findChildren<QShortcut*>()) {
    keys << s->key().toString(QKeySequence::PortableText);
  }
  QTest::keyClick(&window, Qt::Key_F4);

  const QStringList named =
      Named(html, QStringLiteral(R"(<(\w+)[^>]*class="control"[^>]*>(?<inner>.*?)</\1>)"));
  EXPECT_TRUE(named.contains(QStringLiteral("Save flight...")));
  EXPECT_TRUE(named.contains(QStringLiteral("Flight log")));
  for (const QString& name : named) EXPECT_TRUE(controls.contains(name)) << name.toStdString();

  const QStringList pressed = Named(html, QStringLiteral(R"(<kbd>(?<inner>.*?)</kbd>)"));
  for (const char* key : {"F2", "F3", "F4", "Ctrl+S", "Ctrl+O"}) {
    EXPECT_TRUE(pressed.contains(QString::fromLatin1(key))) << key;
  }
  for (const QString& key : pressed) {
    SCOPED_TRACE(key.toStdString());
    if (key.size() != 1) {
      EXPECT_TRUE(keys.contains(key));
      continue;
    }
    // A letter is a command of the flight: it moves the time on or turns the ship.
    const FlightState& fs = window.Form().State();
    const int step = fs.StepNo;
    const int heading = fs.HeadingDeg;
    QWidget* focus = window.focusWidget();
    QTest::keyClick(focus != nullptr ? focus : &window, key.at(0).toLatin1());
    EXPECT_TRUE(fs.StepNo != step || fs.HeadingDeg != heading);
  }
  // No key is named outside a <kbd>, where the test would not see it.
  const QString rest =
      QTextDocumentFragment::fromHtml(
          QString(html).remove(QRegularExpression(QStringLiteral("<kbd>.*?</kbd>"))))
          .toPlainText();
  const QRegularExpression unmarked(QStringLiteral(R"(\b(Ctrl|Alt|Shift)\+\w|\bF\d+\b)"));
  EXPECT_FALSE(rest.contains(unmarked)) << rest.toStdString();
}

}  // namespace
}  // namespace taldrift
