// What the plugin's two checks share, and its check that game code keeps
// script pointers only in the runtime's traced forms (ScriptPointerCheck.cpp).
#pragma once

#include <gcc-plugin.h>

#include <string>
#include <vector>

// A script class declares, or inherits, the member KeltoSelf every script
// class line declares (Runtime/Kelto/Runtime/KeltoDeclare.h).
bool IsScriptClass(tree type);

// Registers the check for the files under `gameFolders` (none: no check);
// false, with an error reported, when a folder does not exist.
bool RegisterScriptPointerCheck(const char* plugin, const std::vector<std::string>& gameFolders);
