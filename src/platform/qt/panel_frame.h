#pragma once
// A panel that lies over the view: a filled box with an etched border and an
// optional caption set into the top border line, left-aligned. Its children
// are placed from its top-left corner, caption or not.

#include <QFrame>
#include <QString>

namespace taldrift {

class PanelFrame final : public QFrame {
  Q_OBJECT

 public:
  explicit PanelFrame(QWidget* parent = nullptr);

  const QString& Caption() const { return caption_; }
  void SetCaption(const QString& caption);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString caption_;
};

}  // namespace taldrift
