/*
 * Checks the configuration store from packing to lookup: the byte layout of a list, the behaviour
 * on damaged or oversized lists, and the path of a Lua source to a running rule. The tests pack
 * through the store or plant raw bytes in its field, call Init and then ask for tables by name.
 * Small helpers turn C++ lists into the runtime's arrays and back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "vask/zuv/basal/config/ZuvConfigManager.h"
#include "vask/zuv/basal/config/ZuvMainLiterals.h"
#include "vask/zuv/core/lua/LuaBinding.h"
#include "vask/zuv/core/lua/ZuvLuaLiterals.h"

using Kelto::testing::RaisedClass;
using vask::core::ByteArray;
using vask::zuv::main::ZuvConfigManager;

namespace
{
// Gives a test a fresh store and a Lua log sink that swallows its messages. The sink is set
// through a static call and would outlive the test, so TearDown takes it away.
class ConfigStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Kelto::Initialize();
        vask::core::LuaTable::SetLogSink(vask::core::LuaTable::LogSink::FromLambda([](int32_t, System::String*) {}));
        store = Kelto::New<ZuvConfigManager>();
    }
    void TearDown() override { vask::core::LuaTable::SetLogSink(nullptr); }
    ZuvConfigManager* store = nullptr;
};

ByteArray* Bytes(std::vector<uint8_t> values)
{
    ByteArray* a = ByteArray::New(static_cast<int32_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        (*a)[static_cast<int32_t>(i)] = values[i];
    return a;
}

// Copies the contents out so that EXPECT_EQ compares values; two array pointers would compare by
// identity.
std::vector<uint8_t> Vector(ByteArray* a)
{
    return std::vector<uint8_t>(a->begin(), a->end());
}

template <class T>
Kelto::Array<T>* ArrayOf(std::initializer_list<T> values)
{
    auto* a = Kelto::Array<T>::New(static_cast<int32_t>(values.size()));
    int32_t i = 0;
    for (T v : values)
        (*a)[i++] = v;
    return a;
}
}  // namespace

TEST_F(ConfigStoreTest, TablesPackAsLengthPrefixedRecordsAndUnpackByName)
{
    store->PackConfigs(ArrayOf<System::String*>({Kelto::Str("abc")}), ArrayOf<ByteArray*>({Bytes({1, 2, 3})}));
    // The leading 3 is the name's length, 97 98 99 are "abc", and the second 3 is the length of
    // the content 1 2 3.
    EXPECT_EQ(Vector(store->configData), (std::vector<uint8_t>{3, 97, 98, 99, 3, 1, 2, 3}));
    EXPECT_EQ(store->configNum, 1);

    const std::string longName(200, 'n');
    store->PackConfigs(
        ArrayOf<System::String*>({Kelto::Str(longName), Kelto::Str("same"), Kelto::Str("empty"), Kelto::Str("same")}),
        ArrayOf<ByteArray*>({Bytes({7}), Bytes({'o', 'l', 'd'}), Bytes({}), Bytes({'n', 'e', 'w'})}));
    // A length above 127 needs more than one byte, seven bits at a time with the lowest first. 200
    // is 1 * 128 + 72: the first byte is 72 with the high bit set, 0xC8, and the second is 1.
    EXPECT_EQ((*store->configData)[0], 0xC8);
    EXPECT_EQ((*store->configData)[1], 0x01);
    store->Init();
    EXPECT_EQ(store->configData.Get(), nullptr);
    EXPECT_EQ(store->GetConfigText(Kelto::Str("same"))->ToUTF8(), "new");  // the later one
    ASSERT_NE(store->GetConfigText(Kelto::Str("empty")), nullptr);
    EXPECT_EQ(store->GetConfigText(Kelto::Str("empty"))->ToUTF8(), "");
    EXPECT_EQ(Vector(store->GetConfigBytes(Kelto::Str(longName))), std::vector<uint8_t>{7});
    EXPECT_EQ(store->GetConfigText(Kelto::Str("SAME")), nullptr);  // names compare exactly
    EXPECT_EQ(store->GetConfigBytes(Kelto::Str("missing")), nullptr);
    EXPECT_TRUE(store->Init()->get_IsSucceed());  // a second Init finds nothing more
}

// The damaged lists all open with the intact four-byte record "a" = "x", so the fault lies at
// offset 4 or later and "a" must still be found. In the first, 0x85 has its high bit set and
// announces a byte that is not there. In the second a length of 3 has two bytes left, in the third
// a length of 5 has one, and in the last the length never ends.
TEST_F(ConfigStoreTest, DamagedListsRaiseAndKeepTheRecordsReadBeforeTheFault)
{
    const struct
    {
        std::vector<uint8_t> data;
        const char* raised;
    } cases[] = {
        {{1, 'a', 1, 'x', 0x85}, "IndexOutOfRangeException"},             // a length cut off
        {{1, 'a', 1, 'x', 3, 'b', 'c'}, "ArgumentOutOfRangeException"},   // a name longer than the rest
        {{1, 'a', 1, 'x', 1, 'b', 5, 1}, "ArgumentOutOfRangeException"},  // content longer than the rest
        {{1, 'a', 1, 'x', 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}, "ArgumentException"},
    };
    for (const auto& c : cases)
    {
        // A new store for each case, so that the "a" found afterwards cannot come from an earlier
        // one.
        ZuvConfigManager* damaged = Kelto::New<ZuvConfigManager>();
        damaged->configData = Bytes(c.data);
        EXPECT_EQ(RaisedClass([&] { damaged->Init(); }), c.raised);
        ASSERT_NE(damaged->GetConfigText(Kelto::Str("a")), nullptr);
        EXPECT_EQ(damaged->GetConfigText(Kelto::Str("a"))->ToUTF8(), "x");
    }

    // A packer past the limit stores nothing.
    ByteArray* big = ByteArray::New(ZuvConfigManager::kPackLimit);
    // Stores a small list first, so that the failed packing below has something it could wrongly
    // overwrite.
    store->PackConfigs(ArrayOf<System::String*>({Kelto::Str("t")}), ArrayOf<ByteArray*>({Bytes({1})}));
    ByteArray* before = store->configData;
    // The content alone is as large as the limit. With four bytes for the record's name and four
    // for the content's length the list would need 5242888 bytes, eight too many.
    EXPECT_EQ(RaisedClass([&] {
                  store->PackConfigs(ArrayOf<System::String*>({Kelto::Str("big")}), ArrayOf<ByteArray*>({big}));
              }),
              "ArgumentOutOfRangeException");
    EXPECT_EQ(store->configData.Get(), before);
    EXPECT_EQ(store->configNum, 1);
}

// The source is packed as "StoreRule.lua" and loaded as "StoreRule", which shows that the suffix
// is removed on the way. The rule's constructor returns a table that looks up missing keys in its
// class, and so the new object finds grow.
TEST_F(ConfigStoreTest, LuaSourcesReachTheBindingUnderTheirNamesAndTheirRulesRun)
{
    const std::string file = std::string("StoreRule") + LudraLiterals::kLuaNameStrip;
    store->PackLuaSources(ArrayOf<System::String*>({Kelto::Str(file)}),
                          ArrayOf<System::String*>({Kelto::Str(
                              std::string("StoreRule = {}\nfunction StoreRule.") + LudraLiterals::kLuaConstructor +
                              "(c) return setmetatable({}, {__index = c}) end\n"
                              "function StoreRule:grow(level) return level * level end\n")}));
    EXPECT_EQ(store->luaNum, 1);
    store->Init();
    EXPECT_EQ(store->luaData.Get(), nullptr);
    auto* rule = vask::core::LuaObject::NewObject(vask::core::LuaClass::LoadClass(Kelto::Str("StoreRule")));
    auto* args = vask::core::LuaTable::Args::New(1);
    (*args)[0] = Kelto::Box(int32_t{12});
    // The argument goes in as a boxed 32-bit integer and the result is read as a 64-bit one: 12 *
    // 12 = 144.
    EXPECT_EQ(rule->CallFunc<int64_t>(Kelto::Str("grow"), args), 144);
}
