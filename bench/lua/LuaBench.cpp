// The binding's call of a small Lua formula against the bare interpreter
// call it stands on. The anchor (BM_BareCachedPcallInt32) is the fastest
// bare form of the same call: the function already looked up and kept in
// the registry, as the binding keeps it per table and name; it pushes the
// function, the instance and the two numbers, runs lua_pcall and reads the
// integer. The binding adds the lookup of its kept function, the host-value
// conversions with their range checks, the checks that keep every step that
// could raise inside protection and the instruction budget's bookkeeping.
// Target: the binding within 1.5 times the anchor and 100 ns. A bare call
// that looks the method up every time (lua_getfield) is shown beside them.
#include <benchmark/benchmark.h>

#include <lauxlib.h>
#include <lua.h>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/zuv/core/lua/LuaBinding.h"
#include "vask/zuv/core/lua/LuaInterpreter.h"

using namespace vask::core;

namespace
{
LuaObject* Formula()
{
    static Kelto::Handle<LuaObject> rules;
    if (!rules)
    {
        Kelto::Initialize();
        // No engine here: the binding's log lines go nowhere.
        LuaTable::SetLogSink(LuaTable::LogSink::FromLambda([](int32_t, System::String*) {}));
        LuaClass::AddSrc(Kelto::Str("Bench"),
                         Kelto::Str("Bench = {}\n"
                                    "function Bench.new(cls) return setmetatable({}, {__index = cls}) end\n"
                                    "function Bench:formula(a, b) return a * 2 + b end\n"));
        rules = Kelto::Handle<LuaObject>(LuaObject::NewObject(LuaClass::LoadClass(Kelto::Str("Bench"))));
    }
    return rules.Get();
}

void BM_BindingCallFuncInt32(benchmark::State& state)
{
    LuaObject* rules = Formula();
    System::String* name = Kelto::Str("formula");
    auto* args = LuaTable::Args::New(2);
    (*args)[0] = Kelto::Box(int32_t{20});
    (*args)[1] = Kelto::Box(int32_t{2});
    int64_t sum = 0;
    for (auto _ : state)
    {
        sum += rules->CallFunc<int32_t>(name, args);
        benchmark::DoNotOptimize(sum);
    }
    if (sum != 42 * static_cast<int64_t>(state.iterations()))
        state.SkipWithError("wrong result");
}
BENCHMARK(BM_BindingCallFuncInt32);

// The bare calls: with `kept`, the anchor, the function looked up once and
// kept in the registry; without, the same call looking the method up by name
// every time (the instance from the registry, lua_getfield through its
// metatable). Then the instance and the numbers, lua_pcall, the integer, the
// stack reset.
void BareCalls(benchmark::State& state, bool kept)
{
    LuaObject* rules = Formula();
    lua_State* L = luaimpl::State();
    const int self = rules->GetRef();
    lua_rawgeti(L, LUA_REGISTRYINDEX, self);
    lua_getfield(L, -1, "formula");
    const int function = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_pop(L, 1);
    int64_t sum = 0;
    for (auto _ : state)
    {
        const int top = lua_gettop(L);
        if (kept)
        {
            lua_rawgeti(L, LUA_REGISTRYINDEX, function);
            lua_rawgeti(L, LUA_REGISTRYINDEX, self);
        }
        else
        {
            lua_rawgeti(L, LUA_REGISTRYINDEX, self);
            lua_getfield(L, -1, "formula");
            lua_pushvalue(L, -2);
        }
        lua_pushnumber(L, 20);
        lua_pushnumber(L, 2);
        if (lua_pcall(L, 3, 1, 0) != LUA_OK)
            state.SkipWithError("the call failed");
        sum += lua_tointeger(L, -1);
        lua_settop(L, top);
        benchmark::DoNotOptimize(sum);
    }
    if (sum != 42 * static_cast<int64_t>(state.iterations()))
        state.SkipWithError("wrong result");
    luaL_unref(L, LUA_REGISTRYINDEX, function);
}

void BM_BarePcallInt32(benchmark::State& state)
{
    BareCalls(state, false);
}
BENCHMARK(BM_BarePcallInt32);

// The anchor.
void BM_BareCachedPcallInt32(benchmark::State& state)
{
    BareCalls(state, true);
}
BENCHMARK(BM_BareCachedPcallInt32);
}  // namespace
