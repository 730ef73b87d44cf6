/*
 * Checks the packed record format byte by byte, the size limit on both sides of its edge, and the
 * serialized behaviour that AddConfigPrefab leaves in a bundle. The behaviour test reads the
 * object's raw bytes at fixed offsets and compares the type tree's names, so a change in field
 * order or count shows up there. The last test ties the generated Lua class to the names in the
 * literal registry.
 */
#include "tools/assetwriter/Content/ConfigPrefabWriter.h"

#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Literals/LudraContentLiterals.h"
#include "Runtime/Serialize/TypeTree.h"
#include "tools/assetwriter/AssetWriter/AssetBundleWriter.h"
#include "vask/zuv/core/lua/ZuvLuaLiterals.h"

namespace
{
std::vector<uint8_t> TextBytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}
}  // namespace

// Each case gives the whole expected output, so a stray separator, count or terminator would fail
// it.
TEST(ConfigPrefabWriterTest, PackedRecordsAreLengthPrefixedNamesAndContents)
{
    struct Case
    {
        const char* what;
        std::vector<ConfigText> texts;
        bool lua;
        std::vector<uint8_t> packed;
    };
    const std::string longName(200, 'n');
    // Two length bytes, 200 name bytes and one zero for the empty content. Lengths are stored
    // seven bits at a time, low bits first: 200 is 72 + 128, so the first byte is 72 with the top
    // bit set, 0xC8, and the second is 1.
    std::vector<uint8_t> longPacked(2 + 200 + 1, 'n');
    longPacked[0] = 0xC8;
    longPacked[1] = 0x01;
    longPacked.back() = 0;
    const Case cases[] = {
        {"a table abc of 1, 2, 3", {{"abc", {1, 2, 3}}}, false, {3, 97, 98, 99, 3, 1, 2, 3}},
        {"a 200-byte name", {{longName, {}}}, false, longPacked},
        {"no records", {}, false, {}},
        {"two Lua sources as text", {{"a", TextBytes("x=1")}, {"b", TextBytes("")}}, true, {1, 'a', 3, 'x', '=', '1', 1, 'b', 0}},
        {"UTF-8 kept", {{"\xC3\xA9", TextBytes("\xE2\x82\xAC")}}, true, {2, 0xC3, 0xA9, 3, 0xE2, 0x82, 0xAC}},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> packed;
        std::string error;
        ASSERT_TRUE(PackConfigList(c.texts, c.lua, packed, error)) << c.what << ": " << error;
        EXPECT_EQ(packed, c.packed) << c.what;
    }
}

TEST(ConfigPrefabWriterTest, AListPastTheScratchBufferIsRefusedNamingTheTable)
{
    // The content of "huge" would fit by itself. The record "small" takes 1 + 5 + 1 + 1 = 8 bytes,
    // and "huge" adds 5 for its name and 4 for its content length, so the list ends 9 bytes past
    // the limit.
    const std::vector<ConfigText> texts = {{"small", {1}}, {"huge", std::vector<uint8_t>(kConfigPackLimit - 8, 0)}};
    std::vector<uint8_t> packed;
    std::string error;
    EXPECT_FALSE(PackConfigList(texts, false, packed, error));
    EXPECT_NE(error.find("\"huge\""), std::string::npos) << error;
    EXPECT_NE(error.find("5242880"), std::string::npos) << error;
    // The first record had already gone into the scratch buffer, but nothing of it may reach the
    // caller.
    EXPECT_TRUE(packed.empty());
    // Exactly full is still a list.
    const std::vector<ConfigText> full = {{"f", std::vector<uint8_t>(kConfigPackLimit - 6, 0)}};
    // One length byte, one name byte and four bytes for the content length make up the 6 taken off
    // the limit.
    EXPECT_TRUE(PackConfigList(full, false, packed, error)) << error;
    EXPECT_EQ(packed.size(), size_t(kConfigPackLimit));
}

TEST(ConfigPrefabWriterTest, ThePrefabsBehaviourHoldsTheCountsAndBothPackedLists)
{
    BundleFileBuilder builder;
    std::string error;
    ASSERT_TRUE(AddConfigPrefab(builder, {{"abc", {1, 2, 3}}}, {{"Rule", TextBytes("Rule={}")}}, "Vask.dll", error))
        << error;
    ASSERT_EQ(builder.Bundle().assets.size(), 1u);
    const BundleAssetEntry& asset = builder.Bundle().assets[0];
    // Game object, transform, script, behaviour.
    ASSERT_EQ(asset.preload.size(), 4u);
    // The behaviour is the last object preloaded for the asset, which the fixed offsets below rely
    // on.
    const int64_t behaviour = asset.preload.back().localID;
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    TypeTree tree(kMemTypeTree);
    ASSERT_TRUE(builder.ObjectBytes(behaviour, bytes, tree, error)) << error;
    // After the engine part (12 + 4 + 12 + 4 bytes): the four fields in order.
    const uint8_t* fields = bytes.data() + 32;
    // Offsets from fields: counts at 0 and 4, the table array's length at 8, its 8 bytes from 12
    // to 20, then the Lua array's length at 20 and its bytes from 24.
    int32_t configNum = 0, luaNum = 0, configLength = 0;
    std::memcpy(&configNum, fields, 4);
    std::memcpy(&luaNum, fields + 4, 4);
    std::memcpy(&configLength, fields + 8, 4);
    EXPECT_EQ(configNum, 1);
    EXPECT_EQ(luaNum, 2);  // the rule and the proxy class
    ASSERT_EQ(configLength, 8);
    EXPECT_EQ(std::vector<uint8_t>(fields + 12, fields + 20), (std::vector<uint8_t>{3, 97, 98, 99, 3, 1, 2, 3}));
    const TypeTreeIterator root = tree.Root();
    std::vector<std::string> names;
    for (TypeTreeIterator f = root.Children(); !f.IsNull(); f = f.Next())
        names.push_back(f.Name());
    // Four engine fields come first, then the script's own in the order AddConfigPrefab fills
    // them.
    EXPECT_EQ(names, (std::vector<std::string>{"m_GameObject", "m_Enabled", "m_Script", "m_Name",
                                               LudraLiterals::kConfigNumField, LudraLiterals::kLuaNumField,
                                               LudraLiterals::kConfigDataField, LudraLiterals::kLuaDataField}));
    int32_t luaLength = 0;
    std::memcpy(&luaLength, fields + 20, 4);
    const std::string lua(reinterpret_cast<const char*>(fields + 24), size_t(luaLength));
    // The first 14 bytes are 1 + 4 for the name "Rule", 1 + 7 for its text, and the 9 that is the
    // length of the proxy class's name. The proxy class thus follows the caller's sources.
    EXPECT_EQ(lua.substr(0, 14), std::string("\x04Rule\x07Rule={}") + "\x09");
    EXPECT_NE(lua.find(LuaProxyClassSource()), std::string::npos);
}

TEST(ConfigPrefabWriterTest, TheProxyClassIsNamedFromTheRegistry)
{
    const std::string source = LuaProxyClassSource();
    namespace L = LudraLiterals;
    // Looks for fragments built from the registry, so a name changed there but not in the
    // generated text fails. On failure the whole source is printed.
    for (const std::string& part :
         {std::string(L::kLuaProxyClass) + " = {}", std::string("function ") + L::kLuaProxyClass + "." + L::kLuaConstructor + "(",
          std::string("function ") + L::kLuaProxyClass + ":" + L::kLuaProxyInit + "(",
          std::string(L::kLuaLibraryName) + "." + L::kLuaIndex + "(", std::string("\"") + L::kLuaMethodMarker + "\"",
          std::string(L::kLuaLibraryName) + "." + L::kLuaInvokeFunc + "("})
        EXPECT_NE(source.find(part), std::string::npos) << part << "\n" << source;
}
