#pragma once

// Opening an archive for reading.

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>

namespace kv::archive_detail {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Null when the path cannot be opened read-only or names no regular file
// (a folder opens on Linux but cannot be read as an archive).
inline FilePtr OpenArchiveFile(const std::string& path) {
  FilePtr file(std::fopen(path.c_str(), "rb"));
  struct stat status;
  if (file && (fstat(fileno(file.get()), &status) != 0 || !S_ISREG(status.st_mode))) file.reset();
  return file;
}

}  // namespace kv::archive_detail
