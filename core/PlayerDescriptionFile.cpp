/*
 * Keeps one text file per player name in a folder, with CR LF line ends on disk and LF in memory.
 * Reading and writing both take the path from PlayerDescriptionPath, which refuses unusable names.
 * For a refused name, reading gives empty text while writing throws.
 */
#include "core/PlayerDescriptionFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <stdexcept>

#include "core/FileRead.h"
#include "core/FileReplace.h"

namespace kv {
namespace {

constexpr std::string_view kExtension = ".description";

// The longest file name the folder's file system takes.
std::size_t NameLimit(const std::string& dir) {
  const long limit = ::pathconf(dir.c_str(), _PC_NAME_MAX);
  // pathconf gives -1 on failure or when there is no fixed limit.
  return limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
}

std::string LineEndsToLf(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      out.push_back(text[i]);
      continue;
    }
    out.push_back('\n');
    // Skips the LF of a CR LF pair, so "a\r\n\rb" becomes "a\n\nb".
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

}  // namespace

std::optional<std::string> PlayerDescriptionPath(const std::string& dir, std::string_view name) {
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  // The explicit length 4 keeps the zero byte in the set, which would otherwise end before it.
  if (name.find_first_of(std::string_view("\\/:\0", 4)) != std::string_view::npos) return std::nullopt;
  // Counted in bytes: a limit of 255 leaves 243 for the name.
  if (name.size() + kExtension.size() > NameLimit(dir)) return std::nullopt;
  return dir + "/" + std::string(name) + std::string(kExtension);
}

std::string ReadPlayerDescription(const std::string& dir, std::string_view name) {
  const std::optional<std::string> path = PlayerDescriptionPath(dir, name);
  if (!path) return {};
  struct stat status {};
  // Only a missing file counts as no description; after other stat failures the read is still
  // tried, and throws if it fails.
  if (::stat(path->c_str(), &status) != 0 && errno == ENOENT) return {};
  const std::optional<std::string> bytes = ReadFileWhole(*path);
  if (!bytes)
    throw std::runtime_error("Cannot open file " + *path + " (" + std::strerror(errno) + ")");
  return LineEndsToLf(*bytes);
}

void WritePlayerDescription(const std::string& dir, std::string_view name, std::string_view text) {
  const std::optional<std::string> path = PlayerDescriptionPath(dir, name);
  if (!path) {
    // A zero byte would end the message early; it is shown as "\0".
    std::string shown;
    for (const char c : name) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
    throw std::runtime_error("Cannot create file " + dir + "/" + shown + std::string(kExtension) +
                             " (this player name cannot be used as a file name)");
  }
  ReplaceFileWhole(*path, LineEndsToCrLf(text));
}

}  // namespace kv
