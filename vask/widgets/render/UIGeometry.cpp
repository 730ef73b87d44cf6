/*
 * Keeps one widget's quads in widget space and derives a panel-space copy that draw calls are
 * filled from. ApplyTransform has to run after the source lists change, because WriteToBuffers
 * copies only the result of the last transform.
 */
#include "vask/widgets/render/UIGeometry.h"

namespace vask::widgets
{
using LudraEngine::Vector3;
using LudraEngine::Vector4;

void UIGeometry::Ctor()
{
    verts = Kelto::New<BetterList<Vector3>>();
    uvs = Kelto::New<BetterList<LudraEngine::Vector2>>();
    cols = Kelto::New<BetterList<LudraEngine::Color32>>();
    mRtpVerts = Kelto::New<BetterList<Vector3>>();
}

void UIGeometry::Clear()
{
    verts->Clear();
    uvs->Clear();
    cols->Clear();
    mRtpVerts->Clear();
}

void UIGeometry::ApplyTransform(LudraEngine::Matrix4x4 widgetToPanel, bool generateNormals)
{
    // Cleared before the empty check, so a widget that lost its vertices leaves no old transformed
    // ones to be written.
    mRtpVerts->Clear();
    if (verts->size == 0)
        return;
    for (int32_t i = 0; i < verts->size; ++i)
        mRtpVerts->Add(widgetToPanel.MultiplyPoint3x4(verts->buffer->Elements()[i]));
    if (generateNormals)
    {
        // The widget is flat, so one normal and one tangent, worked out here, serve all its
        // vertices.
        mRtpNormal = widgetToPanel.MultiplyVector(Vector3(0, 0, -1)).get_normalized();
        const Vector3 t = widgetToPanel.MultiplyVector(Vector3(1, 0, 0)).get_normalized();
        mRtpTan = Vector4(t.x, t.y, t.z, -1.0f);
    }
}

void UIGeometry::WriteToBuffers(BetterList<Vector3>* v, BetterList<LudraEngine::Vector2>* u,
                                BetterList<LudraEngine::Color32>* c, BetterList<Vector3>* n, BetterList<Vector4>* t)
{
    // The transformed count also indexes uvs and cols, so both must hold at least that many
    // entries.
    const int32_t count = mRtpVerts->size;
    if (count == 0)
        return;
    const Vector3* rtp = mRtpVerts->buffer->Elements();
    const LudraEngine::Vector2* uv = uvs->buffer->Elements();
    const LudraEngine::Color32* col = cols->buffer->Elements();
    for (int32_t i = 0; i < count; ++i)
    {
        v->Add(rtp[i]);
        u->Add(uv[i]);
        c->Add(col[i]);
    }
    if (n != nullptr)
        for (int32_t i = 0; i < count; ++i)
        {
            n->Add(mRtpNormal);
            t->Add(mRtpTan);
        }
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::UIGeometry)
