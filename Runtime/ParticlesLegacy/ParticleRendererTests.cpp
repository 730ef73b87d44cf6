#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "Runtime/ParticlesLegacy/ParticleRenderer.h"
#include "Tests/Runtime/ParticlesLegacy/LegacyParticlesTestSupport.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"

namespace legacyparticlestest
{
namespace
{
class LegacyParticleRendererTest : public LegacyParticlesTest
{
protected:
    // A quiet emitter at the origin with a renderer and the given particles.
    ParticleRenderer& Drawing(std::initializer_list<Particle> particles)
    {
        EllipsoidParticleEmitter* e = nullptr;
        ParticleRenderer* renderer = nullptr;
        MakeObject(e, renderer).Activate();
        e->EmitFlag() = false;
        emitter = e;
        for (const Particle& p : particles)
            emitter->GetParticles().push_back(p);
        renderer->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        return *renderer;
    }
    std::vector<ParticleRenderer::Vertex> Corners(ParticleRenderer& renderer, const ParticleRenderer::View& view)
    {
        std::vector<ParticleRenderer::Vertex> out(emitter->GetParticles().size() * 4);
        renderer.GenerateVertices(*emitter, view, out.data());
        return out;
    }
    static Particle At(const Vector3f& position, float size = 1.0f)
    {
        Particle p{};
        p.position = position;
        p.size = size;
        p.energy = p.startEnergy = 1.0f;
        p.color = ColorRGBA32(255, 255, 255, 255);
        return p;
    }
    // A perspective camera at the origin looking down -z (the view is the
    // identity) whose far plane is 100 wide at 100.
    static ParticleRenderer::View Camera()
    {
        ParticleRenderer::View view;
        view.hasCamera = true;
        view.farPlaneWidth = 100.0f;
        view.farClip = 100.0f;
        return view;
    }

    ParticleEmitter* emitter = nullptr;
};

TEST_F(LegacyParticleRendererTest, BillboardsShrinkToTheirShareOfTheViewWidth)
{
    ParticleRenderer& r = Drawing({At(Vector3f(0, 0, -10)), At(Vector3f(0, 0, -2))});
    ASSERT_EQ(r.MaxParticleSize(), 0.25f);
    const std::vector<ParticleRenderer::Vertex> v = Corners(r, Camera());
    // Limit 10 x 25 / 100 = 2.5 keeps size 1; at depth 2 the limit is 0.5.
    EXPECT_EQ(v[0].position, Vector3f(-0.5f, 0.5f, -10.0f));
    EXPECT_EQ(v[2].position, Vector3f(0.5f, -0.5f, -10.0f));
    EXPECT_EQ(v[4].position, Vector3f(-0.25f, 0.25f, -2.0f));
    EXPECT_EQ(v[6].position, Vector3f(0.25f, -0.25f, -2.0f));
    EXPECT_EQ(v[0].normal, Vector3f(0, 0, 1));
    // Without a sheet each quad shows the whole texture.
    const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ(v[size_t(k)].u, uv[k][0]);
        EXPECT_EQ(v[size_t(k)].v, uv[k][1]);
    }
}

TEST_F(LegacyParticleRendererTest, SheetFramesRunOverEachParticlesLife)
{
    Particle young = At(Vector3f(0, 0, -5));
    Particle half = young;
    half.energy = 0.5f;
    ParticleRenderer& r = Drawing({young, half});
    r.GetUVAnimation() = ParticleRenderer::UVAnimation{4, 2, 1.0f};
    r.GenerateUVFrames();
    ASSERT_EQ(r.GetNumUVFrames(), 8);
    EXPECT_EQ(r.GetUVFrame(0), Rectf(0.0f, 0.5f, 0.25f, 0.5f));
    const std::vector<ParticleRenderer::Vertex> v = Corners(r, ParticleRenderer::View());
    EXPECT_EQ(v[0].u, 0.0f);  // frame 0, K0 at its top left
    EXPECT_EQ(v[0].v, 1.0f);
    EXPECT_EQ(v[4].u, 0.0f);  // frame 4: the second row's first
    EXPECT_EQ(v[4].v, 0.5f);
    EXPECT_EQ(v[6].u, 0.25f);
    EXPECT_EQ(v[6].v, 0.0f);

    // The frames over a life are counted in single precision: ten tiles run
    // 0.7 times give 10 x 0.7f = 7 (6.99999988 in double), so a particle at
    // the end of its life shows frame 7 (column 2 of the second row).
    Particle old = young;
    old.energy = 0.0f;
    ParticleRenderer& tens = Drawing({old});
    tens.GetUVAnimation() = ParticleRenderer::UVAnimation{5, 2, 0.7f};
    tens.GenerateUVFrames();
    const std::vector<ParticleRenderer::Vertex> last = Corners(tens, ParticleRenderer::View());
    EXPECT_FLOAT_EQ(last[0].u, 0.4f);
    EXPECT_FLOAT_EQ(last[0].v, 0.5f);

    struct Case
    {
        ParticleRenderer::UVAnimation in;
        int32_t xTile, yTile;
        float cycles;
        int32_t frames;
    };
    for (const Case& c : {Case{{0, 1, -1.0f}, 1, 1, 0.0f, 0}, Case{{1, 1, NAN}, 1, 1, 0.0f, 0},
                          Case{{3, -2, 2.0f}, 3, 1, 2.0f, 3},
                          // 2^32 rectangles would pass 32 bits of bytes: no sheet.
                          Case{{65536, 65536, 1.0f}, 65536, 65536, 1.0f, 0},
                          // The largest stored tiling: its byte count passes 64 bits.
                          Case{{INT32_MAX, INT32_MAX, 1.0f}, INT32_MAX, INT32_MAX, 1.0f, 0}})
    {
        r.GetUVAnimation() = c.in;
        r.CheckConsistency();
        r.GenerateUVFrames();
        EXPECT_EQ(r.GetUVAnimation().xTile, c.xTile);
        EXPECT_EQ(r.GetUVAnimation().yTile, c.yTile);
        EXPECT_EQ(r.GetUVAnimation().cycles, c.cycles);
        EXPECT_EQ(r.GetNumUVFrames(), c.frames);
    }
}

TEST_F(LegacyParticleRendererTest, TheModesSortStretchAndLayTheirQuads)
{
    // Sorted: farthest first, the emitter's own list reordered.
    ParticleRenderer& sorted = Drawing({At(Vector3f(0, 0, 3)), At(Vector3f(0, 0, 1)), At(Vector3f(0, 0, 2))});
    sorted.StretchParticles() = ParticleRenderer::kRenderSortedBillboard;
    Corners(sorted, ParticleRenderer::View());
    EXPECT_EQ(emitter->GetParticles()[0].position.z, 1.0f);
    EXPECT_EQ(emitter->GetParticles()[1].position.z, 2.0f);
    EXPECT_EQ(emitter->GetParticles()[2].position.z, 3.0f);

    // Stretched at rest: head and tail coincide, no width.
    ParticleRenderer& still = Drawing({At(Vector3f(1, 2, -5))});
    still.StretchParticles() = ParticleRenderer::kRenderStretch;
    for (const ParticleRenderer::Vertex& k : Corners(still, ParticleRenderer::View()))
        EXPECT_EQ(k.position, Vector3f(1, 2, -5));

    // Stretched backwards along the velocity: length 2 per unit of size.
    Particle moving = At(Vector3f(0, 0, -5));
    moving.velocity = Vector3f(3, 0, 0);
    ParticleRenderer& stretched = Drawing({moving});
    stretched.StretchParticles() = ParticleRenderer::kRenderStretch;
    const std::vector<ParticleRenderer::Vertex> s = Corners(stretched, ParticleRenderer::View());
    EXPECT_NEAR(s[1].position.x, -2.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(s[0].position.y - s[3].position.y), 1.0f, 1e-5f);

    // Horizontal: lying in x-z around the particle.
    ParticleRenderer& flat = Drawing({At(Vector3f(0, 0, -5))});
    flat.StretchParticles() = ParticleRenderer::kRenderHorizontalBillboard;
    const std::vector<ParticleRenderer::Vertex> h = Corners(flat, ParticleRenderer::View());
    EXPECT_EQ(h[0].position, Vector3f(-0.5f, 0.0f, -4.5f));
    EXPECT_EQ(h[2].position, Vector3f(0.5f, 0.0f, -5.5f));

    // An unknown mode draws nothing but points at the view's origin.
    ParticleRenderer& unknown = Drawing({At(Vector3f(1, 1, -5))});
    unknown.StretchParticles() = 9;
    for (const ParticleRenderer::Vertex& k : Corners(unknown, ParticleRenderer::View()))
        EXPECT_EQ(k.position, Vector3f::zero);
}

TEST_F(LegacyParticleRendererTest, BoundsWidenByHalfTheLargestQuadsDiagonal)
{
    ParticleRenderer& r = Drawing({});
    EllipsoidParticleEmitter& e = static_cast<EllipsoidParticleEmitter&>(*emitter);
    e.EmitFlag() = true;
    e.Ellipsoid() = Vector3f::zero;
    e.MaxSize() = 2.0f;
    transform->SetPosition(Vector3f(10, 0, 0));
    e.UpdateParticleSystem(0.1f);
    ASSERT_FALSE(e.GetParticles().empty());
    // The emitter enlisted it for the renderers' update.
    EXPECT_TRUE(r.IsInUpdateList());
    r.BoundsChanged();
    const AABB& world = r.GetWorldAABB();
    EXPECT_EQ(world.GetCenter(), Vector3f(10, 0, 0));
    EXPECT_NEAR(world.GetExtent().x, 2.0f * 0.70710677f, 1e-5f);
    EXPECT_EQ(r.GetTransformInfo().localAABB.GetCenter(), Vector3f::zero);
}

// Version 1 data: the sheet was one row, "m_AnimatedTextureCount" wide.
struct VersionOneRenderer
{
    int32_t animatedTextureCount = 4;
    float lengthScale = 3.0f;
    static const char* GetTypeString() { return "ParticleRenderer"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(lengthScale, "m_LengthScale");
        transfer.Transfer(animatedTextureCount, "m_AnimatedTextureCount");
    }
};

TEST_F(LegacyParticleRendererTest, TheStoredFormKeepsTheModeAndTheSheet)
{
    ParticleRenderer& r = Drawing({});
    r.StretchParticles() = ParticleRenderer::kRenderVerticalBillboard;
    r.CameraVelocityScale() = 0.5f;
    r.GetUVAnimation() = ParticleRenderer::UVAnimation{4, 3, 2.0f};
    ParticleRenderer& read = Drawing({});
    transfertest::Read(read, transfertest::Write(r));
    EXPECT_EQ(read.StretchParticles(), ParticleRenderer::kRenderVerticalBillboard);
    EXPECT_EQ(read.CameraVelocityScale(), 0.5f);
    EXPECT_EQ(read.GetUVAnimation().xTile, 4);
    EXPECT_EQ(read.GetUVAnimation().yTile, 3);
    EXPECT_EQ(read.GetUVAnimation().cycles, 2.0f);

    VersionOneRenderer old;
    ParticleRenderer& upgraded = Drawing({});
    transfertest::SafeReadThroughTree(old, upgraded,
                                      [](TypeTree& tree) { tree.GetNodeMutable(tree.Root()).m_Version = 1; });
    EXPECT_EQ(upgraded.GetUVAnimation().xTile, 4);
    EXPECT_EQ(upgraded.GetUVAnimation().yTile, 1);
    EXPECT_EQ(upgraded.LengthScale(), 3.0f);
}
}  // namespace
}  // namespace legacyparticlestest
