#pragma once

// The least any listing of a demo folder must do: open each file, read its
// first 200 bytes and close it; for the later formats, whose recorded length
// the listing reads at both ends, its first 16 KiB and its last 32 KiB. The files are visited in the order the
// directory gives them, as every listing must visit them, and opened by name
// within the open folder, as the listing opens them.

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <clocale>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

namespace kv::bench {

// The names of the files in `dir`, in the order the directory gives them.
inline std::vector<std::string> FilesInDirectoryOrder(const std::string& dir) {
  std::vector<std::string> files;
  DIR* stream = ::opendir(dir.c_str());
  if (stream == nullptr) return files;
  while (const dirent* item = ::readdir(stream)) {
    if (item->d_name[0] != '.') files.push_back(item->d_name);
  }
  ::closedir(stream);
  return files;
}

// A folder of `count` demo files in the temporary folder, named "Demo <n>"
// plus `extension` in a scrambled order, file i holding content(i); removed
// with its files when the folder goes.
class DemoFolder {
 public:
  DemoFolder(int count, const std::string& extension, const std::function<std::string(int)>& content) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kv-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
    for (int i = 0; i < count; ++i) {
      const std::string name = "Demo " + std::to_string(i * 7919 % count) + extension;
      std::ofstream(path_ + "/" + name, std::ios::binary) << content(i);
    }
    files_ = FilesInDirectoryOrder(path_);
  }
  DemoFolder(const DemoFolder&) = delete;
  DemoFolder& operator=(const DemoFolder&) = delete;
  ~DemoFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  const std::string& path() const { return path_; }
  // The files' names, in the order the directory gives them.
  const std::vector<std::string>& files() const { return files_; }

 private:
  std::string path_;
  std::vector<std::string> files_;
};

// Opens each of the files `names` in `dir`, reads up to buffer.size() bytes
// of it and closes it; gives the bytes read.
inline std::size_t OpenReadClose(const std::string& dir, const std::vector<std::string>& names,
                                 std::span<char> buffer) {
  const int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  std::size_t total = 0;
  for (const std::string& name : names) {
    const int fd = ::openat(dir_fd, name.c_str(), O_RDONLY);
    total += static_cast<std::size_t>(::read(fd, buffer.data(), buffer.size()));
    ::close(fd);
  }
  ::close(dir_fd);
  return total;
}

// One pass of the later formats' floor: opens each of the files `names` in
// `dir`, reads its first 16 KiB and its last 32 KiB and closes it; gives the
// bytes read.
inline std::size_t OpenReadHeadAndTailClose(const std::string& dir, const std::vector<std::string>& names) {
  static char head[16384];
  static char tail[32768];
  const int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  std::size_t total = 0;
  for (const std::string& name : names) {
    const int fd = ::openat(dir_fd, name.c_str(), O_RDONLY);
    total += static_cast<std::size_t>(::read(fd, head, sizeof head));
    ::lseek(fd, -static_cast<off_t>(sizeof tail), SEEK_END);
    total += static_cast<std::size_t>(::read(fd, tail, sizeof tail));
    ::close(fd);
  }
  ::close(dir_fd);
  return total;
}

// One pass of the floor; gives the bytes read.
inline std::size_t OpenRead200Close(const std::string& dir, const std::vector<std::string>& names) {
  char buffer[200];
  return OpenReadClose(dir, names, buffer);
}

// Sets the user's locale to `name` ("C" or a locale compiled into the build
// folder, as the tests do); false when it is not there.
inline bool UseLocale(const char* name) {
#ifdef KV_TEST_LOCALES_DIR
  ::setenv("LOCPATH", KV_TEST_LOCALES_DIR, 1);  // glibc reads it at every setlocale
#endif
  const bool ok = std::setlocale(LC_ALL, name) != nullptr;
  ::unsetenv("LOCPATH");
  return ok;
}

}  // namespace kv::bench
