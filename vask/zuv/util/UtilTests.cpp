/*
 * Checks the local data store, the MD5 text and the JSON mapping through their public calls. The
 * local data test works on an in-memory store, which lets it read raw entries and alter them
 * behind the object's back. The JSON tests read small literal texts into maps and into two sample
 * classes, then write objects back out. Refused input is checked by the name of the exception
 * class it raises.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/MemoryLocalStore.h"
#include "vask/zuv/util/JsonUtil.h"
#include "vask/zuv/util/LocalData.h"

using namespace vask::zuv::util;
using Kelto::testing::RaisedClass;

KELTO_DEFINE_NAMED(vask::zuv::testing::MemoryLocalStore, "Tests", "MemoryStore")

namespace
{
// The runtime is initialised before each test body, since the bodies create script strings and
// objects at once.
class UtilTest : public ::testing::Test
{
protected:
    void SetUp() override { Kelto::Initialize(); }
};
System::String* S(const char* text)
{
    return Kelto::Str(text);
}
// The stored text of a key of the player preferences.
std::string At(vask::zuv::testing::MemoryLocalStore* store, const char* key)
{
    System::String* v = nullptr;
    return store->values->TryGetValue(Kelto::Str(key), v) ? v->ToUTF8() : "<none>";
}
}  // namespace

TEST_F(UtilTest, LocalDataKeepsAnIndexAndOneEntryPerKeyUnderTheOpenID)
{
    auto* store = Kelto::New<vask::zuv::testing::MemoryLocalStore>();
    auto* data = Kelto::New<LocalData>(S("p1"), store);
    data->SetString(S(LocalDataKey::IS_PUSH_ENERGY), S("True"));
    data->SetString(S(LocalDataKey::VIP_LEVEL), S("3"));
    // The index lists the keys in the order they were first set.
    EXPECT_EQ(At(store, "p1"), "IsPushEnergy,vipLevel");
    EXPECT_EQ(At(store, "p1IsPushEnergy"), "True");
    EXPECT_EQ(At(store, "p1vipLevel"), "3");
    EXPECT_EQ(RaisedClass([&] { data->SetString(S("a,b"), S("x")); }), "ArgumentException");
    // The refused key must not have reached the index.
    EXPECT_EQ(At(store, "p1"), "IsPushEnergy,vipLevel");

    // Loaded again; a key of the index without its entry loads as "".
    store->SetString(S("p1"), S("IsPushEnergy,vipLevel,gone"));
    // A new object is needed here: the first one read the store only in its constructor and would
    // not see the changed index.
    auto* again = Kelto::New<LocalData>(S("p1"), store);
    EXPECT_EQ(again->GetString(S("vipLevel"), S("-"))->ToUTF8(), "3");
    EXPECT_EQ(again->GetString(S("gone"), S("-"))->ToUTF8(), "");
    EXPECT_EQ(again->GetString(S("never"), S("-"))->ToUTF8(), "-");
    // Another id has no index entry of its own, so the values of "p1" stay out of its sight.
    EXPECT_EQ(Kelto::New<LocalData>(S("p2"), store)->GetString(S("vipLevel"), S("-"))->ToUTF8(), "-");
}

TEST_F(UtilTest, MD5IsLowercaseHex)
{
    // The digest of empty input holds a zero byte, which must appear as "00" for the text to keep
    // its 32 digits.
    EXPECT_EQ(SecurityUtil::MD5(Kelto::Array<uint8_t>::New(0))->ToUTF8(), "d41d8cd98f00b204e9800998ecf8427e");
    auto* abc = Kelto::Array<uint8_t>::New(3);
    (*abc)[0] = 'a';
    (*abc)[1] = 'b';
    (*abc)[2] = 'c';
    EXPECT_EQ(SecurityUtil::MD5(abc)->ToUTF8(), "900150983cd24fb0d6963f7d28e17f72");
}

TEST_F(UtilTest, JsonToMapNestsObjectsDropsNullsAndBoundsItsInput)
{
    JsonUtil::Map* map = JsonUtil::ToMap(S(R"({"a": 1, "b": "two", "c": null, "d": {"e": true, "f": 5000000000},
                                              "g": [7, 8], "h": 2.5})"));
    // Six members at the top less the null "c" leave five; "e" and "f" count only in the nested
    // map.
    EXPECT_EQ(map->get_Count(), 5);
    EXPECT_EQ(*Kelto::Unbox<int32_t>(map->get_Item(S("a"))), 1);
    EXPECT_EQ(static_cast<System::String*>(map->get_Item(S("b")))->ToUTF8(), "two");
    EXPECT_FALSE(map->ContainsKey(S("c")));
    auto* d = Kelto::Cast<JsonUtil::Map>(map->get_Item(S("d")));
    EXPECT_TRUE(*Kelto::Unbox<bool>(d->get_Item(S("e"))));
    // 5000000000 is above the 32-bit maximum of 2147483647, so it is boxed as a 64-bit integer,
    // unlike "a".
    EXPECT_EQ(*Kelto::Unbox<int64_t>(d->get_Item(S("f"))), 5000000000);
    EXPECT_EQ(*Kelto::Unbox<int32_t>(map->get_Item(S("g"))), 7);  // an array's first element
    EXPECT_DOUBLE_EQ(*Kelto::Unbox<double>(map->get_Item(S("h"))), 2.5);

    EXPECT_EQ(JsonUtil::ToMap(S("[1, 2]"))->get_Count(), 0);
    EXPECT_EQ(RaisedClass([] { JsonUtil::ToMap(S(R"({"a": 1, "a": 2})")); }), "ArgumentException");
    EXPECT_EQ(RaisedClass([] { JsonUtil::ToMap(S(R"({"a": )")); }), "FormatException");
    // 100 nested objects pass the limit of 64. The braces are balanced, so depth is the only
    // ground for refusal and the exception is not the one for malformed text.
    std::string deep;
    for (int i = 0; i < 100; ++i)
        deep += "{\"k\":";
    deep += "1";
    for (int i = 0; i < 100; ++i)
        deep += "}";
    EXPECT_EQ(RaisedClass([&] { JsonUtil::ToMap(Kelto::Str(deep)); }), "ArgumentException");
    // The filler alone is kMaxBytes long, and the 8 characters around it take the text past the
    // limit.
    std::string huge = "{\"k\":\"" + std::string(JsonUtil::kMaxBytes, 'x') + "\"}";
    EXPECT_EQ(RaisedClass([&] { JsonUtil::ToMap(Kelto::Str(huge)); }), "ArgumentException");
}

namespace UtilTests
{
// A sample with one field for each kind of scalar. Its constructor sets quality to -1, a value
// that zeroed memory would not give, so a test can tell that the constructor ran.
class Row : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    void Ctor() { quality = -1; }
    KELTO_PROPERTY_DECL(int32_t, Price, { return price; }, { price = value; })
    KELTO_MEMBER(int32_t, id);
    KELTO_MEMBER(System::String*, name);
    KELTO_MEMBER(int64_t, big);
    KELTO_MEMBER(float, ratio);
    KELTO_MEMBER(bool, rare);
    KELTO_MEMBER(int32_t, quality);
    // Private, so the mapping reaches this value only through the Price property.
    KELTO_MEMBER(int32_t, price, .Flags(Kelto::kFieldPrivate));
};
// Covers both kinds of list element: objects, which are mapped in turn, and plain integers.
class Table : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(System::Collections::Generic::List<Row*>*, ModelList);
    KELTO_MEMBER(System::Collections::Generic::List<int32_t>*, ids);
};
}  // namespace UtilTests
KELTO_DEFINE_IN(UtilTests::Row, ::Kelto::kGameAssembly, "Tests", "Row")
KELTO_DEFINE_IN(UtilTests::Table, ::Kelto::kGameAssembly, "Tests", "Table")

TEST_F(UtilTest, JsonObjectsMapOntoFieldsPropertiesAndListsByExactName)
{
    // The unknown member holds an object with an array inside, so skipping it must consume the
    // whole nested value before the next row can be read.
    const char* text = R"({"ModelList": [{"id": 7, "name": "sword", "big": 5000000000, "ratio": 0.5, "rare": true,
                            "Price": 250, "unknown": {"x": [1, 2]}}, {"id": 8, "name": null}], "ids": [3, 4]})";
    auto* table = JsonUtil::ToObject<UtilTests::Table>(S(text));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->ModelList->get_Count(), 2);
    UtilTests::Row* first = table->ModelList->get_Item(0);
    EXPECT_EQ(first->id, 7);
    EXPECT_EQ(first->name->ToUTF8(), "sword");
    EXPECT_EQ(first->big, 5000000000);
    EXPECT_FLOAT_EQ(first->ratio, 0.5f);
    EXPECT_TRUE(first->rare);
    EXPECT_EQ(first->get_Price(), 250);
    EXPECT_EQ(first->quality, -1);  // the constructor ran; absent members keep its values
    // A null is accepted for a text member, whereas the cases below show it refused for an
    // integer.
    EXPECT_EQ(table->ModelList->get_Item(1)->name.Get(), nullptr);
    ASSERT_EQ(table->ids->get_Count(), 2);
    EXPECT_EQ(table->ids->get_Item(1), 4);

    // In order: a text, a fraction, a number above the 32-bit maximum and a null, each for an
    // integer member; then an array for a text member. The last text is malformed, so it raises
    // the other exception.
    const struct
    {
        const char* json;
        const char* raised;
    } refused[] = {
        {R"({"id": "seven"})", "ArgumentException"},
        {R"({"id": 2.5})", "ArgumentException"},
        {R"({"id": 3000000000})", "ArgumentException"},
        {R"({"id": null})", "ArgumentException"},
        {R"({"name": [1]})", "ArgumentException"},
        {R"({"id": )", "FormatException"},
    };
    for (const auto& c : refused)
        EXPECT_EQ(RaisedClass([&] { JsonUtil::ToObject<UtilTests::Row>(S(c.json)); }), c.raised) << c.json;

    // And back.
    auto* row = Kelto::New<UtilTests::Row>();
    row->id = 3;
    row->name = S("a \"b\"");
    row->set_Price(9);
    // Fields come first in declaration order, then the property; the private price is left out.
    // The float keeps its decimal point even at zero.
    EXPECT_EQ(JsonUtil::ToJson(row)->ToUTF8(),
              R"({"id":3,"name":"a \"b\"","big":0,"ratio":0.0,"rare":false,"quality":-1,"Price":9})");
    // Reading the written text back shows that the quotes inside the name survive escaping in both
    // directions.
    auto* again = JsonUtil::ToObject<UtilTests::Row>(JsonUtil::ToJson(row));
    EXPECT_EQ(again->name->ToUTF8(), "a \"b\"");
    // The first 20 characters end just after the first row's "id" key, enough to show that the
    // list is written as an array of objects.
    EXPECT_EQ(JsonUtil::ToJson(table)->ToUTF8().substr(0, 20), R"({"ModelList":[{"id":)");
    EXPECT_EQ(JsonUtil::ToJson(nullptr)->ToUTF8(), "null");
}
