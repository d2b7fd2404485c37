/*
 * Keeps the loaded timedemo runs in one vector, oldest first, and shows them through a list, a
 * note field, a table and a chart. A reload or a deletion refills the list, which then refreshes
 * the note, table and chart for the current row; ticking a run redraws the chart alone. Note edits
 * and deletions change the vector first and then save it whole. List rows run opposite to vector
 * indexes, so each step between the two goes through RunAt.
 */
#include "views/TTimedemoResults.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <stdexcept>

#include "core/FileReplace.h"
#include "core/HomeDirectory.h"
#include "views/FpsChart.h"
#include "views/LocalText.h"

namespace kv {
namespace {

// The order here must match the order in which FillTable appends its cells; the table takes its
// column count from this array.
const char* const kColumns[] = {"Demo", "Map", "Frames", "Seconds", "FPS", "Min ms", "Avg ms", "Max ms", "Std dev ms"};

// One decimal, fixed notation: 16.666 becomes "16.7".
QString Figure(double value) { return QString::number(value, 'f', 1); }

}  // namespace

QString TimedemoRunLabel(const TimedemoRun& run) {
  QString label = Local(run.started) + "  " + Local(run.game);
  if (!run.note.empty()) label += "  " + Local(run.note);
  return label;
}

// The dialogs and message boxes are kept by reference and must outlive the window. Reload comes
// last because it fills the widgets built here, and it may show an error box before the
// constructor returns.
TTimedemoResults::TTimedemoResults(std::string runs_path, FileDialogs& dialogs, MessageBoxes& boxes,
                                   QWidget* parent)
    : QDialog(parent), runs_path_(std::move(runs_path)), dialogs_(dialogs), boxes_(boxes) {
  setObjectName("TimedemoResults");
  setWindowTitle("Timedemo Results");
  // Closing deletes the object, so it has to be created with new.
  setAttribute(Qt::WA_DeleteOnClose);

  RunList = new QListWidget;
  RunList->setObjectName("RunList");
  RunList->setToolTip("Timed runs, newest first; checked runs are compared in the chart");
  NoteEdit = new QLineEdit;
  NoteEdit->setObjectName("NoteEdit");
  NoteEdit->setPlaceholderText("Note on this run's settings (driver, resolution, ...)");
  DeleteButton = new QPushButton("Delete Run");
  DeleteButton->setObjectName("DeleteButton");
  ExportButton = new QPushButton("Export CSV...");
  ExportButton->setObjectName("ExportButton");
  auto* close = new QPushButton("Close");
  // Return in the note field ends the note; it must not press a button, least
  // of all Delete Run.
  for (QPushButton* button : {DeleteButton, ExportButton, close}) button->setAutoDefault(false);

  ResultTable = new QTableWidget(0, static_cast<int>(std::size(kColumns)));
  ResultTable->setObjectName("ResultTable");
  for (int c = 0; c < ResultTable->columnCount(); ++c)
    ResultTable->setHorizontalHeaderItem(c, new QTableWidgetItem(kColumns[c]));
  ResultTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ResultTable->verticalHeader()->hide();
  ResultTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  Chart = new FpsChart;
  Chart->setObjectName("Chart");

  auto* left = new QWidget;
  auto* left_layout = new QVBoxLayout(left);
  left_layout->setContentsMargins(0, 0, 0, 0);
  left_layout->addWidget(new QLabel("Runs:"));
  left_layout->addWidget(RunList);
  auto* right = new QWidget;
  auto* right_layout = new QVBoxLayout(right);
  right_layout->setContentsMargins(0, 0, 0, 0);
  right_layout->addWidget(NoteEdit);
  right_layout->addWidget(ResultTable, 1);
  right_layout->addWidget(Chart, 1);
  auto* splitter = new QSplitter;
  splitter->addWidget(left);
  splitter->addWidget(right);
  splitter->setStretchFactor(1, 3);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(DeleteButton);
  buttons->addWidget(ExportButton);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(splitter, 1);
  layout->addLayout(buttons);
  resize(860, 600);

  connect(RunList, &QListWidget::currentRowChanged, this, &TTimedemoResults::RunListChange);
  // itemChanged fires for a changed tick and also for a changed label.
  connect(RunList, &QListWidget::itemChanged, this, &TTimedemoResults::FillChart);
  // editingFinished comes on Return and also when the field loses focus.
  connect(NoteEdit, &QLineEdit::editingFinished, this, &TTimedemoResults::NoteEditDone);
  connect(DeleteButton, &QPushButton::clicked, this, &TTimedemoResults::DeleteButtonClick);
  connect(ExportButton, &QPushButton::clicked, this, &TTimedemoResults::ExportButtonClick);
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  Reload();
}

// When loading fails, the window shows an empty list. No run is then current, so the note and
// delete handlers return before they reach Save.
void TTimedemoResults::Reload() {
  try {
    runs_ = LoadTimedemoRuns(runs_path_);
  } catch (const std::runtime_error& error) {
    runs_.clear();
    boxes_.Show(MessageKind::Error, error.what());
  }
  FillRunList(0);
}

// Its own inverse, so it also turns an index into a row. With 5 runs, row 0 is index 4 and index 4
// is row 0.
int TTimedemoResults::RunAt(int row) const { return static_cast<int>(runs_.size()) - 1 - row; }

// Each refill resets the ticks to the newest runs. `current` is clamped to the last row: after the
// oldest of 3 runs is deleted at row 2, row 1 becomes current. An empty list gets -1.
void TTimedemoResults::FillRunList(int current) {
  // Filling would otherwise fire the change handlers on a half-built list, so signals are held
  // back and RunListChange is called by hand at the end.
  const QSignalBlocker blocker(RunList);
  RunList->clear();
  for (int row = 0; row < static_cast<int>(runs_.size()); ++row) {
    auto* item = new QListWidgetItem(TimedemoRunLabel(runs_[RunAt(row)]), RunList);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(row < kRunsChartedAtFirst ? Qt::Checked : Qt::Unchecked);
  }
  RunList->setCurrentRow(runs_.empty() ? -1 : std::min(current, static_cast<int>(runs_.size()) - 1));
  RunListChange();
}

void TTimedemoResults::RunListChange() {
  const int row = RunList->currentRow();
  const bool chosen = row >= 0;
  NoteEdit->setEnabled(chosen);
  DeleteButton->setEnabled(chosen);
  ExportButton->setEnabled(!runs_.empty());
  // Stored as an index into runs_, so that NoteEditDone does not depend on which row is current
  // when the edit ends.
  note_run_ = chosen ? RunAt(row) : -1;
  NoteEdit->setText(chosen ? Local(runs_[note_run_].note) : QString());
  FillTable();
  FillChart();
}

void TTimedemoResults::FillTable() {
  const int row = RunList->currentRow();
  // Dropping all rows first clears the old items; shorter rows then leave blank cells instead of
  // another run's figures.
  ResultTable->setRowCount(0);
  if (row < 0) return;
  const TimedemoRun& run = runs_[RunAt(row)];
  ResultTable->setRowCount(static_cast<int>(run.rows.size()));
  for (int r = 0; r < static_cast<int>(run.rows.size()); ++r) {
    const TimedemoRow& demo = run.rows[r];
    // A row ends up with 3 cells without a result, 5 with figures but no frame times, and 9 with
    // both.
    QStringList cells = {Local(demo.demo), Local(demo.map)};
    if (const auto& f = demo.figures) {
      cells << QString::number(f->frames) << Figure(f->seconds) << Figure(f->fps);
      if (f->has_frame_times)
        cells << Figure(f->min_ms) << Figure(f->avg_ms) << Figure(f->max_ms) << Figure(f->stddev_ms);
    } else {
      cells << "no result";
    }
    for (int c = 0; c < cells.size(); ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      if (c >= 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      ResultTable->setItem(r, c, item);
    }
  }
}

// The chart's demos are those of the checked runs, the current run's first,
// then any others in the order the runs list them.
void TTimedemoResults::FillChart() {
  // Holds indexes into runs_. With rows 0, 1 and 2 ticked and row 1 current, the rows are taken in
  // the order 1, 0, 2.
  std::vector<int> charted;
  const int current = RunList->currentRow();
  if (current >= 0 && RunList->item(current)->checkState() == Qt::Checked) charted.push_back(RunAt(current));
  for (int row = 0; row < RunList->count(); ++row)
    if (row != current && RunList->item(row)->checkState() == Qt::Checked) charted.push_back(RunAt(row));

  std::vector<QString> demos;
  for (const int index : charted)
    for (const TimedemoRow& row : runs_[index].rows) {
      const QString name = Local(row.demo);
      if (std::find(demos.begin(), demos.end(), name) == demos.end()) demos.push_back(name);
    }
  std::vector<FpsChart::Series> series;
  for (const int index : charted) {
    // Each series has one slot per charted demo, and -1 stays where the run has no figure. For
    // demos A and B, a run with only A at 120 fps gives {120, -1}.
    FpsChart::Series one{TimedemoRunLabel(runs_[index]), std::vector<double>(demos.size(), -1)};
    for (const TimedemoRow& row : runs_[index].rows) {
      if (!row.figures) continue;
      // The search always finds the name, since demos was gathered from the rows of these same
      // runs.
      const auto at = std::find(demos.begin(), demos.end(), Local(row.demo)) - demos.begin();
      // A demo listed twice in a run keeps its first figure: 120 followed by 118 stays 120.
      if (one.fps[at] < 0) one.fps[at] = row.figures->fps;
    }
    series.push_back(std::move(one));
  }
  Chart->SetData(std::move(demos), std::move(series));
}

// A failed write is reported, but the change stays in runs_, and the next successful save writes
// it along with the rest.
bool TTimedemoResults::Save() {
  try {
    SaveTimedemoRuns(runs_path_, runs_);
    return true;
  } catch (const std::runtime_error& error) {
    boxes_.Show(MessageKind::Error, error.what());
    return false;
  }
}

// The note belongs to the run it was shown for, even when the edit ends
// because the user went on to another run.
void TTimedemoResults::NoteEditDone() {
  if (note_run_ < 0) return;
  TimedemoRun& run = runs_[note_run_];
  const std::string note = Local(NoteEdit->text());
  // Merely leaving the field with the note unchanged does not rewrite the file.
  if (note == run.note) return;
  run.note = note;
  Save();
  // The note is part of the label, so the list row and the chart's series name both have to be
  // renewed.
  RunList->item(RunAt(note_run_))->setText(TimedemoRunLabel(run));
  FillChart();
}

void TTimedemoResults::DeleteButtonClick() {
  const int row = RunList->currentRow();
  if (row < 0) return;
  const TimedemoRun& run = runs_[RunAt(row)];
  if (boxes_.Show(MessageKind::Confirmation, "Delete the timedemo run of " + run.started + " (" + run.game + ")?") !=
      Answer::Yes)
    return;
  // `run` refers into the vector and must not be used after this erase.
  runs_.erase(runs_.begin() + RunAt(row));
  Save();
  // Keeping the same row selects the next older run. With 5 runs, deleting row 1 removes index 3,
  // and row 1 then shows index 2.
  FillRunList(row);
}

// Exports all runs in memory, whatever is ticked or current. Cancelling the file dialog writes
// nothing.
void TTimedemoResults::ExportButtonClick() {
  FileDialogRequest request;
  request.save = true;
  request.initial_dir = UserHomeDirectory();
  request.filter_name = "Comma-separated values";
  request.filter_pattern = "*.csv";
  request.default_extension = "csv";
  request.preset_name = "timedemo-results.csv";
  const std::optional<std::string> path = dialogs_.Ask(request);
  if (!path) return;
  try {
    ReplaceFileWhole(*path, TimedemoRunsCsv(runs_));
  } catch (const std::runtime_error& error) {
    boxes_.Show(MessageKind::Error, error.what());
  }
}

}  // namespace kv
