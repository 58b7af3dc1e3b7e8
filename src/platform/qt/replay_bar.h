#pragma once
// The bar a replay is steered with: it says that the window shows a saved
// flight and cannot be flown, and goes through the flight second by second,
// forward and back, or plays it.

#include <QFrame>
#include <QTimer>

class QLabel;
class QPushButton;
class QSlider;

namespace taldrift {

class ReplayBar final : public QFrame {
  Q_OBJECT

 public:
  explicit ReplayBar(QWidget* parent = nullptr);

  // A replay of `count` seconds (at least 1) from the file `fileName`.
  void Begin(const QString& fileName, int count);
  // Shows that the replay stands at `index`.
  void Show(int index);
  void Pause();
  bool Playing() const { return play_timer_.isActive(); }

 signals:
  // The pilot asks for the second at `index`.
  void SeekRequested(int index);
  void LeaveRequested();

 private:
  void Step(int by);
  void TogglePlay();

  QLabel* mark_ = nullptr;
  QPushButton* first_ = nullptr;
  QPushButton* back_ = nullptr;
  QPushButton* play_ = nullptr;
  QPushButton* forward_ = nullptr;
  QPushButton* last_ = nullptr;
  QSlider* slider_ = nullptr;
  QLabel* where_ = nullptr;
  QPushButton* leave_ = nullptr;
  QTimer play_timer_;
  int count_ = 1;
  int index_ = 0;
};

}  // namespace taldrift
