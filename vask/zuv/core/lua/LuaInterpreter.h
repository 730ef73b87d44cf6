// The one Lua 5.2 interpreter of the process, sandboxed for rule code: only
// the base (without dofile, loadfile and collectgarbage, its load taking text
// chunks only, setmetatable refusing __gc), string (its pattern functions
// bounded by the budget), table and math libraries. Each rule source runs in
// an environment of its own: its globals over the shared functions, its own
// copies of the library tables, the loaded classes; the string metatable is
// protected. Its memory comes from the collector's
// heap as uncollectable, scanned blocks, so host objects that Lua holds stay
// alive; the memory is capped and every entry has an instruction budget.
//
// Every entry into Lua runs protected (a panic ends the process). Functions
// Lua calls back into catch every C++ exception before it can reach a Lua
// frame, and raise the Lua error only once no C++ object with a destructor
// is alive in them.
#pragma once

#include <cstddef>
#include <cstdint>

struct lua_State;

namespace vask::core::luaimpl
{
// Raised into Lua when an entry has run more than its budget.
inline constexpr const char* kBudgetMessage = "the rule ran past its instruction budget";

struct Limits
{
    size_t memoryBytes = size_t(64) << 20;
    // Instructions one entry from the host may run, nested entries included.
    int64_t instructions = 50000000;
};

// Made on first use.
lua_State* State();
Limits& CurrentLimits();
size_t MemoryInUse();

// Runs entry(L) with `record` as its one argument (a light user datum)
// protected, with the traceback handler; the results are left on the stack
// above `base` (the height before the call), or the handler's message on
// failure. Returns the status.
int RunProtected(int (*entry)(lua_State*), void* record, int results, int* base);

// lua_pcall as an entry of the binding: the instruction budget counts from
// the outermost one.
// The budget error once exhausted cannot be caught: every further
// instruction of the entry, and every rule pcall returning, raises it again.
int CountedPcall(lua_State* L, int arguments, int results, int handler);

// Work done by a host function, in instructions, charged to the entry's
// budget; raises the budget error past it.
void ChargeSteps(lua_State* L, int steps);

// Pushes a new environment for one rule source.
void PushRuleEnvironment(lua_State* L);
// The library table at index is copied into each environment that reads it.
void ShareLibrary(lua_State* L, int index);
// Pops the class table at the top, which every environment then sees as `name`.
void PublishClass(lua_State* L, const char* name);
// The loaded classes are no longer seen by rules that have not read them yet.
void ForgetClasses(lua_State* L);

// From a finaliser, on any thread: the reference is given back on the main
// thread at the frame's end (the script handles' release step).
void ReleaseLater(int32_t ref);

// Registry slots holding a reference.
int RegistryReferences();

// The message at the top of the stack as text (strings and numbers; any
// other value gives a fixed text), into a buffer the caller owns.
void TopMessage(lua_State* L, char* buffer, size_t size);

// The traceback handler of protected calls.
int Traceback(lua_State* L);

// A host function in Lua: runs body, which does its C++ work and fills no
// Lua values while any may throw; a raise becomes a Lua error.
using HostBody = int (*)(lua_State* L);
int Guarded(lua_State* L, HostBody body);
template <HostBody Body>
int GuardedFunction(lua_State* L)
{
    return Guarded(L, Body);
}
}  // namespace vask::core::luaimpl
