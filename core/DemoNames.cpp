/*
 * Maps demo-list entry names to file names and checks renames, with the extension
 * protocol::ProtocolOfDemoName recognises as the only sign of format.
 */
#include "core/DemoNames.h"

#include "protocol/DemoProtocol.h"

namespace kv {
namespace {

constexpr std::size_t kExtensionLength = 6;  // ".dm_68"

}  // namespace

std::string DemoFileName(const std::string& demo_name) {
  return protocol::ProtocolOfDemoName(demo_name) ? demo_name : demo_name + ".dm3";
}

std::string RenamedDemoName(const std::string& old_name, const std::string& typed) {
  const std::optional<int> protocol = protocol::ProtocolOfDemoName(old_name);
  if (!protocol || protocol::ProtocolOfDemoName(typed) == protocol) return typed;
  // With old_name "duel.dm_68", typing "final" gives "final.dm_68", the old extension's letter
  // case included.
  return typed + old_name.substr(old_name.size() - kExtensionLength);
}

bool KeepsDemoFormat(const std::string& old_name, const std::string& new_name) {
  // Two names without a later format's extension both give no value, which compares equal.
  return protocol::ProtocolOfDemoName(old_name) == protocol::ProtocolOfDemoName(new_name);
}

}  // namespace kv
