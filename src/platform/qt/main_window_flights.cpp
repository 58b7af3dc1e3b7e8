// The window's flight files: Save flight, Open flight and the replay of a
// saved flight, Copy code. The window's session is recorded from start-up on
// by the FlightEvents that every game event passes through.

#include <QAction>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QSaveFile>
#include <algorithm>

#include "platform/qt/main_window.h"
#include "platform/qt/panel_frame.h"
#include "platform/qt/qt_conversions.h"
#include "platform/qt/qt_resources.h"
#include "platform/qt/replay_bar.h"
#include "platform/qt/result_actions.h"
#include "session/flight_record.h"
#include "session/json_text.h"
#include "session/replay_session.h"
#include "taldrift/ui_table.h"

namespace taldrift {

namespace {

const QString kFileFilter = QObject::tr("Taldrift flights (*.taldrift)");
const QString kExtension = ToQString(kRecordExtension.substr(1));
// How long the note of a save or a copy stays, in all and before it fades.
constexpr int kNoteMs = 4000;
constexpr double kNoteFadeFrom = 0.6;

// The title of the dialogs and messages of a file button's action.
QString TitleOf(FileButton id) { return ToQString(FileButtonOf(id).title); }

// The time of saving as the header shows it, in UTC.
std::string SaveDate() {
  return QDateTime::currentDateTimeUtc()
      .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss 'UTC'"))
      .toStdString();
}

}  // namespace

QString MainWindow::OfferedFlightFileName(const std::string& pilot, const QDateTime& when) {
  QString name;
  for (QChar c : ToQString(pilot)) {
    if (c.isLetterOrNumber()) name += c;
  }
  if (name.isEmpty()) name = ToQString(kRecordDefaultName);
  return name.left(40) + when.toString(QStringLiteral("-yyyy-MM-dd-HHmm.")) + kExtension;
}

QString MainWindow::WithFlightExtension(const QString& path) {
  if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
  return path + QStringLiteral(".") + kExtension;
}

void MainWindow::ShowNote(const QString& text) {
  note_->setText(text);
  note_->adjustSize();
  note_fade_->stop();
  note_fade_->start();
  note_->show();
  MirrorFlightFiles();
}

void MainWindow::BuildFlightFiles() {
  save_action_ = new QAction(ToQString(FileButtonOf(FileButton::Save).caption), this);
  save_action_->setObjectName(QStringLiteral("SaveFlightAction"));
  save_action_->setShortcut(QKeySequence::Save);
  open_action_ = new QAction(ToQString(FileButtonOf(FileButton::Open).caption), this);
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

  note_ = new QLabel(this);
  note_->setObjectName(QStringLiteral("FlightNote"));
  note_->setAccessibleName(tr("Note of a save or a copy"));
  note_->setFrameShape(QFrame::Panel);
  note_->setAutoFillBackground(true);
  note_->setMargin(4);
  QPalette notePalette = note_->palette();
  notePalette.setColor(QPalette::Window, QColor(255, 255, 225));
  notePalette.setColor(QPalette::WindowText, Qt::black);
  note_->setPalette(notePalette);
  note_->hide();
  auto* opacity = new QGraphicsOpacityEffect(note_);
  note_->setGraphicsEffect(opacity);
  note_fade_ = new QPropertyAnimation(opacity, "opacity", note_);
  note_fade_->setDuration(kNoteMs);
  note_fade_->setKeyValueAt(0, 1.0);
  note_fade_->setKeyValueAt(kNoteFadeFrom, 1.0);
  note_fade_->setKeyValueAt(1, 0.0);
  connect(note_fade_, &QPropertyAnimation::finished, note_, &QLabel::hide);

  // The code label's text can be selected, so that it can be copied by hand.
  lab_over_[2]->setTextInteractionFlags(Qt::TextSelectableByMouse);

  ask_discard_ = [this] {
    return QMessageBox::question(
               this, TitleOf(FileButton::Open),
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

  // The note lies at the foot of the window, above the replay's bar.
  if (!note_->isHidden()) {
    const int foot = replaying ? replay_bar_->geometry().top() : height();
    const QPoint at((width() - note_->width()) / 2, foot - note_->height() - 4);
    if (note_->pos() != at) note_->move(at);
    note_->raise();
  }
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
  ShowNote(tr("Flight saved as %1").arg(QFileInfo(path).fileName()));
  return {};
}

QString MainWindow::OpenFlight(const QString& path) {
  if (!form_.Started()) return tr("The game has not started yet.");
  // The path and the file's lines are outside text: shown escaped.
  const QString shownPath = ToQString(EscapedText(path.toStdString()));
  const QString shownName = ToQString(EscapedText(QFileInfo(path).fileName().toStdString()));
  std::string why;
  const std::optional<std::string> bytes = ReadRecordFile(path.toStdString(), &why);
  if (!bytes) return tr("%1 cannot be read: %2.").arg(shownPath, ToQString(why));
  ReadRecordResult read = ReadFlightRecord(*bytes);
  if (!read.record) {
    return tr("%1 is not a flight file that can be replayed:\n%2")
        .arg(shownName, ToQString(ErrorText(read.error)));
  }
  replay_.reset();
  replay_ =
      std::make_unique<ReplaySession>(std::move(*read.record), shownName.toStdString(), surface_);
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
  ShowNote(tr("Code %1 copied").arg(ToQString(code)));
  return true;
}

void MainWindow::SaveFlightAsked() {
  if (replay_ != nullptr || !form_.Started()) return;
  // The name offered is the pilot's the header names (the code's), else the
  // name box's.
  std::string pilot;
  if (const ReadRecordResult read = ReadFlightRecord(FlightRecordText(SaveDate())); read.record) {
    if (const std::string* claimed = FindClaim(read.record->claims, "pilot")) pilot = *claimed;
  }
  if (pilot.empty()) pilot = form_.Ctl().TextOver.Text;
  QFileDialog dialog(
      this, TitleOf(FileButton::Save),
      QDir::home().filePath(OfferedFlightFileName(pilot, QDateTime::currentDateTime())),
      kFileFilter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // The dialog adds the extension to a name typed without one, and asks
  // before it overwrites the file so named.
  dialog.setDefaultSuffix(kExtension);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString path = WithFlightExtension(dialog.selectedFiles().constFirst());
  const QString error = SaveFlight(path);
  if (!error.isEmpty()) QMessageBox::warning(this, TitleOf(FileButton::Save), error);
}

void MainWindow::OpenFlightAsked() {
  if (!form_.Started()) return;
  if (replay_ == nullptr && FlightUnderWay() && !ask_discard_()) return;
  const QString path =
      QFileDialog::getOpenFileName(this, TitleOf(FileButton::Open), QDir::homePath(), kFileFilter);
  if (path.isEmpty()) return;
  const QString error = OpenFlight(path);
  if (!error.isEmpty()) QMessageBox::warning(this, TitleOf(FileButton::Open), error);
}

}  // namespace taldrift
