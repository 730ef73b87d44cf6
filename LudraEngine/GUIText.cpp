/*
 * Passes the text setter of GUIText and the hit test of GUILayer to the engine's internal calls,
 * each named by a signature string, and defines the script classes. The text goes on unchanged,
 * null included.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/GUIText.h"
#include "LudraEngine/GUILayer.h"

#include "LudraEngine/InternalCall.h"

namespace LudraEngine
{
void GUIText::set_text(System::String* value)
{
    LUDRA_ICALL(fn, void (*)(GUIText*, System::String*), "LudraEngine.GUIText::set_text(System.String)");
    fn(this, value);
}

GUIElement* GUILayer::INTERNAL_CALL_HitTest(GUILayer* self, Vector3& screenPosition)
{
    LUDRA_ICALL(fn, GUIElement* (*)(GUILayer*, Vector3&),
                "LudraEngine.GUILayer::INTERNAL_CALL_HitTest(LudraEngine.GUILayer,LudraEngine.Vector3&)");
    return fn(self, screenPosition);
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::GUIElement)
KELTO_DEFINE(LudraEngine::GUIText)
KELTO_DEFINE(LudraEngine::GUILayer)
