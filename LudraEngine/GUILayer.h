// The camera's legacy screen overlay as scripts see it: which GUI element
// lies under a screen point.
#pragma once

#include "LudraEngine/GUIText.h"
#include "LudraEngine/Vector3.h"

namespace LudraEngine
{
class GUILayer : public Behaviour
{
    KELTO_SCRIPT_CLASS(Behaviour)
public:
    // The topmost element under the point (x and y in pixels), or null.
    KELTO_METHOD_DECL(GUIElement*, HitTest, (Vector3 screenPosition))
    {
        return INTERNAL_CALL_HitTest(this, screenPosition);
    }

private:
    KELTO_METHOD_DECL(static GUIElement*, INTERNAL_CALL_HitTest, (GUILayer* self, Vector3& screenPosition));
};
}  // namespace LudraEngine
