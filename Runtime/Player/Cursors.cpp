/*
 * Holds one cursor registry that is made on demand, so initialization, cleanup and a renewed start
 * may follow in any order.
 */
#include "Runtime/Player/Cursors.h"

namespace Cursors
{
namespace
{
CursorManager* gCursors = nullptr;

CursorManager& Registry()
{
    if (gCursors == nullptr)
        gCursors = new CursorManager;
    return *gCursors;
}
}  // namespace

void InitializeCursors(int32_t texture, const Vector2f& hotspot)
{
    CursorManager& cursors = Registry();
    // Without a texture the registry now exists but names no default cursor.
    if (texture == 0)
        return;
    cursors.defaultCursor = CursorRecord {0, texture, hotspot};
    cursors.current = cursors.defaultCursor;
    cursors.hasDefaultCursor = true;
}

void CleanupCursors()
{
    delete &Registry();
    gCursors = nullptr;
}

const CursorManager* GetCursorManagerPtr()
{
    return gCursors;
}
}  // namespace Cursors
