// The renderer of a stored polyline: its points (world or local), widths and
// colours, drawn as a camera-facing ribbon for each camera that sees it.
// Visible exactly when it holds two or more points.
#pragma once

#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Graphics/CameraFacing/LineBuilder.h"
#include "Runtime/Graphics/Renderer/Renderer.h"

inline constexpr uint8_t kRendererLine = 7;

class LineRenderer : public Renderer
{
public:
    static constexpr int32_t kClassID = ClassID_LineRenderer;
    using Super = Renderer;
    static void RegisterClass() { RegisterObjectClass<LineRenderer>("LineRenderer", false); }
    static void InitializeClass();

    LineRenderer(MemLabelId label, ObjectCreationMode mode);
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void UpdateTransformInfo() override;
    void UpdateRenderer() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;

    bool GetUseWorldSpace() const { return m_UseWorldSpace; }
    void SetUseWorldSpace(bool world);
    // Replaces the points; visibility follows their number.
    void SetPositions(const Vector3f* points, int count);
    const dynamic_array<Vector3f>& GetPositions() const { return m_Positions; }
    LineParameters& GetParameters() { return m_Parameters; }
    const LineParameters& GetParameters() const { return m_Parameters; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const ObjectTransferRedirects<LineRenderer> kTransferRedirects;

private:
    bool m_UseWorldSpace = false;
    LineParameters m_Parameters;
    dynamic_array<Vector3f> m_Positions;
};

void RegisterClass_LineRenderer();
