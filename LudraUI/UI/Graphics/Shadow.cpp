/*
 * Changes a graphic's vertex list in place after the graphic has filled it. ApplyShadow is the
 * shared step: it turns a block of vertices into the shifted copy and appends the untouched
 * originals behind it, so the end of the list always holds the originals. Shadow runs it once and
 * Outline four times, each run on the block the last one appended. Distances are bounded both when
 * set and after loading, so the effects use them as they are.
 */
#include "LudraUI/UI/Graphics/Shadow.h"

#include "LudraUI/UI/Core/StoredValues.h"

namespace LudraEngine::UI
{
namespace
{
// Farther than any screen: a larger offset from a file only hides the copy.
constexpr float kMaxEffectDistance = 600.0f;
}  // namespace

void Shadow::Ctor()
{
    BaseVertexEffect::Ctor();
    m_EffectColor = LudraEngine::Color(0.0f, 0.0f, 0.0f, 0.5f);
    m_EffectDistance = LudraEngine::Vector2(1.0f, -1.0f);
    m_UseGraphicAlpha = true;
}

LudraEngine::Vector2 Shadow::ClampedDistance(LudraEngine::Vector2 distance)
{
    return LudraEngine::Vector2(BoundedOrDefault(distance.x, -kMaxEffectDistance, kMaxEffectDistance, 0),
                                BoundedOrDefault(distance.y, -kMaxEffectDistance, kMaxEffectDistance, 0));
}

void Shadow::set_effectColor(LudraEngine::Color value)
{
    m_EffectColor = value;
    MarkGraphicDirty();
}

void Shadow::set_effectDistance(LudraEngine::Vector2 value)
{
    // Compared after clamping: with 600 stored, setting 700 changes nothing and marks nothing.
    const LudraEngine::Vector2 clamped = ClampedDistance(value);
    if (clamped == m_EffectDistance)
        return;
    m_EffectDistance = clamped;
    MarkGraphicDirty();
}

void Shadow::set_useGraphicAlpha(bool value)
{
    m_UseGraphicAlpha = value;
    MarkGraphicDirty();
}

void Shadow::OnAfterDeserialize()
{
    m_EffectDistance = ClampedDistance(m_EffectDistance);
}

void Shadow::ApplyShadow(VertexList* verts, LudraEngine::Color32 color, int32_t start, int32_t end, float x, float y)
{
    // The list grows by doubling as the originals are appended; a pooled
    // list keeps its grown array, so a warm rebuild allocates nothing.
    for (int32_t i = start; i < end; ++i)
    {
        LudraEngine::UIVertex vertex = verts->get_Item(i);
        // The original is appended before the local copy is changed. Since end is fixed by the
        // caller, the loop does not reach the vertices it appends.
        verts->Add(vertex);
        const uint8_t sourceAlpha = vertex.color.a;
        vertex.position.x += x;
        vertex.position.y += y;
        vertex.color = color;
        // Scales the effect's alpha by the vertex's own, so a faded graphic casts a faded copy:
        // 128 * 128 / 255 = 64. The product is computed as an int, so 255 * 255 does not overflow
        // a byte.
        if (m_UseGraphicAlpha)
            vertex.color.a = static_cast<uint8_t>(color.a * sourceAlpha / 255);
        verts->set_Item(i, vertex);
    }
}

void Shadow::ModifyVertices(VertexList* verts)
{
    if (!IsActive())
        return;
    ApplyShadow(verts, LudraEngine::Color32::op_Implicit(m_EffectColor), 0, verts->get_Count(), m_EffectDistance.x,
                m_EffectDistance.y);
}

void Outline::ModifyVertices(VertexList* verts)
{
    if (!IsActive())
        return;
    const LudraEngine::Color32 color = LudraEngine::Color32::op_Implicit(m_EffectColor);
    const LudraEngine::Vector2 d = m_EffectDistance;
    // Read once, because each call below adds n vertices. With n = 4 the list grows from 4 to 20:
    // four copies in 0..15 and the originals in 16..19.
    const int32_t n = verts->get_Count();
    ApplyShadow(verts, color, 0, n, d.x, d.y);
    ApplyShadow(verts, color, n, 2 * n, d.x, -d.y);
    ApplyShadow(verts, color, 2 * n, 3 * n, -d.x, d.y);
    ApplyShadow(verts, color, 3 * n, 4 * n, -d.x, -d.y);
}

void PositionAsUV1::ModifyVertices(VertexList* verts)
{
    if (!IsActive())
        return;
    // Uses the positions as they stand at this point, so shifts made by effects that ran earlier
    // are included. The depth is dropped.
    for (int32_t i = 0; i < verts->get_Count(); ++i)
    {
        LudraEngine::UIVertex vertex = verts->get_Item(i);
        vertex.uv1 = LudraEngine::Vector2(vertex.position.x, vertex.position.y);
        verts->set_Item(i, vertex);
    }
}
}  // namespace LudraEngine::UI

KELTO_DEFINE(LudraEngine::UI::Shadow)
KELTO_DEFINE(LudraEngine::UI::Outline)
KELTO_DEFINE(LudraEngine::UI::PositionAsUV1)
