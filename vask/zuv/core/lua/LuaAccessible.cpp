/*
 * Lets Lua scripts read members and call methods of game objects through proxies.
 * LuaProxyClassSource writes the Lua class, and the constructor of LuaPObjectProxy makes an object
 * of that class and hands itself over as its `proxy` field. Reads in Lua go through Get to the
 * library with that field; on this side GetByLuaIndex turns a key into a bound method or null.
 * Proxies are either made once per object and kept, or taken from a shared list of spares and
 * given back to it.
 */
#include "vask/zuv/core/lua/LuaAccessible.h"

#include "vask/zuv/core/lua/ZuvLuaLiterals.h"

namespace vask::core
{
std::string LuaProxyClassSource()
{
    namespace L = LudraLiterals;
    // These strings must live until the parts are joined, since the table below holds pointers
    // into them.
    const std::string proxy = L::kLuaProxyClass;
    const std::string lib = L::kLuaLibraryName;
    // A member read answers a plain value, or the marker, the parameter count,
    // the has-result flag and the method, which is then called back through
    // the library.
    const char* const parts[] = {
             proxy.c_str(), " = {}\n", proxy.c_str(), ".__index = ", proxy.c_str(), "\n",
             "function ", proxy.c_str(), ".", L::kLuaConstructor, "(class)\n",
             "  local object = {}\n",
             "  setmetatable(object, class)\n",
             "  return object\n",
             "end\n",
             "function ", proxy.c_str(), ":", L::kLuaProxyInit, "(proxy)\n",
             "  self.proxy = proxy\n",
             "end\n",
             "function ", proxy.c_str(), ":Get(key)\n",
             "  local value, count, returns, method = ", lib.c_str(), ".", L::kLuaIndex, "(self.proxy, key)\n",
             "  if value ~= \"", L::kLuaMethodMarker, "\" then\n",
             "    return value\n",
             "  end\n",
             "  return function(...)\n",
             "    return ", lib.c_str(), ".", L::kLuaInvokeFunc, "(method, ...)\n",
             "  end\n",
             "end\n"};
    std::string source;
    for (const char* part : parts)
        source += part;
    return source;
}

namespace
{
// Compares without making a managed string. The name must be plain ASCII, as each char is widened
// by itself. Both lengths must agree: against "Get", the key "Ge" fails inside the loop and "Gets"
// at the final size check. The key must not be null, which callers test first.
bool Is(System::String* key, const char* name)
{
    const std::u16string_view k = key->View();
    size_t i = 0;
    for (; name[i] != 0; ++i)
        if (i >= k.size() || k[i] != static_cast<char16_t>(name[i]))
            return false;
    return i == k.size();
}
}  // namespace

// The Lua class must be loadable by its name at this point. From here on the Lua object refers to
// this proxy, so changing `accessible` is enough to point both at another target.
void LuaPObjectProxy::Ctor(LuaAccessible* target)
{
    accessible = target;
    luaObj = LuaObject::NewObject(LuaClass::LoadClass(System::String::FromUTF8(LudraLiterals::kLuaProxyClass)));
    auto* args = LuaTable::Args::New(1);
    (*args)[0] = this;
    luaObj->CallFunc(System::String::FromUTF8(LudraLiterals::kLuaProxyInit), args);
}

// A second call finds no Lua object and does nothing more. The missing luaObj also marks the proxy
// as unfit for reuse, which GiveBack checks.
void LuaPObjectProxy::Dispose()
{
    if (LuaObject* o = luaObj)
        o->Dispose();
    luaObj = nullptr;
    accessible = nullptr;
}

LuaPObjectProxy* LuaPObjectProxy::Take(LuaAccessible* target)
{
    if (spares != nullptr && spares->get_Count() > 0)
    {
        // Taken from the end, so that no other spare has to move. Reuse saves making a Lua object
        // and calling its init function.
        const int32_t last = spares->get_Count() - 1;
        LuaPObjectProxy* proxy = spares->get_Item(last);
        spares->RemoveAt(last);
        proxy->accessible = target;
        return proxy;
    }
    return Kelto::New<LuaPObjectProxy>(target);
}

// Give a proxy back once per Take: the list is not searched for it, and a second entry would let
// it serve two targets.
void LuaPObjectProxy::GiveBack(LuaPObjectProxy* proxy)
{
    constexpr int32_t kKeptSpares = 512;
    if (proxy == nullptr || proxy->luaObj == nullptr)
        return;
    // Cleared first, so that a waiting spare neither keeps its old target alive nor reaches it
    // from Lua.
    proxy->accessible = nullptr;
    if (spares == nullptr)
        spares = Kelto::New<Spares>();
    // With 512 spares waiting, the next proxy is disposed instead, which bounds the Lua objects
    // kept after a peak.
    if (spares->get_Count() >= kKeptSpares)
    {
        proxy->Dispose();
        return;
    }
    spares->Add(proxy);
}

LuaPObjectProxy* LuaAccessibleProxy::GetLuaProxy()
{
    // Made at the first request and kept, so that later requests answer the same proxy and a
    // target never shown to Lua costs none.
    if (luaProxy == nullptr)
        luaProxy = Kelto::New<LuaPObjectProxy>(static_cast<LuaAccessible*>(this));
    return luaProxy;
}

// Removes the first match alone; a value that occurs twice stays in the list once. The result
// tells whether anything was removed.
bool LuaList::Remove(System::Object* value)
{
    const int32_t at = list->IndexOf(value);
    if (at < 0)
        return false;
    list->RemoveAt(at);
    return true;
}

// Answers methods, not elements: an element is read by calling the bound Get. An unknown or null
// key gives null.
System::Object* LuaList::GetByLuaIndex(System::String* key)
{
    if (key == nullptr)
        return nullptr;
    if (Is(key, LudraLiterals::kLuaMemberAdd))
        return LuaMethod::Bind<&LuaList::Add>(this);
    if (Is(key, LudraLiterals::kLuaMemberGet))
        return LuaMethod::Bind<&LuaList::Get>(this);
    if (Is(key, LudraLiterals::kLuaMemberCount))
        return LuaMethod::Bind<&LuaList::Count>(this);
    if (Is(key, LudraLiterals::kLuaMemberRemove))
        return LuaMethod::Bind<&LuaList::Remove>(this);
    return nullptr;
}

LuaPObjectProxy* LuaList::GetLuaProxy()
{
    // This proxy does not come from the spares; it stays with the list.
    if (proxy == nullptr)
        proxy = Kelto::New<LuaPObjectProxy>(static_cast<LuaAccessible*>(this));
    return proxy;
}

// Works as for LuaList, with one more key that binds Has. Entries of the map are not looked up
// here, so an entry's key gives null unless it equals a method name, which then answers the
// method.
System::Object* LuaMap::GetByLuaIndex(System::String* key)
{
    if (key == nullptr)
        return nullptr;
    if (Is(key, LudraLiterals::kLuaMemberAdd))
        return LuaMethod::Bind<&LuaMap::Add>(this);
    if (Is(key, LudraLiterals::kLuaMemberGet))
        return LuaMethod::Bind<&LuaMap::Get>(this);
    if (Is(key, LudraLiterals::kLuaMemberCount))
        return LuaMethod::Bind<&LuaMap::Count>(this);
    if (Is(key, LudraLiterals::kLuaMemberRemove))
        return LuaMethod::Bind<&LuaMap::Remove>(this);
    if (Is(key, LudraLiterals::kLuaMemberHas))
        return LuaMethod::Bind<&LuaMap::Has>(this);
    return nullptr;
}

LuaPObjectProxy* LuaMap::GetLuaProxy()
{
    if (proxy == nullptr)
        proxy = Kelto::New<LuaPObjectProxy>(static_cast<LuaAccessible*>(this));
    return proxy;
}

KELTO_DEFINE_ENUM(LuaKind, ::Kelto::kGameAssembly, "vask.core", "LuaKind")
}  // namespace vask::core

using namespace vask::core;

KELTO_DEFINE_NAMED(LuaAccessible, "vask.core", "LuaAccessible")
KELTO_DEFINE_NAMED(LuaMethod, "vask.core", "LuaMethod")
KELTO_DEFINE_NAMED(LuaHandle, "vask.core", "LuaHandle")
KELTO_DEFINE_NAMED(LuaPObjectProxy, "vask.core", "LuaPObjectProxy")
KELTO_DEFINE_NAMED(LuaAccessibleProxy, "vask.core", "LuaAccessibleProxy")
KELTO_DEFINE_NAMED(LuaList, "vask.core", "LuaList")
KELTO_DEFINE_NAMED(LuaMap, "vask.core", "LuaMap")
