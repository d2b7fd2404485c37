#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "core/Platform.h"
#include "core/TimedemoRuns.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace kv {

class FpsChart;

// The timedemo results window: the kept runs, newest first, each with its
// label (start, game, and a note the user edits); the table of the chosen
// run's per-demo figures; and a chart of frames per second per demo with one
// series per checked run, so runs compare at a glance. Runs can be deleted
// and all of them exported as CSV. Every change is written to the runs file
// at once. It destroys itself when closed.
class TTimedemoResults : public QDialog {
  Q_OBJECT
 public:
  TTimedemoResults(std::string runs_path, FileDialogs& dialogs, MessageBoxes& boxes, QWidget* parent = nullptr);

  // Reads the runs file again and shows its newest run, checked for the chart.
  void Reload();

  // The runs the chart compares at most at first; the user checks others.
  static constexpr int kRunsChartedAtFirst = 4;

  QListWidget* RunList = nullptr;
  QLineEdit* NoteEdit = nullptr;
  QTableWidget* ResultTable = nullptr;
  FpsChart* Chart = nullptr;
  QPushButton* DeleteButton = nullptr;
  QPushButton* ExportButton = nullptr;

 private:
  void FillRunList(int current);
  void RunListChange();
  void NoteEditDone();
  void DeleteButtonClick();
  void ExportButtonClick();
  void FillTable();
  void FillChart();
  // The run shown at row of RunList (newest first), and back.
  int RunAt(int row) const;
  bool Save();

  std::string runs_path_;
  FileDialogs& dialogs_;
  MessageBoxes& boxes_;
  std::vector<TimedemoRun> runs_;
  int note_run_ = -1;  // the run whose note NoteEdit shows
};

// The label of a run in lists and the chart's legend.
QString TimedemoRunLabel(const TimedemoRun& run);

}  // namespace kv
