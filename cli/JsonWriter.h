#pragma once

// A small writer of indented JSON text. Strings are byte strings as the demo
// files hold them: valid UTF-8 is kept, any other string is read as Latin-1,
// so the output is always valid UTF-8.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

class JsonWriter {
 public:
  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }
  // The key of the next value inside an object.
  void Key(std::string_view key);
  void String(std::string_view bytes);
  void Number(std::int64_t value);
  void Bool(bool value);
  void Null();

  // The text written so far, ending in a line break once the outermost value
  // is closed.
  const std::string& Text() const { return out_; }

 private:
  void Open(char bracket);
  void Close(char bracket);
  void BeforeValue();
  void NewLine();

  std::string out_;
  // Per open object or array: whether it holds a value yet.
  std::vector<bool> filled_;
  bool after_key_ = false;
};

// The bytes as a JSON string literal, quotes included.
std::string JsonString(std::string_view bytes);

}  // namespace kv
