/*
 * Writes one object with each kind of value and reads it back with an independent parser, so
 * commas, nesting and escapes are tested together.
 */
#include "lsp/json_writer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace lsp {
namespace {

TEST(JsonWriter, WritesWhatAParserReadsBack) {
  JsonWriter w;
  w.StartObject();
  w.Key("text");
  // The NUL is added as a string of its own, since a literal read as a C string would end at it.
  w.String("quote \" slash \\ tab \t nul " + std::string(1, '\0') + " \x1f bl\xC3\xA5");
  w.Key("list");
  w.StartArray();
  w.Int(-3);
  w.Uint(18446744073709551615u);
  w.Bool(true);
  w.Null();
  w.StartObject();
  w.EndObject();
  w.StartArray();
  w.EndArray();
  w.Raw(R"({"a":1})");
  w.EndArray();
  w.EndObject();
  const nlohmann::json back = nlohmann::json::parse(w.Text());
  EXPECT_EQ(back["text"], "quote \" slash \\ tab \t nul " + std::string(1, '\0') + " \x1f bl\xC3\xA5");
  EXPECT_EQ(back["list"].dump(), R"([-3,18446744073709551615,true,null,{},[],{"a":1}])");
}

}  // namespace
}  // namespace lsp
