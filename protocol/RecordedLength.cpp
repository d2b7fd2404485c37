/*
 * Sums the closed spans and the one still open, leaving both unchanged.
 */
#include "protocol/RecordedLength.h"

namespace kv::protocol {

std::optional<std::int64_t> RecordedLength::Milliseconds() const {
  if (!first_) return closed_;
  return closed_.value_or(0) + (std::int64_t{last_} - *first_);
}

}  // namespace kv::protocol
