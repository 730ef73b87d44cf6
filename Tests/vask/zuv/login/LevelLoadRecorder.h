// Records the level names scripts ask the player to load by name, for game
// tests that check a restart without a build holding the level.
#pragma once

#include <string>
#include <vector>

#include "Runtime/Player/LevelLoading.h"

namespace levelrecorder
{
inline std::vector<std::string>& Asked()
{
    static std::vector<std::string> names;
    return names;
}

// Every load by name is recorded and then refused as an unknown level.
inline void Start()
{
    Asked().clear();
    SetLateBoundLevelFunction([](const std::string& name, std::string&) {
        Asked().push_back(name);
        return false;
    });
}

inline void Stop()
{
    SetLateBoundLevelFunction(nullptr);
}
}  // namespace levelrecorder
