#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "library/IndexWorker.h"

namespace kv {

// "Indexing 1,234 of 10,000 demos": the status bar's progress text.
std::string IndexingProgressText(std::size_t done, std::size_t total);

// Runs a library IndexWorker over the demos of a folder and hands what it
// reports to the window's thread in batches: the worker's thread only adds
// to an inbox and, when the inbox was empty, posts one call to this object;
// that call delivers at most every `interval`, so a fast worker cannot flood
// the window with updates. Destroying the feed cancels the worker, waits
// for its thread and drops what it had not delivered.
class IndexFeed : public QObject {
  Q_OBJECT
 public:
  IndexFeed(const std::string& database_path, const std::string& folder, std::vector<ListedDemoFile> files,
            int interval_ms = 100, QObject* parent = nullptr);
  ~IndexFeed() override;

 signals:
  // In the window's thread: demos scanned (or found stored) since the last
  // delivery, how many of the folder's demos are done, and once at the end.
  void Indexed(const std::vector<kv::IndexedDemo>& demos);
  void Progress(std::size_t done, std::size_t total);
  void Finished();

 private:
  // The worker's thread: adds to the inbox, and wakes this object once.
  template <class Change>
  void Post(Change&& change);
  // The window's thread.
  void Wake();
  void Deliver();

  std::mutex mutex_;
  struct Inbox {
    std::vector<IndexedDemo> demos;
    std::size_t done = 0;
    std::size_t total = 0;
    bool progressed = false;
    bool finished = false;
    bool woken = false;  // a call to Wake is on its way
  } inbox_;
  QTimer throttle_;
  QElapsedTimer since_delivery_;
  int interval_ms_;
  std::unique_ptr<IndexWorker> worker_;
};

}  // namespace kv
