// The open texts of zuv_lua that another side spells alike (code and the data
// the content builder writes, the client and its peers, writers and readers of
// stored keys): Runtime/Literals/README.md says how they are kept. Included by
// zuv_lua's files and by those that use its texts: a new text here rebuilds
// only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The Lua binding and its host library: names the rule sources call.

// The global table of the host library.
inline constexpr const char* kLuaLibraryName = "vask";
inline constexpr const char* kLuaImport = "import";
inline constexpr const char* kLuaIndex = "index";
inline constexpr const char* kLuaInvokeFunc = "invoke";
inline constexpr const char* kLuaCreateList = "createList";
inline constexpr const char* kLuaListGet = "listGet";
inline constexpr const char* kLuaListAdd = "listAdd";
inline constexpr const char* kLuaListCount = "listCount";
inline constexpr const char* kLuaListRemove = "listRemove";
inline constexpr const char* kLuaCreateMap = "createMap";
inline constexpr const char* kLuaMapPut = "mapPut";
inline constexpr const char* kLuaMapRemove = "mapRemove";
inline constexpr const char* kLuaMapContainsKey = "mapContainsKey";
inline constexpr const char* kLuaMapCount = "mapCount";

// The first of the four results of a member read that names a host method.
inline constexpr const char* kLuaMethodMarker = "__vask_method";

// The proxy class of host objects and its initialisation method.
inline constexpr const char* kLuaProxyClass = "VaskProxy";
inline constexpr const char* kLuaProxyInit = "Bind";

// The constructor every class table carries (called with the class table).
inline constexpr const char* kLuaConstructor = "new";

// The string-conversion event the message handler asks an error value for.
inline constexpr const char* kLuaToStringEvent = "__tostring";

// Members of host lists and maps.
inline constexpr const char* kLuaMemberAdd = "add";
inline constexpr const char* kLuaMemberGet = "get";
inline constexpr const char* kLuaMemberCount = "count";
inline constexpr const char* kLuaMemberRemove = "remove";
inline constexpr const char* kLuaMemberHas = "has";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvLuaLiterals[] = {
    {"kLuaLibraryName", kLuaLibraryName, "Lua host library: global; also the game's namespace root", false},
    {"kLuaImport", kLuaImport, "Lua host library: function; a common word", false},
    {"kLuaIndex", kLuaIndex, "Lua host library: function; a common word", false},
    {"kLuaInvokeFunc", kLuaInvokeFunc, "Lua host library: function; a common word", false},
    {"kLuaCreateList", kLuaCreateList, "Lua host library: function", true},
    {"kLuaListGet", kLuaListGet, "Lua host library: function", true},
    {"kLuaListAdd", kLuaListAdd, "Lua host library: function", true},
    {"kLuaListCount", kLuaListCount, "Lua host library: function", true},
    {"kLuaListRemove", kLuaListRemove, "Lua host library: function", true},
    {"kLuaCreateMap", kLuaCreateMap, "Lua host library: function", true},
    {"kLuaMapPut", kLuaMapPut, "Lua host library: function", true},
    {"kLuaMapRemove", kLuaMapRemove, "Lua host library: function", true},
    {"kLuaMapContainsKey", kLuaMapContainsKey, "Lua host library: function", true},
    {"kLuaMapCount", kLuaMapCount, "Lua host library: function", true},
    {"kLuaMethodMarker", kLuaMethodMarker, "Lua host library: method marker", true},
    {"kLuaProxyClass", kLuaProxyClass, "Lua binding: proxy class", true},
    {"kLuaProxyInit", kLuaProxyInit, "Lua binding: proxy initialisation; a common word", false},
    {"kLuaConstructor", kLuaConstructor, "Lua binding: constructor; a common word", false},
    {"kLuaToStringEvent", kLuaToStringEvent, "Lua binding: metamethod event; Lua's own name", false},
    {"kLuaMemberAdd", kLuaMemberAdd, "Lua binding: list and map member; a common word", false},
    {"kLuaMemberGet", kLuaMemberGet, "Lua binding: list and map member; a common word", false},
    {"kLuaMemberCount", kLuaMemberCount, "Lua binding: list and map member; a common word", false},
    {"kLuaMemberRemove", kLuaMemberRemove, "Lua binding: list and map member; a common word", false},
    {"kLuaMemberHas", kLuaMemberHas, "Lua binding: map member; a common word", false},
};
}  // namespace LudraLiterals
