#include "platform/qt/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QWindow>
#include <cmath>
#include <initializer_list>

#include "platform/qt/aid_overlay.h"
#include "platform/qt/design_units.h"
#include "platform/qt/log_window.h"
#include "platform/qt/panel_frame.h"
#include "platform/qt/qt_conversions.h"
#include "platform/qt/qt_resources.h"
#include "session/replay_session.h"
#include "taldrift/layout.h"
#include "taldrift/ui_table.h"

namespace taldrift {

namespace {

// Start-up runs at the window's first paint, when the window manager has
// mapped it at its real size. Should no paint come, it runs once the size
// has stayed put this long after the window is shown.
constexpr int kSettleMs = 150;
// Placed by the platform, not by its own geometry.
bool FillsOrLeavesTheScreen(const QWidget& w) {
  return (w.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) !=
         0;
}

// The character code the game's key handler is told: the typed character's
// code point, 13 for Enter; 0 for keys that type nothing.
int KeyAscii(const QKeyEvent& event) {
  if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) return kEnterKeyAscii;
  const QList<uint> chars = event.text().toUcs4();
  if (chars.isEmpty()) return 0;
  return static_cast<int>(chars.front());
}

template <typename W>
W* Make(std::string_view name, QWidget* parent) {
  auto* widget = new W(parent);
  widget->setObjectName(ToQString(name));
  return widget;
}

void SetShown(QWidget* w, bool visible) {
  if (w->isHidden() == visible) w->setVisible(visible);
}

void SetText(QLabel* w, const std::string& text) {
  const QString t = ToQString(text);
  if (w->text() != t) w->setText(t);
}

void SetColours(QWidget* w, Colour fore, Colour back) {
  QPalette palette = w->palette();
  palette.setColor(QPalette::WindowText, ToQColor(fore));
  palette.setColor(QPalette::Window, ToQColor(back));
  if (palette != w->palette() || !w->autoFillBackground()) {
    w->setPalette(palette);
    w->setAutoFillBackground(true);
  }
}

// Keeps the application's colours for these roles, whatever the panel around
// the widget uses for its own caption.
void KeepAppColours(QWidget* w, std::initializer_list<QPalette::ColorRole> roles) {
  const QPalette app = QApplication::palette(w);
  QPalette palette = w->palette();
  for (QPalette::ColorRole role : roles) {
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      palette.setColor(group, role, app.color(group, role));
    }
  }
  w->setPalette(palette);
}

void MirrorLabel(QLabel* w, const Label& label) {
  SetText(w, label.Caption);
  SetColours(w, label.ForeColor, label.BackColor);
  SetShown(w, label.Visible);
}

// Qt 6.4 gives a named label's screen-reader object its name only: no text
// interface and no live region (those came with later versions). A label
// whose text is a value so carries the value in its name, "Elapsed time: 3s",
// and each change of it sends the screen reader a name-changed event. The
// name before the value is the label's in the table of controls.
void NameWithValue(QLabel* w, const QString& value) {
  const QString spoken = ToQString(SpokenNameOf(w->objectName().toStdString()));
  const QString name = value.isEmpty() ? spoken : spoken + QStringLiteral(": ") + value;
  if (w->accessibleName() != name) w->setAccessibleName(name);
}

// "Time: 3s" read as "3s": the caption's own word is the spoken name's.
QString ValueOf(const QLabel* w) {
  const QString text = w->text();
  return text.mid(text.indexOf(QLatin1Char(':')) + 1).simplified();
}

// usable: false during a replay, where the game's buttons do nothing and so
// look disabled.
void MirrorButton(QPushButton* w, const CommandButton& button, bool isDefault, bool usable) {
  const QString caption = ToQString(button.Caption);
  if (w->text() != caption) w->setText(caption);
  const bool enabled = button.Enabled && usable;
  if (w->isEnabled() != enabled) w->setEnabled(enabled);
  if (w->isDefault() != isDefault) w->setDefault(isDefault);
  SetShown(w, button.Visible);
}

}  // namespace

MainWindow::MainWindow(RandomSource* random, QWidget* parent)
    : QWidget(parent),
      own_random_(random == nullptr ? std::make_unique<StdRandom>() : nullptr),
      recording_random_(random == nullptr ? *own_random_ : *random),
      surface_(QSize(), 0, 1),
      form_(surface_, recording_random_, help_),
      events_(form_, surface_, &recorder_) {
  recording_random_.SetRecorder(&recorder_);
  InitResources();
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(ToQString(form_.Ctl().Form.Caption));
  QIcon icon;
  icon.addFile(QStringLiteral(":/icons/taldrift-32.png"));
  icon.addFile(QStringLiteral(":/icons/taldrift-64.png"));
  setWindowIcon(icon);

  // The whole client area is the game's picture, which paintEvent copies
  // over every pixel.
  setAttribute(Qt::WA_OpaquePaintEvent);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::black);
  setPalette(palette);

  // The design size until start-up maximises the window.
  const double dpi = logicalDpiX();
  resize(TwipsToPixels(form_.Ctl().Form.Width, dpi), TwipsToPixels(form_.Ctl().Form.Height, dpi));

  BuildWidgets();
  BuildAids();
  BuildFlightFiles();
  SetAccessibleNames();
  LayOut();
  ResizeSurface();
  Mirror();

  installEventFilter(this);
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);

  start_timer_.setSingleShot(true);
  start_timer_.setInterval(kSettleMs);
  connect(&start_timer_, &QTimer::timeout, this, [this] {
    if (!start_pending_) return;
    start_pending_ = false;
    Start();
  });
}

MainWindow::~MainWindow() { help_.Close(); }

const Controls& MainWindow::ShownControls() const {
  return replay_ != nullptr ? replay_->Form().Ctl() : form_.Ctl();
}

void MainWindow::BuildWidgets() {
  lab_time_ = Make<QLabel>("LabTime", this);
  lab_fuel_ = Make<QLabel>("LabFuel", this);
  but_rotate_[1] = MakeButton(ControlId::ButRotate1, this);
  but_rotate_[0] = MakeButton(ControlId::ButRotate0, this);
  but_acc_[0] = MakeButton(ControlId::ButAcc0, this);
  but_acc_[1] = MakeButton(ControlId::ButAcc1, this);
  img_explode_ = Make<QLabel>("ImgExplode", this);
  img_explode_->setPixmap(QPixmap(QStringLiteral(":/pictures/explode.png")));
  img_explode_->setScaledContents(true);
  but_restart_ = MakeButton(ControlId::ButRestart, this);
  but_exit_ = MakeButton(ControlId::ButExit, this);
  temp_ = Make<QLabel>("temp", this);

  copyright_frame_ = Make<PanelFrame>("CopyrightFrame(0)", this);
  lab_copyright_ = Make<QLabel>("LabCopyright(6)", copyright_frame_);
  help_box_ = Make<QPlainTextEdit>("Help", copyright_frame_);
  help_box_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  help_box_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  but_ok_[1] = MakeButton(ControlId::ButOk1, copyright_frame_);
  but_ok_[0] = MakeButton(ControlId::ButOk0, copyright_frame_);

  frame_win_ = Make<PanelFrame>("FrameWin", this);
  lab_over_[0] = Make<QLabel>("LabOver(0)", frame_win_);
  lab_over_[1] = Make<QLabel>("LabOver(1)", frame_win_);
  text_over_ = Make<QLineEdit>("TextOver", frame_win_);
  lab_over_[2] = Make<QLabel>("LabOver(2)", frame_win_);
  but_over_ = MakeButton(ControlId::ButOver, frame_win_);
  // The code label's right end lies under the OK button.
  but_over_->raise();
  for (const std::string_view name : kUiTable.wrapped) {
    auto* label = findChild<QLabel*>(ToQString(name));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }

  // The panels: the title's caption in its colours, both on the panel grey.
  for (PanelFrame* panel : {copyright_frame_, frame_win_}) {
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, ToQColor(kPanelBack));
    if (panel == copyright_frame_) {
      palette.setColor(QPalette::WindowText, ToQColor(kTitleText));
    }
    panel->setPalette(palette);
  }
  for (QPushButton* b : {but_ok_[0], but_ok_[1], but_over_}) {
    KeepAppColours(b, {QPalette::ButtonText, QPalette::WindowText, QPalette::Text});
  }
  KeepAppColours(help_box_, {QPalette::Text, QPalette::Base, QPalette::WindowText});
  KeepAppColours(text_over_, {QPalette::Text, QPalette::Base, QPalette::WindowText});

  for (const ButtonBinding& b : buttons_) {
    const ControlId id = b.id;
    connect(b.widget, &QPushButton::clicked, this,
            [this, id] { Run([this, id] { events_.Click(id); }); });
  }

  // What the player types into the information box goes to the game too, so
  // that the game's next FillInfoText shows as a change and replaces it.
  connect(help_box_, &QPlainTextEdit::textChanged, this, [this] {
    if (mirroring_help_) return;
    shown_help_text_ = help_box_->toPlainText()
                           .replace(QStringLiteral("\n"), QStringLiteral("\r\n"))
                           .toStdString();
    form_.Ctl().Help.Text = shown_help_text_;
  });

  // The typed name goes to the game as it is typed, so every handler finds it.
  // The game may hold it a little changed (a line feed as a blank), and the
  // box then shows what the game holds.
  connect(text_over_, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (replay_ != nullptr) return;
    events_.Type(text.toStdString());
    const QString held = ToQString(form_.Ctl().TextOver.Text);
    if (held != text) text_over_->setText(held);
  });
  // Enter in the name box presses OK. Key preview has seen the key first: it
  // reaches the box only when the game let it through.
  connect(text_over_, &QLineEdit::returnPressed, this,
          [this] { Run([this] { events_.Click(ControlId::ButOver); }); });
}

void MainWindow::BuildAids() {
  for (const AidSwitchRow& d : kUiTable.aids) {
    auto* b = Make<QPushButton>(d.name, this);
    b->setText(ToQString(d.caption));
    b->setCheckable(true);
    // Never the focus: the window's Tab order stays the design's, and a click
    // leaves a typed name or a focused command button where it was. The
    // keyboard has the function keys.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAccessibleName(ToQString(d.caption));
    b->setAccessibleDescription(ToQString(d.tooltip));
    b->setToolTip(ToQString(d.tooltip));
    // Function keys type nothing, so the game's key handler never sees them.
    auto* key = new QShortcut(QKeySequence(ToQString(d.key)), this);
    key->setContext(Qt::ApplicationShortcut);
    connect(key, &QShortcut::activated, b, &QPushButton::click);
    switch (d.id) {
      case AidId::Vectors:
        aid_vectors_ = b;
        break;
      case AidId::TrueAngles:
        aid_true_angles_ = b;
        break;
      case AidId::Log:
        aid_log_ = b;
        break;
    }
  }
  connect(aid_vectors_, &QPushButton::toggled, this, [this](bool on) { SetVectors(on); });
  connect(aid_true_angles_, &QPushButton::toggled, this, [this](bool on) { SetTrueAngles(on); });
  connect(aid_log_, &QPushButton::toggled, this, [this](bool on) { SetLogShown(on); });
}

void MainWindow::SetAccessibleNames() {
  for (const SpokenName& s : kUiTable.spoken) {
    if (QWidget* w = findChild<QWidget*>(ToQString(s.control))) {
      w->setAccessibleName(ToQString(s.spoken));
    }
  }
}

void MainWindow::SetVectors(bool on) {
  if (form_.Aids().Vectors == on) return;
  events_.SetVectors(on);
  update();
}

void MainWindow::SetTrueAngles(bool on) {
  if (form_.Aids().TrueAngles == on) return;
  Run([this, on] { events_.SetTrueAngles(on); });
}

void MainWindow::SetLogShown(bool on) {
  if (form_.Aids().Log == on) return;
  events_.SetLogShown(on);
  if (on && log_window_ == nullptr) {
    log_window_ = new LogWindow(form_.Log(), this);
    // Closed by its own window button: the switch goes off with it.
    connect(log_window_, &LogWindow::Closed, this, [this] { SetLogShown(false); });
  }
  if (log_window_ != nullptr) {
    if (on) {
      log_window_->show();
      log_window_->raise();
      log_window_->activateWindow();
    } else if (log_window_->isVisible()) {
      log_window_->hide();
    }
  }
  MirrorAids();
}

void MainWindow::MirrorAids() {
  const AidSwitches& aids = form_.Aids();
  for (auto [button, on] :
       {std::pair{aid_vectors_, aids.Vectors}, std::pair{aid_true_angles_, aids.TrueAngles},
        std::pair{aid_log_, aids.Log}}) {
    if (button->isChecked() != on) button->setChecked(on);
  }
  if (log_window_ != nullptr) log_window_->Sync();
}

QPushButton* MainWindow::MakeButton(ControlId id, QWidget* parent) {
  auto* widget = Make<QPushButton>(ButtonOf(id).name, parent);
  buttons_[static_cast<std::size_t>(id)] = {id, widget};
  return widget;
}

void MainWindow::LayOut() {
  const double dpi = logicalDpiX();
  for (const AidSwitchRow& d : kUiTable.aids) {
    QWidget* w = findChild<QWidget*>(ToQString(d.name));
    w->setGeometry(TwipsToPixels(d.left, dpi), TwipsToPixels(kUiTable.aidTop, dpi),
                   TwipsToPixels(d.width, dpi), TwipsToPixels(kUiTable.aidHeight, dpi));
    w->setFont(DesignFont(DesignOf(kUiTable.aidFontOf).Font));
  }

  SetMinimumFromDesign(dpi);
  fitted_captions_.clear();
  for (const ControlDesign& d : WindowDesign()) {
    QWidget* w = findChild<QWidget*>(ToQString(d.Name));
    if (w == nullptr) continue;
    // The picture is placed from the game's data, in millimetres.
    if (d.Kind != ControlKind::Picture) w->setGeometry(DesignRect(d, dpi));
    if (d.Font.Family.empty()) continue;
    const QFont font = DesignFont(d.Font);
    w->setFont(font);
    if (auto* label = qobject_cast<QLabel*>(w); label != nullptr && !label->wordWrap()) {
      fitted_captions_.push_back({w, font, 0});
    } else if (qobject_cast<QPushButton*>(w) != nullptr) {
      fitted_captions_.push_back({w, font, kUiTable.buttonPadding});
    }
  }
  FitCaptions();
}

void MainWindow::SetMinimumFromDesign(double dpi) {
  // Everything placed on the window itself: the top bar, the spare label and
  // the two panels. The explosion picture moves with the flight.
  QRect used;
  for (const ControlDesign& d : WindowDesign()) {
    if (d.Parent != Container::Window || d.Kind == ControlKind::Picture) continue;
    used = used.united(DesignRect(d, dpi));
  }
  // The margin the design leaves at the left and top, on the other sides too.
  setMinimumSize(used.right() + 1 + used.left(), used.bottom() + 1 + used.top());
}

void MainWindow::FitCaptions() {
  for (const FittedCaption& c : fitted_captions_) {
    QString text;
    if (auto* label = qobject_cast<QLabel*>(c.widget)) text = label->text();
    if (auto* button = qobject_cast<QPushButton*>(c.widget)) text = button->text();
    const QFont font = FittedFont(c.font, text, c.widget->contentsRect().width() - c.padding);
    if (font != c.widget->font()) c.widget->setFont(font);
  }
}

void MainWindow::ShowAndStart() {
  // Where no window manager maximises the window, it still fills the screen.
  if (QScreen* s = screen()) resize(s->availableGeometry().size());
  start_pending_ = true;
  showMaximized();
  start_timer_.start();
}

void MainWindow::Start() {
  if (form_.Started()) return;
  start_pending_ = false;
  ResizeSurface();
  Run([this] { events_.Load(); });
  PlaceAsStartUpSays();
  // The first focus is on Start Game: Space there starts the flight shown,
  // where on Restart it would throw the start position away.
  if (but_ok_[0]->isVisibleTo(this) && but_ok_[0]->isEnabled()) but_ok_[0]->setFocus();
}

QRect MainWindow::StartUpPlacement() {
  // Left and top place the window's frame on the screen; width and height
  // are the client area's, as the design size is.
  const FormProps& form = form_.Ctl().Form;
  const double dpi = logicalDpiX();
  const QPoint origin = screen() != nullptr ? screen()->geometry().topLeft() : QPoint();
  return QRect(origin + QPoint(TwipsToPixels(form.Left, dpi), TwipsToPixels(form.Top, dpi)),
               QSize(TwipsToPixels(form.Width, dpi), TwipsToPixels(form.Height, dpi)));
}

void MainWindow::PlaceAsStartUpSays() {
  if (FillsOrLeavesTheScreen(*this)) {
    placement_pending_ = true;
    return;
  }
  placement_pending_ = false;
  const QRect place = StartUpPlacement();
  move(place.topLeft());
  resize(place.size());
}

void MainWindow::Run(const std::function<void()>& handler) {
  // A replay is read-only: nothing reaches the window's own flight meanwhile.
  if (ending_ || replay_ != nullptr) return;
  handler();
  Mirror();
  MirrorAids();
  update();
  if (form_.Ctl().Form.ExitRequested) EndProgram();
}

void MainWindow::EndProgram() {
  ending_ = true;
  help_.Close();
  if (log_window_ != nullptr) log_window_->hide();
  hide();
  emit ExitRequested();
}

void MainWindow::Mirror() {
  const Controls& c = ShownControls();

  MirrorLabel(lab_time_, c.LabTime);
  MirrorLabel(lab_fuel_, c.LabFuel);
  MirrorLabel(temp_, c.temp);
  MirrorLabel(lab_copyright_, c.LabCopyright6);
  for (int i = 0; i < 3; ++i) MirrorLabel(lab_over_[i], c.LabOver[i]);
  NameWithValue(lab_time_, ValueOf(lab_time_));
  NameWithValue(lab_fuel_, ValueOf(lab_fuel_));
  // The result and the code say what they are in their own words. The name
  // box, which takes the focus when the results come up, has the result as
  // its description, which a screen reader reads with the focus.
  NameWithValue(lab_over_[0], lab_over_[0]->text().simplified());
  NameWithValue(lab_over_[2], ValueOf(lab_over_[2]));
  const QString result = lab_over_[0]->text().simplified();
  if (text_over_->accessibleDescription() != result) text_over_->setAccessibleDescription(result);
  FitCaptions();
  for (const ButtonBinding& b : buttons_) {
    MirrorButton(b.widget, c.Button(b.id), b.id == c.DefaultButton, replay_ == nullptr);
  }

  // A panel that comes up takes the focus: the title to Start Game, the
  // results to the name box.
  const bool titleComesUp = c.CopyrightFrame0.Visible && copyright_frame_->isHidden();
  const bool resultsComeUp = c.FrameWin.Visible && frame_win_->isHidden();
  const QString frameCaption = ToQString(c.CopyrightFrame0.Caption);
  copyright_frame_->SetCaption(frameCaption);
  SetShown(copyright_frame_, c.CopyrightFrame0.Visible);
  const QString winCaption = ToQString(c.FrameWin.Caption);
  frame_win_->SetCaption(winCaption);
  SetShown(frame_win_, c.FrameWin.Visible);
  if (titleComesUp && but_ok_[0]->isEnabled()) but_ok_[0]->setFocus();
  if (resultsComeUp) text_over_->setFocus();

  const double dpi = logicalDpiX();
  const QRect place(
      MillimetresToPixels(c.ImgExplode.Left, dpi), MillimetresToPixels(c.ImgExplode.Top, dpi),
      MillimetresToPixels(c.ImgExplode.Width, dpi), MillimetresToPixels(c.ImgExplode.Height, dpi));
  if (img_explode_->geometry() != place) img_explode_->setGeometry(place);
  SetShown(img_explode_, c.ImgExplode.Visible);

  if (!help_text_shown_ || c.Help.Text != shown_help_text_) {
    shown_help_text_ = c.Help.Text;
    help_text_shown_ = true;
    mirroring_help_ = true;
    help_box_->setPlainText(
        ToQString(shown_help_text_).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    mirroring_help_ = false;
  }

  // setText does not count as an edit, so this does not come back to the game.
  const QString name = ToQString(c.TextOver.Text);
  if (text_over_->text() != name) text_over_->setText(name);
  MirrorFlightFiles();
}

void MainWindow::ResizeSurface() {
  const double dpr = devicePixelRatioF();
  const double dpi = logicalDpiX();
  const QSize pixels(static_cast<int>(std::lround(width() * dpr)),
                     static_cast<int>(std::lround(height() * dpr)));
  // Start-up and a resize to the same size need no new picture: whatever runs
  // next (Form_Load, Form_Resize) clears it and draws it anew anyway.
  if (pixels == surface_.PixelSize() && dpi == surface_.LogicalDpi() &&
      dpr == surface_.DevicePixelRatio()) {
    return;
  }
  surface_.Resize(pixels, dpi, dpr);
}

void MainWindow::OnScreenChanged() {
  LayOut();
  ResizeSurface();
  if (replay_ != nullptr) ShowReplaySecond();
  if (form_.Started()) Run([this] { events_.Resize(); });
}

QWidget* MainWindow::KeyReceiver() {
  QWidget* focus = focusWidget();
  return focus != nullptr ? focus : this;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // Qt hands a key first to the focused widget and then to its parents; the
  // game sees it once, on its way to the focused widget.
  if (event->type() == QEvent::KeyPress && watched == KeyReceiver()) {
    int code = KeyAscii(*static_cast<QKeyEvent*>(event));
    if (code != 0) {
      // A replay takes no keys of the game at all.
      if (replay_ != nullptr) return true;
      Run([this, &code] { events_.KeyPress(code); });
      if (code == 0 || ending_) return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void MainWindow::paintEvent(QPaintEvent* event) {
  // The window is on the screen, at the size the window manager gave it when
  // it mapped it: start-up need wait no longer, and runs as soon as this
  // paint is done.
  if (start_pending_) QMetaObject::invokeMethod(this, &MainWindow::Start, Qt::QueuedConnection);
  const QImage& image = surface_.Image();
  if (image.isNull() || width() <= 0 || height() <= 0) return;
  QPainter painter(this);
  // Only the part Qt asks for, taken from the same place in the picture.
  const double dpr = surface_.DevicePixelRatio();
  const QRectF target(event->rect());
  const QRectF source(target.x() * dpr, target.y() * dpr, target.width() * dpr,
                      target.height() * dpr);
  painter.drawImage(target, image, source);
  // The aids go above the picture, which they never touch. They show the
  // window's own flight, so none is painted over a replay's picture.
  if (replay_ == nullptr) PaintAids(painter, form_, surface_.PixelsPerMillimetre() / dpr, size());
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ResizeSurface();
  if (start_pending_) start_timer_.start();
  if (replay_ != nullptr) ShowReplaySecond();
  if (form_.Started()) Run([this] { events_.Resize(); });
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!screen_connected_ && windowHandle() != nullptr) {
    screen_connected_ = true;
    connect(windowHandle(), &QWindow::screenChanged, this, [this] { OnScreenChanged(); });
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  help_.Close();
  // The log window goes with the game's window.
  if (log_window_ != nullptr) log_window_->hide();
  QWidget::closeEvent(event);
}

void MainWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Restored from maximised for the first time: to start-up's placement,
  // once the platform has put back the size it had kept.
  if (event->type() == QEvent::WindowStateChange && placement_pending_ &&
      !FillsOrLeavesTheScreen(*this)) {
    QMetaObject::invokeMethod(this, &MainWindow::PlaceAsStartUpSays, Qt::QueuedConnection);
  }
}

}  // namespace taldrift
