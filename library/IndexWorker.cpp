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
// gathered or this long has passed since the last store: a cancel or a crash
// loses at most half a second of scanning, and storing costs little. Each
// transaction writes the key index's pages again (new keys fall all over it),
// so larger ones write less; but the demos waiting for a store are held in
// memory, fresh pages of it for each pass of the worker, and larger batches
// cost more in page faults than they save in writes.
constexpr std::size_t kBatchDemos = 2048;
constexpr auto kBatchTime = std::chrono::milliseconds(500);

}  // namespace

IndexWorker::IndexWorker(std::string database_path, std::string folder, std::vector<ListedDemoFile> files,
                         Callbacks callbacks)
    : callbacks_(std::move(callbacks)) {
  thread_ = std::thread(&IndexWorker::Run, this, std::move(database_path), std::move(folder), std::move(files));
}

IndexWorker::~IndexWorker() {
  Cancel();
  if (thread_.joinable()) thread_.join();
}

void IndexWorker::Cancel() { cancelled_ = true; }

void IndexWorker::Run(std::string database_path, std::string folder, std::vector<ListedDemoFile> files) {
  bool cancelled = false;
  try {
    DemoIndex index(database_path);
    // Newest first: the demos the user most likely looks for fill in first.
    std::vector<const ListedDemoFile*> order;
    order.reserve(files.size());
    for (const ListedDemoFile& file : files) {
      if (file.state.regular) order.push_back(&file);
    }
    std::stable_sort(order.begin(), order.end(), [](const ListedDemoFile* a, const ListedDemoFile* b) {
      return a->state.modified_ns > b->state.modified_ns;
    });
    // The keys and list entries the library holds of the folder, read at
    // once rather than one demo at a time; the facts of a stored demo are
    // read only when needed.
    std::unordered_map<std::string, DemoIndex::StoredFile> stored;
    for (DemoIndex::StoredFile& file : index.FolderFiles(folder)) {
      std::string name = file.key.file_name;
      stored.emplace(std::move(name), std::move(file));
    }

    const std::size_t total = files.size();
    std::size_t done = total - order.size();  // the files that were no regular files count as done
    std::vector<IndexedDemo> batch;
    batch.reserve(std::min(kBatchDemos, order.size()));
    auto last_store = std::chrono::steady_clock::now();
    const auto store = [&] {
      if (!batch.empty()) index.Store(batch);
      batch.clear();
      last_store = std::chrono::steady_clock::now();
    };
    const auto keep = [&](IndexedDemo&& demo) {
      batch.push_back(std::move(demo));
      if (batch.size() >= kBatchDemos || std::chrono::steady_clock::now() - last_store >= kBatchTime) store();
    };
    for (const ListedDemoFile* file : order) {
      if (cancelled_) {
        cancelled = true;
        break;
      }
      DemoFileKey key{folder, file->file_name, file->state.size, file->state.modified_ns, file->state.inode};
      const auto held = stored.find(key.file_name);
      if (held != stored.end() && held->second.key == key) {
        const bool relisted = held->second.listed != file->entry;
        if (!file->shown || relisted) {
          if (std::optional<IndexedDemo> demo = index.Find(key)) {
            if (!file->shown && callbacks_.indexed) callbacks_.indexed(*demo);
            // The listing's entry is kept for the next listing, which then need not read the file.
            if (relisted) {
              demo->listed = file->entry;
              keep(*std::move(demo));
            }
          }
        }
      } else if (std::optional<IndexedDemo> scanned = ScanForIndex(std::move(key))) {
        scanned->listed = file->entry;
        if (callbacks_.indexed) callbacks_.indexed(*scanned);
        keep(*std::move(scanned));
      }
      ++done;
      if (callbacks_.progress) callbacks_.progress(done, total);
    }
    store();
    // Only a demo the library held at the start can be gone: those stored
    // since were listed. Most passes find none gone and skip the search.
    std::size_t still_listed = 0;
    for (const ListedDemoFile& file : files) still_listed += stored.count(file.file_name);
    if (!cancelled && still_listed < stored.size()) {
      std::vector<std::string> names;
      names.reserve(files.size());
      for (const ListedDemoFile& file : files) names.push_back(file.file_name);
      index.ForgetMissing(folder, names);
    }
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
