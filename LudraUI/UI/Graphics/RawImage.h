// A texture, or the part of it a normalized uv rectangle names, drawn as one
// quad over the graphic's rectangle: for textures made at run time and
// render targets, without sprites, slicing or filling.
#pragma once

#include "LudraEngine/Rect.h"
#include "LudraEngine/Texture.h"
#include "LudraUI/UI/Core/MaskableGraphic.h"

namespace LudraEngine::UI
{
class RawImage : public MaskableGraphic
{
    KELTO_SCRIPT_CLASS(MaskableGraphic)
public:
    KELTO_MEMBER(LudraEngine::Texture*, m_Texture, LUDRA_EVENT_STORED_AS("m_Tex"));
    // Normalized texture coordinates: x, y, width, height.
    KELTO_MEMBER(LudraEngine::Rect, m_UVRect, LUDRA_EVENT_STORED);

    void Ctor();

    KELTO_PROPERTY_DECL(LudraEngine::Texture*, texture, { return m_Texture; }, ;)
    KELTO_PROPERTY_DECL(LudraEngine::Rect, uvRect, { return m_UVRect; }, ;)

    // The texture, or the shared white one without it.
    KELTO_METHOD_DECL(LudraEngine::Texture*, get_mainTexture, ()) override;
    // Collapses the anchors to one point and sizes the rectangle to the
    // shown part's pixels.
    KELTO_METHOD_DECL(void, SetNativeSize, ()) override;
    // One quad; for an odd pixel count its far edge is pulled in by a texel.
    KELTO_METHOD_DECL(void, OnFillVBO, (VertexList * vbo)) override;

private:
    // The pixel size of the shown part, each side rounded.
    LudraEngine::Vector2 ShownPixels(LudraEngine::Texture* shown) const;
};
}  // namespace LudraEngine::UI
