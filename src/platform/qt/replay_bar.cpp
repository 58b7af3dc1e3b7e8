/*
 * Turns clicks, slider moves and timer ticks into SeekRequested signals and shows the position it
 * is told. It does not move the replay itself: the owner answers a request by calling Show, and
 * that call updates index_, the slider, the text and the buttons. Begin sets the length for each
 * replay, on which the range checks here depend. Playing is the timer repeating a step forward
 * until the last second.
 */
#include "platform/qt/replay_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSizePolicy>
#include <QSlider>

#include "platform/qt/qt_conversions.h"
#include "taldrift/ui_table.h"

namespace taldrift {

namespace {

// One second of the flight in this many milliseconds while playing.
constexpr int kPlayIntervalMs = 250;
// The bar's colour: a warning amber, unlike anything of the game.
constexpr QRgb kBarColour = qRgb(255, 200, 60);

// No button takes the keyboard focus when clicked. The fixed size leaves the bar's spare width to
// the slider, which has the layout's only stretch.
QPushButton* Button(FileButton id, QWidget* parent) {
  const FileButtonRow& row = FileButtonOf(id);
  auto* button = new QPushButton(ToQString(row.caption), parent);
  button->setObjectName(ToQString(row.name));
  button->setToolTip(ToQString(row.tooltip));
  button->setAccessibleName(ToQString(row.tooltip));
  button->setFocusPolicy(Qt::NoFocus);
  button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  return button;
}

// The second shown and the last, as the Time label counts them.
QString Position(int second, int last) {
  return ReplayBar::tr("%1 s of %2 s").arg(second).arg(last);
}

}  // namespace

ReplayBar::ReplayBar(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("ReplayBar"));
  setFrameShape(QFrame::Panel);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(kBarColour));
  palette.setColor(QPalette::WindowText, Qt::black);
  setPalette(palette);

  mark_ = new QLabel(this);
  mark_->setObjectName(QStringLiteral("ReplayMark"));
  mark_->setAccessibleName(tr("Replay, read-only"));
  QFont bold = mark_->font();
  bold.setBold(true);
  mark_->setFont(bold);
  first_ = Button(FileButton::First, this);
  back_ = Button(FileButton::Back, this);
  play_ = Button(FileButton::Play, this);
  forward_ = Button(FileButton::Forward, this);
  last_ = Button(FileButton::Last, this);
  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setObjectName(QStringLiteral("ReplaySlider"));
  slider_->setFocusPolicy(Qt::NoFocus);
  slider_->setAccessibleName(ToQString(kUiTable.replaySlider));
  where_ = new QLabel(this);
  where_->setObjectName(QStringLiteral("ReplayWhere"));
  where_->setAccessibleName(ToQString(kUiTable.replayPosition));
  leave_ = Button(FileButton::Leave, this);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(6, 3, 6, 3);
  layout->addWidget(mark_);
  for (QWidget* w :
       {static_cast<QWidget*>(first_), static_cast<QWidget*>(back_), static_cast<QWidget*>(play_),
        static_cast<QWidget*>(forward_), static_cast<QWidget*>(last_)}) {
    layout->addWidget(w);
  }
  layout->addWidget(slider_, 1);
  layout->addWidget(where_);
  layout->addWidget(leave_);

  connect(first_, &QPushButton::clicked, this, [this] { emit SeekRequested(0); });
  connect(back_, &QPushButton::clicked, this, [this] { Step(-1); });
  connect(forward_, &QPushButton::clicked, this, [this] { Step(1); });
  connect(last_, &QPushButton::clicked, this, [this] { emit SeekRequested(count_ - 1); });
  connect(play_, &QPushButton::clicked, this, [this] { TogglePlay(); });
  // Playing stops before the owner hears of it, so no later tick asks for a second of a replay
  // that is gone.
  connect(leave_, &QPushButton::clicked, this, [this] {
    Pause();
    emit LeaveRequested();
  });
  // Show also moves the slider, which fires this signal; the value then equals index_, so it is
  // not sent back as a new request.
  connect(slider_, &QSlider::valueChanged, this, [this](int value) {
    if (value != index_) emit SeekRequested(value);
  });
  play_timer_.setInterval(kPlayIntervalMs);
  // With a count of 10, the tick at index 8 steps to 9, and the next one finds 9 + 1 >= 10 and
  // stops.
  connect(&play_timer_, &QTimer::timeout, this, [this] {
    if (index_ + 1 >= count_) {
      Pause();
      return;
    }
    Step(1);
  });
}

// Stops an earlier replay's timer first. A count below 1 is taken as 1, which keeps the slider's
// range valid at 0 to 0; a count of 120 gives 0 to 119.
void ReplayBar::Begin(const QString& fileName, int count) {
  Pause();
  count_ = count < 1 ? 1 : count;
  mark_->setText(tr("REPLAY, read-only: %1").arg(fileName));
  slider_->setRange(0, count_ - 1);
  // Room for the longest position, so the bar does not shift as it plays.
  const QString longest = Position(count_ - 1, count_ - 1);
  where_->setMinimumWidth(where_->fontMetrics().horizontalAdvance(longest) + 4);
  index_ = -1;
  Show(0);
}

// index_ must be set before the slider moves, or the slider's signal would ask for the same second
// again. With a count of 10, index 0 turns off First and Back, and index 9 turns off Forward and
// Last.
void ReplayBar::Show(int index) {
  index_ = index;
  if (slider_->value() != index) slider_->setValue(index);
  where_->setText(Position(index, count_ - 1));
  first_->setEnabled(index > 0);
  back_->setEnabled(index > 0);
  forward_->setEnabled(index + 1 < count_);
  last_->setEnabled(index + 1 < count_);
}

// May be called when nothing is playing; it then just sets the Play caption again.
void ReplayBar::Pause() {
  play_timer_.stop();
  play_->setText(ToQString(FileButtonOf(FileButton::Play).caption));
}

// Does not check the range: the buttons are disabled at the ends, and the timer tests for the last
// second before it steps.
void ReplayBar::Step(int by) { emit SeekRequested(index_ + by); }

// The return to the beginning is asked for before the timer starts, so a directly connected owner
// has already moved index_ to 0 by the first tick.
void ReplayBar::TogglePlay() {
  if (Playing()) {
    Pause();
    return;
  }
  // From the end, playing starts again at the beginning.
  if (index_ + 1 >= count_) emit SeekRequested(0);
  play_->setText(ToQString(kUiTable.pauseCaption));
  play_timer_.start();
}

}  // namespace taldrift
