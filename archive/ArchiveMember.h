#pragma once

// Taking one member out of a game archive into memory: looked up by name in the
// archive's directory, then extracted whole, with Escape as the abort key.

#include <optional>
#include <string>

#include "archive/MemberImage.h"

namespace kv {

// member_name uses '\' between directories and is matched without regard to
// the case of a-z. No value when the archive cannot be read, holds no such
// member, or the extraction fails or is aborted.
std::optional<MemberImage> ExtractArchiveMember(const std::string& archive_path,
                                                const std::string& member_name);

}  // namespace kv
