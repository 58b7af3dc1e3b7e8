#pragma once
// The help window: a text browser that shows the bundled help document. It
// follows only links inside the document and loads nothing from outside the
// program's resources: no files, no network.

#include <QTextBrowser>
#include <QUrl>
#include <QVariant>

namespace taldrift {

class HelpBrowser final : public QTextBrowser {
  Q_OBJECT

 public:
  explicit HelpBrowser(QWidget* parent = nullptr);

  // Resources named by the document (pictures, style sheets) come from the
  // program's resources or not at all.
  QVariant loadResource(int type, const QUrl& name) override;

 private:
  void FollowLink(const QUrl& link);
};

}  // namespace taldrift
