/*
 * Gives Lua rule code a library table through which it imports classes, reads proxied host
 * objects, calls their methods and works on host lists and maps. Arguments are checked and turned
 * into host values, the host work is done, and the result, if there is one, goes back on the Lua
 * stack. Host objects cross as light user data, which Host checks by class, while Keep converts
 * what lists and maps store. Index answers a member that is a method with four results, the last
 * of which InvokeFunc takes as its first argument.
 */
#include "vask/zuv/core/lua/VaskLib.h"

#include <lauxlib.h>
#include <lua.h>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/core/lua/LuaAccessible.h"
#include "vask/zuv/core/lua/LuaInterpreter.h"
#include "vask/zuv/core/lua/ZuvLuaLiterals.h"

namespace vask::core
{
namespace
{
using HostList = System::Collections::Generic::List<System::Object*>;
using HostMap = System::Collections::Generic::Dictionary<System::Object*, System::Object*>;

// The host object of the light user datum at `index`, which must be a T.
template <class T>
T* Host(lua_State* L, int index, const char* what)
{
    // Stays null for another Lua type, a null datum or an object of another class, so the one test
    // below covers all three.
    T* object = nullptr;
    if (lua_type(L, index) == LUA_TLIGHTUSERDATA)
        object = dynamic_cast<T*>(static_cast<System::Object*>(lua_touserdata(L, index)));
    if (object == nullptr)
        Kelto::Raise<System::ArgumentException>(what);
    return object;
}

// A Lua value as the host keeps it in lists and maps. A table or function is
// kept as a handle that goes back to Lua as the table or function itself, not
// as an opaque datum of the handle: from such a datum no rule could reach the
// table it stored again, so what it kept in a host list would be lost to it.
System::Object* Keep(lua_State* L, int index)
{
    switch (lua_type(L, index))
    {
        case LUA_TSTRING:
        {
            size_t length = 0;
            const char* bytes = lua_tolstring(L, index, &length);
            return System::String::FromUTF8(std::string_view(bytes, length));
        }
        case LUA_TLIGHTUSERDATA:
            return static_cast<System::Object*>(lua_touserdata(L, index));
        case LUA_TTABLE:
        case LUA_TFUNCTION:
        {
            LuaHandle* handle = Kelto::New<LuaHandle>();
            // luaL_ref pops the value it stores, so a copy is pushed and the argument keeps its
            // place. The registry entry holds the table or function against Lua's collector for as
            // long as it stands.
            lua_pushvalue(L, index);
            handle->ref = luaL_ref(L, LUA_REGISTRYINDEX);
            return handle;
        }
        // Nil, numbers and booleans land here, so listAdd(list, 5) adds a null element and the
        // count still grows by one.
        default:
            return nullptr;
    }
}

// Numbers and booleans come back boxed, texts and objects as they are. Read is called with true
// for a String parameter alone, the one kind that takes v.text.
System::Object* ReadAs(lua_State* L, int index, LuaKind kind)
{
    const LuaRead v = Luas::Read(L, index, kind == LuaKind::String);
    switch (kind)
    {
        case LuaKind::Int32:
            return Kelto::Box(Luas::ToInt32(v));
        case LuaKind::Int64:
            return Kelto::Box(Luas::ToInt64(v));
        case LuaKind::Float:
            return Kelto::Box(static_cast<float>(Luas::ToDouble(v)));
        case LuaKind::Double:
            return Kelto::Box(Luas::ToDouble(v));
        case LuaKind::Bool:
            return Kelto::Box(v.truth);
        case LuaKind::String:
            return v.text;
        case LuaKind::Object:
            return v.object;
    }
    return nullptr;
}

int Import(lua_State* L)
{
    size_t length = 0;
    const char* name = luaL_checklstring(L, 1, &length);
    System::String* className = System::String::FromUTF8(std::string_view(name, length));
    lua_settop(L, 0);
    LuaClass::LoadClass(className);
    return 0;
}

int Index(lua_State* L)
{
    auto* proxy = Host<LuaPObjectProxy>(L, 1, "the first argument is not a host object's proxy");
    size_t length = 0;
    const char* key = luaL_checklstring(L, 2, &length);
    System::Object* value = proxy->GetValue(System::String::FromUTF8(std::string_view(key, length)));
    lua_settop(L, 0);
    if (auto* method = dynamic_cast<LuaMethod*>(value))
    {
        // Four results describe the method instead of calling it: for one with two parameters and
        // a result they are the marker, 2, 1 and the method's datum.
        lua_pushstring(L, LudraLiterals::kLuaMethodMarker);
        lua_pushnumber(L, method->get_ParameterCount());
        lua_pushnumber(L, method->returnsValue ? 1 : 0);
        lua_pushlightuserdata(L, method);
        return 4;
    }
    // A member that is itself readable from Lua (a firer's releaser, a
    // bout's target) comes as its proxy's Lua object, as a call's argument
    // does: as a bare datum a rule could read none of its members in turn.
    if (auto* accessible = dynamic_cast<LuaAccessible*>(value))
        value = Kelto::NotNull(accessible->GetLuaProxy())->get_LuaPObject();
    Luas::PushValue(L, value);
    return 1;
}

int InvokeFunc(lua_State* L)
{
    auto* method = Host<LuaMethod>(L, 1, "the first argument is not a host method");
    const int32_t count = method->get_ParameterCount();
    auto* args = Kelto::Array<System::Object*>::New(count);
    // Argument i sits at stack index i + 2, behind the method, so three parameters are read from
    // 2, 3 and 4. The method's own count decides how many are read; further arguments are ignored.
    for (int32_t i = 0; i < count; ++i)
        (*args)[i] = ReadAs(L, i + 2, static_cast<LuaKind>((*method->parameterKinds)[i]));
    lua_settop(L, 0);
    System::Object* result = Kelto::NotNull(method->invoke.Get())->Invoke(args);
    if (!method->returnsValue)
        return 0;
    Luas::PushValue(L, result);
    return 1;
}

int CreateList(lua_State* L)
{
    HostList* list = Kelto::New<HostList>();
    lua_settop(L, 0);
    lua_pushlightuserdata(L, list);
    return 1;
}

// The index goes to the host list unchanged, so it counts from 0 and not from 1 as Lua tables do;
// the range is left to get_Item.
int ListGet(lua_State* L)
{
    auto* list = Host<HostList>(L, 1, "the first argument is not a host list");
    const int32_t index = Luas::ToInt32(Luas::Read(L, 2, false));
    System::Object* value = list->get_Item(index);
    lua_settop(L, 0);
    Luas::PushValue(L, value);
    return 1;
}

int ListAdd(lua_State* L)
{
    auto* list = Host<HostList>(L, 1, "the first argument is not a host list");
    list->Add(Keep(L, 2));
    lua_settop(L, 0);
    return 0;
}

int ListCount(lua_State* L)
{
    auto* list = Host<HostList>(L, 1, "the first argument is not a host list");
    lua_settop(L, 0);
    lua_pushnumber(L, list->get_Count());
    return 1;
}

int ListRemove(lua_State* L)
{
    auto* list = Host<HostList>(L, 1, "the first argument is not a host list");
    // IndexOf gives the first match, so of equal elements just one goes: removing a from a, b, a
    // leaves b, a. The position also serves for the answer, true if something was removed.
    const int32_t at = list->IndexOf(Keep(L, 2));
    if (at >= 0)
        list->RemoveAt(at);
    lua_settop(L, 0);
    lua_pushboolean(L, at >= 0 ? 1 : 0);
    return 1;
}

int CreateMap(lua_State* L)
{
    HostMap* map = Kelto::New<HostMap>();
    lua_settop(L, 0);
    lua_pushlightuserdata(L, map);
    return 1;
}

System::Object* MapKey(lua_State* L)
{
    System::Object* key = Keep(L, 2);
    // Keep's null also stands for a coroutine or a full user datum, which fail here too. The
    // callers pass this check before they search or change the map.
    if (key == nullptr)
        Kelto::Raise<System::ArgumentNullException>("A host map's key cannot be nil, a number or a boolean");
    return key;
}

int MapPut(lua_State* L)
{
    auto* map = Host<HostMap>(L, 1, "the first argument is not a host map");
    System::Object* key = MapKey(L);
    // An existing key gets the new value. A nil, number or boolean is stored as null and the key
    // stays, unlike in a Lua table, where assigning nil removes it.
    map->set_Item(key, Keep(L, 3));
    lua_settop(L, 0);
    return 0;
}

int MapRemove(lua_State* L)
{
    auto* map = Host<HostMap>(L, 1, "the first argument is not a host map");
    map->Remove(MapKey(L));
    lua_settop(L, 0);
    return 0;
}

int MapContainsKey(lua_State* L)
{
    auto* map = Host<HostMap>(L, 1, "the first argument is not a host map");
    const bool has = map->ContainsKey(MapKey(L));
    lua_settop(L, 0);
    lua_pushboolean(L, has ? 1 : 0);
    return 1;
}

int MapCount(lua_State* L)
{
    auto* map = Host<HostMap>(L, 1, "the first argument is not a host map");
    lua_settop(L, 0);
    lua_pushnumber(L, map->get_Count());
    return 1;
}

int OpenBody(lua_State* L)
{
    using luaimpl::GuardedFunction;
    // The bodies above can raise host exceptions, so they are registered through GuardedFunction
    // and not bare. luaL_newlib takes the size from the array's type, so this must stay a true
    // array ending in the null pair.
    const luaL_Reg functions[] = {
        {LudraLiterals::kLuaImport, &GuardedFunction<Import>},
        {LudraLiterals::kLuaIndex, &GuardedFunction<Index>},
        {LudraLiterals::kLuaInvokeFunc, &GuardedFunction<InvokeFunc>},
        {LudraLiterals::kLuaCreateList, &GuardedFunction<CreateList>},
        {LudraLiterals::kLuaListGet, &GuardedFunction<ListGet>},
        {LudraLiterals::kLuaListAdd, &GuardedFunction<ListAdd>},
        {LudraLiterals::kLuaListCount, &GuardedFunction<ListCount>},
        {LudraLiterals::kLuaListRemove, &GuardedFunction<ListRemove>},
        {LudraLiterals::kLuaCreateMap, &GuardedFunction<CreateMap>},
        {LudraLiterals::kLuaMapPut, &GuardedFunction<MapPut>},
        {LudraLiterals::kLuaMapRemove, &GuardedFunction<MapRemove>},
        {LudraLiterals::kLuaMapContainsKey, &GuardedFunction<MapContainsKey>},
        {LudraLiterals::kLuaMapCount, &GuardedFunction<MapCount>},
        {nullptr, nullptr},
    };
    luaL_newlib(L, functions);
    return 1;
}
}  // namespace

int VaskLib::OpenLib(lua_State* L)
{
    return OpenBody(L);
}

void VaskLib::Register()
{
    LuaTable::AddLib(System::String::FromUTF8(LudraLiterals::kLuaLibraryName), &VaskLib::OpenLib, true);
}
}  // namespace vask::core

KELTO_DEFINE(vask::core::VaskLib)
