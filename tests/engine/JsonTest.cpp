/*
 * Pins down how JSON text is parsed and read. parseJson reports failure in its result, the member
 * lookups return a pointer that is null when nothing matches, and the typed reads take such a
 * pointer together with a fallback. Lookup and read can therefore be chained without a check in
 * between, since a null pointer yields the fallback.
 */
#include "engine/json/Json.h"

#include <gtest/gtest.h>

#include <vector>

using namespace eng;

TEST(json, BadTextIsAnErrorValueNeverAThrow) {
    const std::vector<std::string> texts = {
        "",           "   \n",
        "{",          "{\"Code\":}",
        "[1,2] x",    "\"\xff\"",
        "nul",        "{'Code':200}",
        "{\"a\":1,}", std::string(100000, '['),
    };
    for (const std::string& text : texts) {
        JsonParseResult result;
        // Messages show at most 20 characters, because one of the texts is 100000 open brackets
        // long.
        EXPECT_NO_THROW(result = parseJson(text)) << text.substr(0, 20);
        EXPECT_FALSE(result.ok()) << text.substr(0, 20);
        EXPECT_FALSE(result.error.empty()) << text.substr(0, 20);
        EXPECT_TRUE(result.value.is_null()) << text.substr(0, 20);
    }
}

TEST(json, ReplyKeepsMembersInDocumentOrderWithTheirKeys) {
    const JsonParseResult result = parseJson(
        R"({"code":200,"Data":[{"SN":"g1","Name":"中文;English","StoreUrl":"s","ImgUrlSmall":"/i/a.png"}],"Extra":null})");
    ASSERT_TRUE(result.ok()) << result.error;
    std::vector<std::string> keys;
    for (const auto& [key, value] : result.value.items()) {
        keys.push_back(key);
    }
    // Sorting by bytes would give Data, Extra, code, as capitals come before small letters, so
    // this list proves document order.
    EXPECT_EQ(keys, (std::vector<std::string>{"code", "Data", "Extra"}));

    const Json* data = findMemberIgnoringCase(result.value, "data");
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->is_array());
    ASSERT_EQ(data->size(), 1u);
    const Json& game = (*data)[0];
    EXPECT_EQ(stringOr(findMemberIgnoringCase(game, "name"), ""), "中文;English");
    EXPECT_EQ(stringOr(findMember(game, "SN"), ""), "g1");
    EXPECT_EQ(findMember(game, "sn"), nullptr) << "exact lookup keeps case";
    EXPECT_TRUE(findMember(result.value, "Extra")->is_null());
    EXPECT_EQ(intOr(findMemberIgnoringCase(result.value, "CODE"), -1), 200);
}

TEST(json, CaseFreeLookupTakesTheFirstMatchAndNeedsAnObject) {
    const Json object = parseJson(R"({"code":1,"Code":2,"CoDe":3})").value;
    // All three keys match "CODE" and the first in the document wins, giving 1; the exact lookup
    // below picks the second and gives 2.
    EXPECT_EQ(intOr(findMemberIgnoringCase(object, "CODE"), 0), 1);
    EXPECT_EQ(intOr(findMember(object, "Code"), 0), 2);
    // A shorter or longer name must not match, so the whole key is compared and not just a prefix.
    EXPECT_EQ(findMemberIgnoringCase(object, "cod"), nullptr);
    EXPECT_EQ(findMemberIgnoringCase(object, "codes"), nullptr);
    for (const char* notObject : {"[1]", "\"Code\"", "null", "200"}) {
        const Json value = parseJson(notObject).value;
        EXPECT_EQ(findMemberIgnoringCase(value, "Code"), nullptr) << notObject;
        EXPECT_EQ(findMember(value, "Code"), nullptr) << notObject;
    }
}

// An integer read accepts a fraction-free number in range: 200.0 gives 200, but 200.5 gives the
// fallback. 18446744073709551615 is above the int64_t maximum, so intOr falls back while numberOr
// still returns a double. Strings are not converted: "200" in quotes is no number.
TEST(json, TypedReadsFallBackOnMissingOrOtherTypes) {
    struct Case {
        const char* text;
        int64_t asInt;
        double asNumber;
        std::string asString;
        bool asBool;
    };
    // Fallbacks: int -7, number -7.5, string "none", bool false.
    const Case cases[] = {
        {"200", 200, 200.0, "none", false},
        {"200.0", 200, 200.0, "none", false},
        {"200.5", -7, 200.5, "none", false},
        {"-3", -3, -3.0, "none", false},
        {"1e30", -7, 1e30, "none", false},
        {"18446744073709551615", -7, 18446744073709551615.0, "none", false},
        {"\"200\"", -7, -7.5, "200", false},
        {"true", -7, -7.5, "none", true},
        {"null", -7, -7.5, "none", false},
        {"[200]", -7, -7.5, "none", false},
    };
    for (const Case& c : cases) {
        const JsonParseResult parsed = parseJson(c.text);
        ASSERT_TRUE(parsed.ok()) << c.text;
        EXPECT_EQ(intOr(&parsed.value, -7), c.asInt) << c.text;
        EXPECT_DOUBLE_EQ(numberOr(&parsed.value, -7.5), c.asNumber) << c.text;
        EXPECT_EQ(stringOr(&parsed.value, "none"), c.asString) << c.text;
        EXPECT_EQ(boolOr(&parsed.value, false), c.asBool) << c.text;
    }
    EXPECT_EQ(intOr(nullptr, 5), 5);
    EXPECT_EQ(stringOr(nullptr, "x"), "x");
    // Uses true as the fallback, since the table's false could not be told from a plain default.
    EXPECT_TRUE(boolOr(nullptr, true));
}
