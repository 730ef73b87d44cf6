// The host library Lua rule code calls back into: importing classes,
// reading members of proxied host objects and calling their methods, and
// host lists and maps. Every light user datum it takes must carry a host
// object of the class the function expects, else the Lua call fails.
#pragma once

#include "vask/zuv/core/lua/LuaBinding.h"

namespace vask::core
{
class VaskLib : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // Leaves the library table (its thirteen functions) on the stack.
    static int OpenLib(lua_State* lua);
    // Registers the library as its global.
    static void Register();
};
}  // namespace vask::core
