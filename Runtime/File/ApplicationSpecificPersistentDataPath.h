// The engine's folders: read-only data inside the application, writable
// persistent and cache folders made on demand.
#pragma once

#include "Runtime/Containers/LudraStr.h"

// Empty while no file system is running (no application folder).
LudraStr GetAppDataPath();
LudraStr GetStreamingAssetsPath();
// Empty when the platform has no such folder or it cannot be made.
LudraStr GetPersistentDataPathApplicationSpecific();
LudraStr GetTemporaryCachePathApplicationSpecific();
bool CreateDirectoryRecursive(const LudraStr& path);
