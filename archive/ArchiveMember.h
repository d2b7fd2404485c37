#pragma once

// Taking one member out of a game archive into memory: looked up by name in the
// archive's directory, then extracted whole, with Escape as the abort key.

#include <cstdint>
#include <optional>
#include <string>

#include "archive/MemberImage.h"

namespace kv {

// The largest member the program loads. Its buffer is allocated from the size
// the archive's directory gives, so this bounds what a damaged directory can
// ask for. The game's largest assets are its music: six minutes of CD-quality
// stereo WAVE take 60 MiB; level shots and icons take well under 1 MiB.
inline constexpr std::int32_t kMaxMemberSize = 64 << 20;

// member_name uses '\' between directories and is matched without regard to
// the case of a-z. No value when the archive cannot be read, holds no such
// member, the directory's size is above kMaxMemberSize or its buffer cannot be
// had, the extraction fails or is aborted, or the output is longer than that size.
std::optional<MemberImage> ExtractArchiveMember(const std::string& archive_path,
                                                const std::string& member_name);

}  // namespace kv
