// Configuration tables mapped into rows: two tables of the configuration
// prefab's shape (Tests/fixtures/config), the same scaled to about 5 MB, and
// texts at the edges of what the mapping accepts, each through both entry
// points (the table's UTF-8 bytes and a string). Every outcome, the mapped
// object as JSON or the exception's class and message, must stay what it was
// when tables went through a string and a token list: the golden file
// Tests/fixtures/config/mapped-tables.txt was written by that mapping.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/util/ConfigTableRows.h"
#include "vask/zuv/util/JsonUtil.h"

using vask::zuv::util::JsonUtil;

namespace JsonTablesTests
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// Every kind of member a row may have.
class Wide : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    void Ctor() { i32 = -1; }
    KELTO_PROPERTY_DECL(int32_t, Prop, { return prop; }, { prop = value * 2; })
    KELTO_MEMBER(int32_t, i32);
    KELTO_MEMBER(int64_t, i64);
    KELTO_MEMBER(uint32_t, u32);
    KELTO_MEMBER(int16_t, i16);
    KELTO_MEMBER(uint16_t, u16);
    KELTO_MEMBER(int8_t, i8);
    KELTO_MEMBER(uint8_t, u8);
    KELTO_MEMBER(float, f32);
    KELTO_MEMBER(double, f64);
    KELTO_MEMBER(bool, flag);
    KELTO_MEMBER(System::String*, text);
    KELTO_MEMBER(System::Object*, any);
    KELTO_MEMBER(Wide*, child);
    KELTO_MEMBER(System::Collections::Generic::List<int32_t>*, ints);
    KELTO_MEMBER(System::Collections::Generic::List<System::String*>*, texts);
    KELTO_MEMBER(System::Collections::Generic::List<Wide*>*, rows);
    KELTO_MEMBER(int32_t, prop, .Flags(Kelto::kFieldPrivate));
};
// A row whose constructor runs a full collection every 64th row, so that
// collections fall between the rows and texts of a table being mapped.
class Collecting : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    void Ctor()
    {
        static int rows = 0;
        if (++rows % 64 == 0)
            Kelto::Collect();
    }
    KELTO_MEMBER(int32_t, id);
    KELTO_MEMBER(System::String*, name);
    KELTO_MEMBER(System::String*, tag);
};
class CollectingTable : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(System::Collections::Generic::List<Collecting*>*, rows);
};
// Rows whose member names are longer than a key matched in two words.
class LongNamed : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int32_t, aMemberWithALongName);
    KELTO_MEMBER(System::String*, anotherLongNamedText);
    KELTO_MEMBER(System::Collections::Generic::List<LongNamed*>*, rowsWithLongNames);
};
// A member the mapping has no number for.
class Unsigned64 : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(uint64_t, u64);
};
}  // namespace JsonTablesTests
KELTO_DEFINE_NAMED(JsonTablesTests::Wide, "Tests", "Wide")
KELTO_DEFINE_NAMED(JsonTablesTests::Unsigned64, "Tests", "Unsigned64")
KELTO_DEFINE_NAMED(JsonTablesTests::Collecting, "Tests", "Collecting")
KELTO_DEFINE_NAMED(JsonTablesTests::LongNamed, "Tests", "LongNamed")
KELTO_DEFINE_NAMED(JsonTablesTests::CollectingTable, "Tests", "CollectingTable")

namespace
{
using namespace std::string_literals;
using JsonTablesTests::Wide;
using Kelto::ScriptClass;

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

enum class Entry
{
    Bytes,
    Text,
    BytesThroughRapidJson,
};

std::string Outcome(ScriptClass* klass, const std::string& text, Entry entry)
{
    try
    {
        System::Object* mapped = nullptr;
        if (entry != Entry::Text)
        {
            auto* bytes = Kelto::Array<uint8_t>::New(static_cast<int32_t>(text.size()));
            if (!text.empty())
                std::memcpy(bytes->Elements(), text.data(), text.size());
            mapped = entry == Entry::Bytes ? JsonUtil::ToObject(klass, bytes)
                                           : JsonUtil::ToObjectThroughRapidJson(klass, bytes);
        }
        else
            mapped = JsonUtil::ToObject(klass, System::String::FromUTF8(text));
        return JsonUtil::ToJson(mapped)->ToUTF8();
    }
    catch (const Kelto::ScriptThrow& e)
    {
        System::String* message = e.Get()->get_Message();
        return std::string("raised ") + e.Get()->GetKeltoClass()->name.c_str() + ": " +
               (message != nullptr ? message->ToUTF8() : "");
    }
}

// A long outcome is kept as its length and hash.
std::string Kept(const std::string& outcome)
{
    if (outcome.size() <= 600)
        return outcome;
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : outcome)
        hash = (hash ^ c) * 1099511628211ull;
    return std::to_string(outcome.size()) + " bytes, hash " + std::to_string(hash);
}

struct Case
{
    const char* name;
    ScriptClass* klass;
    std::string text;
};

std::vector<Case> Cases()
{
    const std::string config = std::string(LUDRA_SOURCE_ROOT) + "/Tests/fixtures/config/";
    const std::string goods = ReadFile(config + "GoodsModel.json");
    const std::string properties = ReadFile(config + "PropertyTable.json");
    ScriptClass* goodsTable = Kelto::ClassOf<configrows::GoodsTable>();
    ScriptClass* propertyTable = Kelto::ClassOf<configrows::PropertyTable>();
    ScriptClass* wide = Kelto::ClassOf<Wide>();
    std::string deep;
    for (int i = 0; i < 63; ++i)
        deep += "{\"child\":";
    deep += "{}" + std::string(63, '}');
    std::string tooDeep = "[" + deep.substr(0, deep.size() - 1) + "]";
    return {
        {"goods", goodsTable, goods},
        {"properties", propertyTable, properties},
        {"goods as properties", propertyTable, goods},
        {"goods scaled", goodsTable, configrows::ScaledTable(goods, 5 << 20)},
        {"properties scaled", propertyTable, configrows::ScaledTable(properties, 1 << 20)},
        {"empty text", goodsTable, ""},
        {"spaces", goodsTable, "  \n"},
        {"null", goodsTable, "null"},
        {"empty object", goodsTable, "{}"},
        {"empty list", goodsTable, R"({"ModelList": []})"},
        {"list of null", goodsTable, R"({"ModelList": [null, {"ItemID": 1}]})"},
        {"array at the top", goodsTable, R"([1, 2])"},
        {"number at the top", goodsTable, "5"},
        {"trailing text", goodsTable, R"({"ModelList": []} x)"},
        {"truncated", goodsTable, R"({"ModelList": [{"ItemID": 1)"},
        {"nul inside", goodsTable, "{\"ModelList\": []}\0[[[["s},
        {"nul in a string", wide, "{\"text\": \"a\\u0000b\"}"},
        {"nul in a key", wide, "{\"i32\\u0000x\": 5}"},
        {"invalid utf-8 in a string", wide, "{\"text\": \"a\xC3\x28z\"}"},
        {"invalid utf-8 outside", wide, "{\"i32\": 1, \xFF}"},
        {"encoded surrogate", wide, "{\"text\": \"\xED\xA0\x80\"}"},
        {"escaped pair", wide, R"({"text": "\ud83d\ude00 \u00e9 \n\""})"},
        {"lone surrogate escape", wide, R"({"text": "\ud83d"})"},
        {"four-byte text", wide, "{\"text\": \"\xF0\x9F\x98\x80\"}"},
        {"64 deep", wide, deep},
        {"65 deep", wide, tooDeep},
        {"deep then malformed", wide, "{\"i32\" 1, \"x\": " + tooDeep + "}"},
        {"brackets in a string", wide, "{\"text\": \"" + std::string(100, '[') + "\"}"},
        {"all numbers", wide,
         R"({"i32": -2147483648, "i64": 9223372036854775807, "u32": 4294967295, "i16": -32768, "u16": 65535,
             "i8": -128, "u8": 255, "f32": 0.1, "f64": 1e300, "flag": true, "text": "t", "any": 5})"},
        {"integers as floats", wide, R"({"f32": 3, "f64": 5000000000, "i32": 7.0, "i64": 1e3})"},
        {"uint64 past int64", wide, R"({"f64": 18446744073709551615, "any": 18446744073709551615})"},
        {"any kinds", wide, R"({"any": "s", "text": "t", "child": {"any": true}})"},
        {"any object", wide, R"({"any": {"i32": 1}})"},
        {"any 64-bit", wide, R"({"any": 3000000000})"},
        {"any double", wide, R"({"any": 2.5})"},
        {"int32 range", wide, R"({"i32": 2147483648})"},
        {"uint32 negative", wide, R"({"u32": -1})"},
        {"int16 range", wide, R"({"i16": 40000})"},
        {"uint16 range", wide, R"({"u16": -1})"},
        {"int8 range", wide, R"({"i8": 128})"},
        {"uint8 range", wide, R"({"u8": 256})"},
        {"fraction", wide, R"({"i64": 2.5})"},
        {"huge fraction", wide, R"({"i32": 1e300})"},
        {"uint64 member", Kelto::ClassOf<JsonTablesTests::Unsigned64>(), R"({"u64": 1})"},
        {"text into a number", wide, R"({"i32": "1"})"},
        {"number into a text", wide, R"({"text": 1})"},
        {"bool into a number", wide, R"({"i32": true})"},
        {"number into a bool", wide, R"({"flag": 1})"},
        {"null into a number", wide, R"({"i32": null})"},
        {"null into a text", wide, R"({"text": null, "child": null, "rows": null})"},
        {"array into a text", wide, R"({"text": [1]})"},
        {"object into a number", wide, R"({"i32": {}})"},
        {"object into a text", wide, R"({"text": {}})"},
        {"object into a list", wide, R"({"ints": {}})"},
        {"lists", wide, R"({"ints": [1, 2, 3], "texts": ["a", null, "a"], "rows": [{"i32": 4}, {}]})"},
        {"null in an int list", wide, R"({"ints": [1, null]})"},
        {"text in an int list", wide, R"({"ints": ["1"]})"},
        {"nested lists", wide, R"({"ints": [[1]]})"},
        {"object for a list", wide, R"({"rows": {"i32": 1}})"},
        {"object for a list in a row", wide, R"({"rows": [{"i32": 3}, {"child": {"rows": {}}}]})"},
        {"array for an object", wide, R"({"child": [1]})"},
        {"rows of the same class with members of their own", wide,
         R"({"rows": [{"i64": 1, "u32": 2, "i16": 3, "u16": 4, "i8": 5, "u8": 6, "f32": 1, "f64": 2, "flag": true,
                       "text": "t", "any": null, "child": {"i32": 8, "Prop": 4}}], "i32": 9, "Prop": 1})"},
        {"property", wide, R"({"Prop": 21, "prop": 5})"},
        {"property misfit", wide, R"({"Prop": "x"})"},
        {"key twice", wide, R"({"i32": 1, "i32": 2})"},
        {"unknown members", wide, R"({"x": {"y": [1, {"z": null}]}, "i32": 3, "w": [], "v": "s"})"},
        {"case of a name", wide, R"({"I32": 3})"},
        {"misfit then malformed", wide, R"({"i32": "x", "i64": })"},
        {"misfit then well formed", wide, R"({"text": 1, "i32": "x"})"},
        {"misfit in a list then more", wide, R"({"rows": [{"i8": 1000}, {"i8": "x"}], "i32": 5})"},
        {"row of a list at the top", Kelto::ClassOf<System::Collections::Generic::List<Wide*>>(),
         R"([{"i32": 1}, {"i32": 2}])"},
        {"text at the top", Kelto::ClassOf<System::String>(), R"("top")"},
        {"int at the top", Kelto::ClassOf<int32_t>(), "7"},
        {"object at the top as int", Kelto::ClassOf<int32_t>(), "{}"},
        {"plain object", Kelto::ClassOf<System::Object>(), R"({"a": 1})"},
        {"no class", nullptr, R"({"a": 1})"},
        {"no class malformed", nullptr, R"({"a" 1})"},
    };
}

// The runtime as the game starts it (its collection mode, its allocation
// cache, its traced roots, its bulk loads), not the collector's defaults.
class JsonTablesTest : public ::testing::Test
{
protected:
    void SetUp() override { Kelto::Initialize(); }
};

TEST_F(JsonTablesTest, MappedTablesMatchTheGoldenOutcomes)
{
    std::ostringstream actual;
    for (const Case& c : Cases())
        for (bool asBytes : {true, false})
            actual << c.name << (asBytes ? " (bytes)" : " (text)") << "\t"
                   << Kept(Outcome(c.klass, c.text, asBytes ? Entry::Bytes : Entry::Text)) << "\n";
    const std::string golden = ReadFile(std::string(LUDRA_TEST_FIXTURES) + "/config/mapped-tables.txt");
    if (actual.str() != golden)
    {
        const std::string written = ::testing::TempDir() + "mapped-tables.txt";
        std::ofstream(written, std::ios::binary) << actual.str();
        ADD_FAILURE() << "The mapped tables differ from the golden file; these outcomes are in " << written;
    }
}

// The quick reader gives up on what it does not know, so both readers must
// agree on every text, also beyond the golden cases: escapes, numbers RapidJSON
// reads for it, blanks, and texts it gives up on at their very end.
TEST_F(JsonTablesTest, TheQuickReaderAnswersAsRapidJsonDoes)
{
    std::vector<Case> cases = Cases();
    ScriptClass* wide = Kelto::ClassOf<Wide>();
    for (const char* text : {
             R"({"text": "a\tb\/c\u00e9\u20ac\ud83d\ude00\"\\\b\f\n\r", "texts": ["\u0041", "x\u"]})",
             R"({"text": "\udc00"})",
             R"({"text": "\ud83d\u0041"})",
             R"({"text": "bad \x escape"})",
             " \t\r\n{ \"i32\" : 1 , \"f64\" : -0.5e-3 , \"any\" : 1E2 } \n",
             R"({"i64": 123456789012345678, "f64": 1234567890123456789, "any": -1234567890123456789012})",
             R"({"i32": -0, "u32": 4294967295, "i64": 4294967296, "any": -2147483649})",
             R"({"f64": 1.7976931348623157e309})",
             R"({"f64": 01})",
             R"({"f64": 1.})",
             R"({"f64": 1e5e5})",
             R"({"f64": -})",
             R"({"flag": tru})",
             R"({"flag": true} )",
             R"({"rows": [{"i32": 1}, {"i32": 2},]})",
             R"({"text": "ends)",
             "{\"text\": \"\xC3\"}",
             "{\"text\": \"\xE2\x82\xAC \xF4\x90\x80\x80\"}",
             "{\"text\": \"\xC0\xAF\"}",
             "{\"text\": \"tab\tinside\"}",
             // Rows of a list are filled directly and handed to the events at
             // any member that does not fit: a property, blanks and escapes in
             // names, unknown and nested members, values of other kinds,
             // texts long, escaped or past ASCII, nulls, repeated names.
             R"({"rows": [{"i32": 1, "Prop": 2, "text": "a"}, {"text": "b", "i32": 3}, {"Prop": 4}]})",
             R"({"rows": [{ "i32" : 1 , "text" : "a" }, {"t\u0065xt": "b", "i64": 2}, {"text":"c","i32":4}]})",
             R"({"rows": [{"i32": 1, "zz": [1, {"a": 2}], "text": "c"}, {"zz": null, "i32": 2}]})",
             R"({"rows": [{"child": {"i32": 5, "rows": [{"i32": 7}]}, "i32": 6}, {"rows": [{"text": "d"}], "i8": 1}]})",
             R"({"rows": [{"i32": 1.5}, {"i32": 1e2, "text": "e"}, {"i64": 123456789012345678901}, {"u8": -1, "i8": 5}]})",
             R"({"rows": [{"i32": null, "text": "f"}, {"flag": 1}, {"text": 5}, {"f32": 2.5, "text": "g"}, {"any": 1}]})",
             R"({"rows": [{"f32": 2, "f64": -3, "flag": false, "u8": 255, "i8": -128, "u16": 65535, "i16": -1}]})",
             R"({"rows": [{"u32": 4294967295, "i64": -9223372036854775807, "f64": 123456789012345678}]})",
             R"({"rows": [{"text": "a text that runs past sixteen bytes"}, {"text": "caf\u00e9"}, {"text": "a\"b"}]})",
             "{\"rows\": [{\"text\": \"\xC3\xA9t\xC3\xA9\"}, {\"text\": \"\xE2\x82\xAC and more than sixteen\"}]}",
             R"({"rows": [{"text": null}, {"text": "x", "text": null}, {"text": null, "text": "y"}, {"i32": 1, "i32": 2}]})",
             R"({"rows": [{}, null, { }, {"text": "h"}], "texts": ["i", "i", null], "ints": [1, -2]})",
             R"({"rows": [{"i32": 01}]})",
             R"({"rows": [{"i32": 0, "i64": -0}, {"i32": 00}]})",
             R"({"rows": [{"i64": 12345678.5}, {"i64": 123456789e3}, {"i64": 7E1}]})",
             R"({"rows": [{"i32": 1}, {"i32": 2)",
             R"({"rows": [{"i32": 1} {"i32": 2}]})",
             R"({"rows": [{"i32": 1, }]})",
             R"({"rows": [{"text": "unended}]})",
             R"({"rows": [{"flag": tru}]})",
         })
        cases.push_back({"extra", wide, text});
    // Lists whose first row is much longer or shorter than the rest (room
    // for the rows is made from the first one's length).
    std::string longFirst = R"({"rows": [{"text": ")" + std::string(300, 'x') + R"("})";
    std::string shortFirst = R"({"rows": [{})";
    for (int i = 0; i < 200; ++i)
    {
        longFirst += R"(, {"i32": )" + std::to_string(i) + "}";
        shortFirst += R"(, {"i32": )" + std::to_string(i) + R"(, "text": "a text of some length )" +
                      std::to_string(i % 5) + R"("})";
    }
    cases.push_back({"long first row", wide, longFirst + "]}"});
    cases.push_back({"short first row", wide, shortFirst + "]}"});
    // Long member names, and rows that end close to the end of the text.
    ScriptClass* longNamed = Kelto::ClassOf<JsonTablesTests::LongNamed>();
    cases.push_back({"long names", longNamed,
                     R"({"rowsWithLongNames": [{"aMemberWithALongName": 1, "anotherLongNamedText": "x"},)"
                     R"( {"aMemberWithALongName": 2, "anotherLongNamedText": "y"}, {"anotherLongNamedText": "z"}]})"});
    cases.push_back({"names at the end", wide, R"({"rows":[{"i32":1,"text":"a"},{"i32":2,"text":"b"}]})"});
    cases.push_back({"names at the end", longNamed, R"({"rowsWithLongNames":[{"aMemberWithALongName":3}]})"});
    // Integers in rows at each end of their member's range, and one past it.
    for (const char* bounds : {"i8 -128 127", "u8 0 255", "i16 -32768 32767", "u16 0 65535", "u32 0 4294967295",
                               "i32 -2147483648 2147483647", "i64 -99999999 99999999", "i64 -999999999999999 999999999999999",
                               "i64 -999999999999999999 999999999999999999"})
    {
        std::istringstream in(bounds);
        std::string member;
        long long low, high;
        in >> member >> low >> high;
        for (long long value : {low - 1, low, high, high + 1})
            cases.push_back({"row bounds", wide,
                             R"({"rows": [{")" + member + "\": " + std::to_string(value) + R"(, "text": "t"}]})"});
    }
    for (const Case& c : cases)
        EXPECT_EQ(Outcome(c.klass, c.text, Entry::Bytes), Outcome(c.klass, c.text, Entry::BytesThroughRapidJson))
            << c.name << ": " << c.text.substr(0, 200);
}

// Collections between the rows of a table (run by the rows' constructor)
// keep every row and text the mapping has made so far.
TEST_F(JsonTablesTest, CollectionsWhileATableIsMappedKeepItsRowsAndTexts)
{
    std::string text = R"({"rows": [)";
    for (int i = 0; i < 3000; ++i)
        text += (i > 0 ? "," : "") + ("{\"id\": " + std::to_string(i) + ", \"name\": \"row " + std::to_string(i) +
                                     "\", \"tag\": \"tag " + std::to_string(i % 7) + "\"}");
    text += "]}";
    auto* bytes = Kelto::Array<uint8_t>::New(static_cast<int32_t>(text.size()));
    std::memcpy(bytes->Elements(), text.data(), text.size());
    auto* table = JsonUtil::ToObject<JsonTablesTests::CollectingTable>(bytes);
    Kelto::Collect();
    ASSERT_EQ(table->rows->get_Count(), 3000);
    for (int32_t i = 0; i < 3000; ++i)
    {
        JsonTablesTests::Collecting* row = table->rows->get_Item(i);
        ASSERT_EQ(row->id, i);
        ASSERT_EQ(row->name->ToUTF8(), "row " + std::to_string(i));
        ASSERT_EQ(row->tag->ToUTF8(), "tag " + std::to_string(i % 7));
    }
    Kelto::testing::ExpectDeclaredLayouts();
}

// A column of many distinct texts (past what its table first holds) keeps
// sharing the texts that repeat, and one whose texts come once still maps
// every one of them.
TEST_F(JsonTablesTest, ColumnsOfThousandsOfTextsMapAndShareThem)
{
    std::string text = R"({"ModelList": [)";
    for (int i = 0; i < 12000; ++i)
        text += (i > 0 ? "," : "") + (R"({"ItemID": )" + std::to_string(i) + R"(, "Name": "name )" +
                                     std::to_string(i % 6000) + R"(", "Desc": "only once )" + std::to_string(i) +
                                     R"(", "Alias": "a long alias of more than twenty-four bytes )" +
                                     std::to_string(i % 6000) + R"("})");
    text += "]}";
    auto* bytes = Kelto::Array<uint8_t>::New(static_cast<int32_t>(text.size()));
    std::memcpy(bytes->Elements(), text.data(), text.size());
    auto* rows = JsonUtil::ToObject<configrows::GoodsTable>(bytes)->ModelList.Get();
    ASSERT_EQ(rows->get_Count(), 12000);
    for (int32_t i = 0; i < 12000; ++i)
    {
        configrows::GoodsRow* row = rows->get_Item(i);
        ASSERT_EQ(row->ItemID, i);
        ASSERT_EQ(row->Name->ToUTF8(), "name " + std::to_string(i % 6000));
        ASSERT_EQ(row->Desc->ToUTF8(), "only once " + std::to_string(i));
        ASSERT_EQ(row->Alias->ToUTF8(), "a long alias of more than twenty-four bytes " + std::to_string(i % 6000));
        if (i >= 6000)
        {
            ASSERT_EQ(row->Name.Get(), rows->get_Item(i - 6000)->Name.Get());
            ASSERT_EQ(row->Alias.Get(), rows->get_Item(i - 6000)->Alias.Get());
        }
    }
}

// Texts shared by many rows are made once per column of a table, and the
// rows' list is made at once.
TEST_F(JsonTablesTest, RepeatedTextsOfATableShareOneString)
{
    // The same texts read in different ways: plain, with an escape, of 16
    // bytes and more, near the end of the text.
    const std::string text = R"({"ModelList": [{"ItemID": 1, "Name": "key"}, {"ItemID": 2, "Name": "key"},)"
                             R"( {"ItemID": 3, "Name": "lock"}, {"ItemID": 4, "Name": "k\u0065y"},)"
                             R"( {"Name": "exactly twenty-four byte"}, {"Name": "\u0065xactly twenty-four byte"},)"
                             R"( {"Name": "a text past twenty-four bytes"}, {"Name": "a text past twenty-four byt\u0065s"},)"
                             R"( {"Name": "exactly twenty-four byte"}, {"Name": "sixteen bytes ok"},)"
                             R"( {"Name": "sixt\u0065en bytes ok"}, {"Name": "key"}]})";
    auto* bytes = Kelto::Array<uint8_t>::New(static_cast<int32_t>(text.size()));
    std::memcpy(bytes->Elements(), text.data(), text.size());
    auto* rows = JsonUtil::ToObject<configrows::GoodsTable>(bytes)->ModelList.Get();
    ASSERT_EQ(rows->get_Count(), 12);
    // A list of rows is built at its end, at its size (a run of adds would
    // have left room for sixteen).
    EXPECT_EQ(rows->get_Capacity(), 12);
    auto name = [&](int32_t i) { return rows->get_Item(i)->Name.Get(); };
    EXPECT_EQ(name(0), name(1));
    EXPECT_EQ(name(0), name(3));
    EXPECT_EQ(name(0), name(11));
    EXPECT_EQ(name(4), name(5));
    EXPECT_EQ(name(4), name(8));
    EXPECT_EQ(name(6), name(7));
    EXPECT_EQ(name(9), name(10));
    EXPECT_EQ(name(2)->ToUTF8(), "lock");
    EXPECT_EQ(name(6)->ToUTF8(), "a text past twenty-four bytes");
    EXPECT_EQ(name(9)->ToUTF8(), "sixteen bytes ok");
    EXPECT_EQ(rows->get_Item(2)->ItemID, 3);
}
}  // namespace
