// The window's flight files: Save flight, Open flight and the replay of a
// saved flight, Copy code. The window's session is recorded from start-up on
// by the FlightEvents that every game event passes through.

#include <QAction>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <algorithm>

#include "platform/qt/main_window.h"
#include "platform/qt/panel_frame.h"
#include "platform/qt/qt_conversions.h"
#include "platform/qt/qt_resources.h"
#include "platform/qt/replay_bar.h"
#include "platform/qt/result_actions.h"
#include "session/flight_record.h"
#include "session/replay_session.h"

namespace taldrift {

namespace {

const QString kFileFilter = QObject::tr("Taldrift flights (*.taldrift)");

// The time of saving as the header shows it, in UTC.
std::string SaveDate() {
  return QDateTime::currentDateTimeUtc()
      .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss 'UTC'"))
      .toStdString();
}

// A file name offered for the pilot's flight: the name's letters and digits.
QString OfferedFileName(const std::string& pilot) {
  QString name;
  for (QChar c : ToQString(pilot)) {
    if (c.isLetterOrNumber()) name += c;
  }
  if (name.isEmpty()) name = QStringLiteral("flight");
  return name.left(40) + QStringLiteral(".taldrift");
}

}  // namespace

void MainWindow::BuildFlightFiles() {
  save_action_ = new QAction(tr("Save flight..."), this);
  save_action_->setObjectName(QStringLiteral("SaveFlightAction"));
  save_action_->setShortcut(QKeySequence::Save);
  open_action_ = new QAction(tr("Open flight..."), this);
  open_action_->setObjectName(QStringLiteral("OpenFlightAction"));
  open_action_->setShortcut(QKeySequence::Open);
  // Both also on the window's context menu.
  addAction(save_action_);
  addAction(open_action_);
  setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(save_action_, &QAction::triggered, this, [this] { SaveFlightAsked(); });
  connect(open_action_, &QAction::triggered, this, [this] { OpenFlightAsked(); });

  result_actions_ = new ResultActions(this);
  result_actions_->setPalette(frame_win_->palette());
  result_actions_->hide();
  connect(result_actions_, &ResultActions::SaveRequested, this, [this] { SaveFlightAsked(); });
  connect(result_actions_, &ResultActions::CopyRequested, this, [this] { CopyCode(); });

  replay_bar_ = new ReplayBar(this);
  replay_bar_->hide();
  connect(replay_bar_, &ReplayBar::SeekRequested, this, [this](int index) { SeekReplay(index); });
  connect(replay_bar_, &ReplayBar::LeaveRequested, this, [this] { LeaveReplay(); });

  // The code label's text can be selected, so that it can be copied by hand.
  lab_over_[2]->setTextInteractionFlags(Qt::TextSelectableByMouse);

  ask_discard_ = [this] {
    return QMessageBox::question(
               this, tr("Open flight"),
               tr("Opening a saved flight ends the flight in this window. Save it first with "
                  "Save flight (Ctrl+S) if you want to keep it.\n\nOpen a saved flight now?"),
               QMessageBox::Open | QMessageBox::Cancel, QMessageBox::Cancel) == QMessageBox::Open;
  };
}

void MainWindow::MirrorFlightFiles() {
  const Controls& c = ShownControls();
  const bool replaying = replay_ != nullptr;
  const QString title = replaying
                            ? tr("%1 - replay of %2 (read-only)")
                                  .arg(ToQString(c.Form.Caption), ToQString(replay_->FileName()))
                            : ToQString(c.Form.Caption);
  if (windowTitle() != title) setWindowTitle(title);

  // The strip lies along the foot of the results panel, as wide as it.
  const bool panelShown = !frame_win_->isHidden();
  if (panelShown) {
    const QRect panel = frame_win_->geometry();
    const int height = result_actions_->sizeHint().height();
    const QRect strip(panel.left(), panel.bottom() + 1, panel.width(), height);
    if (result_actions_->geometry() != strip) result_actions_->setGeometry(strip);
  }
  if (result_actions_->isHidden() == panelShown) result_actions_->setVisible(panelShown);
  result_actions_->SetSaveShown(!replaying);
  result_actions_->SetCopyEnabled(!ShownCode(c).empty());
  result_actions_->raise();

  save_action_->setEnabled(!replaying && form_.Started());
  if (text_over_->isReadOnly() != replaying) text_over_->setReadOnly(replaying);
  if (help_box_->isReadOnly() != replaying) help_box_->setReadOnly(replaying);

  if (replaying) {
    const int height = replay_bar_->sizeHint().height();
    const QRect bar(0, this->height() - height, width(), height);
    if (replay_bar_->geometry() != bar) replay_bar_->setGeometry(bar);
    replay_bar_->raise();
  }
  if (replay_bar_->isHidden() == replaying) replay_bar_->setVisible(replaying);
}

bool MainWindow::FlightUnderWay() const { return form_.Started() && form_.State().StepNo > 1; }

std::string MainWindow::FlightRecordText(const std::string& date) const {
  return RecordText(form_, recorder_, date);
}

QString MainWindow::SaveFlight(const QString& path) {
  if (!form_.Started()) return tr("There is no flight yet.");
  const std::string text = FlightRecordText(SaveDate());
  // What could not be opened again is not written.
  const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  if (text.size() > kMaxRecordBytes || lines > kMaxRecordLines) {
    return tr(
        "This session is too long to be saved as one flight file. Restart the program "
        "and fly the flight again to save it.");
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(text.data(), static_cast<qint64>(text.size())) !=
          static_cast<qint64>(text.size()) ||
      !file.commit()) {
    return tr("The flight could not be saved to %1: %2").arg(path, file.errorString());
  }
  return {};
}

QString MainWindow::OpenFlight(const QString& path) {
  if (!form_.Started()) return tr("The game has not started yet.");
  const std::optional<std::string> bytes = ReadRecordFile(path.toStdString());
  if (!bytes) return tr("%1 cannot be read.").arg(path);
  ReadRecordResult read = ReadFlightRecord(*bytes);
  if (!read.record) {
    return tr("%1 is not a flight file that can be replayed:\n%2")
        .arg(QFileInfo(path).fileName(), ToQString(ErrorText(read.error)));
  }
  replay_.reset();
  replay_ = std::make_unique<ReplaySession>(std::move(*read.record),
                                            QFileInfo(path).fileName().toStdString(), surface_);
  replay_bar_->Begin(ToQString(replay_->FileName()), replay_->Count());
  ShowReplaySecond();
  return {};
}

void MainWindow::SeekReplay(int index) {
  if (replay_ == nullptr) return;
  replay_->Seek(index);
  replay_bar_->Show(replay_->Index());
  Mirror();
  update();
}

void MainWindow::ShowReplaySecond() {
  if (replay_ == nullptr) return;
  replay_->Redraw();
  SeekReplay(replay_->Index());
}

void MainWindow::LeaveReplay() {
  if (replay_ == nullptr) return;
  replay_bar_->Pause();
  replay_.reset();
  // The picture is the replay's, and the window may have changed size
  // meanwhile: the window's own flight is drawn again at the present size
  // and then a fresh flight begins.
  Run([this] {
    events_.Resize();
    events_.Click(ControlId::ButRestart);
  });
}

bool MainWindow::CopyCode() {
  const std::string code = ShownCode(ShownControls());
  if (code.empty()) return false;
  QGuiApplication::clipboard()->setText(ToQString(code));
  return true;
}

void MainWindow::SaveFlightAsked() {
  if (replay_ != nullptr || !form_.Started()) return;
  const QString path = QFileDialog::getSaveFileName(
      this, tr("Save flight"), QDir::home().filePath(OfferedFileName(form_.Ctl().TextOver.Text)),
      kFileFilter);
  if (path.isEmpty()) return;
  const QString error = SaveFlight(path);
  if (!error.isEmpty()) QMessageBox::warning(this, tr("Save flight"), error);
}

void MainWindow::OpenFlightAsked() {
  if (!form_.Started()) return;
  if (replay_ == nullptr && FlightUnderWay() && !ask_discard_()) return;
  const QString path =
      QFileDialog::getOpenFileName(this, tr("Open flight"), QDir::homePath(), kFileFilter);
  if (path.isEmpty()) return;
  const QString error = OpenFlight(path);
  if (!error.isEmpty()) QMessageBox::warning(this, tr("Open flight"), error);
}

}  // namespace taldrift
