#pragma once
// The game's window. It owns Form1 and the real widgets, forwards every Qt
// event to the matching Form1 handler and, after each handler returns, shows
// the controls' data on the widgets. The game logic lives in Form1; this class
// only lays out, connects and mirrors.

#include <QFont>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/qt_help_viewer.h"
#include "platform/qt/qt_surface.h"
#include "session/flight_events.h"
#include "taldrift/controls.h"
#include "taldrift/form1.h"
#include "taldrift/std_random.h"

class QDateTime;
class QLabel;
class QPropertyAnimation;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QAction;
class QShortcut;

namespace taldrift {

class LogWindow;
class PanelFrame;
class ReplayBar;
class ReplaySession;
class ResultActions;

class MainWindow final : public QWidget {
  Q_OBJECT

 public:
  // random: the game's random source, kept by the caller; null gives the
  // window its own clock-seeded StdRandom.
  explicit MainWindow(RandomSource* random = nullptr, QWidget* parent = nullptr);
  ~MainWindow() override;

  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Shows the window maximised and runs start-up once it is on the screen at
  // its real size (its first paint), so the first frame is drawn at the size
  // it stays at.
  void ShowAndStart();
  // Runs start-up now, at the window's present size. Does nothing once the
  // game has started.
  void Start();

  // The aids' switches in the top bar, and the flight-log window (null until
  // it is first opened).
  QPushButton* VectorsButton() const { return aid_vectors_; }
  QPushButton* TrueAnglesButton() const { return aid_true_angles_; }
  QPushButton* LogButton() const { return aid_log_; }
  LogWindow* Log() const { return log_window_; }

  Form1& Form() { return form_; }
  QtSurface& Surface() { return surface_; }
  QtHelpViewer& Help() { return help_; }

  // Flight files (main_window_flights.cpp). The window's session is recorded
  // from start-up on; these work without a dialog and return what went
  // wrong, empty when nothing did.
  //
  // The record of the window's own flight, as Save flight writes it; date as
  // its header shows it.
  std::string FlightRecordText(const std::string& date) const;
  QString SaveFlight(const QString& path);
  // Shows the flight saved in the file as a replay. A file that is not a
  // flight leaves the window as it was.
  QString OpenFlight(const QString& path);
  // Ends the replay and starts a fresh flight.
  void LeaveReplay();
  bool Replaying() const { return replay_ != nullptr; }
  const ReplaySession* Replay() const { return replay_.get(); }
  // Shows the replay's second at `index`, as the bar's slider does.
  void SeekReplay(int index);
  // Puts the result code on the clipboard; false when no code is shown.
  bool CopyCode();
  // The note at the window's foot that says a save or a copy worked; it
  // fades out by itself.
  QLabel* Note() const { return note_; }
  // The name Save flight offers: the pilot's letters and digits (or
  // "flight"), the local date and time of saving, ".taldrift".
  static QString OfferedFlightFileName(const std::string& pilot, const QDateTime& when);
  // A path chosen to save to, with ".taldrift" added when it has no
  // extension.
  static QString WithFlightExtension(const QString& path);
  // Whether a flight has been flown that opening a file would lose.
  bool FlightUnderWay() const;
  // Asked before a flight under way is given up for a replay; by default a
  // question to the pilot.
  void SetDiscardQuestion(std::function<bool()> ask) { ask_discard_ = std::move(ask); }

 signals:
  // Exit was pressed: the program should end now. The window has hidden itself.
  void ExitRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  // Key preview: every key pressed in this window reaches Form_KeyPress before
  // the widget that has the focus.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct ButtonBinding {
    ControlId id;
    QPushButton* widget;
  };
  // A one-line caption (a label or a button), the font it was designed with
  // and the room its widget leaves around the text.
  struct FittedCaption {
    QWidget* widget;
    QFont font;
    int padding;
  };

  void BuildWidgets();
  // The aids' switches right of Exit, their keys, and the screen-reader names
  // of every control of the window.
  void BuildAids();
  void SetAccessibleNames();
  void SetVectors(bool on);
  void SetTrueAngles(bool on);
  void SetLogShown(bool on);
  // The switches' checked states as the game has them; the log window's
  // table and plot up to date.
  void MirrorAids();
  // A button named and bound to its game control as its row of kButtons says.
  QPushButton* MakeButton(ControlId id, QWidget* parent);
  void LayOut();
  // Narrows the fonts of one-line captions that would otherwise be cut off.
  void FitCaptions();
  // Runs one game handler, then brings the screen up to date with it.
  void Run(const std::function<void()>& handler);
  void Mirror();
  void ResizeSurface();
  // The smallest client size that keeps the top bar and both panels whole.
  void SetMinimumFromDesign(double dpi);
  // Start-up's left, top and height: the window's placement when it is not
  // maximised (now, or once it is first restored).
  void PlaceAsStartUpSays();
  QRect StartUpPlacement();
  void OnScreenChanged();
  void EndProgram();
  QWidget* KeyReceiver();
  // The controls the widgets show: the replay's while one runs.
  const Controls& ShownControls() const;

  // Flight files (main_window_flights.cpp).
  void BuildFlightFiles();
  void MirrorFlightFiles();
  void SaveFlightAsked();
  void OpenFlightAsked();
  void ShowReplaySecond();
  void ShowNote(const QString& text);

  std::unique_ptr<StdRandom> own_random_;
  // Every number the game draws passes through here on its way to the record.
  RecordingRandom recording_random_;
  QtSurface surface_;
  QtHelpViewer help_;
  Form1 form_;
  FlightRecorder recorder_;
  // Every event of the window reaches form_ through here and is recorded.
  FlightEvents events_;

  QLabel* lab_time_ = nullptr;
  QLabel* lab_fuel_ = nullptr;
  QPushButton* but_rotate_[2] = {};
  QPushButton* but_acc_[2] = {};
  QLabel* img_explode_ = nullptr;
  QPushButton* but_restart_ = nullptr;
  QPushButton* but_exit_ = nullptr;
  QLabel* temp_ = nullptr;

  PanelFrame* copyright_frame_ = nullptr;
  QLabel* lab_copyright_ = nullptr;
  QPlainTextEdit* help_box_ = nullptr;
  QPushButton* but_ok_[2] = {};

  PanelFrame* frame_win_ = nullptr;
  QLabel* lab_over_[3] = {};
  QLineEdit* text_over_ = nullptr;
  QPushButton* but_over_ = nullptr;

  QPushButton* aid_vectors_ = nullptr;
  QPushButton* aid_true_angles_ = nullptr;
  QPushButton* aid_log_ = nullptr;
  LogWindow* log_window_ = nullptr;

  std::array<ButtonBinding, kButtons.size()> buttons_{};
  std::vector<FittedCaption> fitted_captions_;

  // The information text as the box shows it, in the game's form (CR LF line
  // ends). The box is replaced only when the game's text differs from it, so
  // the player's edits stay until the game fills the box again.
  std::string shown_help_text_;
  bool help_text_shown_ = false;
  bool mirroring_help_ = false;

  // Flight files: the actions (with their shortcuts), the strip under the
  // results panel, the replay's bar and the replay itself.
  QAction* save_action_ = nullptr;
  QAction* open_action_ = nullptr;
  ResultActions* result_actions_ = nullptr;
  ReplayBar* replay_bar_ = nullptr;
  QLabel* note_ = nullptr;
  QPropertyAnimation* note_fade_ = nullptr;
  std::unique_ptr<ReplaySession> replay_;
  std::function<bool()> ask_discard_;

  QTimer start_timer_;
  bool start_pending_ = false;
  bool screen_connected_ = false;
  bool ending_ = false;
  // Start-up's placement waits for the window to leave the maximised state.
  bool placement_pending_ = false;
};

}  // namespace taldrift
