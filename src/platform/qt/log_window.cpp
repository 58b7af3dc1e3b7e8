#include "platform/qt/log_window.h"

#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QShowEvent>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/qt/qt_conversions.h"
#include "taldrift/number_text.h"
#include "taldrift/ui_table.h"
#include "taldrift/units.h"

namespace taldrift {

namespace {

constexpr double kMostTicks = 10;
// The speed axis runs from -80 to 80 m/s at first (a course is flown at up to
// about 65 m/s) and doubles when a point falls outside.
constexpr double kFirstSpeedReach = 80;

// A tick step of 1, 2 or 5 times a power of ten, at least `least`, that
// gives no more than kMostTicks ticks over `range`.
double TickStep(double range, double least) {
  double step = least;
  for (int k = 0; range / step > kMostTicks; ++k) step *= (k % 3 == 1) ? 2.5 : 2;
  return step;
}

void SetRange(QValueAxis* axis, double low, double high, double least) {
  const double step = TickStep(high - low, least);
  axis->setRange(std::floor(low / step) * step, std::ceil(high / step) * step);
  axis->setTickType(QValueAxis::TicksDynamic);
  axis->setTickAnchor(0);
  axis->setTickInterval(step);
}

}  // namespace

LogTableModel::LogTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void LogTableModel::Sync(const FlightLog& log) {
  const std::vector<LogEntry>& now = log.Entries();
  if (log.FlightCount() != flight_ || now.size() < entries_.size()) {
    beginResetModel();
    entries_ = now;
    flight_ = log.FlightCount();
    endResetModel();
    return;
  }
  if (now.size() == entries_.size()) return;
  // The entry that was last has its command now.
  const int changed = static_cast<int>(entries_.size()) - 1;
  if (changed >= 0) {
    entries_[static_cast<std::size_t>(changed)] = now[static_cast<std::size_t>(changed)];
    emit dataChanged(index(changed, 0), index(changed, columnCount() - 1));
  }
  const int first = static_cast<int>(entries_.size());
  beginInsertRows(QModelIndex(), first, static_cast<int>(now.size()) - 1);
  entries_.insert(entries_.end(), now.begin() + first, now.end());
  endInsertRows();
}

int LogTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

int LogTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(kUiTable.logColumns.size());
}

QVariant LogTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const LogEntry& e = entries_[static_cast<std::size_t>(index.row())];
  const std::array<double, 5> decimals = {e.X, e.Y, e.VelX, e.VelY, e.SpeedMs};
  const int c = index.column();
  if (c < 0 || c >= columnCount()) return {};
  const LogColumn& column = kUiTable.logColumns[static_cast<std::size_t>(c)];
  if (role == Qt::TextAlignmentRole) {
    return column.word ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                       : QVariant(Qt::AlignRight | Qt::AlignVCenter);
  }
  // The table rounds for reading; the tooltip and the CSV have every digit.
  const bool rounded = column.decimals > 0 && c >= 1 && c <= 5;
  if (role == Qt::ToolTipRole && rounded) {
    return QString::fromStdString(ShortestText(decimals[static_cast<std::size_t>(c - 1)]));
  }
  if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
  switch (c) {
    case 0:
      return e.Second;
    case 6:
      return e.Fuel;
    case 7:
      return e.BeamsCleared;
    case 8:
      return QString::fromLatin1(CommandText(e.Command));
    case 9:
      return e.Command == LogCommand::kNone ? QVariant(QString()) : QVariant(e.HeadingDeg);
    default: {
      const double v = decimals[static_cast<std::size_t>(c - 1)];
      return rounded ? QVariant(QString::number(v, 'f', column.decimals)) : QVariant(v);
    }
  }
}

QVariant LogTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // The plot is in m/s: the columns in world units say how they convert.
  if (role == Qt::ToolTipRole && orientation == Qt::Horizontal && section >= 0 &&
      section < columnCount()) {
    const std::string_view unit = kUiTable.logColumns[static_cast<std::size_t>(section)].unit;
    if (unit == "units") return QStringLiteral("1 unit = %1 m").arg(kMetresPerUnit);
    if (unit == "units/s") {
      return QStringLiteral("1 unit/s = %1 m/s, as the plot shows it").arg(kMetresPerUnit);
    }
  }
  if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
  if (orientation == Qt::Vertical) return section + 1;  // the history entry
  if (section < 0 || section >= columnCount()) return {};
  return ToQString(LogColumnHeading(kUiTable.logColumns[static_cast<std::size_t>(section)]));
}

LogWindow::LogWindow(const FlightLog& log, QWidget* parent)
    : QWidget(parent, Qt::Window), log_(log) {
  setObjectName(QStringLiteral("LogWindow"));
  setWindowTitle(QStringLiteral("Flight log \u2013 Taldrift"));
  setAccessibleName(QStringLiteral("Flight log"));
  resize(920, 720);

  model_ = new LogTableModel(this);
  table_ = new QTableView(this);
  table_->setObjectName(QStringLiteral("LogTable"));
  table_->setAccessibleName(QStringLiteral("Flight log table"));
  table_->setAccessibleDescription(
      QStringLiteral("One row per second of the flight: time, place, velocity, speed, fuel, "
                     "beams, and the command given with its heading"));
  table_->setModel(model_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Columns sized once, for the header and the widest number a flight gives;
  // sizing them to their contents would read every row at every new entry.
  const QFontMetrics metrics(table_->font());
  for (int c = 0; c < model_->columnCount(); ++c) {
    const QString header = model_->headerData(c, Qt::Horizontal).toString();
    const int widest = std::max(table_->horizontalHeader()->fontMetrics().horizontalAdvance(header),
                                metrics.horizontalAdvance(QStringLiteral("-00000.000")));
    table_->setColumnWidth(c, widest + 16);
  }
  table_->horizontalHeader()->setAccessibleName(QStringLiteral("Columns"));
  // The first column numbers the rows; a row header would be measured
  // anew, row by row, at every new entry.
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);

  chart_ = new QChart();
  chart_->setTitle(QStringLiteral("Speed and velocity against time"));
  speed_ = new QLineSeries(chart_);
  speed_->setName(QStringLiteral("speed (m/s)"));
  vel_x_ = new QLineSeries(chart_);
  vel_x_->setName(QStringLiteral("vx (m/s)"));
  vel_y_ = new QLineSeries(chart_);
  vel_y_->setName(QStringLiteral("vy (m/s)"));
  time_axis_ = new QValueAxis(chart_);
  time_axis_->setTitleText(QStringLiteral("time (s)"));
  time_axis_->setLabelFormat(QStringLiteral("%d"));
  speed_axis_ = new QValueAxis(chart_);
  speed_axis_->setTitleText(QStringLiteral("speed, vx, vy (m/s)"));
  speed_axis_->setLabelFormat(QStringLiteral("%d"));
  chart_->addAxis(time_axis_, Qt::AlignBottom);
  chart_->addAxis(speed_axis_, Qt::AlignLeft);
  for (QLineSeries* s : {speed_, vel_x_, vel_y_}) {
    chart_->addSeries(s);
    s->attachAxis(time_axis_);
    s->attachAxis(speed_axis_);
  }
  chart_->legend()->setVisible(true);
  chart_->legend()->setAlignment(Qt::AlignTop);
  chart_view_ = new QChartView(chart_, this);
  chart_view_->setObjectName(QStringLiteral("LogPlot"));
  chart_view_->setAccessibleName(QStringLiteral("Plot of speed and velocity against time"));
  chart_view_->setAccessibleDescription(
      QStringLiteral("Speed and the two velocity components in m/s, one point per second; "
                     "each burn second changes the velocity by 10 m/s. Drag across the plot to "
                     "zoom in on a stretch of time; the right button zooms out"));
  chart_view_->setRenderHint(QPainter::Antialiasing);
  chart_view_->setMinimumHeight(320);
  // Drag across the plot to look at a stretch of the flight closely; the
  // right button zooms back out.
  chart_view_->setRubberBand(QChartView::HorizontalRubberBand);

  // The table keeps the CSV's world units; the plot is in m/s. Said plainly
  // under the plot, where the two meet.
  units_ = new QLabel(QStringLiteral("The plot is in m/s. The table's x and y are in units and its "
                                     "vx and vy in units/s: 1 unit = %1 m, so 1 unit/s = %1 m/s.")
                          .arg(kMetresPerUnit),
                      this);
  units_->setObjectName(QStringLiteral("LogUnits"));
  units_->setWordWrap(true);
  units_->setAccessibleName(units_->text());

  for (const LogButtonRow& row : kUiTable.logButtons) {
    auto* b = new QPushButton(ToQString(row.caption), this);
    b->setObjectName(ToQString(row.name));
    b->setAccessibleName(ToQString(row.spoken));
    if (!row.description.empty()) b->setAccessibleDescription(ToQString(row.description));
    (row.id == LogButton::Export ? export_ : close_) = b;
  }
  connect(export_, &QPushButton::clicked, this, &LogWindow::Export);
  connect(close_, &QPushButton::clicked, this, &QWidget::close);

  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->setAccessibleName(QStringLiteral("Table and plot"));
  splitter->addWidget(table_);
  splitter->addWidget(chart_view_);
  auto* buttons = new QHBoxLayout();
  buttons->addWidget(export_);
  buttons->addStretch();
  buttons->addWidget(close_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(splitter);
  layout->addWidget(units_);
  layout->addLayout(buttons);
}

void LogWindow::Sync() {
  if (isHidden()) return;
  const bool atEnd = model_->rowCount() == 0 ||
                     table_->rowAt(table_->viewport()->height() - 1) < 0 ||
                     table_->rowAt(table_->viewport()->height() - 1) >= model_->rowCount() - 1;
  const int before = model_->rowCount();
  model_->Sync(log_);
  SyncPlot();
  // Follow the flight while the newest row is in view.
  if (atEnd && model_->rowCount() != before) table_->scrollToBottom();
}

void LogWindow::SyncPlot() {
  const std::vector<LogEntry>& entries = log_.Entries();
  qsizetype have = speed_->count();
  if (log_.FlightCount() != plotted_flight_ || static_cast<std::size_t>(have) > entries.size()) {
    plotted_flight_ = log_.FlightCount();
    for (QLineSeries* s : {speed_, vel_x_, vel_y_}) s->clear();
    have = 0;
    low_ = 0;
    high_ = 0;
  }
  if (static_cast<std::size_t>(have) == entries.size()) return;
  QList<QPointF> speed;
  QList<QPointF> vx;
  QList<QPointF> vy;
  for (std::size_t k = static_cast<std::size_t>(have); k < entries.size(); ++k) {
    const LogEntry& e = entries[k];
    const double t = e.Second;
    const double mx = e.VelX * kMetresPerUnit;
    const double my = e.VelY * kMetresPerUnit;
    speed.append(QPointF(t, e.SpeedMs));
    vx.append(QPointF(t, mx));
    vy.append(QPointF(t, my));
    low_ = std::min({low_, mx, my});
    high_ = std::max({high_, e.SpeedMs, mx, my});
  }
  speed_->append(speed);
  vel_x_->append(vx);
  vel_y_->append(vy);
  // A new range lays the chart out anew, axis labels and all: far more work
  // than a point. The time axis holds the longest flight the history allows
  // from the start; the speed axis doubles only when a point falls outside.
  if (have == 0) SetRange(time_axis_, 0, kHistorySize, 1);
  if (have == 0 || low_ < speed_axis_->min() || high_ > speed_axis_->max()) {
    double reach = kFirstSpeedReach;
    while (reach < std::max(-low_, high_)) reach *= 2;
    // Grid steps of 10 m/s where they fit (a burn adds 10 m/s), wider ones beyond.
    SetRange(speed_axis_, -reach, reach, 10);
  }
}

bool LogWindow::ExportTo(const QString& path) const {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const std::string csv = LogCsv(log_);
  if (file.write(csv.data(), static_cast<qint64>(csv.size())) != static_cast<qint64>(csv.size())) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

void LogWindow::Export() {
  const QString path = QFileDialog::getSaveFileName(
      this, QStringLiteral("Export CSV"), QStringLiteral("flight-log.csv"),
      QStringLiteral("CSV files (*.csv);;All files (*)"));
  if (path.isEmpty()) return;
  if (!ExportTo(path)) {
    QMessageBox::warning(this, QStringLiteral("Export CSV"),
                         QStringLiteral("The flight log could not be saved to %1.").arg(path));
  }
}

void LogWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Sync();
}

void LogWindow::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  emit Closed();
}

}  // namespace taldrift
