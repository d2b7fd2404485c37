#include "protocol/RecordedLength.h"

namespace kv::protocol {

void RecordedLength::GameState() {
  if (!first_) return;
  closed_ = closed_.value_or(0) + (std::int64_t{last_} - *first_);
  first_.reset();
}

void RecordedLength::Snapshot(std::int32_t server_time) {
  if (!first_ || server_time < last_) first_ = server_time;
  last_ = server_time;
}

std::optional<std::int64_t> RecordedLength::Milliseconds() const {
  if (!first_) return closed_;
  return closed_.value_or(0) + (std::int64_t{last_} - *first_);
}

}  // namespace kv::protocol
