#pragma once

// The demo library: an SQLite database that keeps, per demo file, what its
// full scan found (library/IndexedDemo.h). It is a cache: a database that is
// missing, corrupt, of a newer schema or held by another program is rebuilt,
// or read only, and the state says so; nothing here throws or loses a demo.
// One object is one connection: use it from one thread at a time, and give
// each thread its own. Two programs may use the same file at once.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/IndexedDemo.h"

namespace kv {

class DemoIndex {
 public:
  enum class State {
    kReadWrite,    // the database is read and written
    kReadOnly,     // read, but cannot be written (locked, a newer schema, no write access)
    kUnavailable,  // neither: every lookup misses, every store is dropped
  };

  // How long a statement waits for another program's write to end before
  // it gives up.
  static constexpr int kBusyTimeoutMs = 5000;

  // Opens the database at `path`, creating it and its folder when missing.
  explicit DemoIndex(const std::string& path);
  DemoIndex(const std::string& path, int busy_timeout_ms);
  ~DemoIndex();
  DemoIndex(const DemoIndex&) = delete;
  DemoIndex& operator=(const DemoIndex&) = delete;

  State state() const;
  // What the user should know about the database (it was rebuilt, is read
  // only, cannot be used, and why), for the status bar; empty when all is well.
  const std::string& StatusMessage() const;

  // The stored facts of the file, when the stored key equals `key` whole.
  std::optional<IndexedDemo> Find(const DemoFileKey& key);
  // Every stored demo of `folder`, in no particular order.
  std::vector<IndexedDemo> FolderDemos(const std::string& folder);
  // The same demos' keys and list entries alone: what tells which files
  // need a scan, read for less than their facts.
  struct StoredFile {
    DemoFileKey key;
    std::optional<DemoEntry> listed;
  };
  std::vector<StoredFile> FolderFiles(const std::string& folder);
  // Stores the demo, replacing what the same folder and file name held.
  // False when it could not be written.
  bool Store(const IndexedDemo& demo);
  // Stores every demo in one transaction: all of them or, false, none.
  bool Store(const std::vector<IndexedDemo>& demos);
  // Forgets the demos of `folder` whose file name is not in `present`.
  void ForgetMissing(const std::string& folder, const std::vector<std::string>& present);
  // Every folder that holds a stored demo, sorted.
  std::vector<std::string> Folders();
  // The demos of every folder with a player whose name, colour codes
  // ignored, holds `text` in any letter case; newest recording first.
  std::vector<IndexedDemo> FindPlayer(std::string_view text);

 private:
  struct Database;
  std::unique_ptr<Database> database_;
};

// The database file in the folder where the program keeps its own data.
std::string DemoIndexPath(const std::string& data_dir);

}  // namespace kv
