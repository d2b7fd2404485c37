#include "library/IndexWorker.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <unordered_map>
#include <utility>

#include "library/DemoIndex.h"
#include "library/IndexScan.h"

namespace kv {
namespace {

// Scanned demos are stored together, in one transaction, when this many have
// gathered or this long has passed since the last store: few enough that a
// cancel or a crash loses little, many enough that storing costs little.
constexpr std::size_t kBatchDemos = 64;
constexpr auto kBatchTime = std::chrono::milliseconds(500);

}  // namespace

IndexWorker::IndexWorker(std::string database_path, std::string folder, std::vector<std::string> file_names,
                         Callbacks callbacks)
    : callbacks_(std::move(callbacks)) {
  thread_ = std::thread(&IndexWorker::Run, this, std::move(database_path), std::move(folder), std::move(file_names));
}

IndexWorker::~IndexWorker() {
  Cancel();
  if (thread_.joinable()) thread_.join();
}

void IndexWorker::Cancel() { cancelled_ = true; }

void IndexWorker::Run(std::string database_path, std::string folder, std::vector<std::string> file_names) {
  bool cancelled = false;
  try {
    DemoIndex index(database_path);
    // Newest first: the demos the user most likely looks for fill in first.
    std::vector<DemoFileKey> keys;
    keys.reserve(file_names.size());
    for (const std::string& name : file_names) {
      if (std::optional<DemoFileKey> key = FileKeyOf(folder, name)) keys.push_back(*std::move(key));
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [](const DemoFileKey& a, const DemoFileKey& b) { return a.modified_ns > b.modified_ns; });
    // What the library holds of the folder, read at once rather than one
    // demo at a time.
    std::unordered_map<std::string, IndexedDemo> stored;
    for (IndexedDemo& demo : index.FolderDemos(folder)) {
      std::string name = demo.key.file_name;
      stored.emplace(std::move(name), std::move(demo));
    }

    const std::size_t total = file_names.size();
    std::size_t done = total - keys.size();  // the files gone since the listing count as done
    std::vector<IndexedDemo> batch;
    auto last_store = std::chrono::steady_clock::now();
    const auto store = [&] {
      if (!batch.empty()) index.Store(batch);
      batch.clear();
      last_store = std::chrono::steady_clock::now();
    };
    for (const DemoFileKey& key : keys) {
      if (cancelled_) {
        cancelled = true;
        break;
      }
      const auto held = stored.find(key.file_name);
      if (held != stored.end() && held->second.key == key) {
        if (callbacks_.indexed) callbacks_.indexed(held->second);
      } else if (std::optional<IndexedDemo> scanned = ScanForIndex(key)) {
        if (callbacks_.indexed) callbacks_.indexed(*scanned);
        batch.push_back(*std::move(scanned));
        if (batch.size() >= kBatchDemos || std::chrono::steady_clock::now() - last_store >= kBatchTime) store();
      }
      ++done;
      if (callbacks_.progress) callbacks_.progress(done, total);
    }
    store();
    if (!cancelled) index.ForgetMissing(folder, file_names);
  } catch (...) {
    // A callback or the memory failed: the work ends as if cancelled.
    cancelled = true;
  }
  try {
    if (callbacks_.finished) callbacks_.finished(cancelled);
  } catch (...) {
  }
}

}  // namespace kv
