/*
 * Watches the game window through an event filter and runs the event loop until a paint arrives
 * with the form started, or until the time is up.
 */
#include "first_frame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

namespace taldrift::bench {

namespace {

constexpr int kGiveUpMs = 5000;

}  // namespace

FirstFrameWatcher::FirstFrameWatcher(MainWindow& window) : window_(window) {
  window_.installEventFilter(this);
}

FirstFrameWatcher::~FirstFrameWatcher() { window_.removeEventFilter(this); }

bool FirstFrameWatcher::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_ && event->type() == QEvent::Paint && window_.Form().Started()) {
    painted_ = true;
  }
  return false;
}

bool WaitForFirstFrame(const FirstFrameWatcher& watcher) {
  bool gaveUp = false;
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&gaveUp] { gaveUp = true; });
  // The timeout also wakes processEvents below, which could otherwise sleep for ever when no event
  // comes.
  guard.start(kGiveUpMs);
  while (!watcher.Painted() && !gaveUp) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
  return watcher.Painted();
}

}  // namespace taldrift::bench
