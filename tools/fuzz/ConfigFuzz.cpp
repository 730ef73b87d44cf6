// Feeds arbitrary bytes to the readers of the configuration prefab's data:
// the first byte chooses the packed table list (unpacked by the store's
// Init), the packed Lua list (unpacked and registered; nothing is run), or a
// JSON table read into a map; the rest is the input. Raises of the readers'
// own kinds are the expected answer to damaged data.
#include <cstdint>
#include <cstring>
#include <string>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Utilities/LogAssert.h"
#include "vask/zuv/core/lua/LuaBinding.h"
#include "vask/zuv/main/ZuvConfigManager.h"
#include "vask/zuv/util/JsonUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool started = [] {
        SetLogEntryHandler([](LogType, const char*, va_list) { return false; });
        Kelto::Initialize();
        vask::core::LuaTable::SetLogSink(vask::core::LuaTable::LogSink::FromLambda([](int32_t, System::String*) {}));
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
        if (mode == 2)
        {
            vask::zuv::util::JsonUtil::ToMap(
                System::String::FromUTF8(std::string_view(reinterpret_cast<const char*>(data), size)));
            return 0;
        }
        auto* store = Kelto::New<vask::zuv::main::ZuvConfigManager>();
        auto* bytes = vask::core::ByteArray::New(static_cast<int32_t>(size));
        if (size > 0)
            std::memcpy(bytes->Elements(), data, size);
        if (mode == 0)
            store->configData = bytes;
        else
            store->luaData = bytes;
        store->Init();
    }
    catch (const Kelto::ScriptThrow&)
    {
    }
    // Registered sources are never loaded here; they must not pile up.
    vask::core::LuaClass::luaSrcMap = nullptr;
    return 0;
}
