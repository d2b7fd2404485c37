#pragma once

// Scans, on a thread of its own, the demos of one folder that the library
// does not hold yet, newest file first, and stores what each full scan finds.
// Cancelling (or destroying the worker) stops it between two demos.

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "library/IndexedDemo.h"

namespace kv {

class IndexWorker {
 public:
  struct Callbacks {
    // Each demo as it is scanned (or found already stored); on the worker thread.
    std::function<void(const IndexedDemo&)> indexed;
    // How many of the folder's demos are done so far; on the worker thread.
    std::function<void(std::size_t done, std::size_t total)> progress;
    // Once, after the last demo or on cancelling; on the worker thread.
    std::function<void(bool cancelled)> finished;
  };

  // Starts at once. `file_names` are the folder's demo files; those whose key
  // the library holds are reported from it without a scan.
  IndexWorker(std::string database_path, std::string folder, std::vector<std::string> file_names,
              Callbacks callbacks);
  ~IndexWorker();  // cancels and waits for the thread
  IndexWorker(const IndexWorker&) = delete;
  IndexWorker& operator=(const IndexWorker&) = delete;

  void Cancel();

 private:
  void Run(std::string database_path, std::string folder, std::vector<std::string> file_names);

  Callbacks callbacks_;
  std::atomic<bool> cancelled_{false};
  std::thread thread_;
};

}  // namespace kv
