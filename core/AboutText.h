#pragma once

// The texts of the about box and the read-me command.

#include <string>
#include <vector>

#include "core/Settings.h"

namespace kv {

// The credits that scroll in the about box: 38 lines, some ending in a blank
// that belongs to the line; the author settings appear in capitals.
std::vector<std::string> CreditLines(const Settings& settings);

// "mailto:" + address + "?cc=&subject=Kinoreel Vezidir&Body=".
std::string MailLink(const std::string& address);

// resource_dir + "/Kinoreel Vezidir 1.0 Beta.txt"
std::string ReadMePath(const std::string& resource_dir);

// resource_dir + "/Quake.ttf": the private font as the program ships it.
std::string FontFilePath(const std::string& resource_dir);

}  // namespace kv
