#include "vask/zuv/core/lua/LuaInterpreter.h"

#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "Runtime/Kelto/Runtime/KeltoContainers.h"
#include "Runtime/Kelto/System/Object.h"
#include "Runtime/Literals/LiteralRegistry.h"

namespace vask::core::luaimpl
{
namespace
{
constexpr int kHookEvery = 1000;  // instructions between two looks at the budget

struct Interpreter
{
    lua_State* L = nullptr;
    Limits limits;
    size_t used = 0;
    int64_t steps = 0;
    int depth = 0;  // entries from the host under way
};

Interpreter& Get()
{
    static Interpreter interpreter;
    return interpreter;
}

// Lua's allocator over the collector's uncollectable, scanned blocks.
void* Allocate(void* ud, void* block, size_t oldSize, size_t newSize) noexcept
{
    auto* in = static_cast<Interpreter*>(ud);
    const size_t held = block != nullptr ? oldSize : 0;
    if (newSize == 0)
    {
        Kelto::FreeTraced(block);
        in->used -= held;
        return nullptr;
    }
    if (block != nullptr && newSize <= held)
        return block;  // shrinking never fails; the block keeps its size
    if (in->used - held + newSize > in->limits.memoryBytes)
        return nullptr;  // Lua raises its memory error
    void* grown;
    try
    {
        grown = Kelto::AllocateTraced(newSize);
    }
    catch (...)
    {
        return nullptr;
    }
    if (block != nullptr)
    {
        std::memcpy(grown, block, held);
        Kelto::FreeTraced(block);
    }
    in->used += newSize - held;
    return grown;
}

int Panic(lua_State* L)
{
    const char* message = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "(no message)";
    std::fprintf(stderr, "Lua panic outside a protected call: %s\n", message);
    std::abort();
}

void CountHook(lua_State* L, lua_Debug*)
{
    Interpreter& in = Get();
    if (in.depth == 0)
        return;  // not inside an entry of the binding
    in.steps += kHookEvery;
    if (in.steps > in.limits.instructions)
        luaL_error(L, "%s", kBudgetMessage);
}

// load() of text chunks only: a string chunk, its name, any mode (ignored:
// always "t"), and an optional environment.
int TextLoad(lua_State* L)
{
    size_t length = 0;
    const char* text = lua_tolstring(L, 1, &length);
    if (text == nullptr || lua_type(L, 1) != LUA_TSTRING)
    {
        lua_pushnil(L);
        lua_pushliteral(L, "only text chunks given as strings can be loaded");
        return 2;
    }
    const char* name = luaL_optstring(L, 2, text);
    if (luaL_loadbufferx(L, text, length, name, "t") != LUA_OK)
    {
        lua_pushnil(L);
        lua_insert(L, -2);
        return 2;
    }
    if (!lua_isnone(L, 4))
    {
        lua_pushvalue(L, 4);
        if (lua_setupvalue(L, -2, 1) == nullptr)
            lua_pop(L, 1);
    }
    return 1;
}

int OpenSandbox(lua_State* L)
{
    luaL_requiref(L, "_G", luaopen_base, 1);
    luaL_requiref(L, LUA_STRLIBNAME, luaopen_string, 1);
    luaL_requiref(L, LUA_TABLIBNAME, luaopen_table, 1);
    luaL_requiref(L, LUA_MATHLIBNAME, luaopen_math, 1);
    lua_settop(L, 0);
    for (const char* name : {"dofile", "loadfile"})
    {
        lua_pushnil(L);
        lua_setglobal(L, name);
    }
    lua_pushcfunction(L, &TextLoad);
    lua_setglobal(L, "load");
    return 0;
}
}  // namespace

lua_State* State()
{
    Interpreter& in = Get();
    if (in.L != nullptr)
        return in.L;
    lua_State* L = lua_newstate(&Allocate, &in);
    if (L == nullptr)
        Kelto::Raise<System::OutOfMemoryException>("The Lua interpreter could not be created");
    lua_atpanic(L, &Panic);
    lua_sethook(L, &CountHook, LUA_MASKCOUNT, kHookEvery);
    lua_pushcfunction(L, &OpenSandbox);
    if (lua_pcall(L, 0, 0, 0) != LUA_OK)
        Kelto::Raise<System::OutOfMemoryException>("The Lua interpreter's libraries could not be opened");
    in.L = L;
    return L;
}

Limits& CurrentLimits()
{
    return Get().limits;
}

size_t MemoryInUse()
{
    return Get().used;
}

int RunProtected(int (*entry)(lua_State*), void* record, int results, int* base)
{
    lua_State* L = State();
    *base = lua_gettop(L);
    if (!lua_checkstack(L, 4))
        Kelto::Raise<System::OutOfMemoryException>("The Lua stack cannot grow");
    lua_pushcfunction(L, &Traceback);
    lua_pushcfunction(L, entry);
    lua_pushlightuserdata(L, record);
    const int status = CountedPcall(L, 1, results, *base + 1);
    lua_remove(L, *base + 1);  // the handler
    return status;
}

int CountedPcall(lua_State* L, int arguments, int results, int handler)
{
    Interpreter& in = Get();
    if (in.depth++ == 0)
        in.steps = 0;
    const int status = lua_pcall(L, arguments, results, handler);
    --in.depth;
    return status;
}

void TopMessage(lua_State* L, char* buffer, size_t size)
{
    const char* text = "(error object is not a string)";
    char number[64];
    if (lua_type(L, -1) == LUA_TSTRING)
        text = lua_tostring(L, -1);
    else if (lua_type(L, -1) == LUA_TNUMBER)
    {
        std::snprintf(number, sizeof(number), LUA_NUMBER_FMT, lua_tonumber(L, -1));
        text = number;
    }
    std::snprintf(buffer, size, "%s", text);
}

int Traceback(lua_State* L)
{
    if (lua_type(L, 1) == LUA_TSTRING || lua_type(L, 1) == LUA_TNUMBER)
    {
        // Level -1: the message and the heading of a traceback, without levels.
        char message[1024];
        TopMessage(L, message, sizeof(message));
        luaL_traceback(L, L, message, -1);
        return 1;
    }
    if (lua_isnoneornil(L, 1))
        return 1;
    if (luaL_callmeta(L, 1, LudraLiterals::kLuaToStringEvent))
        return 1;
    lua_pushliteral(L, "(error object is not a string)");
    return 1;
}

int Guarded(lua_State* L, HostBody body)
{
    static char raised[1024];
    int results = -1;
    try
    {
        results = body(L);
    }
    catch (const Kelto::ScriptThrow& e)
    {
        System::Exception* ex = e.Get();
        System::String* text = ex != nullptr ? ex->get_Message() : nullptr;
        std::snprintf(raised, sizeof(raised), "%s: %s", ex != nullptr ? ex->GetKeltoClass()->name.c_str() : "?",
                      text != nullptr ? text->ToUTF8().c_str() : "");
    }
    catch (const std::exception& e)
    {
        std::snprintf(raised, sizeof(raised), "%s", e.what());
    }
    catch (...)
    {
        std::snprintf(raised, sizeof(raised), "a host function failed");
    }
    if (results < 0)
        return luaL_error(L, "%s", raised);
    return results;
}
}  // namespace vask::core::luaimpl
