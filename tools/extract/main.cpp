// kv-extract ARCHIVE MEMBER: writes one member of a ZIP (.pk3) archive to
// standard output, looked up in the archive's directory and extracted whole
// into memory with its CRC checked, as the program loads level shots and
// sounds. MEMBER may separate directories with '/' or '\'.
// Exit status: 0 written, 1 the member cannot be had or written, 2 wrong usage.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "archive/ArchiveMember.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kv-extract ARCHIVE MEMBER\n");
    return 2;
  }
  std::string member = argv[2];
  std::replace(member.begin(), member.end(), '/', '\\');
  const std::optional<kv::MemberImage> image = kv::ExtractArchiveMember(argv[1], member);
  if (!image) {
    std::fprintf(stderr, "kv-extract: cannot extract %s from %s\n", argv[2], argv[1]);
    return 1;
  }
  const std::uint8_t* data = image->bytes.get();
  std::size_t left = image->size;
  while (left > 0) {
    const ssize_t n = write(STDOUT_FILENO, data, left);
    if (n <= 0) return 1;
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  return 0;
}
