#include "app/TimedemoWatch.h"

#include <signal.h>

#include <cerrno>

namespace kv {

TimedemoWatch::TimedemoWatch(PendingTimedemoRun pending, const QString& console_path, QObject* parent)
    : QObject(parent), pending_(std::move(pending)), console_(console_path), capture_(pending_.run.rows.size()) {
  connect(&timer_, &QTimer::timeout, this, &TimedemoWatch::Tick);
  timer_.start(kTickMilliseconds);
}

// The game was started detached, so it is no child of ours: whether it still
// runs is asked of the system by its process id.
bool TimedemoWatch::GameRuns() const {
  return ::kill(static_cast<pid_t>(pending_.pid), 0) == 0 || errno == EPERM;
}

void TimedemoWatch::Tick() {
  // Asked before reading, so that output written just before the game ended
  // is read in this tick or a later one.
  const bool game_runs = GameRuns();
  qint64 read = 0;
  if (console_.isOpen() || console_.open(QIODevice::ReadOnly)) {
    const QByteArray piece = console_.read(kBytesPerTick);
    read = piece.size();
    capture_.Feed(std::string_view(piece.constData(), static_cast<std::size_t>(piece.size())));
  }
  const bool caught_up = read < kBytesPerTick;
  if (!capture_.Complete() && (game_runs || !caught_up)) return;

  timer_.stop();
  console_.close();
  capture_.Finish();
  TimedemoRun run = pending_.run;
  for (std::size_t i = 0; i < run.rows.size(); ++i) run.rows[i].figures = capture_.Results()[i];
  emit Finished(run);
}

}  // namespace kv
