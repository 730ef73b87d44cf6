/*
 * Keeps a renderer's cached world bounds together with its lightmap, probe and shadow settings.
 * World bounds are refreshed lazily through the derived class's UpdateTransformInfo, while the
 * setters store their value and call MarkRenderStateChanged without touching the dirty flags.
 */
#include "Runtime/Culling/BaseRenderer.h"

#include <string>

#include "Runtime/Core/RenderStateVersion.h"
#include "Runtime/Utilities/LogAssert.h"

BaseRenderer::BaseRenderer(uint8_t rendererType) : m_RendererType(rendererType)
{
    // Neither array has an initialiser in the class, so both are filled here: scale 1, offset 0
    // and no lightmap.
    for (int i = 0; i < kLightmapTypeCount; ++i)
    {
        m_LightmapST[i] = Vector4f(1.0f, 1.0f, 0.0f, 0.0f);
        m_LightmapIndex[i] = kNoLightmapIndex;
    }
}

const AABB& BaseRenderer::GetWorldAABB()
{
    if (m_TransformDirty || m_BoundsDirty)
    {
        // Whatever the derived class leaves in worldAABB is returned from here on, until a flag is
        // set again.
        UpdateTransformInfo();
        ClearDirtyFlags();
    }
    return m_TransformInfo.worldAABB;
}

TransformInfo& BaseRenderer::GetTransformInfoMutable()
{
    // The change is counted when the reference is handed out, so later writes through a kept
    // reference are not counted again.
    MarkRenderStateChanged();
    return m_TransformInfo;
}

void BaseRenderer::SetLightmapSTNoDirty(const Vector4f& scaleOffset, LightmapType type)
{
    m_LightmapST[type] = scaleOffset;
    MarkRenderStateChanged();
}

void BaseRenderer::SetReflectionProbeUsage(int32_t usage)
{
    m_ReflectionProbeUsage = usage;
    MarkRenderStateChanged();
}

void BaseRenderer::SetLightProbeUsage(int32_t usage)
{
    m_LightProbeUsage = usage;
    MarkRenderStateChanged();
}

void BaseRenderer::SetLightProbeIndex(int32_t index)
{
    m_LightProbeIndex = index;
    MarkRenderStateChanged();
}

void BaseRenderer::SetProbeAnchor(const PPtr<Transform>& anchor)
{
    m_ProbeAnchor = anchor;
    MarkRenderStateChanged();
}

void BaseRenderer::SetShadowCastingMode(uint8_t mode)
{
    m_CastShadows = mode;
    MarkRenderStateChanged();
}

void BaseRenderer::SetReceiveShadows(bool receive)
{
    m_ReceiveShadows = receive;
    MarkRenderStateChanged();
}

int BaseRenderer::GetLightmapIndexInt(LightmapType type) const
{
    const uint16_t index = m_LightmapIndex[type];
    return index == kNoLightmapIndex ? -1 : index;
}

void BaseRenderer::SetLightmapIndexIntNoDirty(int index, LightmapType type)
{
    MarkRenderStateChanged();
    if (index == -1)
        m_LightmapIndex[type] = kNoLightmapIndex;
    else if (index >= 0 && index <= kNoLightmapIndex)
        m_LightmapIndex[type] = static_cast<uint16_t>(index);
    else
    {
        // Reached for -2 or 70000, for example; storing none keeps an earlier index from surviving
        // a rejected one.
        m_LightmapIndex[type] = kNoLightmapIndex;
        ErrorString("Lightmap index must be less than " + std::to_string(kNoLightmapIndex));
    }
}
