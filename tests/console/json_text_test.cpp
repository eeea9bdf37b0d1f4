// The JSON texts of --json: ASCII only, and read back as the text they hold.
#include "console/json_text.h"

#include "platform/gbk.h"
#include "version.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zc {
namespace {

TEST(JsonTextTest, StringsEscapeQuotesBackslashesControlsAndEverythingBeyondAscii) {
    const struct {
        std::string text;
        std::string json;
    } cases[] = {
        {"", R"("")"},
        {"Chrome 1.0", R"("Chrome 1.0")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"C:\\Temp\\", R"("C:\\Temp\\")"},
        {"a\tb\r\n\x7f", R"("a\u0009b\u000d\u000a\u007f")"},
        {"谷歌", R"("\u8c37\u6b4c")"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JsonString(c.text), c.json) << c.text;
        EXPECT_EQ(Utf8OfText(c.text), nlohmann::json::parse(c.json).get<std::string>()) << c.text;
    }
}

TEST(JsonTextTest, ObjectsAndArraysKeepTheirOrder) {
    EXPECT_EQ(JsonObject({}), "{}");
    EXPECT_EQ(JsonArray({}), "[]");
    const std::string document =
        JsonObject({{"b", JsonBool(true)}, {"a", JsonArray({JsonString("x"), JsonBool(false)})}});
    EXPECT_EQ(document, R"({"b":true,"a":["x",false]})");
    EXPECT_TRUE(nlohmann::json::accept(document));
}

// A script reads the version and the layout number before anything else.
TEST(JsonTextTest, DocumentsBeginWithTheVersionAndTheSchemaNumber) {
    EXPECT_EQ(JsonDocument({{"rules", JsonArray({})}}),
              std::string(R"({"version":")") + ZC_VERSION_TEXT + R"(","schema":1,"rules":[]})");
    EXPECT_EQ(JsonDocument({}), std::string(R"({"version":")") + ZC_VERSION_TEXT + R"(","schema":1})");
}

} // namespace
} // namespace zc
