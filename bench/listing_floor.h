#pragma once

// The least any listing of a demo folder must do: open each file, read its
// first 200 bytes and close it. The files are visited in the order the
// directory gives them, as every listing must visit them.

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <string>
#include <vector>

namespace kv::bench {

inline std::vector<std::string> FilesInDirectoryOrder(const std::string& dir) {
  std::vector<std::string> files;
  DIR* stream = ::opendir(dir.c_str());
  if (stream == nullptr) return files;
  while (const dirent* item = ::readdir(stream)) {
    if (item->d_name[0] != '.') files.push_back(dir + "/" + item->d_name);
  }
  ::closedir(stream);
  return files;
}

inline void RunOpenRead200CloseFloor(benchmark::State& state, const std::vector<std::string>& files) {
  char buffer[200];
  for (auto _ : state) {
    std::size_t total = 0;
    for (const std::string& file : files) {
      const int fd = ::open(file.c_str(), O_RDONLY);
      total += static_cast<std::size_t>(::read(fd, buffer, sizeof buffer));
      ::close(fd);
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(files.size()));
}

}  // namespace kv::bench
