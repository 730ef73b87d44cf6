/*
 * Feeds literal JSON to ParseJson and checks the resulting tree, the lookups and the conversions
 * the reply models build on. Parsing is checked first for accepted text, including member order
 * and repeated keys, then for refused text, where no value and a non-empty error are expected. A
 * table then runs one value through the conversions side by side, and the last test moves, copies
 * and self-assigns a parsed tree. The tests share no state.
 */
#include <gtest/gtest.h>

#include <string>

#include "TarnwelSDK/External/JsonValue.h"

using tarnwel::JsonValue;
using tarnwel::ParseJson;

TEST(JsonValueTest, ParsesAnObjectKeepingItsOrderAndTellsNullFromAbsent)
{
    auto parsed = ParseJson(R"({"z":1,"a":null,"m":[true,"x",2.5],"n":{"k":-7}})");
    ASSERT_TRUE(parsed.value) << parsed.error;
    const JsonValue& v = *parsed.value;
    ASSERT_EQ(v.members().size(), 4u);
    EXPECT_EQ(v.members()[0].first, "z");
    EXPECT_EQ(v.members()[3].first, "n");
    ASSERT_NE(v.Find("a"), nullptr);
    EXPECT_TRUE(v.Find("a")->IsNull());
    EXPECT_EQ(v.Find("b"), nullptr);
    // Comparing the returned optional with a plain value also proves presence, since an optional
    // without a value never equals one.
    EXPECT_EQ(tarnwel::SafeObjectForKey(v, "a"), JsonValue::String(""));
    EXPECT_FALSE(tarnwel::SafeObjectForKey(v, "b"));
    EXPECT_EQ(tarnwel::ObjectForKey(v, "a"), JsonValue());
    EXPECT_EQ(v.ToJson(), R"({"z":1,"a":null,"m":[true,"x",2.5],"n":{"k":-7}})");

    // A repeated key keeps its first place and its last value, in small
    // and in large objects alike.
    EXPECT_EQ(ParseJson(R"({"a":1,"b":2,"a":3})").value->ToJson(), R"({"a":3,"b":2})");
    // Keys k0 to k39 each end in a comma, so the repeated k3 closes the list as valid JSON. The
    // count stays 40 and index 3 holds 99 instead of 3.
    std::string big = "{";
    for (int i = 0; i < 40; ++i)
        big += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    big += "\"k3\":99}";
    auto large = ParseJson(big);
    ASSERT_TRUE(large.value);
    EXPECT_EQ(large.value->members().size(), 40u);
    EXPECT_EQ(large.value->members()[3].second, JsonValue::Integer(99));
}

TEST(JsonValueTest, RefusesWhatThePlatformReaderRefuses)
{
    // With kMaxDepth at 64 this opens 65 arrays, one too many, while the 64 of the next text must
    // still parse: the limit is inclusive.
    std::string deep(tarnwel::kMaxDepth + 1, '[');
    deep += std::string(tarnwel::kMaxDepth + 1, ']');
    std::string justDeepEnough(tarnwel::kMaxDepth, '[');
    justDeepEnough += std::string(tarnwel::kMaxDepth, ']');
    EXPECT_TRUE(ParseJson(justDeepEnough).value);
    // The refused texts are blank or empty input, a bare number or string at top level, trailing
    // characters, a missing member value, a byte that is not UTF-8, unpaired surrogate escapes in
    // a value and in a key, a key cut off inside a multi-byte character, and the 65 arrays.
    for (const std::string& bad : {std::string(" "), std::string(""), std::string("12"), std::string("\"x\""),
                                   std::string("{} x"), std::string("{\"a\":}"), std::string("[\"\xff\"]"),
                                   std::string("[\"\\udc00\"]"), std::string("{\"\\ud800x\":1}"),
                                   std::string("[{\"a\":\"\"},{\"\xf0]"), deep})
    {
        auto parsed = ParseJson(bad);
        EXPECT_FALSE(parsed.value) << bad;
        EXPECT_FALSE(parsed.error.empty()) << bad;
    }
    // The letters alone fill kMaxBodyBytes, so the two brackets and two quotes put the text four
    // bytes over the limit.
    std::string big = "[\"" + std::string(tarnwel::kMaxBodyBytes, 'a') + "\"]";
    EXPECT_FALSE(ParseJson(big).value);
}

TEST(JsonValueTest, ConversionsReadRepliesAsTheModelsDo)
{
    struct Case
    {
        std::optional<JsonValue> value;
        int32_t integer;
        float real;
        bool flag;
        std::string formatted;
    };
    // The rows show where the conversions part ways. "3.5e2x" gives 3 as an integer, which stops
    // at the point, but 350 as a real, which reads the exponent. "true" is a true flag yet counts
    // 0, and "99999999999" is clamped to INT32_MAX while the real keeps its size.
    const Case cases[] = {
        {std::nullopt, 0, 0, false, "(null)"},
        {JsonValue(), 0, 0, false, ""},
        {JsonValue::Integer(77), 77, 77, true, "77"},
        {JsonValue::Number(2.75), 2, 2.75f, true, "2.75"},
        {JsonValue::Integer(0), 0, 0, false, "0"},
        {JsonValue::Boolean(true), 1, 1, true, "1"},
        {JsonValue::String("  -12abc"), -12, -12, true, "  -12abc"},
        {JsonValue::String("2048"), 2048, 2048, true, "2048"},
        {JsonValue::String("3.5e2x"), 3, 350, true, "3.5e2x"},
        {JsonValue::String("true"), 0, 0, true, "true"},
        {JsonValue::String("no"), 0, 0, false, "no"},
        {JsonValue::String("Yes"), 0, 0, true, "Yes"},
        {JsonValue::String("-007"), -7, -7, true, "-007"},
        {JsonValue::String("000"), 0, 0, false, "000"},
        {JsonValue::String("99999999999"), INT32_MAX, 99999999999.0f, true, "99999999999"},
        {JsonValue::Array(), 0, 0, false, "[]"},
    };
    for (const Case& c : cases)
    {
        std::string label = tarnwel::FormatValue(c.value);
        EXPECT_EQ(tarnwel::IntValue(c.value), c.integer) << label;
        EXPECT_FLOAT_EQ(tarnwel::FloatValue(c.value), c.real) << label;
        EXPECT_EQ(tarnwel::BoolValue(c.value), c.flag) << label;
        EXPECT_EQ(tarnwel::FormatValue(c.value), c.formatted) << label;
        // Absent and null fields are shown as empty text; the rest unchanged.
        const JsonValue shown = tarnwel::NSStringNotNull::notNullString(c.value);
        EXPECT_EQ(shown, c.value && !c.value->IsNull() ? *c.value : JsonValue::String("")) << label;
    }
}

TEST(JsonValueTest, CopiesMovesAndAssignmentsFromItsOwnPartsKeepTheContent)
{
    // The long list text exceeds the inline buffer of the common std::string implementations, so
    // copies and moves here also handle heap storage.
    const std::string text = R"({"list":[1,"a text longer than fifteen bytes",{"k":2.5}],"n":7})";
    JsonValue original = *ParseJson(text).value;
    JsonValue copy = original;
    EXPECT_EQ(copy, original);
    JsonValue moved = std::move(copy);
    EXPECT_EQ(moved.ToJson(), text);
    EXPECT_TRUE(copy.IsNull());  // NOLINT(bugprone-use-after-move): a moved value is null

    // A value assigned one of its own members, by copy and by move.
    JsonValue self = original;
    // The source lives inside the destination, so an assignment that released the old tree before
    // copying would read freed memory.
    self = self.Find("list")->items()[2];
    EXPECT_EQ(self.ToJson(), R"({"k":2.5})");
    JsonValue taken = original;
    // Find returns a pointer to const, and moving from a const value would pick the copy
    // assignment; the cast makes this exercise the move.
    taken = std::move(const_cast<JsonValue&>(*taken.Find("list")));
    EXPECT_EQ(taken.ToJson(), R"([1,"a text longer than fifteen bytes",{"k":2.5}])");

    // Another type's accessors answer empty, and numbers keep both forms.
    EXPECT_TRUE(original.items().empty());
    EXPECT_TRUE(original.string().empty());
    EXPECT_TRUE(JsonValue::String("x").members().empty());
    EXPECT_EQ(original.Find("n")->number(), 7.0);
    // 2.5 is not integral, so integer() answers 0 and does not truncate to 2.
    EXPECT_EQ(JsonValue::Number(2.5).integer(), 0);
    EXPECT_EQ(JsonValue::Integer(1) , JsonValue::Number(1.0));
}
