// The configuration prefab: one game object whose configuration-manager
// behaviour packs every configuration table (JSON) and every Lua rule source
// into two byte arrays, with the packed-list writers of the game's own
// message format. The names come from the literal registry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class BundleFileBuilder;

struct ConfigText
{
    std::string name;  // the file name without its extension
    std::vector<uint8_t> bytes;
};

// The packers' scratch buffer: a list that would pass it is refused.
inline constexpr int32_t kConfigPackLimit = 5242880;

// "<name>.json" files become tables, "<name>.lua" files Lua sources, in name
// order; other files are refused.
bool ReadConfigFolder(const std::string& folder, std::vector<ConfigText>& tables, std::vector<ConfigText>& lua,
                      std::string& error);

// Records of a length-prefixed name and a length-prefixed content, run
// together. Tables keep their bytes; Lua sources are written as UTF-8 text.
bool PackConfigList(const std::vector<ConfigText>& texts, bool luaText, std::vector<uint8_t>& packed,
                    std::string& error);

// The Lua class every host-object proxy is an instance of.
std::string LuaProxyClassSource();

// Adds the prefab (its game object named by the registry, with the behaviour
// of the configuration-manager script of assembly) and registers it as an
// asset of the bundle under its name. The proxy class is added to the Lua
// sources unless one of that name is there.
bool AddConfigPrefab(BundleFileBuilder& builder, std::vector<ConfigText> tables, std::vector<ConfigText> lua,
                     const std::string& assembly, std::string& error);
