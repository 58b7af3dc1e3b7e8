/*
 * Shows help from Qt resources alone: clicked links go to FollowLink instead of being opened, and
 * loadResource answers other addresses with an empty value.
 */
#include "platform/qt/help_browser.h"

#include <QFile>

namespace taldrift {

HelpBrowser::HelpBrowser(QWidget* parent) : QTextBrowser(parent) {
  // A click now only emits anchorClicked, so FollowLink decides what happens.
  setOpenLinks(false);
  setOpenExternalLinks(false);
  setSearchPaths({});
  connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::FollowLink);
}

QVariant HelpBrowser::loadResource(int /*type*/, const QUrl& name) {
  QString path;
  if (name.scheme() == QLatin1String("qrc")) {
    // qrc:/help/a.png becomes :/help/a.png, the form QFile opens.
    path = QLatin1Char(':') + name.path();
  } else if (name.scheme().isEmpty() && name.path().startsWith(QLatin1Char(':'))) {
    path = name.path();
  } else {
    return {};
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

void HelpBrowser::FollowLink(const QUrl& link) {
  // Only jumps within the document: "#section".
  if (link.scheme().isEmpty() && link.path().isEmpty() && link.hasFragment()) {
    scrollToAnchor(link.fragment());
  }
}

}  // namespace taldrift
