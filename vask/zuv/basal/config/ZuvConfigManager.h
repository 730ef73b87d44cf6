// The configuration store: the configuration prefab's behaviour holds every
// table (JSON bytes) and every Lua rule source packed into two byte arrays;
// Init unpacks the tables into a map by name and hands the sources to the
// Lua binding. A packed list is records of a length-prefixed name and a
// length-prefixed content, run to the end of the array.
#pragma once

#include "LudraEngine/Component.h"
#include "LudraEngine/TextAsset.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "vask/core/ArraySegment.h"
#include "vask/zuv/basal/CResult.h"

namespace vask::zuv::main
{
using vask::core::ByteArray;

class ConfigManager
{
    KELTO_SCRIPT_INTERFACE()
public:
    virtual vask::zuv::basal::CResult* Init() = 0;
    virtual System::String* GetConfigText(System::String* name) = 0;
    virtual ByteArray* GetConfigBytes(System::String* name) = 0;

protected:
    ~ConfigManager() = default;
};

class ZuvConfigManager : public LudraEngine::KeltoBehaviour, public ConfigManager
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<ConfigManager>()))
public:
    using TableMap = System::Collections::Generic::Dictionary<System::String*, ByteArray*>;

    // The packers' limit: a list that would pass it is refused.
    static constexpr int32_t kPackLimit = 5242880;

    // Unpacks both lists and returns a finished, succeeded result. Truncated
    // or damaged data raises IndexOutOfRange or Argument(OutOfRange)
    // exceptions; the tables read before the fault stay.
    KELTO_METHOD_DECL(vask::zuv::basal::CResult*, Init, ()) override;
    // The table's bytes as UTF-8 text (an empty table is ""), or null.
    KELTO_METHOD_DECL(System::String*, GetConfigText, (System::String * name)) override;
    // The stored array itself, or null.
    KELTO_METHOD_DECL(ByteArray*, GetConfigBytes, (System::String * name)) override;

    // Authoring: packs text assets by their names, in order: tables as their
    // bytes, Lua sources as their text in UTF-8. A list past kPackLimit raises
    // ArgumentOutOfRangeException and stores nothing.
    KELTO_METHOD_DECL(void, SetConfigAssets, (Kelto::Array<LudraEngine::TextAsset*> * assets));
    KELTO_METHOD_DECL(void, SetLuaAssets, (Kelto::Array<LudraEngine::TextAsset*> * assets));
    // The same from names and contents, for what is not an engine asset.
    KELTO_METHOD_DECL(void, PackConfigs, (Kelto::Array<System::String*> * names, Kelto::Array<ByteArray*>* contents));
    KELTO_METHOD_DECL(void, PackLuaSources,
                      (Kelto::Array<System::String*> * names, Kelto::Array<System::String*>* sources));

    KELTO_MEMBER(int32_t, configNum);
    KELTO_MEMBER(int32_t, luaNum);
    KELTO_MEMBER(ByteArray*, configData);
    KELTO_MEMBER(ByteArray*, luaData);
    KELTO_MEMBER(TableMap*, configMap, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

private:
    void InitConfig();
    void InitLua();
    TableMap* Map();
};
}  // namespace vask::zuv::main
