/*
 * Shows a help page, found by name in a fixed table of bundled resources, in one window that is
 * made on the first request and reused after that. A name missing from the table and a resource
 * that will not open both end in the same not-found page, so a request puts up a page either way.
 * Constructing the viewer registers the resources that ShowHelp later reads.
 */
#include "platform/qt/qt_help_viewer.h"

#include <QFile>
#include <QIcon>
#include <array>

#include "platform/qt/help_browser.h"
#include "platform/qt/qt_resources.h"

namespace taldrift {

namespace {

struct HelpDocument {
  std::string_view name;
  const char* resource;
};

constexpr std::array<HelpDocument, 1> kDocuments{{
    {kHelpFile, ":/help/taldrift.html"},
}};

constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 560;

// The name is escaped because it goes into HTML: "a<b" is shown as typed instead of starting a
// tag.
QString NotFoundPage(const std::string& name) {
  return QStringLiteral(
             "<html><body><h1>Help not found</h1>"
             "<p>There is no help document called \"%1\" in this program.</p></body></html>")
      .arg(QString::fromStdString(name).toHtmlEscaped());
}

}  // namespace

QtHelpViewer::QtHelpViewer() { InitResources(); }

// Defined here, where HelpBrowser is a complete type; the header only declares it, and unique_ptr
// needs the whole type to delete it.
QtHelpViewer::~QtHelpViewer() = default;

QString QtHelpViewer::ResourceFor(std::string_view name) {
  for (const HelpDocument& d : kDocuments) {
    if (d.name == name) return QString::fromLatin1(d.resource);
  }
  return {};
}

void QtHelpViewer::ShowHelp(const std::string& name, int command) {
  if (!browser_) {
    browser_ = std::make_unique<HelpBrowser>();
    browser_->setWindowTitle(QStringLiteral("Taldrift Help"));
    browser_->setWindowIcon(QIcon(QStringLiteral(":/icons/taldrift-32.png")));
    browser_->resize(kWindowWidth, kWindowHeight);
  }

  QString html;
  const QString resource = ResourceFor(name);
  QFile file(resource);
  if (!resource.isEmpty() && file.open(QIODevice::ReadOnly)) {
    html = QString::fromUtf8(file.readAll());
  } else {
    html = NotFoundPage(name);
  }
  browser_->setHtml(html);
  // The contents are the top of the document, and contents are the one thing
  // the game asks for; any other command shows the top as well.
  (void)command;
  browser_->moveCursor(QTextCursor::Start);

  browser_->show();
  browser_->raise();
  browser_->activateWindow();
}

// Does nothing before help is first shown. browser_ is kept, so the next ShowHelp fills the same
// window again.
void QtHelpViewer::Close() {
  if (browser_) browser_->close();
}

}  // namespace taldrift
