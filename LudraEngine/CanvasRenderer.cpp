/*
 * Passes one canvas element's colour, material and vertices on to the engine, and enforces the
 * vertex limit before any geometry gets there. Both SetVertices overloads check the count, warn
 * when it is too high, and then go on to their own internal engine call with nothing to draw. The
 * other methods are plain forwards.
 */
#include "LudraEngine/CanvasRenderer.h"

#include "LudraEngine/Debug.h"
#include "LudraEngine/InternalCall.h"
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/LudraException.h"
#include "LudraEngine/LudraString.h"
#include "LudraEngine/Material.h"
#include "LudraEngine/Texture.h"

namespace LudraEngine
{
// Static, with the renderer passed as self and listed in the signature text. The colour goes by
// reference; SetColor hands in its own by-value copy, so the caller's colour is out of reach.
void CanvasRenderer::INTERNAL_CALL_SetColor(CanvasRenderer* self, Color& color)
{
    LUDRA_ICALL(fn, void (*)(CanvasRenderer*, Color&),
                "LudraEngine.CanvasRenderer::INTERNAL_CALL_SetColor(LudraEngine.CanvasRenderer,LudraEngine.Color&)");
    fn(self, color);
}

Color CanvasRenderer::GetColor()
{
    LUDRA_ICALL(fn, Color (*)(CanvasRenderer*), "LudraEngine.CanvasRenderer::GetColor()");
    return fn(this);
}

void CanvasRenderer::set_isMask(bool value)
{
    LUDRA_ICALL(fn, void (*)(CanvasRenderer*, bool), "LudraEngine.CanvasRenderer::set_isMask(System.Boolean)");
    fn(this, value);
}

void CanvasRenderer::SetMaterial(Material* material, Texture* texture)
{
    LUDRA_ICALL(fn, void (*)(CanvasRenderer*, Material*, Texture*),
                "LudraEngine.CanvasRenderer::SetMaterial(LudraEngine.Material,LudraEngine.Texture)");
    fn(this, material, texture);
}

void CanvasRenderer::WarnTooManyVertices()
{
    // Format takes its arguments as an object array, so the limit is boxed to fill {0}.
    auto* args = Kelto::Array<System::Object*>::New(1);
    (*args)[0] = Kelto::Box(kMaxVertices);
    Debug::LogWarning(LudraString::Format(System::String::FromUTF8("A canvas element takes at most {0} vertices; "
                                                                  "the ones given are dropped"),
                                          args),
                      this);
}

void CanvasRenderer::SetVertices(VertexList* vertices)
{
    if (vertices == nullptr)
        Kelto::ThrowNullReference();
    // The limit itself is allowed: 65535 vertices pass, 65536 are dropped as a whole rather than
    // cut down to the limit.
    if (vertices->get_Count() > kMaxVertices)
    {
        WarnTooManyVertices();
        // This empties the caller's own list, not a copy, so the caller finds it with no vertices
        // afterwards.
        vertices->Clear();
    }
    // Reached after a drop as well, with the list now empty.
    SetVerticesInternal(vertices);
}

void CanvasRenderer::SetVertices(Kelto::Array<UIVertex>* vertices, int32_t size)
{
    if (size > kMaxVertices)
    {
        WarnTooManyVertices();
        // Only the count is zeroed here; unlike the list overload, the caller's array keeps its
        // contents.
        size = 0;
    }
    SetVerticesInternalArray(vertices, size);
}

void CanvasRenderer::SetVerticesInternal(System::Object* vertices)
{
    LUDRA_ICALL(fn, void (*)(CanvasRenderer*, System::Object*),
                "LudraEngine.CanvasRenderer::SetVerticesInternal(System.Object)");
    fn(this, vertices);
}

void CanvasRenderer::SetVerticesInternalArray(Kelto::Array<UIVertex>* vertices, int32_t size)
{
    LUDRA_ICALL(fn, void (*)(CanvasRenderer*, Kelto::Array<UIVertex>*, int32_t),
                "LudraEngine.CanvasRenderer::SetVerticesInternalArray(LudraEngine.UIVertex[],System.Int32)");
    fn(this, vertices, size);
}

void CanvasRenderer::Clear()
{
    LUDRA_ICALL(fn, void (*)(CanvasRenderer*), "LudraEngine.CanvasRenderer::Clear()");
    fn(this);
}

int32_t CanvasRenderer::get_absoluteDepth()
{
    LUDRA_ICALL(fn, int32_t (*)(CanvasRenderer*), "LudraEngine.CanvasRenderer::get_absoluteDepth()");
    return fn(this);
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::CanvasRenderer)
