#pragma once

#include <string>

namespace kv {

// The user's home folder: $HOME, else the password database's entry; empty
// when neither is known.
std::string UserHomeDirectory();

}  // namespace kv
