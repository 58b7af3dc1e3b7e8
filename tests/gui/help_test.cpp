// The help: bundled in the program, opened by name, never read from disk.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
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

}  // namespace
}  // namespace taldrift
