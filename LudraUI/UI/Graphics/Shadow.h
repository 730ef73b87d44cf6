// Vertex effects that draw shifted, recoloured copies of their graphic
// behind it: a shadow one copy, an outline four (one per diagonal), and the
// position copied into the second uv for shaders. Effects stack in
// component order: an outline after a shadow outlines the shadow too.
#pragma once

#include "LudraEngine/Color.h"
#include "LudraEngine/Events/LudraEvent.h"
#include "LudraEngine/ISerializationCallbackReceiver.h"
#include "LudraEngine/Vector2.h"
#include "LudraUI/UI/Graphics/BaseVertexEffect.h"

namespace LudraEngine::UI
{
class Shadow : public BaseVertexEffect, public LudraEngine::ISerializationCallbackReceiver
{
    KELTO_SCRIPT_CLASS(BaseVertexEffect)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<LudraEngine::ISerializationCallbackReceiver>()))
public:
    KELTO_MEMBER(LudraEngine::Color, m_EffectColor, LUDRA_EVENT_STORED);
    // In the graphic's local units; x right, y up.
    KELTO_MEMBER(LudraEngine::Vector2, m_EffectDistance, LUDRA_EVENT_STORED);
    KELTO_MEMBER(bool, m_UseGraphicAlpha, LUDRA_EVENT_STORED);

    // Black at half alpha, one unit right and down, scaled by the graphic's alpha.
    void Ctor();

    KELTO_PROPERTY_DECL(LudraEngine::Color, effectColor, { return m_EffectColor; }, ;)
    // Each component is clamped to -600..600; NaN becomes 0.
    KELTO_PROPERTY_DECL(LudraEngine::Vector2, effectDistance, { return m_EffectDistance; }, ;)
    KELTO_PROPERTY_DECL(bool, useGraphicAlpha, { return m_UseGraphicAlpha; }, ;)

    // The vertices in [start, end) become their copies shifted by (x, y) in
    // the colour given; the originals are appended after everything, so
    // they draw on top.
    KELTO_METHOD_DECL(void, ApplyShadow,
                      (VertexList * verts, LudraEngine::Color32 color, int32_t start, int32_t end, float x, float y));
    KELTO_METHOD_DECL(void, ModifyVertices, (VertexList * verts)) override;

    // A distance read from a file is clamped like a set one.
    KELTO_METHOD_DECL(void, OnBeforeSerialize, ()) override {}
    KELTO_METHOD_DECL(void, OnAfterDeserialize, ()) override;

    static LudraEngine::Vector2 ClampedDistance(LudraEngine::Vector2 distance);
};

class Outline : public Shadow
{
    KELTO_SCRIPT_CLASS(Shadow)
public:
    KELTO_METHOD_DECL(void, Ctor, ()) { Shadow::Ctor(); }
    // Four copies, offset (x, y), (x, -y), (-x, y), (-x, -y) in that order,
    // each made from the block the one before appended.
    KELTO_METHOD_DECL(void, ModifyVertices, (VertexList * verts)) override;
};

class PositionAsUV1 : public BaseVertexEffect
{
    KELTO_SCRIPT_CLASS(BaseVertexEffect)
public:
    KELTO_METHOD_DECL(void, Ctor, ()) { BaseVertexEffect::Ctor(); }
    KELTO_METHOD_DECL(void, ModifyVertices, (VertexList * verts)) override;
};
}  // namespace LudraEngine::UI
