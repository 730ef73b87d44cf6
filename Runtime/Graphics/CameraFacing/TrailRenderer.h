// The renderer of a fading ribbon behind a moving object: each update that
// finds the object moved far enough records its position with the time;
// points older than the lifetime expire; each draw hands the points, newest
// first and the first replaced by the object's position, to the line
// builder with a five-key gradient. A trail may destroy its object once it
// has faded.
#pragma once

#include <cstdint>
#include <deque>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Graphics/CameraFacing/LineBuilder.h"
#include "Runtime/Graphics/Renderer/Renderer.h"

inline constexpr uint8_t kRendererTrail = 6;

class TrailRenderer : public Renderer
{
public:
    static constexpr int32_t kClassID = ClassID_TrailRenderer;
    static constexpr int kColorKeys = 5;
    using Super = Renderer;
    static void RegisterClass() { RegisterObjectClass<TrailRenderer>("TrailRenderer", false); }
    static void InitializeClass();

    TrailRenderer(MemLabelId label, ObjectCreationMode mode);
    ~TrailRenderer() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    void Reset() override;
    void UpdateTransformInfo() override;
    void UpdateRenderer() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    void OnTransformChanged(int changeMask);

    struct Point
    {
        Vector3f position;
        float time;
    };
    // Newest first.
    const std::deque<Point>& GetPoints() const { return m_Points; }
    const MinMaxAABB& GetTrailBounds() const { return m_TrailBounds; }
    bool HadTrail() const { return m_HadTrail; }

    float m_Time = 0.0f;
    float m_MinVertexDistance = 0.0f;
    bool m_Autodestruct = false;
    ColorRGBA32 m_Colors[kColorKeys];
    // startWidth and endWidth are the stored m_StartWidth and m_EndWidth.
    LineParameters m_LineParameters;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const ObjectTransferRedirects<TrailRenderer> kTransferRedirects;

private:
    bool m_TransformMoved = false;
    bool m_HadTrail = false;
    std::deque<Point> m_Points;
    MinMaxAABB m_TrailBounds = MinMaxAABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
};

// Where trails read the time their points are stamped with: the time
// manager's current time, or a clock a test sets (null restores it).
using TrailClock = double (*)();
void SetTrailClock(TrailClock clock);

void RegisterClass_TrailRenderer();
