// Feeds arbitrary bytes to the readers of the configuration prefab's data:
// the first byte chooses the packed table list (unpacked by the store's
// Init), the packed Lua list (unpacked and registered, then each source
// loaded as a rule class, an instance made and its `run` called, under a
// small instruction budget and memory cap), or a JSON table, read into a map
// and mapped from its bytes into rows of every member kind; the rest is the
// input; the JSON table's mapping must answer alike through the quick reader
// and through RapidJSON's. Raises of the readers' own kinds are the expected
// answer to damaged data.
#include <cstdint>
#include <cstring>
#include <string>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Scripting/ScriptHandleReleases.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tools/fuzz/Support/FuzzLog.h"
#include "vask/zuv/basal/config/ZuvConfigManager.h"
#include "vask/zuv/core/lua/LuaBinding.h"
#include "vask/zuv/core/lua/LuaInterpreter.h"
#include "vask/zuv/util/JsonUtil.h"

namespace configfuzz
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

class Row : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_PROPERTY_DECL(int32_t, Level, { return level; }, { level = value; })
    KELTO_MEMBER(int32_t, id);
    KELTO_MEMBER(int64_t, big);
    KELTO_MEMBER(uint8_t, small);
    KELTO_MEMBER(double, ratio);
    KELTO_MEMBER(bool, rare);
    KELTO_MEMBER(System::String*, name);
    KELTO_MEMBER(System::Object*, any);
    KELTO_MEMBER(Row*, child);
    KELTO_MEMBER(System::Collections::Generic::List<int32_t>*, ids);
    KELTO_MEMBER(System::Collections::Generic::List<Row*>*, ModelList);
    KELTO_MEMBER(int32_t, level, .Flags(Kelto::kFieldPrivate));
};

// The mapped row as JSON, or the class and message of what the mapping raised.
std::string Outcome(Kelto::Array<uint8_t>* bytes, bool quick)
{
    try
    {
        Kelto::ScriptClass* row = Kelto::ClassOf<Row>();
        return vask::zuv::util::JsonUtil::ToJson(quick ? vask::zuv::util::JsonUtil::ToObject(row, bytes)
                                                       : vask::zuv::util::JsonUtil::ToObjectThroughRapidJson(row, bytes))
            ->ToUTF8();
    }
    catch (const Kelto::ScriptThrow& e)
    {
        System::String* message = e.Get()->get_Message();
        return std::string("raised ") + e.Get()->GetKeltoClass()->name.c_str() + ": " +
               (message != nullptr ? message->ToUTF8() : "");
    }
}
}  // namespace configfuzz
KELTO_DEFINE_NAMED(configfuzz::Row, "Fuzz", "Row")

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool started = [] {
        fuzz::SilenceLog();
        Kelto::Initialize();
        vask::core::LuaTable::SetLogSink(vask::core::LuaTable::LogSink::FromLambda([](int32_t, System::String*) {}));
        vask::core::luaimpl::State();
        vask::core::luaimpl::Limits& limits = vask::core::luaimpl::CurrentLimits();
        limits.instructions = 200000;
        limits.memoryBytes = vask::core::luaimpl::MemoryInUse() + (size_t(16) << 20);
        return true;
    }();
    (void)started;
    if (size == 0 || size > (1u << 20))
        return 0;
    const uint8_t mode = data[0] % 3;
    ++data;
    --size;
    try
    {
        auto* bytes = vask::core::ByteArray::New(static_cast<int32_t>(size));
        if (size > 0)
            std::memcpy(bytes->Elements(), data, size);
        if (mode == 2)
        {
            try
            {
                vask::zuv::util::JsonUtil::ToMap(
                    System::String::FromUTF8(std::string_view(reinterpret_cast<const char*>(data), size)));
            }
            catch (const Kelto::ScriptThrow&)
            {
            }
            // The quick reader and RapidJSON's must give the same answer.
            const std::string quick = configfuzz::Outcome(bytes, true);
            if (quick != configfuzz::Outcome(bytes, false))
                __builtin_trap();
            return 0;
        }
        auto* store = Kelto::New<vask::zuv::main::ZuvConfigManager>();
        if (mode == 0)
            store->configData = bytes;
        else
            store->luaData = bytes;
        store->Init();
    }
    catch (const Kelto::ScriptThrow&)
    {
    }
    if (mode == 1 && vask::core::LuaClass::luaSrcMap != nullptr)
    {
        auto* names = Kelto::New<System::Collections::Generic::List<System::String*>>();
        vask::core::LuaClass::luaSrcMap->ForEach([names](System::String* name, System::String*) { names->Add(name); });
        for (int32_t i = 0; i < names->get_Count(); ++i)
        {
            try
            {
                vask::core::LuaObject* rule = vask::core::LuaObject::NewObject(vask::core::LuaClass::LoadClass(names->get_Item(i)));
                rule->CallFunc(Kelto::Str("run"), nullptr);
            }
            catch (const Kelto::ScriptThrow&)
            {
            }
        }
    }
    // Each input starts from no classes and no sources, the Lua values the
    // host kept for the last one given back as a frame's end does.
    vask::core::LuaClass::UnloadAll();
    Kelto::RunPendingFinalizers();
    Scripting::RunQueuedScriptHandleReleases();
    return 0;
}
