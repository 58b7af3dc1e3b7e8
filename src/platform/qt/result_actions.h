#pragma once
// The strip along the foot of the results panel: save the flight to a file,
// copy the result code to the clipboard.

#include <QFrame>

class QPushButton;

namespace taldrift {

class ResultActions final : public QFrame {
  Q_OBJECT

 public:
  explicit ResultActions(QWidget* parent = nullptr);

  // Save is offered for the window's own flight, not for a replay.
  void SetSaveShown(bool shown);
  void SetCopyEnabled(bool enabled);

 signals:
  void SaveRequested();
  void CopyRequested();

 private:
  QPushButton* save_ = nullptr;
  QPushButton* copy_ = nullptr;
};

}  // namespace taldrift
