#include "vask/zuv/core/lua/LuaBinding.h"

#include <lauxlib.h>
#include <lua.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>

#include "LudraEngine/Debug.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "vask/zuv/core/lua/LuaAccessible.h"
#include "vask/zuv/core/lua/LuaInterpreter.h"
#include "vask/zuv/core/lua/ZuvLuaLiterals.h"

namespace vask::core
{
using namespace luaimpl;

namespace
{
// UTF-8 bytes of a string in collected memory (no destructor to skip when
// Lua raises past the caller).
const char* Utf8Bytes(System::String* s, size_t* length)
{
    const char16_t* units = s->Chars();
    const int32_t n = s->get_Length();
    auto* out = static_cast<char*>(Kelto::AllocateCollectedBlock(static_cast<size_t>(n) * 3 + 1));
    size_t k = 0;
    for (int32_t i = 0; i < n; ++i)
    {
        uint32_t c = units[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
        {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        if (c < 0x80)
            out[k++] = static_cast<char>(c);
        else if (c < 0x800)
        {
            out[k++] = static_cast<char>(0xC0 | (c >> 6));
            out[k++] = static_cast<char>(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            out[k++] = static_cast<char>(0xE0 | (c >> 12));
            out[k++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out[k++] = static_cast<char>(0x80 | (c & 0x3F));
        }
        else
        {
            out[k++] = static_cast<char>(0xF0 | (c >> 18));
            out[k++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out[k++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out[k++] = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    out[k] = 0;
    *length = k;
    return out;
}

System::String* NumberText(double value)
{
    char text[64];
    std::snprintf(text, sizeof(text), LUA_NUMBER_FMT, value);
    return System::String::FromUTF8(text);
}

System::String* Concat(const char* a, System::String* b, const char* c = "", const char* d = "")
{
    return System::String::FromUTF8(std::string(a) + (b != nullptr ? b->ToUTF8() : std::string()) + c + d);
}
}  // namespace

// ---- Luas --------------------------------------------------------------------------
void Luas::PushValue(lua_State* L, System::Object* value)
{
    if (value == nullptr)
    {
        lua_pushnil(L);
        return;
    }
    static Kelto::ScriptClass* const kInt32 = Kelto::ClassOf<int32_t>();
    static Kelto::ScriptClass* const kDouble = Kelto::ClassOf<double>();
    Kelto::ScriptClass* k = value->GetKeltoClass();
    if (k == kInt32)
        lua_pushnumber(L, *Kelto::Unbox<int32_t>(value));
    else if (k == kDouble)
        lua_pushnumber(L, *Kelto::Unbox<double>(value));
    else if (!k->isValueType && k != Kelto::ClassOf<System::String>())
    {
        if (auto* table = dynamic_cast<LuaTable*>(value))
            lua_rawgeti(L, LUA_REGISTRYINDEX, table->GetRef());
        else if (k == Kelto::ClassOf<LuaHandle>())
            lua_rawgeti(L, LUA_REGISTRYINDEX, static_cast<LuaHandle*>(value)->ref);
        else
            lua_pushlightuserdata(L, value);
    }
    else if (k == Kelto::ClassOf<int32_t>())
        lua_pushnumber(L, *Kelto::Unbox<int32_t>(value));
    else if (k == Kelto::ClassOf<double>())
        lua_pushnumber(L, *Kelto::Unbox<double>(value));
    else if (k == Kelto::ClassOf<System::String>())
    {
        size_t length = 0;
        const char* bytes = Utf8Bytes(static_cast<System::String*>(value), &length);
        lua_pushlstring(L, bytes, length);
    }
    else if (k == Kelto::ClassOf<bool>())
        lua_pushboolean(L, *Kelto::Unbox<bool>(value) ? 1 : 0);
    else if (k == Kelto::ClassOf<int64_t>())
        lua_pushnumber(L, static_cast<lua_Number>(*Kelto::Unbox<int64_t>(value)));
    else if (k == Kelto::ClassOf<float>())
        lua_pushnumber(L, *Kelto::Unbox<float>(value));
    else if (k == Kelto::ClassOf<uint32_t>())
        lua_pushnumber(L, *Kelto::Unbox<uint32_t>(value));
    else if (k == Kelto::ClassOf<int16_t>())
        lua_pushnumber(L, *Kelto::Unbox<int16_t>(value));
    else if (k == Kelto::ClassOf<uint16_t>())
        lua_pushnumber(L, *Kelto::Unbox<uint16_t>(value));
    else if (k == Kelto::ClassOf<int8_t>())
        lua_pushnumber(L, *Kelto::Unbox<int8_t>(value));
    else if (k == Kelto::ClassOf<uint8_t>())
        lua_pushnumber(L, *Kelto::Unbox<uint8_t>(value));
    else if (k == Kelto::ClassOf<uint64_t>())
        lua_pushnumber(L, static_cast<lua_Number>(*Kelto::Unbox<uint64_t>(value)));
    else if (auto* table = dynamic_cast<LuaTable*>(value))
        lua_rawgeti(L, LUA_REGISTRYINDEX, table->GetRef());
    else
        lua_pushlightuserdata(L, value);
}

LuaRead Luas::Read(lua_State* L, int index, bool wantText)
{
    LuaRead v;
    v.type = lua_type(L, index);
    int isNumber = 0;
    v.number = lua_tonumberx(L, index, &isNumber);  // converts a numeric string without touching the stack
    v.isNumber = isNumber != 0;
    v.truth = lua_toboolean(L, index) != 0;
    if (v.type == LUA_TLIGHTUSERDATA)
        v.object = static_cast<System::Object*>(lua_touserdata(L, index));
    if (wantText)
    {
        if (v.type == LUA_TSTRING)
        {
            size_t length = 0;
            const char* bytes = lua_tolstring(L, index, &length);
            v.text = System::String::FromUTF8(std::string_view(bytes, length));
        }
        else if (v.type == LUA_TNUMBER)
            v.text = NumberText(v.number);
    }
    return v;
}

int32_t Luas::ToInt32(const LuaRead& v)
{
    if (!v.isNumber)
        return 0;
    const double t = std::trunc(v.number);
    if (!(t >= -2147483648.0 && t <= 2147483647.0))
        Kelto::Raise<System::OverflowException>("Value was either too large or too small for an Int32.");
    return static_cast<int32_t>(t);
}

int64_t Luas::ToInt64(const LuaRead& v)
{
    if (!v.isNumber)
        return 0;
    const double r = std::round(v.number);  // halves away from zero
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0))
        Kelto::Raise<System::OverflowException>("Value was either too large or too small for an Int64.");
    return static_cast<int64_t>(r);
}

// ---- LuaTable ----------------------------------------------------------------------
namespace
{
struct CallRecord
{
    int32_t ref;
    const char* method;
    LuaTable::Args* args;
    int results;
};

int CallBody(lua_State* L)
{
    auto* r = static_cast<CallRecord*>(lua_touserdata(L, 1));
    lua_settop(L, 0);
    const int32_t count = r->args != nullptr ? r->args->m_Length : 0;
    luaL_checkstack(L, count + 3, "too many arguments");
    lua_rawgeti(L, LUA_REGISTRYINDEX, r->ref);
    lua_getfield(L, 1, r->method);
    lua_pushvalue(L, 1);
    for (int32_t i = 0; i < count; ++i)
        Luas::PushValue(L, r->args->Elements()[i]);
    lua_call(L, count + 1, r->results);
    return r->results;
}

struct FieldRecord
{
    int32_t ref;
    const char* field;
    System::Object* value;
};

int GetFieldBody(lua_State* L)
{
    auto* r = static_cast<FieldRecord*>(lua_touserdata(L, 1));
    lua_rawgeti(L, LUA_REGISTRYINDEX, r->ref);
    lua_getfield(L, -1, r->field);
    return 1;
}

int SetFieldBody(lua_State* L)
{
    auto* r = static_cast<FieldRecord*>(lua_touserdata(L, 1));
    lua_rawgeti(L, LUA_REGISTRYINDEX, r->ref);
    Luas::PushValue(L, r->value);
    lua_setfield(L, -2, r->field);
    return 0;
}

struct LibRecord
{
    const char* name;
    LuaTable::OpenFunction open;
    bool global;
};

int AddLibBody(lua_State* L)
{
    auto* r = static_cast<LibRecord*>(lua_touserdata(L, 1));
    luaL_requiref(L, r->name, r->open, r->global ? 1 : 0);
    if (lua_istable(L, -1))
        ShareLibrary(L, -1);
    return 0;
}

int PushTableBody(lua_State* L)
{
    auto* ref = static_cast<int32_t*>(lua_touserdata(L, 1));
    lua_rawgeti(L, LUA_REGISTRYINDEX, *ref);
    return 1;
}

// Runs body protected; a failure is raised as a LuaException (and logged as an error when asked).
void RunOrRaise(int (*entry)(lua_State*), void* record, int results, const char* what, int* base, bool log = false)
{
    if (RunProtected(entry, record, results, base) == LUA_OK)
        return;
    lua_State* L = State();
    char message[2048];
    TopMessage(L, message, sizeof(message));
    lua_settop(L, *base);
    System::String* line = Concat(what, System::String::FromUTF8(message));
    if (log)
        LuaTable::Log(2, line);
    Kelto::Throw(Kelto::New<LuaException>(line));
}
}  // namespace

void LuaTable::Log(int32_t level, System::String* line)
{
    if (LogSink* sink = logSink)
        sink->Invoke(level, line);
    else if (level >= 2)
        LudraEngine::Debug::LogError(line);
    else
        LudraEngine::Debug::Log(line);
}

namespace
{
// Registry references of interned Lua strings for the names calls use, by
// the identity of the host string (held, so that it is not reused).
struct NameSlot
{
    Kelto::Handle<System::String> name;
    int32_t ref = LUA_NOREF;
};
struct NameSlots
{
    NameSlot slots[64];
};
// Never destroyed: the handles must not be freed after the runtime at exit.
NameSlots& gNames = *new NameSlots;
int32_t gIndexRef = LUA_NOREF;  // "__index"

struct NameRecord
{
    const char* text;
    size_t length;
    int32_t ref;
};

int InternBody(lua_State* L)
{
    auto* r = static_cast<NameRecord*>(lua_touserdata(L, 1));
    lua_pushlstring(L, r->text, r->length);
    r->ref = luaL_ref(L, LUA_REGISTRYINDEX);
    return 0;
}

int32_t Intern(const std::string& text)
{
    NameRecord record{text.data(), text.size(), LUA_NOREF};
    int base = 0;
    RunOrRaise(&GuardedFunction<InternBody>, &record, 0, "", &base);
    lua_settop(State(), base);
    return record.ref;
}

int32_t NameRef(System::String* name)
{
    NameSlot& slot = gNames.slots[(reinterpret_cast<uintptr_t>(name) >> 4) % 64];
    if (slot.name.Get() == name && slot.ref != LUA_NOREF)
        return slot.ref;
    if (slot.ref != LUA_NOREF)
        luaL_unref(State(), LUA_REGISTRYINDEX, slot.ref);
    slot.ref = LUA_NOREF;
    slot.name = Kelto::Handle<System::String>(name);
    slot.ref = Intern(name->ToUTF8());
    return slot.ref;
}

// Whether pushing the value can neither allocate nor run Lua code.
bool PushesQuietly(System::Object* value)
{
    static Kelto::ScriptClass* const kString = Kelto::ClassOf<System::String>();
    return value == nullptr || value->GetKeltoClass() != kString;
}

// The common call without any step that could raise outside protection:
// the method found by raw reads on the instance or its metatable's __index
// table, arguments that push without allocating. Answers false (the stack as
// it was) when the call needs the general path; otherwise the status of the
// call, whose result or message is left above `base`.
bool QuickCall(lua_State* L, int32_t ref, int32_t nameRef, LuaTable::Args* args, int results, int base, int* status,
               int32_t cacheRef)
{
    const int32_t count = args != nullptr ? args->m_Length : 0;
    if (!lua_checkstack(L, count + 8))
        return false;
    for (int32_t i = 0; i < count; ++i)
        if (!PushesQuietly(args->Elements()[i]))
            return false;
    lua_pushcfunction(L, &Traceback);          // base + 1
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);    // base + 2: the table
    const int table = base + 2;
    if (!lua_istable(L, table))
    {
        lua_settop(L, base);
        return false;
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, nameRef);  // base + 3: the name
    const int name = base + 3;
    lua_pushvalue(L, name);
    lua_rawget(L, table);
    if (lua_isnil(L, -1))
    {
        lua_pop(L, 1);
        if (gIndexRef == LUA_NOREF || !lua_getmetatable(L, table))
        {
            lua_settop(L, base);
            return false;
        }
        lua_rawgeti(L, LUA_REGISTRYINDEX, gIndexRef);
        lua_rawget(L, -2);
        if (!lua_istable(L, -1))
        {
            lua_settop(L, base);
            return false;
        }
        lua_pushvalue(L, name);
        lua_rawget(L, -2);
    }
    if (!lua_isfunction(L, -1))
    {
        lua_settop(L, base);
        return false;
    }
    if (cacheRef != LUA_NOREF)
    {
        // The slot exists already: writing it cannot allocate.
        lua_pushvalue(L, -1);
        lua_rawseti(L, LUA_REGISTRYINDEX, cacheRef);
    }
    lua_pushvalue(L, table);
    for (int32_t i = 0; i < count; ++i)
        Luas::PushValue(L, args->Elements()[i]);
    *status = CountedPcall(L, count + 1, results, base + 1);
    return true;
}
}  // namespace

// ---- The per-table cache of looked-up functions -------------------------------------
namespace
{
constexpr int32_t kCachedCalls = 4;
// Bumped whenever the binding assigns a field or loads a class: every cached
// function is looked up again after it.
int32_t gCallEpoch = 1;

int MakeSlotsBody(lua_State* L)
{
    auto* slots = static_cast<int32_t*>(lua_touserdata(L, 1));
    for (int32_t i = 0; i < kCachedCalls; ++i)
    {
        lua_pushboolean(L, 0);
        slots[i] = luaL_ref(L, LUA_REGISTRYINDEX);
    }
    return 0;
}

// Classes last found to be neither Lua tables nor readable by Lua, which
// travel as light user data: a rule's host arguments (a battle's firer and
// bout, call after call) skip the two C++ casts that find it out. A class
// never changes what it is, so a slot another thread overwrote only misses.
// The slot is a multiplicative hash of the record's address, and a class
// may sit in the slot's pair: with one slot each, two classes of one call
// (a firer's kind and the bout, whose records lie where the link put them)
// could share a slot and push each other out call after call, sending every
// call through both casts.
constexpr size_t kPlainSlots = 64;
std::atomic<Kelto::ScriptClass*> gPlainHostClasses[kPlainSlots];

size_t PlainSlot(Kelto::ScriptClass* k)
{
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(k) * 0x9E3779B97F4A7C15ull) >> 58);
}

bool IsPlainHostClass(Kelto::ScriptClass* k)
{
    const size_t slot = PlainSlot(k);
    return gPlainHostClasses[slot].load(std::memory_order_relaxed) == k ||
           gPlainHostClasses[slot ^ 1].load(std::memory_order_relaxed) == k;
}

void NotePlainHostClass(Kelto::ScriptClass* k)
{
    const size_t slot = PlainSlot(k);
    const bool firstTaken = gPlainHostClasses[slot].load(std::memory_order_relaxed) != nullptr;
    gPlainHostClasses[firstTaken ? slot ^ 1 : slot].store(k, std::memory_order_relaxed);
}

// The rest of PushQuietly: a non-null value whose class is not noted plain.
bool PushUnnoted(lua_State* L, System::Object* value, Kelto::ScriptClass* k)
{
    static Kelto::ScriptClass* const kInt32 = Kelto::ClassOf<int32_t>();
    static Kelto::ScriptClass* const kDouble = Kelto::ClassOf<double>();
    static Kelto::ScriptClass* const kString = Kelto::ClassOf<System::String>();
    if (k == kInt32)
        lua_pushnumber(L, *Kelto::Unbox<int32_t>(value));
    else if (k == kDouble)
        lua_pushnumber(L, *Kelto::Unbox<double>(value));
    else if (k->isValueType)
        Luas::PushValue(L, value);  // numbers and bools: nothing to allocate
    else if (k == kString)
        return false;
    else if (k == Kelto::ClassOf<LuaObject>())
        lua_rawgeti(L, LUA_REGISTRYINDEX, static_cast<LuaObject*>(value)->GetRef());
    else if (auto* table = dynamic_cast<LuaTable*>(value))
        lua_rawgeti(L, LUA_REGISTRYINDEX, table->GetRef());
    else if (k == Kelto::ClassOf<LuaHandle>())
        lua_rawgeti(L, LUA_REGISTRYINDEX, static_cast<LuaHandle*>(value)->ref);
    else if (dynamic_cast<LuaAccessible*>(value) != nullptr)
        return false;
    else
    {
        NotePlainHostClass(k);
        lua_pushlightuserdata(L, value);
    }
    return true;
}

// Pushes one argument of the cached call when it needs no converting
// (numbers, bools, null, host objects readable from Lua); false for a string
// or a host object with a Lua proxy, the stack to be reset. Only classes
// that fell through every test of the rest are noted plain, so a rule's host
// arguments (a firer and a bout, call after call) are asked first, inline,
// before the tests and their classes' guards.
inline bool PushQuietly(lua_State* L, System::Object* value)
{
    if (value == nullptr)
    {
        lua_pushnil(L);
        return true;
    }
    Kelto::ScriptClass* k = value->GetKeltoClass();
    if (IsPlainHostClass(k))
    {
        lua_pushlightuserdata(L, value);
        return true;
    }
    return PushUnnoted(L, value, k);
}

bool PushArgumentsQuietly(lua_State* L, LuaTable::Args* args)
{
    const int32_t count = args != nullptr ? args->m_Length : 0;
    for (int32_t i = 0; i < count; ++i)
        if (!PushQuietly(L, args->Elements()[i]))
            return false;
    return true;
}

bool PushValuesQuietly(lua_State* L, const LuaArg* values, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        if (values[i].isNumber)
            lua_pushnumber(L, values[i].number);
        else if (!PushQuietly(L, values[i].object))
            return false;
    }
    return true;
}
}  // namespace

void LuaTable::ForgetCachedCalls()
{
    ++gCallEpoch;
}

int32_t LuaTable::CachedSlot(System::String* methodName)
{
    if (cachedNames == nullptr)
        return -1;
    for (int32_t i = 0; i < kCachedCalls; ++i)
        if (cachedNames->Elements()[i] == methodName && cachedCalls->Elements()[2 * i + 1] == gCallEpoch)
            return i;
    return -1;
}

int32_t LuaTable::SlotToFill(System::String* methodName)
{
    if (cachedNames == nullptr)
    {
        int32_t slots[kCachedCalls];
        int base = 0;
        RunOrRaise(&GuardedFunction<MakeSlotsBody>, slots, 0, "", &base);
        lua_settop(State(), base);
        cachedNames = Kelto::Array<System::Object*>::New(kCachedCalls);
        cachedCalls = Kelto::Array<int32_t>::New(2 * kCachedCalls);
        for (int32_t i = 0; i < kCachedCalls; ++i)
            cachedCalls->Elements()[2 * i] = slots[i];
    }
    int32_t slot = 0;
    for (; slot < kCachedCalls; ++slot)
        if (cachedNames->Elements()[slot] == methodName)
            break;
    if (slot == kCachedCalls)
    {
        slot = nextCached;
        nextCached = (nextCached + 1) % kCachedCalls;
    }
    cachedNames->Elements()[slot] = nullptr;  // until the lookup succeeds
    return slot;
}

void LuaTable::ReleaseCachedCalls(bool now)
{
    if (cachedCalls == nullptr)
        return;
    for (int32_t i = 0; i < kCachedCalls; ++i)
    {
        int32_t& ref = cachedCalls->Elements()[2 * i];
        if (now)
            Release(ref);
        else
            ReleaseLater(ref);
        ref = LUA_NOREF;
    }
    cachedNames = nullptr;
    cachedCalls = nullptr;
}

namespace
{
// The message the traceback handler would have made of the error object at
// the top, made after the call.
void AddTraceback(lua_State* L)
{
    lua_pushcfunction(L, &Traceback);
    lua_insert(L, -2);
    if (lua_pcall(L, 1, 1, 0) != LUA_OK)
    {
        lua_pop(L, 1);
        lua_pushliteral(L, "(error object is not a string)");
    }
}
}  // namespace

LuaRead LuaTable::CallPushed(int32_t count, int base, bool hasReturn, bool wantText, bool numberOnly)
{
    lua_State* L = State();
    const int status = CountedPcall(L, count + 1, hasReturn ? 1 : 0, 0);
    if (status == LUA_OK && numberOnly)
    {
        // The result as a number is all a numeric request reads.
        LuaRead result;
        int isNumber = 0;
        result.number = lua_tonumberx(L, -1, &isNumber);
        result.isNumber = isNumber != 0;
        lua_settop(L, base);
        return result;
    }
    if (status != LUA_OK)
        AddTraceback(L);
    return Finish(status, base, hasReturn, wantText);
}

namespace
{
// The host object of a value that is readable from Lua, or none.
LuaAccessible* AccessibleOf(const LuaArg& value)
{
    if (value.isNumber || value.object == nullptr)
        return nullptr;
    Kelto::ScriptClass* k = value.object->GetKeltoClass();
    if (k->isValueType || IsPlainHostClass(k) || k == Kelto::ClassOf<System::String>() || k == Kelto::ClassOf<LuaObject>())
        return nullptr;
    return dynamic_cast<LuaAccessible*>(value.object);
}

constexpr int32_t kConvertedValues = 16;
}  // namespace

LuaRead LuaTable::CallValues(System::String* methodName, const LuaArg* values, int32_t count, bool wantText,
                             bool numberOnly)
{
    Kelto::NotNull(methodName);
    // Host objects readable from Lua go as their proxies' Lua objects, as
    // CallFunc's arguments do; found before anything is pushed, since making
    // a proxy runs Lua. A rule's firer and bout, call after call, so take the
    // kept function's road too.
    LuaArg converted[kConvertedValues];
    if (count <= kConvertedValues)
    {
        bool any = false;
        for (int32_t i = 0; i < count; ++i)
        {
            converted[i] = values[i];
            if (LuaAccessible* accessible = AccessibleOf(values[i]))
            {
                converted[i].object = Kelto::NotNull(accessible->GetLuaProxy())->get_LuaPObject();
                any = true;
            }
        }
        if (any)
            values = converted;
    }
    const int32_t cached = CachedSlot(methodName);
    // The host's level of the stack always has LUA_MINSTACK free slots.
    if (cached >= 0 && count + 2 <= LUA_MINSTACK)
    {
        lua_State* L = State();
        const int base = lua_gettop(L);
        lua_rawgeti(L, LUA_REGISTRYINDEX, cachedCalls->Elements()[2 * cached]);
        lua_rawgeti(L, LUA_REGISTRYINDEX, GetRef());
        if (PushValuesQuietly(L, values, count))
            return CallPushed(count, base, true, wantText, numberOnly);
        lua_settop(L, base);
    }
    // The first call of the name, or an argument to convert: the array's road.
    Args* args = Args::New(count);
    for (int32_t i = 0; i < count; ++i)
        (*args)[i] = values[i].isNumber ? Kelto::Box(values[i].number) : values[i].object;
    return Call(methodName, args, true, wantText, numberOnly);
}

LuaRead LuaTable::Call(System::String* methodName, Args* args, bool hasReturn, bool wantText, bool numberOnly)
{
    Kelto::NotNull(methodName);
    lua_State* L = State();
    const int results = hasReturn ? 1 : 0;
    const int base = lua_gettop(L);
    int status = LUA_OK;
    const int32_t cached = CachedSlot(methodName);
    if (cached >= 0)
    {
        // The host's level of the stack always has LUA_MINSTACK free slots.
        const int32_t count = args != nullptr ? args->m_Length : 0;
        if (count + 2 <= LUA_MINSTACK || lua_checkstack(L, count + 2))
        {
            lua_rawgeti(L, LUA_REGISTRYINDEX, cachedCalls->Elements()[2 * cached]);
            lua_rawgeti(L, LUA_REGISTRYINDEX, GetRef());
            if (PushArgumentsQuietly(L, args))
                return CallPushed(count, base, hasReturn, wantText, numberOnly);
            lua_settop(L, base);
        }
    }
    if (args != nullptr)
        for (int32_t i = 0; i < args->m_Length; ++i)
        {
            System::Object* arg = args->Elements()[i];
            if (arg == nullptr || arg->GetKeltoClass()->isValueType)
                continue;
            if (auto* accessible = dynamic_cast<LuaAccessible*>(arg))
                args->Elements()[i] = Kelto::NotNull(accessible->GetLuaProxy())->get_LuaPObject();
        }
    if (gIndexRef == LUA_NOREF)
        gIndexRef = Intern("__index");
    const int32_t nameRef = NameRef(methodName);
    const int32_t slot = SlotToFill(methodName);
    const int32_t cacheRef = cachedCalls->Elements()[2 * slot];
    if (QuickCall(L, GetRef(), nameRef, args, results, base, &status, cacheRef))
    {
        cachedNames->Elements()[slot] = methodName;
        cachedCalls->Elements()[2 * slot + 1] = gCallEpoch;
        return Finish(status, base, hasReturn, wantText);
    }
    {
        const std::string method = methodName->ToUTF8();
        CallRecord record{GetRef(), method.c_str(), args, results};
        int entryBase = 0;
        RunOrRaise(&GuardedFunction<CallBody>, &record, record.results, "", &entryBase, true);
    }
    return Finish(LUA_OK, base, hasReturn, wantText);
}

LuaRead LuaTable::Finish(int status, int base, bool hasReturn, bool wantText)
{
    lua_State* L = State();
    if (status != LUA_OK)
    {
        char message[2048];
        TopMessage(L, message, sizeof(message));
        lua_settop(L, base);
        System::String* line = System::String::FromUTF8(message);
        Log(2, line);
        Kelto::Throw(Kelto::New<LuaException>(line));
    }
    LuaRead result;
    if (hasReturn)
        result = Luas::Read(L, -1, wantText);
    lua_settop(L, base);
    return result;
}

void LuaTable::CallFunc(System::String* methodName, Args* args)
{
    Call(methodName, args, false, false);
}

LuaRead LuaTable::ReadField(System::String* fieldName, bool wantText)
{
    const std::string field = Kelto::NotNull(fieldName)->ToUTF8();
    FieldRecord record{GetRef(), field.c_str(), nullptr};
    int base = 0;
    RunOrRaise(&GuardedFunction<GetFieldBody>, &record, 1, "Reading a Lua field failed: ", &base);
    lua_State* L = State();
    LuaRead result = Luas::Read(L, -1, wantText);
    lua_settop(L, base);
    return result;
}

void LuaTable::SetField(System::String* fieldName, System::Object* value)
{
    const std::string field = Kelto::NotNull(fieldName)->ToUTF8();
    FieldRecord record{GetRef(), field.c_str(), value};
    int base = 0;
    ForgetCachedCalls();  // the field may hold a function this or another table's calls found
    RunOrRaise(&GuardedFunction<SetFieldBody>, &record, 0, "Writing a Lua field failed: ", &base);
    lua_settop(State(), base);
}

int32_t LuaTable::LoadThisRef()
{
    int32_t ref = GetRef();
    int base = 0;
    RunOrRaise(&GuardedFunction<PushTableBody>, &ref, 1, "", &base);
    return lua_gettop(State());
}

void LuaTable::AddLib(System::String* name, OpenFunction openFun, bool global)
{
    const std::string text = Kelto::NotNull(name)->ToUTF8();
    LibRecord record{text.c_str(), openFun, global};
    int base = 0;
    RunOrRaise(&GuardedFunction<AddLibBody>, &record, 0, "Opening a Lua library failed: ", &base);
    lua_settop(State(), base);
}

void LuaTable::Release(int32_t& ref)
{
    if (ref == LUA_NOREF || ref == LUA_REFNIL || ref == 0)
        return;
    // Freeing a reference only writes an existing registry slot; it cannot raise.
    luaL_unref(State(), LUA_REGISTRYINDEX, ref);
    ref = LUA_NOREF;
}

void LuaTable::Dispose() {}

int32_t LuaTable::StackHeight()
{
    return lua_gettop(State());
}

// ---- LuaClass ----------------------------------------------------------------------
namespace
{
struct LoadRecord
{
    const char* name;
    const char* source;
    size_t length;
    int32_t ref;
};

int LoadBody(lua_State* L)
{
    auto* r = static_cast<LoadRecord*>(lua_touserdata(L, 1));
    lua_settop(L, 0);
    PushRuleEnvironment(L);  // 1
    if (luaL_loadbufferx(L, r->source, r->length, r->name, "t") != LUA_OK)
        return lua_error(L);
    lua_pushvalue(L, 1);
    lua_setupvalue(L, 2, 1);
    lua_call(L, 0, 0);
    lua_getfield(L, 1, r->name);
    if (!lua_istable(L, -1))
        return luaL_error(L, "the source leaves no table named %s", r->name);
    lua_pushvalue(L, -1);
    PublishClass(L, r->name);
    r->ref = luaL_ref(L, LUA_REGISTRYINDEX);
    return 0;
}

struct NewRecord
{
    int32_t classRef;
    int32_t objRef;
};

int NewBody(lua_State* L)
{
    auto* r = static_cast<NewRecord*>(lua_touserdata(L, 1));
    lua_rawgeti(L, LUA_REGISTRYINDEX, r->classRef);
    lua_getfield(L, -1, LudraLiterals::kLuaConstructor);
    lua_pushvalue(L, -2);
    lua_call(L, 1, 1);
    r->objRef = luaL_ref(L, LUA_REGISTRYINDEX);
    return 0;
}

LuaClass::SourceMap* Sources()
{
    if (LuaClass::luaSrcMap == nullptr)
        LuaClass::luaSrcMap = Kelto::New<LuaClass::SourceMap>();
    return LuaClass::luaSrcMap;
}
LuaClass::ClassMap* Classes()
{
    if (LuaClass::luaClassMap == nullptr)
        LuaClass::luaClassMap = Kelto::New<LuaClass::ClassMap>();
    return LuaClass::luaClassMap;
}
}  // namespace

void LuaClass::AddSrc(System::String* name, System::String* src)
{
    Sources()->set_Item(Kelto::NotNull(name), src);
}

bool LuaClass::HasClass(System::String* name)
{
    return Classes()->ContainsKey(Kelto::NotNull(name));
}

LuaClass* LuaClass::GetClass(System::String* name)
{
    return Classes()->get_Item(Kelto::NotNull(name));
}

namespace
{
int ForgetClassesBody(lua_State* L)
{
    ForgetClasses(L);
    return 0;
}
}  // namespace

void LuaClass::UnloadAll()
{
    if (luaClassMap != nullptr)
    {
        luaClassMap->ForEach([](System::String*, LuaClass* loaded) { loaded->Dispose(); });
        luaClassMap->Clear();
    }
    if (luaSrcMap != nullptr)
        luaSrcMap->Clear();
    ForgetCachedCalls();
    int base = 0;
    RunOrRaise(&GuardedFunction<ForgetClassesBody>, nullptr, 0, "", &base);
    lua_settop(State(), base);
}

LuaClass* LuaClass::LoadClass(System::String* name)
{
    LuaClass* loaded = nullptr;
    if (Classes()->TryGetValue(Kelto::NotNull(name), loaded))
        return loaded;
    System::String* source = nullptr;
    if (!Sources()->TryGetValue(name, source) || source == nullptr)
        Kelto::Raise<System::ArgumentException>(Concat("No Lua source is registered for the class ", name)->ToUTF8());
    Sources()->Remove(name);
    Log(0, Concat("Loading the Lua class ", name));
    LuaClass* lc = Kelto::New<LuaClass>();
    lc->className = name;
    lc->classRef = LUA_NOREF;
    const std::string nameText = name->ToUTF8();
    const std::string text = source->ToUTF8();
    LoadRecord record{nameText.c_str(), text.data(), text.size(), LUA_NOREF};
    int base = 0;
    const std::string what = "The Lua class " + nameText + " failed to load: ";
    ForgetCachedCalls();  // a class table is one more place a lookup may reach
    RunOrRaise(&GuardedFunction<LoadBody>, &record, 0, what.c_str(), &base);
    lua_settop(State(), base);
    lc->classRef = record.ref;
    Classes()->set_Item(name, lc);
    return lc;
}

// ---- LuaObject ---------------------------------------------------------------------
void LuaObject::Finalize()
{
    ReleaseLater(objRef);
    objRef = LUA_NOREF;
    ReleaseCachedCalls(false);
}

void LuaObject::Dispose()
{
    Release(objRef);
    ReleaseCachedCalls(true);
}

LuaObject* LuaObject::NewObject(LuaClass* lc)
{
    LuaObject* object = Kelto::New<LuaObject>();
    object->clazz = Kelto::NotNull(lc);
    object->objRef = LUA_NOREF;
    NewRecord record{lc->GetRef(), LUA_NOREF};
    int base = 0;
    RunOrRaise(&GuardedFunction<NewBody>, &record, 0, "A Lua instance could not be made: ", &base);
    lua_settop(State(), base);
    object->objRef = record.objRef;
    return object;
}
}  // namespace vask::core

using namespace vask::core;

KELTO_DEFINE_NAMED(LuaException, "vask.core", "LuaException")
KELTO_DEFINE_NAMED(Luas, "vask.core", "Luas")
KELTO_DEFINE_NAMED(LuaTable, "vask.core", "LuaTable")
KELTO_DEFINE_NAMED(LuaClass, "vask.core", "LuaClass")
KELTO_DEFINE_NAMED(LuaObject, "vask.core", "LuaObject")
