/*
 * Turns a folder of tables and Lua sources into one game object of an asset bundle.
 * ReadConfigFolder sorts the files into two lists; AddConfigPrefab packs each list through
 * PackConfigList and gives the two byte arrays, with their record counts, to the builder as the
 * fields of one behaviour. A failure comes back as false with a text in error. The builder is not
 * touched until both lists have packed, so a refused list leaves the bundle as it was.
 */
#include "tools/assetwriter/Content/ConfigPrefabWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/System/Object.h"
#include "Runtime/Literals/LudraContentLiterals.h"
#include "tools/assetwriter/AssetWriter/AssetBundleWriter.h"
#include "vask/core/ProtoHelper.h"
#include "vask/zuv/basal/config/ZuvMainLiterals.h"
#include "vask/zuv/core/lua/LuaAccessible.h"
#include "vask/zuv/core/lua/ZuvLuaLiterals.h"
#include "vask/zuv/core/ZuvCoreLiterals.h"

namespace fs = std::filesystem;

// Subfolders are passed over without an error. Both lists are appended to, not cleared, and after
// a failure they keep the files read before it.
bool ReadConfigFolder(const std::string& folder, std::vector<ConfigText>& tables, std::vector<ConfigText>& lua,
                      std::string& error)
{
    std::error_code failure;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, failure))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    if (failure)
    {
        error = "cannot read the folder " + folder;
        return false;
    }
    // Directory iteration has no fixed order; sorting keeps the record order, and so the packed
    // bytes, the same for the same files.
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files)
    {
        const std::string extension = path.extension().string();
        // The match is exact, so "a.JSON" is refused. "a.json" and "a.lua" can stand side by side,
        // because their records go to different lists.
        std::vector<ConfigText>* list = extension == ".json" ? &tables : extension == ".lua" ? &lua : nullptr;
        if (list == nullptr)
        {
            error = "neither a table (.json) nor a Lua source (.lua): " + path.string();
            return false;
        }
        // Bounds one file before it is loaded; the sum of all records is bounded later, by the
        // buffer in PackConfigList.
        if (fs::file_size(path, failure) > uint64_t(kConfigPackLimit) || failure)
        {
            error = "the table " + path.stem().string() + " passes the packed list's " +
                    std::to_string(kConfigPackLimit) + " bytes";
            return false;
        }
        std::ifstream in(path, std::ios::binary);
        ConfigText text{path.stem().string(), std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {})};
        // The buffer iterators do not change the stream's state, so this catches an open that
        // failed. An empty file passes and becomes a text of no bytes.
        if (!in.good() && !in.eof())
        {
            error = "cannot read " + path.string();
            return false;
        }
        list->push_back(std::move(text));
    }
    return true;
}

bool PackConfigList(const std::vector<ConfigText>& texts, bool luaText, std::vector<uint8_t>& packed, std::string& error)
{
    using vask::core::ByteArray;
    using vask::core::ProtoHelper;
    // The runtime has to be up before the first script array or string is made.
    Kelto::Initialize();
    ByteArray* buffer = ByteArray::New(kConfigPackLimit);
    // The write position; each writer returns the number of bytes it added. A table "abc" of 1, 2,
    // 3 moves it from 0 to 4 (length and name), then to 8 (length and content).
    int32_t at = 0;
    for (const ConfigText& text : texts)
    {
        // Running out of buffer arrives as a script throw, so the catch is where it becomes an
        // error that names the current table.
        try
        {
            at += ProtoHelper::WriteString(Kelto::Str(text.name), buffer, at);
            if (luaText)
            {
                const std::string_view source(reinterpret_cast<const char*>(text.bytes.data()), text.bytes.size());
                at += ProtoHelper::WriteString(Kelto::Str(source), buffer, at);
            }
            else
            {
                // The length is checked before the bytes are copied into a script array.
                if (text.bytes.size() > size_t(kConfigPackLimit))
                    Kelto::Raise<System::ArgumentOutOfRangeException>("the table does not fit");
                // The check above keeps the size within 5242880, so the cast to int32_t loses
                // nothing.
                ByteArray* content = ByteArray::New(int32_t(text.bytes.size()));
                std::copy(text.bytes.begin(), text.bytes.end(), content->Elements());
                at += ProtoHelper::WriteBytes(content, 0, buffer, at, content->m_Length);
            }
        }
        catch (const Kelto::ScriptThrow&)
        {
            error = "the packed list passes " + std::to_string(kConfigPackLimit) + " bytes at the table \"" +
                    text.name + "\"";
            return false;
        }
    }
    // Assigned only after the last record fits, so packed keeps its former content on failure. No
    // records give an empty array.
    packed.assign(buffer->Elements(), buffer->Elements() + at);
    return true;
}

std::string LuaProxyClassSource()
{
    // The qualification matters: a plain call would find this function again and recurse.
    return vask::core::LuaProxyClassSource();
}

bool AddConfigPrefab(BundleFileBuilder& builder, std::vector<ConfigText> tables, std::vector<ConfigText> lua,
                     const std::string& assembly, std::string& error)
{
    namespace L = LudraLiterals;
    // This has to come before the packing and the counts below, so that the added class is in
    // both. A caller's own source of that name takes its place.
    if (std::none_of(lua.begin(), lua.end(), [](const ConfigText& t) { return t.name == L::kLuaProxyClass; }))
    {
        const std::string source = LuaProxyClassSource();
        lua.push_back({L::kLuaProxyClass, std::vector<uint8_t>(source.begin(), source.end())});
    }
    std::vector<uint8_t> configData;
    std::vector<uint8_t> luaData;
    if (!PackConfigList(tables, false, configData, error) || !PackConfigList(lua, true, luaData, error))
        return false;

    // The order here is the order in which the values are serialized: both counts, then both
    // arrays. The counts are needed because the packed bytes do not carry one.
    std::vector<ScriptFieldValue> fields(4);
    fields[0].name = L::kConfigNumField;
    fields[0].int32 = int32_t(tables.size());
    fields[1].name = L::kLuaNumField;
    fields[1].int32 = int32_t(lua.size());
    fields[2].name = L::kConfigDataField;
    fields[2].kind = ScriptFieldValue::Kind::Bytes;
    fields[2].bytes = std::move(configData);
    fields[3].name = L::kLuaDataField;
    fields[3].kind = ScriptFieldValue::Kind::Bytes;
    fields[3].bytes = std::move(luaData);

    const int64_t script = builder.AddScript(assembly, L::kConfigManagerNamespace, L::kConfigManagerClass);
    const int64_t prefab = builder.AddGameObject(L::kConfigPrefabName);
    builder.AddBehaviour(prefab, script, fields);
    std::string path = "Assets/Config/";
    path += L::kConfigPrefabName;
    path += ".prefab";
    // Registered last, so right after a successful call the prefab is the last entry of the
    // bundle's assets; WriteContentFromDescription takes its local ID from there.
    builder.AddAsset(path, prefab);
    return true;
}
