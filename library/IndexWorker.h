#pragma once

// Scans, on a thread of its own, the demos of one folder that the library
// does not hold yet, newest file first, and stores what each full scan finds
// with the list's entry of the file. The files are those a listing found, in
// the state it found them: the worker examines no file a second time.
// Cancelling (or destroying the worker) stops it between two demos.

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/DemoListing.h"
#include "library/IndexedDemo.h"

namespace kv {

// A demo file of the folder as the listing found it.
struct ListedDemoFile {
  std::string file_name;
  ListedFile state;
  DemoEntry entry;  // the list's entry of the file
  // The caller shows the library's facts of the file under this state
  // already: they are not reported again.
  bool shown = false;
};

class IndexWorker {
 public:
  struct Callbacks {
    // Each demo as it is scanned (or found stored, unless shown); on the worker thread.
    std::function<void(const IndexedDemo&)> indexed;
    // How many of the folder's demos are done so far; on the worker thread.
    std::function<void(std::size_t done, std::size_t total)> progress;
    // Once, after the last demo or on cancelling; on the worker thread.
    std::function<void(bool cancelled)> finished;
  };

  // Starts at once. `files` are the folder's demo files; those whose key the
  // library holds are taken from it without a scan.
  IndexWorker(std::string database_path, std::string folder, std::vector<ListedDemoFile> files, Callbacks callbacks);
  ~IndexWorker();  // cancels and waits for the thread
  IndexWorker(const IndexWorker&) = delete;
  IndexWorker& operator=(const IndexWorker&) = delete;

  void Cancel();

 private:
  void Run(std::string database_path, std::string folder, std::vector<ListedDemoFile> files);

  Callbacks callbacks_;
  std::atomic<bool> cancelled_{false};
  std::thread thread_;
};

}  // namespace kv
