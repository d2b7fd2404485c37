#include "app/TForm1.h"

#include <QFile>
#include <stdexcept>

#include "app/TimedemoWatch.h"
#include "views/LocalText.h"
#include "views/TTimedemoResults.h"

namespace kv {

std::string TForm1::TimedemoFile(const char* name) const { return paths_.data_dir + "/" + name; }

void TForm1::TimedemoResults1Click() {
  if (!TimedemoResults1) {
    TimedemoResults1 = new TTimedemoResults(TimedemoFile(kTimedemoRunsFileName), *services_.files,
                                            *services_.messages, this);
    TimedemoResults1->setWindowFlag(Qt::Window);
  } else {
    TimedemoResults1->Reload();
  }
  TimedemoResults1->show();
  TimedemoResults1->raise();
  TimedemoResults1->activateWindow();
}

// A timed chain started before the program last ended (Play & Exit) left its
// pending run behind: its results are read now, from the output the game
// wrote meanwhile, or as it goes on writing if the game still runs.
void TForm1::ResumeTimedRun() {
  if (const std::optional<PendingTimedemoRun> pending = LoadPendingTimedemoRun(TimedemoFile(kTimedemoPendingFileName)))
    WatchTimedRun(*pending);
}

void TForm1::WatchTimedRun(const PendingTimedemoRun& pending) {
  delete timedemo_watch_;
  timedemo_watch_ = new TimedemoWatch(pending, Local(TimedemoFile(kTimedemoConsoleFileName)), this);
  connect(timedemo_watch_, &TimedemoWatch::Finished, this, &TForm1::TimedRunFinished);
}

// The run joins the kept ones and the results window shows it; the pending
// run and the game's output are then of no more use.
void TForm1::TimedRunFinished(const TimedemoRun& run) {
  timedemo_watch_->deleteLater();
  timedemo_watch_ = nullptr;
  const std::string runs_path = TimedemoFile(kTimedemoRunsFileName);
  try {
    std::vector<TimedemoRun> runs = LoadTimedemoRuns(runs_path);
    runs.push_back(run);
    SaveTimedemoRuns(runs_path, runs);
  } catch (const std::runtime_error& error) {
    services_.messages->Show(MessageKind::Error, std::string("The timedemo results could not be kept: ") + error.what());
    return;
  }
  QFile::remove(Local(TimedemoFile(kTimedemoPendingFileName)));
  QFile::remove(Local(TimedemoFile(kTimedemoConsoleFileName)));
  TimedemoResults1Click();
}

}  // namespace kv
