// The JSON text: layout, and strings made of any bytes.

#include "cli/JsonWriter.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

// The choice between UTF-8 and Latin-1 is made for the whole string. In the mixed case the valid
// pair C3 A9 is followed by a stray E9, so all three bytes are converted one by one, to C3 83, C2
// A9 and C3 A9.
TEST(JsonWriter, StringsOfAnyBytesAreValidUtf8) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "\"plain\""},
      {"say \"hi\" \\o/", "\"say \\\"hi\\\" \\\\o/\""},
      {"tab\tline\nret\r", "\"tab\\tline\\nret\\r\""},
      {std::string("nul\0bell\x07" "del\x7f", 13), "\"nul\\u0000bell\\u0007del\\u007f\""},
      {"caf\xc3\xa9 \xe2\x82\xac", "\"caf\xc3\xa9 \xe2\x82\xac\""},     // UTF-8 kept
      {"caf\xe9", "\"caf\xc3\xa9\""},                                  // Latin-1 converted
      {"\xc3\xa9\xe9", "\"\xc3\x83\xc2\xa9\xc3\xa9\""},                 // mixed: all Latin-1
      {"\xc0\xaf", "\"\xc3\x80\xc2\xaf\""},                              // overlong form
      {"\xed\xa0\x80", "\"\xc3\xad\xc2\xa0\xc2\x80\""},                  // surrogate
      {"\xe2\x82", "\"\xc3\xa2\xc2\x82\""},                              // cut short
  };
  for (const auto& [bytes, json] : cases) {
    SCOPED_TRACE(json);
    EXPECT_EQ(JsonString(bytes), json);
  }
}

// The caller gives no commas or line breaks; the writer places them from the nesting and from what
// came before.
TEST(JsonWriter, NestedValuesAreIndented) {
  JsonWriter json;
  json.BeginArray();
  json.BeginObject();
  json.Key("n");
  json.Number(-3);
  json.Key("empty");
  // An array closed without a value stays on its key's line as [].
  json.BeginArray();
  json.EndArray();
  json.Key("none");
  json.Null();
  json.Key("yes");
  json.Bool(true);
  json.EndObject();
  // A value after a closed object puts the comma behind the brace.
  json.String("x");
  json.EndArray();
  EXPECT_EQ(json.Text(),
            "[\n  {\n    \"n\": -3,\n    \"empty\": [],\n    \"none\": null,\n    \"yes\": true\n  },\n"
            "  \"x\"\n]\n");
}

}  // namespace
}  // namespace kv
