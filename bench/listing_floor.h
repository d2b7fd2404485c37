#pragma once

// The least any listing of a demo folder must do: open each file, read its
// first 200 bytes and close it. The files are visited in the order the
// directory gives them, as every listing must visit them.

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <clocale>
#include <cstddef>
#include <cstdlib>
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

// One pass of the floor; gives the bytes read.
inline std::size_t OpenRead200Close(const std::vector<std::string>& files) {
  char buffer[200];
  std::size_t total = 0;
  for (const std::string& file : files) {
    const int fd = ::open(file.c_str(), O_RDONLY);
    total += static_cast<std::size_t>(::read(fd, buffer, sizeof buffer));
    ::close(fd);
  }
  return total;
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
