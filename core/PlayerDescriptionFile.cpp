#include "core/PlayerDescriptionFile.h"

#include <unistd.h>

#include <climits>
#include <stdexcept>

#include "core/DescriptionFile.h"

namespace kv {
namespace {

constexpr std::string_view kExtension = ".description";

// The longest file name the folder's file system takes.
std::size_t NameLimit(const std::string& dir) {
  const long limit = ::pathconf(dir.c_str(), _PC_NAME_MAX);
  return limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
}

}  // namespace

std::optional<std::string> PlayerDescriptionPath(const std::string& dir, std::string_view name) {
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  if (name.find_first_of(std::string_view("\\/:\0", 4)) != std::string_view::npos) return std::nullopt;
  if (name.size() + kExtension.size() > NameLimit(dir)) return std::nullopt;
  return dir + "/" + std::string(name) + std::string(kExtension);
}

std::string ReadPlayerDescription(const std::string& dir, std::string_view name) {
  const std::optional<std::string> path = PlayerDescriptionPath(dir, name);
  if (!path) return {};
  return ReadDescription(*path).value_or(std::string());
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
  WriteDescription(*path, text);
}

}  // namespace kv
