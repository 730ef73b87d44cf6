// The script-facing canvas renderer: the sink of one canvas element's
// geometry, colour, material and texture. Vertex lists and arrays above
// the 16-bit limit are refused with a warning and draw nothing.
#pragma once

#include <cstdint>

#include "LudraEngine/Color.h"
#include "LudraEngine/Component.h"
#include "LudraEngine/TextGenerator.h"

namespace LudraEngine
{
class Material;
class Texture;

class CanvasRenderer : public Component
{
    KELTO_SCRIPT_CLASS(Component)
public:
    using VertexList = System::Collections::Generic::List<UIVertex>;

    // The largest vertex count one element draws.
    static constexpr int32_t kMaxVertices = 65535;

    // Marks the element changed even when the colour is the same.
    KELTO_METHOD_DECL(void, SetColor, (Color color)) { INTERNAL_CALL_SetColor(this, color); }
    KELTO_METHOD_DECL(Color, GetColor, ());
    KELTO_METHOD_DECL(void, set_isMask, (bool value));
    KELTO_METHOD_DECL(void, SetMaterial, (Material* material, Texture* texture));
    // A null list raises; one past the limit is emptied first.
    KELTO_OVERLOAD_DECL(void, SetVertices, (VertexList* vertices));
    // The first `size` vertices, or as many as the array holds.
    KELTO_OVERLOAD_DECL(void, SetVertices, (Kelto::Array<UIVertex>* vertices, int32_t size));
    KELTO_METHOD_DECL(void, Clear, ());
    // -1 outside a canvas.
    KELTO_PROPERTY_GET_DECL(int32_t, absoluteDepth, ;)

    KELTO_METHOD_DECL(static void, INTERNAL_CALL_SetColor, (CanvasRenderer* self, Color& color));
    KELTO_METHOD_DECL(void, SetVerticesInternal, (System::Object* vertices));
    KELTO_METHOD_DECL(void, SetVerticesInternalArray, (Kelto::Array<UIVertex>* vertices, int32_t size));

private:
    void WarnTooManyVertices();
};
}  // namespace LudraEngine
