/*
 * Brings the reports of a background indexing worker into the feed's own thread as signals. Each
 * worker callback goes through Post, which changes the inbox under the mutex and queues Wake if no
 * wake-up is pending. Wake then delivers at once or arms the single-shot timer, and Deliver
 * empties the inbox and emits. The inbox is all the two threads share; the timer and the delivery
 * clock stay in the feed's thread.
 */
#include "app/IndexFeed.h"

#include <QPointer>

#include "library/IndexWorker.h"

namespace kv {
namespace {

// 1234567 as "1,234,567".
std::string Thousands(std::size_t number) {
  std::string digits = std::to_string(number);
  // Working from the right keeps the positions still to come valid: seven digits get commas at 4,
  // then at 1; three digits get none.
  for (std::ptrdiff_t at = std::ptrdiff_t(digits.size()) - 3; at > 0; at -= 3) digits.insert(std::size_t(at), 1, ',');
  return digits;
}

}  // namespace

std::string IndexingProgressText(std::size_t done, std::size_t total) {
  return "Indexing " + Thousands(done) + " of " + Thousands(total) + " demos";
}

IndexFeed::IndexFeed(const std::string& database_path, const std::string& folder,
                     std::vector<ListedDemoFile> files, int interval_ms, QObject* parent)
    : QObject(parent), interval_ms_(interval_ms) {
  throttle_.setSingleShot(true);
  connect(&throttle_, &QTimer::timeout, this, &IndexFeed::Deliver);
  IndexWorker::Callbacks callbacks;
  callbacks.indexed = [this](const IndexedDemo& demo) { Post([&](Inbox& inbox) { inbox.demos.push_back(demo); }); };
  callbacks.progress = [this](std::size_t done, std::size_t total) {
    Post([&](Inbox& inbox) {
      inbox.done = done;
      inbox.total = total;
      inbox.progressed = true;
    });
  };
  callbacks.finished = [this](bool) { Post([](Inbox& inbox) { inbox.finished = true; }); };
  // Comes last, so that the timer is connected before a callback can arrive.
  worker_ = std::make_unique<IndexWorker>(database_path, folder, std::move(files), std::move(callbacks));
}

// The worker stops and its thread ends before the inbox goes; a call to Wake
// still queued for this object is dropped with it.
IndexFeed::~IndexFeed() { worker_.reset(); }

template <class Change>
void IndexFeed::Post(Change&& change) {
  bool wake = false;
  {
    const std::lock_guard lock(mutex_);
    change(inbox_);
    // The flag holds until Deliver replaces the inbox, so reports made during a throttle wait
    // queue no further calls.
    wake = !inbox_.woken;
    inbox_.woken = true;
  }
  if (wake) QMetaObject::invokeMethod(this, &IndexFeed::Wake, Qt::QueuedConnection);
}

void IndexFeed::Wake() {
  if (throttle_.isActive()) return;
  // Before the first delivery the clock is invalid and counts as a full interval, so the first
  // batch goes out at once. With an interval of 100 and 30 ms gone, the timer waits 70.
  const qint64 waited = since_delivery_.isValid() ? since_delivery_.elapsed() : interval_ms_;
  if (waited >= interval_ms_) {
    Deliver();
  } else {
    throttle_.start(int(interval_ms_ - waited));
  }
}

void IndexFeed::Deliver() {
  // Emptied under the lock but emitted after it: a slot that destroys the feed waits for the
  // worker's thread, which may itself need the mutex in Post.
  Inbox taken;
  {
    const std::lock_guard lock(mutex_);
    taken = std::move(inbox_);
    inbox_ = Inbox{};
    inbox_.done = taken.done;
    inbox_.total = taken.total;
  }
  since_delivery_.start();
  // A slot may destroy this feed (a refresh): nothing of it is touched then.
  const QPointer<IndexFeed> alive(this);
  if (!taken.demos.empty()) emit Indexed(taken.demos);
  // Counts that arrive together with the end are not emitted, as Finished follows directly.
  if (alive && taken.progressed && !taken.finished) emit Progress(taken.done, taken.total);
  if (alive && taken.finished) emit Finished();
}

}  // namespace kv
