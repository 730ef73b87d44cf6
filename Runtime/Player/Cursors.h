// The process-wide cursor registry: the default cursor the player settings
// name (its texture and hotspot) and the current one. Made on first use;
// nothing on this platform draws a cursor from it.
#pragma once

#include <cstdint>
#include <map>

#include "Runtime/Math/Vector2.h"

namespace Cursors
{
struct CursorRecord
{
    int32_t kind = 0;
    int32_t texture = 0;  // instance identifier
    Vector2f hotspot {0, 0};
};

struct CursorManager
{
    CursorRecord current;
    CursorRecord defaultCursor;
    bool hasDefaultCursor = false;
    std::map<int32_t, CursorRecord> others;
};

// With a texture, it becomes both the default and the current cursor.
void InitializeCursors(int32_t texture, const Vector2f& hotspot);
// Frees the registry (making it first if it does not exist).
void CleanupCursors();
// The registry, or null before its first use.
const CursorManager* GetCursorManagerPtr();
}  // namespace Cursors
