#include "platform/qt/panel_frame.h"

#include <QFontMetrics>
#include <QPainter>

namespace taldrift {

namespace {

// Where the caption starts, and the gap kept clear of the border around it.
constexpr int kCaptionIndent = 8;
constexpr int kCaptionGap = 2;

}  // namespace

PanelFrame::PanelFrame(QWidget* parent) : QFrame(parent) { setAutoFillBackground(true); }

void PanelFrame::SetCaption(const QString& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  update();
}

void PanelFrame::paintEvent(QPaintEvent* /*event*/) {
  QPainter p(this);
  const QFontMetrics metrics(font());
  // The border runs through the middle of the caption's line, or along the
  // top edge when there is no caption.
  const int top = caption_.isEmpty() ? 0 : metrics.height() / 2;
  const QRect box = rect().adjusted(0, top, -1, -1);
  const QColor back = palette().color(QPalette::Window);
  p.setPen(back.darker(150));
  p.drawRect(box.adjusted(0, 0, -1, -1));
  p.setPen(back.lighter(150));
  p.drawRect(box.adjusted(1, 1, 0, 0));
  if (caption_.isEmpty()) return;

  const int width = metrics.horizontalAdvance(caption_);
  const QRect text(kCaptionIndent, 0, width, metrics.height());
  p.fillRect(text.adjusted(-kCaptionGap, 0, kCaptionGap, 0), back);
  p.setPen(palette().color(QPalette::WindowText));
  p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, caption_);
}

}  // namespace taldrift
