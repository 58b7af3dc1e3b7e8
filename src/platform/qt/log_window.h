#pragma once
// The flight-log window: every entry of the flight in a table with real
// column headers, a plot of speed and velocity against time, and "Export
// CSV…". It reads the game's FlightLog and changes nothing of the flight.

#include <QAbstractTableModel>
#include <QWidget>
#include <cstdint>

#include "taldrift/flight_log.h"

class QChart;
class QChartView;
class QLabel;
class QLineSeries;
class QPushButton;
class QTableView;
class QValueAxis;

namespace taldrift {

// The log as a table model; Sync brings it up to date with the game's log.
class LogTableModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit LogTableModel(QObject* parent = nullptr);

  // Appends the new entries (and refreshes the entry that just got its
  // command), or reads the whole log anew after a restart.
  void Sync(const FlightLog& log);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  std::vector<LogEntry> entries_;
  std::uint64_t flight_ = 0;
};

class LogWindow final : public QWidget {
  Q_OBJECT

 public:
  explicit LogWindow(const FlightLog& log, QWidget* parent = nullptr);

  // Brings table and plot up to date with the log; cheap when nothing is new.
  // Does nothing while the window is hidden; showing it syncs.
  void Sync();
  // Writes the CSV of the whole log to `path`. False, with nothing written
  // in its place, when the file cannot be written.
  bool ExportTo(const QString& path) const;

  QTableView* Table() const { return table_; }
  QLineSeries* SpeedSeries() const { return speed_; }
  QLineSeries* VelXSeries() const { return vel_x_; }
  QLineSeries* VelYSeries() const { return vel_y_; }
  QChart* Chart() const { return chart_; }
  QLabel* UnitsNote() const { return units_; }

 signals:
  // The window was closed by its user.
  void Closed();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void SyncPlot();
  void Export();

  const FlightLog& log_;
  LogTableModel* model_ = nullptr;
  QTableView* table_ = nullptr;
  QChart* chart_ = nullptr;
  QChartView* chart_view_ = nullptr;
  QLineSeries* speed_ = nullptr;
  QLineSeries* vel_x_ = nullptr;
  QLineSeries* vel_y_ = nullptr;
  QValueAxis* time_axis_ = nullptr;
  QValueAxis* speed_axis_ = nullptr;
  QLabel* units_ = nullptr;
  QPushButton* export_ = nullptr;
  QPushButton* close_ = nullptr;
  std::uint64_t plotted_flight_ = 0;
  double low_ = 0;
  double high_ = 0;
};

}  // namespace taldrift
