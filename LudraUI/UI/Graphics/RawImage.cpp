/*
 * Draws a texture, or a uv part of it, as a single quad. The setters only store a changed value
 * and mark what has to be rebuilt; the geometry itself is made later in OnFillVBO. That method and
 * SetNativeSize both ask get_mainTexture what is shown and measure it through ShownPixels, so the
 * quad and the native size rest on the same rounded pixel counts.
 */
#include "LudraUI/UI/Graphics/RawImage.h"

#include "LudraEngine/Mathf.h"
#include "LudraUI/UI/Core/EngineObjects.h"

namespace LudraEngine::UI
{
void RawImage::Ctor()
{
    MaskableGraphic::Ctor();
    m_UVRect = LudraEngine::Rect(0.0f, 0.0f, 1.0f, 1.0f);
}

void RawImage::set_texture(LudraEngine::Texture* value)
{
    if (LudraEngine::Object::op_Equality(m_Texture, value))
        return;
    m_Texture = value;
    // The quad's share of the rectangle depends on the texture's size, so a new texture needs new
    // vertices as well as a new material.
    SetVerticesDirty();
    SetMaterialDirty();
}

void RawImage::set_uvRect(LudraEngine::Rect value)
{
    if (LudraEngine::Rect::op_Equality(m_UVRect, value))
        return;
    m_UVRect = value;
    SetVerticesDirty();
}

LudraEngine::Texture* RawImage::get_mainTexture()
{
    if (IsGone(m_Texture))
        return s_WhiteTexture;
    return m_Texture;
}

// Reads the texture unchecked, so callers test it with IsGone first. A 512 x 64 texture under a uv
// rectangle 0.5 wide and 1 high gives 256 x 64.
LudraEngine::Vector2 RawImage::ShownPixels(LudraEngine::Texture* shown) const
{
    const float w = static_cast<float>(shown->get_width()) * m_UVRect.m_Width;
    const float h = static_cast<float>(shown->get_height()) * m_UVRect.m_Height;
    return LudraEngine::Vector2(static_cast<float>(LudraEngine::Mathf::RoundToInt(w)),
                                static_cast<float>(LudraEngine::Mathf::RoundToInt(h)));
}

void RawImage::SetNativeSize()
{
    LudraEngine::Texture* shown = get_mainTexture();
    if (IsGone(shown))
        return;
    LudraEngine::RectTransform* rect = get_rectTransform();
    rect->set_anchorMax(rect->get_anchorMin());
    rect->set_sizeDelta(ShownPixels(shown));
}

namespace
{
// The share of the rectangle an edge spans: an odd pixel count pads to the
// next even one, so its far edge is pulled in by one texel. A shown part of
// zero pixels spans the whole side.
float EdgeShare(float pixels)
{
    if (pixels == 0)
        return 1.0f;
    // The count is already whole, so the cast loses nothing. 255 pads to 256 and gives 255/256;
    // 256 gives 1.
    const float padded = static_cast<int32_t>(pixels) % 2 == 0 ? pixels : pixels + 1;
    return pixels / padded;
}
}  // namespace

void RawImage::OnFillVBO(VertexList* vbo)
{
    LudraEngine::Texture* shown = get_mainTexture();
    if (IsGone(shown))
        return;
    const LudraEngine::Vector2 pixels = ShownPixels(shown);
    LudraEngine::RectTransform* rect = get_rectTransform();
    const LudraEngine::Vector2 pivot = rect->get_pivot();
    const LudraEngine::Rect area = rect->get_rect();
    // Positions are measured from the pivot. With pivot 0.5, width 256 and 255 pixels shown, left
    // is -128 and right is (255/256 - 0.5) * 256 = 127.
    const float left = -pivot.x * area.m_Width;
    const float bottom = -pivot.y * area.m_Height;
    const float right = (EdgeShare(pixels.x) - pivot.x) * area.m_Width;
    const float top = (EdgeShare(pixels.y) - pivot.y) * area.m_Height;

    const float uMin = m_UVRect.m_XMin;
    const float vMin = m_UVRect.m_YMin;
    const float uMax = m_UVRect.m_XMin + m_UVRect.m_Width;
    const float vMax = m_UVRect.m_YMin + m_UVRect.m_Height;
    const LudraEngine::Vector3 positions[4] = {{left, bottom, 0}, {left, top, 0}, {right, top, 0}, {right, bottom, 0}};
    const LudraEngine::Vector2 uvs[4] = {{uMin, vMin}, {uMin, vMax}, {uMax, vMax}, {uMax, vMin}};

    // The quad replaces whatever the list held.
    vbo->Clear();
    LudraEngine::UIVertex vertex = LudraEngine::UIVertex::simpleVert;
    vertex.color = LudraEngine::Color32::op_Implicit(m_Color);
    for (int32_t i = 0; i < 4; ++i)
    {
        vertex.position = positions[i];
        vertex.uv0 = uvs[i];
        vbo->Add(vertex);
    }
}
}  // namespace LudraEngine::UI

KELTO_DEFINE(LudraEngine::UI::RawImage)
