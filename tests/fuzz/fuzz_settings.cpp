// Reads arbitrary text as a settings file, then writes every setting and
// checks that the written file reads back with the written values and that
// no line of the original is lost.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/ProfileFile.h"
#include "core/SettingsFile.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// Counts line breaks, plus one for a last line without its own: "a\nb" gives 2, "a\n" gives 1 and
// empty text 0.
std::size_t CountLines(std::string_view text) {
  std::size_t lines = 0;
  for (char c : text) lines += c == '\n';
  return lines + (!text.empty() && text.back() != '\n');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  kv::ProfileFile file = kv::ProfileFile::Parse(text);
  const kv::Settings read = kv::ReadSettings(file, kv::kDesignedBounds);

  kv::Settings changed = read;
  // The blank inside the path and the minus sign of the width must both survive writing and
  // parsing.
  changed.q3a_dir = "/games/quake 3";
  changed.width = -123;
  // Flipped from the value just read, so a write that had no effect would show up in the reread.
  changed.loop_demos = !read.loop_demos;
  const char* const keys[][2] = {
      {"Directories", "q3a_dir"}, {"Directories", "demos_dir"}, {"MainWindow", "left"},
      {"MainWindow", "top"},      {"MainWindow", "width"},      {"MainWindow", "height"},
      {"Demos", "loop_demos"},    {"Demos", "time_demos"},      {"Global", "no_hints"},
      {"Global", "play_sounds"},  {"Global", "play_musics"},
  };
  // This pass must come first: it puts the input's size under every key, and the three writes
  // after it replace that value where an exact one is checked.
  for (const auto& [section, key] : keys) file.Write(section, key, std::to_string(size));
  file.Write("Directories", "q3a_dir", changed.q3a_dir);
  file.Write("MainWindow", "width", std::to_string(changed.width));
  file.Write("Demos", "loop_demos", changed.loop_demos ? "1" : "0");

  const std::string written = file.Text();
  const kv::ProfileFile again = kv::ProfileFile::Parse(written);
  // Parsing the written text and producing it again must change no byte.
  Check(again.Text() == written);
  // Not an equality, since writing a key the input lacks may add lines.
  Check(CountLines(written) >= CountLines(text));
  for (const auto& [section, key] : keys) Check(again.Find(section, key).has_value());
  const kv::Settings reread = kv::ReadSettings(again, kv::kDesignedBounds);
  Check(reread.q3a_dir == changed.q3a_dir);
  Check(reread.width == changed.width);
  Check(reread.loop_demos == changed.loop_demos);
  return 0;
}
