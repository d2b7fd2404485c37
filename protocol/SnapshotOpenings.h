#pragma once

// Most messages of a demo hold one snapshot and nothing before it: the
// reliable acknowledge, the snapshot command and its server time open them,
// and the snapshot's body, which a scan does not need, follows. Their
// openings are decoded several messages at a time: within one message each
// code starts where the one before ends, so decoding it is a chain of table
// lookups; the messages do not depend on each other, so the processor works
// on the chains of a whole batch at once.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kv::protocol {

inline constexpr std::size_t kOpeningBatch = 8;

// For each of `count` (at most kOpeningBatch) Huffman-coded messages: the
// server time of its snapshot when the message opens with one and goes on
// past its server time, exactly as the whole walk would find it; no value
// for any other message, which the whole walk must read.
void SnapshotTimes(const std::string_view* messages, std::size_t count, std::optional<std::int32_t>* times);

}  // namespace kv::protocol
