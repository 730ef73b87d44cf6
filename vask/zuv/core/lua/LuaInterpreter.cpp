#include "vask/zuv/core/lua/LuaInterpreter.h"

#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <initializer_list>

#include "Runtime/Kelto/Runtime/KeltoContainers.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Kelto/System/Object.h"
#include "Runtime/Scripting/ScriptHandleReleases.h"
#include "vask/zuv/core/lua/LuaPatterns.h"
#include "vask/zuv/core/lua/ZuvLuaLiterals.h"

namespace vask::core::luaimpl
{
namespace
{
constexpr int kHookEvery = 1000;  // instructions between two looks at the budget
constexpr size_t kBytesPerStep = 4;  // memory made that costs as much as an instruction
constexpr int kProtectedCallSteps = 16;  // what a rule's pcall or xpcall costs beyond its instructions

struct Interpreter
{
    lua_State* L = nullptr;
    Limits limits;
    size_t used = 0;
    int64_t steps = 0;
    int depth = 0;  // entries from the host under way
    // Past the budget: from then on every instruction of the entry raises,
    // so that no protected call inside it can swallow the error for long.
    bool exhausted = false;
};

// Registry keys (their addresses) of the binding's own tables.
const char kLibrariesKey = 0;  // the shared library tables, each copied per rule
const char kClassesKey = 0;    // the rule classes by name, which every rule sees

Interpreter& Get()
{
    static Interpreter interpreter;
    return interpreter;
}

void CountHook(lua_State* L, lua_Debug*);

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
    {
        // Shrinking never fails: the block keeps its room, but the count
        // follows Lua's, which frees it later under its new size.
        in->used -= held - newSize;
        return block;
    }
    if (in->used - held + newSize > in->limits.memoryBytes)
        return nullptr;  // Lua raises its memory error
    if (in->depth > 0 && !in->exhausted)
    {
        // Memory made costs an entry's budget too (a large block can cost the
        // collector far more than the instructions that asked for it); past
        // the budget Lua's memory error is raised, and the budget error after it.
        in->steps += static_cast<int64_t>(newSize / kBytesPerStep);
        if (in->steps > in->limits.instructions)
        {
            // Lua retries once after a full collection, which this lets
            // through; the next instruction raises the budget error.
            in->exhausted = true;
            lua_sethook(in->L, &CountHook, LUA_MASKCOUNT, 1);
            return nullptr;
        }
    }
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

[[noreturn]] void RaiseBudget(lua_State* L)
{
    Interpreter& in = Get();
    in.exhausted = true;
    if (lua_gethookcount(L) != 1)
        lua_sethook(L, &CountHook, LUA_MASKCOUNT, 1);
    luaL_error(L, "%s", kBudgetMessage);
    std::abort();  // luaL_error does not return
}

void CountHook(lua_State* L, lua_Debug*)
{
    Interpreter& in = Get();
    if (in.depth == 0)
        return;  // not inside an entry of the binding
    if (in.exhausted)
        RaiseBudget(L);
    in.steps += kHookEvery;
    if (in.steps > in.limits.instructions)
        RaiseBudget(L);
}

// pcall and xpcall for rules: as the library's, except that the budget error
// is raised on rather than returned.
int FinishProtected(lua_State* L, int status)
{
    ChargeSteps(L, kProtectedCallSteps);
    if (Get().exhausted)
    {
        lua_pushstring(L, kBudgetMessage);
        return lua_error(L);
    }
    lua_pushboolean(L, status == LUA_OK ? 1 : 0);
    lua_replace(L, 1);
    return lua_gettop(L);
}

int RulePcall(lua_State* L)
{
    luaL_checkany(L, 1);
    lua_pushnil(L);
    lua_insert(L, 1);  // the place of the status
    return FinishProtected(L, lua_pcall(L, lua_gettop(L) - 2, LUA_MULTRET, 0));
}

// The message handler of a rule's xpcall. A budget error raised from the
// count hook reaches the handler while hooks are off, so the rule's handler
// is not run for it.
int RuleMessageHandler(lua_State* L)
{
    if (Get().exhausted)
    {
        lua_pushstring(L, kBudgetMessage);
        return 1;
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

int RuleXpcall(lua_State* L)
{
    const int n = lua_gettop(L);
    luaL_argcheck(L, n >= 2, 2, "value expected");
    lua_pushvalue(L, 2);
    lua_pushcclosure(L, &RuleMessageHandler, 1);
    lua_replace(L, 2);
    lua_pushvalue(L, 1);
    lua_copy(L, 2, 1);
    lua_replace(L, 2);  // the handler first, then the function and its arguments
    return FinishProtected(L, lua_pcall(L, n - 2, LUA_MULTRET, 1));
}

// setmetatable for rules: Lua 5.2 runs finalisers with hooks off, outside any
// budget, so a metatable with __gc is refused.
int RuleSetmetatable(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    const int type = lua_type(L, 2);
    luaL_argcheck(L, type == LUA_TNIL || type == LUA_TTABLE, 2, "nil or table expected");
    if (type == LUA_TTABLE)
    {
        lua_pushliteral(L, "__gc");
        lua_rawget(L, 2);
        if (!lua_isnil(L, -1))
            return luaL_error(L, "metatables with __gc are not available to rules");
        lua_pop(L, 1);
    }
    if (luaL_getmetafield(L, 1, "__metatable"))
        return luaL_error(L, "cannot change a protected metatable");
    lua_settop(L, 2);
    lua_setmetatable(L, 1);
    return 1;
}

// load() of text chunks only: a string chunk, its name, any mode (ignored:
// always "t"), and an optional environment, by default the caller's (the
// closure's upvalue).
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
    if (lua_isnone(L, 4))
        lua_pushvalue(L, lua_upvalueindex(1));
    else
        lua_pushvalue(L, 4);
    if (lua_setupvalue(L, -2, 1) == nullptr)
        lua_pop(L, 1);
    return 1;
}

// __index of a rule's environment: what the shared globals hold (a library
// table as the rule's own copy), else a loaded class; kept in the environment.
int EnvironmentIndex(lua_State* L)
{
    lua_settop(L, 2);
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_pushvalue(L, 2);
    lua_rawget(L, 3);  // 4: the shared value
    if (lua_isnil(L, 4))
    {
        lua_rawgetp(L, LUA_REGISTRYINDEX, &kClassesKey);
        lua_pushvalue(L, 2);
        lua_rawget(L, -2);
        if (lua_isnil(L, -1))
            return 1;
        lua_replace(L, 4);
    }
    else if (lua_istable(L, 4))
    {
        lua_rawgetp(L, LUA_REGISTRYINDEX, &kLibrariesKey);
        lua_pushvalue(L, 4);
        lua_rawget(L, -2);
        if (lua_toboolean(L, -1))
        {
            lua_newtable(L);
            lua_pushnil(L);
            while (lua_next(L, 4) != 0)
            {
                lua_pushvalue(L, -2);
                lua_insert(L, -2);
                lua_rawset(L, -4);
            }
            lua_replace(L, 4);
        }
    }
    lua_settop(L, 4);
    lua_pushvalue(L, 2);
    lua_pushvalue(L, 4);
    lua_rawset(L, 1);
    return 1;
}

// What a table function's work costs in instructions, charged after it
// ran: the length of the table it was given (times its logarithm for
// sorting). What any function makes is charged by the allocator.
enum class Cost : int
{
    Length = 1,
    Sorting = 2,
};

int ChargedCall(lua_State* L)
{
    const auto cost = static_cast<Cost>(lua_tointeger(L, lua_upvalueindex(2)));
    size_t length = lua_type(L, 1) == LUA_TTABLE ? lua_rawlen(L, 1) : 0;
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    const int results = lua_gettop(L);
    if (static_cast<size_t>(results) > length)
        length = static_cast<size_t>(results);  // unpack of a range past the table
    const double steps =
        1 + static_cast<double>(length) / 2 * (cost == Cost::Sorting ? std::log2(static_cast<double>(length) + 1) : 1);
    ChargeSteps(L, steps < 1e9 ? static_cast<int>(steps) : 1000000000);
    return results;
}

// Wraps the library functions whose work grows with their input, in the
// library table at the top of the stack.
void ChargeLibrary(lua_State* L, std::initializer_list<const char*> names, Cost cost)
{
    for (const char* name : names)
    {
        lua_getfield(L, -1, name);
        if (!lua_iscfunction(L, -1))
        {
            lua_pop(L, 1);
            continue;
        }
        lua_pushinteger(L, static_cast<lua_Integer>(cost));
        lua_pushcclosure(L, &ChargedCall, 2);
        lua_setfield(L, -2, name);
    }
}

int OpenSandbox(lua_State* L)
{
    luaL_requiref(L, "_G", luaopen_base, 1);
    luaL_requiref(L, LUA_STRLIBNAME, luaopen_string, 1);
    luaL_requiref(L, LUA_TABLIBNAME, luaopen_table, 1);
    luaL_requiref(L, LUA_MATHLIBNAME, luaopen_math, 1);
    // Rules never draw: a battle replays from its one seeded generator.
    for (const char* name : {"random", "randomseed"})
    {
        lua_pushnil(L);
        lua_setfield(L, -2, name);
    }
    lua_newtable(L);
    for (int i = 2; i <= 4; ++i)
    {
        lua_pushvalue(L, i);
        lua_pushboolean(L, 1);
        lua_rawset(L, -3);
    }
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kLibrariesKey);
    lua_newtable(L);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kClassesKey);
    // Method calls on strings reach the library table itself: bounded
    // patterns there too, and the metatable out of the rules' reach.
    lua_pushvalue(L, 2);
    InstallBoundedPatterns(L);
    lua_pushvalue(L, 3);
    ChargeLibrary(L, {"insert", "remove", "unpack"}, Cost::Length);
    ChargeLibrary(L, {"sort"}, Cost::Sorting);
    lua_getfield(L, -1, "unpack");
    lua_setglobal(L, "unpack");  // the base library's copy, kept for older rules
    lua_settop(L, 0);
    lua_pushliteral(L, "");
    lua_getmetatable(L, -1);
    lua_pushboolean(L, 0);
    lua_setfield(L, -2, "__metatable");
    lua_settop(L, 0);
    // The shared globals: rules read them through their environments only.
    for (const char* name : {"dofile", "loadfile", "loadstring", "load", "collectgarbage"})
    {
        lua_pushnil(L);
        lua_setglobal(L, name);
    }
    lua_pushcfunction(L, &RulePcall);
    lua_setglobal(L, "pcall");
    lua_pushcfunction(L, &RuleXpcall);
    lua_setglobal(L, "xpcall");
    lua_pushcfunction(L, &RuleSetmetatable);
    lua_setglobal(L, "setmetatable");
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
    Scripting::SetScriptHandleRelease(Scripting::ScriptHandleKind::kLuaReference, [](void* record) {
        // Freeing a reference only writes an existing registry slot; it cannot raise.
        luaL_unref(Get().L, LUA_REGISTRYINDEX, static_cast<int>(reinterpret_cast<intptr_t>(record)));
    });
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
    {
        in.steps = 0;
        if (in.exhausted)
        {
            in.exhausted = false;
            lua_sethook(L, &CountHook, LUA_MASKCOUNT, kHookEvery);
        }
    }
    int status = lua_pcall(L, arguments, results, handler);
    if (status != LUA_OK && in.exhausted)
    {
        // Whatever error ended the entry (the memory error of a refused
        // block among them), the budget did.
        lua_pushstring(L, kBudgetMessage);
        lua_replace(L, -2);
        status = LUA_ERRRUN;
    }
    --in.depth;
    return status;
}

void ChargeSteps(lua_State* L, int steps)
{
    Interpreter& in = Get();
    if (in.depth == 0)
        return;
    in.steps += steps;
    if (in.exhausted || in.steps > in.limits.instructions)
        RaiseBudget(L);
}

void ReleaseLater(int32_t ref)
{
    if (ref > 0)
        Scripting::QueueScriptHandleRelease(Scripting::ScriptHandleKind::kLuaReference,
                                            reinterpret_cast<void*>(static_cast<intptr_t>(ref)));
}

void PushRuleEnvironment(lua_State* L)
{
    lua_createtable(L, 0, 8);
    lua_pushvalue(L, -1);
    lua_setfield(L, -2, "_G");
    for (const char* name : {"load", "loadstring"})
    {
        lua_pushvalue(L, -1);
        lua_pushcclosure(L, &TextLoad, 1);
        lua_setfield(L, -2, name);
    }
    lua_createtable(L, 0, 2);
    lua_pushcfunction(L, &EnvironmentIndex);
    lua_setfield(L, -2, "__index");
    lua_pushboolean(L, 0);
    lua_setfield(L, -2, "__metatable");
    lua_setmetatable(L, -2);
}

void ShareLibrary(lua_State* L, int index)
{
    index = lua_absindex(L, index);
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kLibrariesKey);
    lua_pushvalue(L, index);
    lua_pushboolean(L, 1);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

void PublishClass(lua_State* L, const char* name)
{
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kClassesKey);
    lua_insert(L, -2);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
}

void ForgetClasses(lua_State* L)
{
    lua_newtable(L);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kClassesKey);
}

int RegistryReferences()
{
    lua_State* L = State();
    int count = 0;
    lua_pushnil(L);
    while (lua_next(L, LUA_REGISTRYINDEX) != 0)
    {
        // Freed reference slots hold the number of the next free one.
        if (lua_type(L, -2) == LUA_TNUMBER && lua_type(L, -1) != LUA_TNUMBER)
            ++count;
        lua_pop(L, 1);
    }
    return count;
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
