#pragma once

// Most messages of a demo hold one snapshot and nothing before it: the
// reliable acknowledge, the snapshot command and its server time open them,
// and the snapshot's body, which a scan does not need, follows. Their
// openings are decoded several messages at a time: within one message each
// code starts where the one before ends, so decoding it is a chain of table
// lookups; the messages do not depend on each other, so the processor works
// on the chains of a whole batch at once.
//
// Messages in a row mostly open alike: the acknowledge changes only when the
// recording client sent the server a command, and the upper half of the
// server time once a minute. The code is prefix-free, so bits equal to codes
// already decoded decode to the same symbols: when every message of a batch
// repeats the last acknowledge and command, or the time's last upper half,
// each message takes them with one comparison instead of their lookups.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kv::protocol {

class HuffmanCode;

inline constexpr std::size_t kOpeningBatch = 8;

class SnapshotOpenings {
 public:
  // For each of `count` (at most kOpeningBatch) Huffman-coded messages, which
  // follow those of the calls before in the file: the server time of its
  // snapshot when the message opens with one and goes on past its server
  // time, exactly as the whole walk would find it; no value for any other
  // message, which the whole walk must read.
  void Times(const std::string_view* messages, std::size_t count, std::optional<std::int32_t>* times);

 private:
  // A run of codes seen before: its bits (the low `length` bits) and what
  // they decode to.
  struct KnownCodes {
    std::uint64_t bits = 0;
    std::uint32_t length = 0;
    std::uint32_t value = 0;
  };
  static constexpr std::uint32_t kMostMisses = 6;

  void BatchTimes(const std::string_view* batch, std::size_t count, const HuffmanCode& code,
                  std::optional<std::int32_t>* times);
  bool RepeatedTimes(const std::string_view* batch, std::size_t count, const HuffmanCode& code,
                     std::optional<std::int32_t>* times) const;
  void Learn(const std::string_view* batch, std::size_t count, const HuffmanCode& code,
             const std::optional<std::int32_t>* times);

  bool known_ = false;
  KnownCodes opening_;     // the acknowledge and the snapshot command
  KnownCodes time_upper_;  // the server time's two upper bytes, `value` in place
  std::uint32_t misses_ = 0;
  std::uint32_t paused_ = 0;
};

}  // namespace kv::protocol
