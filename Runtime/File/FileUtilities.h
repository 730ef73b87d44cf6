// Moving files and folders, and the application folder, through the virtual
// file system.
#pragma once

#include "Runtime/Containers/LudraStr.h"

// Fails when the destination's folder is missing, or when the destination is
// an existing directory (unless the two paths differ only in letter case).
bool MoveFileOrDirectory(const char* from, const char* to);
LudraStr GetApplicationFolder();
