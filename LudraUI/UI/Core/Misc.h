// Destroying canvas objects the way the library needs: nothing for null or
// an object already gone, at once in the editor, at the end of the frame in
// a player.
#pragma once

#include "LudraEngine/Object.h"
#include "LudraUI/UI/UIAssembly.h"

namespace LudraEngine::UI
{
class Misc : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // A game object leaves its parent first, so the hierarchy no longer
    // shows it for the rest of the frame.
    KELTO_METHOD_DECL(static void, Destroy, (LudraEngine::Object * obj));
    KELTO_METHOD_DECL(static void, DestroyImmediate, (LudraEngine::Object * obj));
};
}  // namespace LudraEngine::UI
