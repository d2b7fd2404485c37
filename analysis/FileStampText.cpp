/*
 * Formats a file's size and its modification time for display, the time through strftime in the
 * current locale.
 */
#include "analysis/FileStampText.h"

#include <array>

namespace kv {
namespace {

constexpr std::uint64_t kMegabyte = 1048576;
constexpr std::uint64_t kKilobyte = 1024;

std::string FormatTime(const char* format, const std::tm& local) {
  std::array<char, 256> buffer{};
  // strftime returns 0 when the result does not fit, which gives an empty string.
  const std::size_t length = std::strftime(buffer.data(), buffer.size(), format, &local);
  return std::string(buffer.data(), length);
}

}  // namespace

std::string SizeText(std::uint64_t size, std::string_view decimal_point) {
  if (size < kMegabyte) return std::to_string(size / kKilobyte) + " KB";
  // Hundredths of a megabyte, rounded half up, without overflow for any size.
  std::uint64_t whole = size / kMegabyte;
  std::uint64_t hundredths = ((size % kMegabyte) * 100 + kMegabyte / 2) / kMegabyte;
  // Rounding can reach a full megabyte: 2,097,151 bytes give whole 1 and hundredths 100, which
  // become "2.00 MB".
  if (hundredths == 100) {
    ++whole;
    hundredths = 0;
  }
  std::string text = std::to_string(whole);
  text.append(decimal_point);
  // Keeps two decimals: 5 hundredths must read "05", not "5".
  if (hundredths < 10) text.push_back('0');
  text += std::to_string(hundredths);
  text += " MB";
  return text;
}

std::string RecordedText(std::time_t time) {
  std::tm local{};
  if (::localtime_r(&time, &local) == nullptr) return {};
  local.tm_sec -= local.tm_sec % 2;
  std::string text = FormatTime("%x", local);
  if (local.tm_hour != 0 || local.tm_min != 0 || local.tm_sec != 0) {
    text += ' ';
    text += FormatTime("%X", local);
  }
  return text;
}

}  // namespace kv
