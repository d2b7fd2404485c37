#pragma once

// Extracting one archive member into caller memory, checked against its CRC-32.

#include <cstdint>
#include <functional>
#include <string>

namespace kv {

// Told the extraction's progress in percent; answering kAbortAnswer asks for an abort.
class ProgressReceiver {
 public:
  static constexpr std::uint16_t kAbortAnswer = 0xFFFF;
  virtual ~ProgressReceiver() = default;
  virtual std::uint16_t Progress(std::uint16_t percent) = 0;
};

// What the extraction needs from the user interface. The Qt layer installs
// real ones; tests install fakes. Unset hooks do nothing / report no key.
struct UnzipHooks {
  std::function<void()> process_events;           // run all pending UI events
  std::function<bool(std::uint16_t key)> key_down;  // is this virtual key held now?
};
void SetUnzipHooks(UnzipHooks hooks);

inline constexpr std::uint16_t kEscapeKey = 27;

// Result codes.
inline constexpr int kUnzipOk = 0;
inline constexpr int kUnzipCrcError = 1;
inline constexpr int kUnzipInputError = 3;
inline constexpr int kUnzipBadData = 4;
inline constexpr int kUnzipAborted = 5;
inline constexpr int kUnzipUnsupported = 6;
inline constexpr int kUnzipEncrypted = 7;
inline constexpr int kUnzipBusy = -1;

// capacity: bytes the destination takes on entry, bytes written on return.
// abort_key: virtual-key code polled while no progress receiver is given; 0 = none.
int UnzipToMemory(const std::string& archive_path, std::uint8_t* destination,
                  std::int32_t& capacity, std::uint16_t abort_key,
                  ProgressReceiver* progress, std::int32_t header_offset);

}  // namespace kv
