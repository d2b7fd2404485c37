/*
 * Reads and writes a demo's description file, keeping text in memory with LF line ends and on disk
 * with CR LF. ReadDescription and WriteDescription convert at that boundary, so callers handle
 * only LF in what they read.
 */
#include "core/DescriptionFile.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "core/FileRead.h"
#include "core/FileReplace.h"

namespace kv {

std::string DescriptionFilePath(const std::string& map_description_dir,
                                const std::string& demo_name) {
  return map_description_dir + "/" + demo_name + ".description";
}

// CR LF and a lone CR each become one LF: "a\r\nb\rc" gives "a\nb\nc", while "\r\r\n" gives two
// line ends.
std::string LineEndsToLf(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      out.push_back(text[i]);
      continue;
    }
    out.push_back('\n');
    if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  return out;
}

std::string LineEndsToCrLf(std::string_view text) {
  // Going through LF first keeps an existing CR LF from becoming CR CR LF.
  const std::string lf = LineEndsToLf(text);
  std::string out;
  out.reserve(lf.size() + lf.size() / 16);
  for (const char c : lf) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  return out;
}

std::optional<std::string> ReadDescription(const std::string& path) {
  std::optional<std::string> bytes = ReadFileWhole(path, kMaxDescriptionBytes);
  if (!bytes) {
    // Only a missing file counts as no description; other failures throw, so an unreadable
    // description is not mistaken for an absent one.
    if (errno == ENOENT) return std::nullopt;  // no description written yet
    if (errno == EFBIG)
      throw std::runtime_error("Cannot read file " + path + " (it is larger than " +
                               ByteCapText(kMaxDescriptionBytes) + ", the most a description may hold)");
    throw std::runtime_error("Cannot read file " + path + " (" + std::strerror(errno) + ")");
  }
  return LineEndsToLf(*bytes);
}

void WriteDescription(const std::string& path, std::string_view text) {
  ReplaceFileWhole(path, LineEndsToCrLf(text));
}

}  // namespace kv
