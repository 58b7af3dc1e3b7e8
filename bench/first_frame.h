#pragma once
// Waiting for the game window's first frame.

#include <QObject>

#include "platform/qt/main_window.h"

namespace taldrift::bench {

// Sees the window's paint events; the first one after start-up is the first
// frame of the game.
class FirstFrameWatcher final : public QObject {
 public:
  explicit FirstFrameWatcher(MainWindow& window);
  ~FirstFrameWatcher() override;

  FirstFrameWatcher(const FirstFrameWatcher&) = delete;
  FirstFrameWatcher& operator=(const FirstFrameWatcher&) = delete;

  bool eventFilter(QObject* watched, QEvent* event) override;

  bool Painted() const { return painted_; }

 private:
  MainWindow& window_;
  bool painted_ = false;
};

// Handles events until the first frame has been painted, for at most a few
// seconds. The paint event runs inside processEvents, so the frame is
// finished when this returns true.
bool WaitForFirstFrame(const FirstFrameWatcher& watcher);

}  // namespace taldrift::bench
