// Draws the legacy emitter's particles on the same game object: one batch of
// view-space quads built on the CPU at every draw, in six render modes, with
// texture-sheet frames over each particle's life and a size limit relative
// to the view.
#pragma once

#include <cstdint>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/ParticlesLegacy/ParticleStruct.h"

class ParticleEmitter;

// The renderer kind of every particle renderer.
inline constexpr uint8_t kRendererLegacyParticles = 5;

class ParticleRenderer : public Renderer
{
public:
    static constexpr int32_t kClassID = ClassID_ParticleRenderer;
    using Super = Renderer;
    static void RegisterClass() { RegisterObjectClass<ParticleRenderer>("ParticleRenderer", false); }

    // The values of m_StretchParticles (in the class: the particle systems'
    // renderer has modes of the same names and other values).
    enum RenderMode : int32_t
    {
        kRenderBillboard = 0,
        kRenderForwardStretch = 1,
        kRenderSortedBillboard = 2,
        kRenderStretch = 3,
        kRenderHorizontalBillboard = 4,
        kRenderVerticalBillboard = 5,
    };

    struct UVAnimation
    {
        int32_t xTile = 1;
        int32_t yTile = 1;
        float cycles = 1.0f;

        static const char* GetTypeString() { return "UVAnimation"; }
        template <class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };

    // One corner of the batch: 36 bytes.
    struct Vertex
    {
        Vector3f position;
        Vector3f normal;
        ColorRGBA32 color;
        float u, v;
    };

    ParticleRenderer(MemLabelId label, ObjectCreationMode mode);
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void UpdateTransformInfo() override;
    void UpdateRenderer() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;

    // From the emitter, every frame: joins the renderers' update.
    void UpdateParticleRenderer();
    void AdjustBoundsForStretch(const ParticleEmitter& emitter, MinMaxAABB& box) const;

    // The frame count follows xTile x yTile (1 x 1 and counts past 32 bits
    // of table give none: the whole texture).
    void GenerateUVFrames();
    void AllocateUVFrames(int64_t count);
    int32_t GetNumUVFrames() const { return m_NumUVFrames; }
    Rectf GetUVFrame(int32_t index) const;

    // What a draw takes of the device and the current camera.
    struct View
    {
        Matrix4x4f view = Matrix4x4f::identity;
        bool hasCamera = false;
        bool orthographic = false;
        float farPlaneWidth = 0.0f;  // world units
        float farClip = 1.0f;
        Vector3f velocity = Vector3f::zero;  // world space
        Vector3f forward = Vector3f(0.0f, 0.0f, 1.0f);  // world space
    };
    // The corners of every particle of the emitter in view space, as Render
    // writes them (the sorted mode reorders the emitter's list first).
    void GenerateVertices(ParticleEmitter& emitter, const View& view, Vertex* out) const;

    int32_t& StretchParticles() { return m_StretchParticles; }
    float& LengthScale() { return m_LengthScale; }
    float& VelocityScale() { return m_VelocityScale; }
    float& MaxParticleSize() { return m_MaxParticleSize; }
    float& CameraVelocityScale() { return m_CameraVelocityScale; }
    UVAnimation& GetUVAnimation() { return m_UVAnimation; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const ObjectTransferRedirects<ParticleRenderer> kTransferRedirects;

private:
    int32_t m_StretchParticles = kRenderBillboard;
    float m_LengthScale = 2.0f;
    float m_VelocityScale = 0.0f;
    float m_MaxParticleSize = 0.25f;
    UVAnimation m_UVAnimation;
    float m_CameraVelocityScale = 0.0f;
    // The frames are rectangles of one grid, each made when drawn rather
    // than kept: a sheet of many tiles costs no table.
    int32_t m_NumUVFrames = 0;
};

void RegisterClass_ParticleRenderer();
