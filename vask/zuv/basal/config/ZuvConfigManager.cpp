/*
 * Packs named tables and Lua sources into two byte arrays, and at start-up unpacks them again. The
 * authoring calls gather names and contents, write them record by record into a scratch buffer and
 * store an exact-size copy. Init reads the tables into a map that the lookups use, and passes the
 * Lua sources on to the Lua binding. Once a list is fully read its array is dropped, so a repeated
 * Init has nothing to read until something is packed again.
 */
#include "vask/zuv/basal/config/ZuvConfigManager.h"

#include <cstring>

#include "LudraEngine/RoadWork.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/core/ProtoHelper.h"
#include "vask/zuv/basal/config/ZuvMainLiterals.h"
#include "vask/zuv/core/lua/VaskLib.h"
#include "vask/zuv/core/ZuvCoreLiterals.h"
#include "vask/zuv/Logging.h"

namespace vask::zuv::main
{
using vask::core::ProtoHelper;

// Creates the map on first use, so a lookup made before Init finds an empty map and answers null.
ZuvConfigManager::TableMap* ZuvConfigManager::Map()
{
    if (configMap == nullptr)
        configMap = Kelto::New<TableMap>();
    return configMap;
}

// Tables come before Lua. If a damaged table list raises, InitLua does not run, luaData stays
// packed and no result is returned.
vask::zuv::basal::CResult* ZuvConfigManager::Init()
{
    InitConfig();
    InitLua();
    auto* result = Kelto::New<vask::zuv::basal::SimpleCResult>();
    result->SetSucceed();
    return result;
}

// The list carries no record count: the loop runs until the offset reaches the array's length, and
// an empty array gives no passes. A read returns the bytes it used, prefix included, so the name
// must be read before the content. A name that occurs twice keeps its later content.
void ZuvConfigManager::InitConfig()
{
    TableMap* map = Map();
    if (ByteArray* data = configData)
    {
        Kelto::BulkLoadScope bulk(static_cast<size_t>(data->m_Length));
        LudraEngine::RoadWorkSpan decode(LudraEngine::RoadWork::Decode);
        for (int32_t at = 0; at < data->m_Length;)
        {
            System::String* name = nullptr;
            ByteArray* content = nullptr;
            at += ProtoHelper::ReadString(data, at, name);
            at += ProtoHelper::ReadBytes(data, at, content);
            map->set_Item(name, content);
        }
    }
    // Reached only when every record was read; after a fault the packed array is still in place.
    configData = nullptr;
}

// Registers the binding's library even when there are no sources, and before any source is added.
void ZuvConfigManager::InitLua()
{
    vask::core::VaskLib::Register();
    if (ByteArray* data = luaData)
    {
        System::String* strip = Kelto::Str(LudraLiterals::kLuaNameStrip);
        System::String* nothing = Kelto::Str("");
        for (int32_t at = 0; at < data->m_Length;)
        {
            System::String* name = nullptr;
            System::String* source = nullptr;
            at += ProtoHelper::ReadString(data, at, name);
            at += ProtoHelper::ReadString(data, at, source);
            // Replace takes the text out wherever it occurs in the name, not just at the end:
            // "Shop.lua" is added as "Shop", and "a.lua.b" would become "a.b".
            vask::core::LuaClass::AddSrc(name->Replace(strip, nothing), source);
        }
    }
    luaData = nullptr;
}

// Decodes the stored bytes on every call and caches nothing here. The explicit length lets an
// empty table come out as "" while an unknown name gives null.
System::String* ZuvConfigManager::GetConfigText(System::String* name)
{
    ByteArray* bytes = GetConfigBytes(name);
    if (bytes == nullptr)
        return nullptr;
    return System::String::FromUTF8(
        std::string_view(reinterpret_cast<const char*>(bytes->Elements()), static_cast<size_t>(bytes->m_Length)));
}

// The array is shared with the map, so a caller that writes into it changes what later lookups
// return.
ByteArray* ZuvConfigManager::GetConfigBytes(System::String* name)
{
    ByteArray* bytes = nullptr;
    if (name == nullptr || !Map()->TryGetValue(name, bytes))
        return nullptr;
    return bytes;
}

namespace
{
// Each asset packed at authoring time is logged by name.
void TellPacked(const char* what, System::String* name)
{
    vask::zuv::LogContext::GetLogger(Kelto::Str(LudraLiterals::kConfigManagerClass))
        ->Info(System::String::Concat(Kelto::Str(what), name), nullptr);
}

// Copies exactly what was written out of the scratch buffer.
ByteArray* Written(ByteArray* scratch, int32_t length)
{
    ByteArray* packed = ByteArray::New(length);
    if (length > 0)
        std::memcpy(packed->Elements(), scratch->Elements(), static_cast<size_t>(length));
    return packed;
}
}  // namespace

// Replaces the former packed list instead of adding to it; tables already unpacked into the map
// are not touched. For "abc" with the bytes 1, 2, 3 the name takes 1 + 3 bytes and the content 1 +
// 3, so the offset ends at 8 and eight bytes are stored.
void ZuvConfigManager::PackConfigs(Kelto::Array<System::String*>* names, Kelto::Array<ByteArray*>* contents)
{
    if (Kelto::NotNull(names)->m_Length != Kelto::NotNull(contents)->m_Length)
        Kelto::Raise<System::ArgumentException>("Every table needs its name");
    // The scratch buffer's size is what enforces the limit: a write that does not fit raises.
    // Field and count are assigned after the loop, so the previous list and its count survive such
    // a failure together.
    ByteArray* scratch = ByteArray::New(kPackLimit);
    int32_t at = 0;
    for (int32_t i = 0; i < names->m_Length; ++i)
    {
        ByteArray* content = Kelto::NotNull((*contents)[i]);
        at += ProtoHelper::WriteString((*names)[i], scratch, at);
        at += ProtoHelper::WriteBytes(content, 0, scratch, at, content->m_Length);
    }
    configData = Written(scratch, at);
    configNum = names->m_Length;
}

// Works as PackConfigs does, but both halves of a record are strings. Names are stored as given;
// InitLua strips them later.
void ZuvConfigManager::PackLuaSources(Kelto::Array<System::String*>* names, Kelto::Array<System::String*>* sources)
{
    if (Kelto::NotNull(names)->m_Length != Kelto::NotNull(sources)->m_Length)
        Kelto::Raise<System::ArgumentException>("Every Lua source needs its name");
    ByteArray* scratch = ByteArray::New(kPackLimit);
    int32_t at = 0;
    for (int32_t i = 0; i < names->m_Length; ++i)
    {
        at += ProtoHelper::WriteString((*names)[i], scratch, at);
        at += ProtoHelper::WriteString((*sources)[i], scratch, at);
    }
    luaData = Written(scratch, at);
    luaNum = names->m_Length;
}

// Splits the assets into parallel arrays, so that index i means the same asset in both. The names
// are logged before packing starts, so a log line does not prove that the list was stored.
void ZuvConfigManager::SetConfigAssets(Kelto::Array<LudraEngine::TextAsset*>* assets)
{
    const int32_t count = Kelto::NotNull(assets)->m_Length;
    auto* names = Kelto::Array<System::String*>::New(count);
    auto* contents = Kelto::Array<ByteArray*>::New(count);
    for (int32_t i = 0; i < count; ++i)
    {
        LudraEngine::TextAsset* asset = Kelto::NotNull((*assets)[i]);
        (*names)[i] = asset->get_name();
        (*contents)[i] = asset->get_bytes();
        TellPacked("Packing the table ", (*names)[i]);
    }
    PackConfigs(names, contents);
}

void ZuvConfigManager::SetLuaAssets(Kelto::Array<LudraEngine::TextAsset*>* assets)
{
    const int32_t count = Kelto::NotNull(assets)->m_Length;
    auto* names = Kelto::Array<System::String*>::New(count);
    auto* sources = Kelto::Array<System::String*>::New(count);
    for (int32_t i = 0; i < count; ++i)
    {
        LudraEngine::TextAsset* asset = Kelto::NotNull((*assets)[i]);
        (*names)[i] = asset->get_name();
        (*sources)[i] = asset->get_text();
        TellPacked("Packing the Lua source ", (*names)[i]);
    }
    PackLuaSources(names, sources);
}
}  // namespace vask::zuv::main

using namespace vask::zuv::main;

KELTO_DEFINE_NAMED(ConfigManager, LudraLiterals::kConfigManagerNamespace, "ConfigManager")
KELTO_DEFINE_NAMED(ZuvConfigManager, LudraLiterals::kConfigManagerNamespace, LudraLiterals::kConfigManagerClass)
