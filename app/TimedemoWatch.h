#pragma once

#include <QFile>
#include <QObject>
#include <QTimer>

#include "core/TimedemoCapture.h"
#include "core/TimedemoRuns.h"

namespace kv {

// Follows a timed chain while the game plays it: reads the game's console
// output from the file it goes to as the file grows, a bounded piece per tick
// so that no amount of output stalls the window, and reports the run once the
// game has ended and its output is read, or once the chain can add no more.
class TimedemoWatch : public QObject {
  Q_OBJECT
 public:
  static constexpr qint64 kBytesPerTick = qint64{1} << 20;
  static constexpr int kTickMilliseconds = 200;

  TimedemoWatch(PendingTimedemoRun pending, const QString& console_path, QObject* parent = nullptr);

 signals:
  // The run with the figures of every demo that printed a result.
  void Finished(const kv::TimedemoRun& run);

 private:
  void Tick();
  bool GameRuns() const;

  PendingTimedemoRun pending_;
  QFile console_;
  TimedemoCapture capture_;
  QTimer timer_;
};

}  // namespace kv
