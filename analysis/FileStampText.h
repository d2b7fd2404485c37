#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace kv {

// A file size as text: megabytes with two decimals and " MB" from 1,048,576
// bytes on ("1.50 MB", with the given decimal separator), else whole
// kilobytes and " KB" ("1023 KB").
std::string SizeText(std::uint64_t size, std::string_view decimal_point);

// A file time as text in the current C locale (LC_TIME): the short date, a
// blank and the long time, in local time with two-second precision (odd
// seconds round down). At exactly midnight the time part is left out.
std::string RecordedText(std::time_t time);

}  // namespace kv
