#include "core/ProfileFile.h"

#include "core/FileRead.h"
#include "core/FileReplace.h"

namespace kv {
namespace {

constexpr char kBlanks[] = " \t\r";  // a stray CR of a mixed line end counts as blank

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The section name of a "[name]" line, or no value for any other line.
std::optional<std::string> SectionName(const std::string& line) {
  const std::string text = Trim(line);
  if (text.empty() || text.front() != '[') return std::nullopt;
  const auto close = text.find(']');
  if (close == std::string::npos) return std::nullopt;
  return Trim(text.substr(1, close - 1));
}

// The key of a "key=value" line, or no value for a line without "=".
std::optional<std::string> KeyName(const std::string& line) {
  const auto equals = line.find('=');
  if (equals == std::string::npos) return std::nullopt;
  return Trim(line.substr(0, equals));
}

bool IsQuote(char c) { return c == '"' || c == '\''; }

// A value held in one matching pair of double or single quotes.
bool IsQuoted(const std::string& value) {
  return value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front();
}

// The value of a "key=value" line: trimmed, and one pair of surrounding
// quotes dropped, as hand-written settings files quote paths with blanks.
std::string ValueOf(const std::string& line) {
  std::string value = Trim(line.substr(line.find('=') + 1));
  if (IsQuoted(value)) value = value.substr(1, value.size() - 2);
  return value;
}

// The text written for a value so that ValueOf gives it back: quoted when
// its own blanks at either end or its own surrounding quotes would be lost.
std::string StoredValue(const std::string& value) {
  const auto blank = [](char c) { return std::string_view(kBlanks).find(c) != std::string_view::npos; };
  const bool loses_blanks = !value.empty() && (blank(value.front()) || blank(value.back()));
  return loses_blanks || IsQuoted(value) ? "\"" + value + "\"" : value;
}

// Lines [begin, end) of the first section called `section`, begin being the
// line after its header; no value when the section is missing.
std::optional<std::pair<std::size_t, std::size_t>> SectionRange(
    const std::vector<std::string>& lines, const std::string& section) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto name = SectionName(lines[i]);
    if (!name || !SameName(*name, section)) continue;
    std::size_t end = i + 1;
    while (end < lines.size() && !SectionName(lines[end])) ++end;
    return std::make_pair(i + 1, end);
  }
  return std::nullopt;
}

std::optional<std::size_t> KeyLine(const std::vector<std::string>& lines, std::size_t begin,
                                   std::size_t end, const std::string& key) {
  for (std::size_t i = begin; i < end; ++i) {
    const auto name = KeyName(lines[i]);
    if (name && SameName(*name, key)) return i;
  }
  return std::nullopt;
}

}  // namespace

ProfileFile ProfileFile::Load(const std::string& path) {
  const auto text = ReadFileWhole(path, kMaxProfileBytes);
  return text ? Parse(*text) : ProfileFile();
}

ProfileFile ProfileFile::Parse(std::string_view text) {
  ProfileFile profile;
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    // The first line decides the file's line end; CRs elsewhere stay in their lines.
    if (profile.lines_.empty() && !line.empty() && line.back() == '\r') profile.line_end_ = "\r\n";
    if (profile.line_end_ == "\r\n" && !line.empty() && line.back() == '\r') line.pop_back();
    profile.lines_.push_back(std::move(line));
    start = end + 1;
  }
  return profile;
}

std::optional<std::string> ProfileFile::Find(const std::string& section,
                                             const std::string& key) const {
  const auto range = SectionRange(lines_, Trim(section));
  if (!range) return std::nullopt;
  const auto line = KeyLine(lines_, range->first, range->second, Trim(key));
  if (!line) return std::nullopt;
  std::string value = ValueOf(lines_[*line]);
  if (value.size() > kMaxProfileValueLength) value.resize(kMaxProfileValueLength);
  return value;
}

std::string ProfileFile::Read(const std::string& section, const std::string& key,
                              const std::string& fallback) const {
  return Find(section, key).value_or(fallback);
}

void ProfileFile::Write(const std::string& section, const std::string& key,
                        const std::string& value) {
  const std::string name = Trim(section);
  const std::string line = Trim(key) + "=" + StoredValue(value);
  const auto range = SectionRange(lines_, name);
  if (!range) {
    if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.push_back("");
    lines_.push_back("[" + name + "]");
    lines_.push_back(line);
    return;
  }
  if (const auto at = KeyLine(lines_, range->first, range->second, Trim(key))) {
    lines_[*at] = line;
    return;
  }
  // After the section's last non-blank line, so blank lines that part it
  // from the next section stay where they are.
  std::size_t insert_at = range->second;
  while (insert_at > range->first && Trim(lines_[insert_at - 1]).empty()) --insert_at;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insert_at), line);
}

std::string ProfileFile::Text() const {
  std::string text;
  for (const auto& line : lines_) text += line + line_end_;
  return text;
}

void ProfileFile::Save(const std::string& path) const { ReplaceFileWhole(path, Text()); }

}  // namespace kv
