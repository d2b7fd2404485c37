#pragma once

// The program's private display font, made available for one run: written to
// "QUAKE___.ttf" in the current working directory and registered at start-up,
// unregistered and deleted at exit. Every failure is silent; the windows then
// show a substitute font.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Platform.h"

namespace kv {

inline constexpr char kPrivateFontFileName[] = "QUAKE___.ttf";

class PrivateFont {
 public:
  explicit PrivateFont(FontRegistry& registry);
  ~PrivateFont();  // runs Remove when it has not run yet
  PrivateFont(const PrivateFont&) = delete;
  PrivateFont& operator=(const PrivateFont&) = delete;

  // Writes font_data to kPrivateFontFileName in the current working directory
  // and registers that file. A file of that name with other contents is the
  // user's: it is left alone and the font is registered from memory instead.
  // A file with the same contents is a leftover of an earlier run and is
  // taken as ours.
  void Install(const std::vector<std::uint8_t>& font_data);

  // Unregisters the font and deletes the file when it is ours.
  void Remove();

 private:
  FontRegistry& registry_;
  std::string owned_path_;  // absolute path of the file to delete at exit, or empty
  bool registered_ = false;
};

}  // namespace kv
