// A camera's frame drawn from what its last frame built must tell the device
// exactly what a frame built anew does, whatever changed in between.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderLoops/RenderLoopFrameCache.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Renderer/MeshFilter.h"
#include "Runtime/Graphics/Renderer/MeshRenderer.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"

namespace
{
const char* const kLit = "Shader \"Cache/Lit\" { SubShader { "
                         "Pass { Tags { \"LightMode\" = \"ForwardBase\" } BindChannels { Bind \"vertex\", vertex } } "
                         "Pass { Tags { \"LightMode\" = \"ForwardAdd\" } BindChannels { Bind \"vertex\", vertex } } } }";
const char* const kPlain = "Shader \"Cache/Plain\" { SubShader { Pass { BindChannels { Bind \"vertex\", vertex } } } }";

// Five renderers in front of the camera: three of a small mesh (merged into
// one dynamic batch), two of a large one (drawn one by one), lit by the sun
// and a lamp whose additive pass reaches the near ones.
struct World
{
    Camera* camera = nullptr;
    Light* sun = nullptr;
    Light* lamp = nullptr;
    Mesh* small = nullptr;
    Mesh* large = nullptr;
    Shader* lit = nullptr;
    Shader* plain = nullptr;
    Material* first = nullptr;
    Material* second = nullptr;
    std::vector<MeshRenderer*> renderers;
};

class FrameCacheTest : public cameratest::RecordingDeviceTest
{
protected:
    void SetUp() override
    {
        RecordingDeviceTest::SetUp();
        CreateJobSystem(2);
    }
    void TearDown() override
    {
        RenderLoopFrameCache::SetEnabled(true);
        for (Object* o : m_Assets)
            DestroySingleObject(o);
        m_Assets.clear();
        DestroyJobSystem();
        RecordingDeviceTest::TearDown();
    }

    Mesh* MakeMesh(int side)
    {
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(ClassID_Mesh, 0, kMemBaseObject, kCreateAndRegister));
        std::vector<Vector3f> vertices;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                vertices.emplace_back(float(x) * 0.1f, float(y) * 0.1f, 0.0f);
        const uint16_t last = uint16_t(side * side - 1);
        const uint16_t indices[] = {0, 1, uint16_t(side), 0, last, uint16_t(side - 1)};
        mesh->SetVertices(vertices.data(), uint32_t(vertices.size()));
        mesh->SetIndices(indices, 6, 0, kPrimitiveTriangles);
        mesh->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        m_Assets.push_back(mesh);
        return mesh;
    }
    Shader* MakeShader(const char* text)
    {
        Shader* shader = Produce<Shader>();
        shader->SetScript(text);
        m_Assets.push_back(shader);
        return shader;
    }
    Material* MakeMaterial(Shader& shader)
    {
        Material* material = Material::CreateMaterial(shader, 0);
        m_Assets.push_back(material);
        return material;
    }
    MeshRenderer& AddRenderer(World& world, Mesh* mesh, Material* material, const Vector3f& at)
    {
        MeshRenderer& renderer = MakeComponent<MeshRenderer>(false);
        GameObject& go = renderer.GetGameObject();
        go.QueryComponentTransform()->SetPosition(at);
        MeshFilter* filter = Produce<MeshFilter>();
        GameObject::AddComponentInternal(go, *filter);
        filter->SetSharedMesh(mesh);
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(material, 0);
        go.Activate();
        world.renderers.push_back(&renderer);
        return renderer;
    }
    World MakeWorld()
    {
        World world;
        world.small = MakeMesh(2);
        world.large = MakeMesh(20);
        world.lit = MakeShader(kLit);
        world.plain = MakeShader(kPlain);
        world.first = MakeMaterial(*world.lit);
        world.second = MakeMaterial(*world.lit);
        for (int i = 0; i < 3; ++i)
            AddRenderer(world, world.small, world.first, Vector3f(float(i) - 1.0f, 0.0f, 6.0f + float(i)));
        AddRenderer(world, world.large, world.first, Vector3f(-1.0f, 1.0f, 8.0f));
        AddRenderer(world, world.large, world.first, Vector3f(1.0f, 1.0f, 9.0f));
        world.sun = &MakeComponent<Light>();
        world.sun->SetType(Light::kDirectional);
        world.lamp = &MakeComponent<Light>(false);
        world.lamp->SetType(Light::kPoint);
        world.lamp->SetRange(4.0f);
        world.lamp->SetRenderMode(1);
        world.lamp->GetGameObject().QueryComponentTransform()->SetPosition(Vector3f(0.0f, 0.0f, 6.0f));
        world.lamp->GetGameObject().Activate();
        world.camera = &MakeCamera();
        world.camera->SetFar(100.0f);
        return world;
    }

    // One frame as the player draws it; the device's calls and draws as text.
    std::vector<std::string> Frame(World& world)
    {
        Renderer::UpdateAllRenderersInternal();
        device->ClearLog();
        {
            CullResults results;
            world.camera->Cull(results);
            world.camera->Render(results, Vendra::GetSharedPassContext(), Camera::kRenderSetTarget);
        }
        std::vector<std::string> lines;
        for (const RecordedCall& call : device->GetCalls())
            lines.push_back(call.name + " " + call.detail);
        for (const RecordedDraw& draw : device->GetDraws())
        {
            char line[160];
            std::snprintf(line, sizeof line, "draw at %g %g %g, %zu ranges, %zu indices read",
                          draw.world.Get(0, 3), draw.world.Get(1, 3), draw.world.Get(2, 3), draw.ranges.size(),
                          draw.indices.size());
            lines.push_back(line);
        }
        return lines;
    }

    // The second frame of a world changed between two frames.
    std::vector<std::string> SecondFrame(const std::function<void(World&)>& change, bool keepFrames)
    {
        RenderLoopFrameCache::SetEnabled(keepFrames);
        World world = MakeWorld();
        // A change may destroy objects: what is left goes by identifier.
        std::vector<int32_t> made;
        for (GameObject* go : m_Made)
            made.push_back(go->GetInstanceID());
        m_Made.clear();
        Frame(world);
        change(world);
        std::vector<std::string> second = Frame(world);
        for (GameObject* go : m_Made)
            made.push_back(go->GetInstanceID());
        m_Made.clear();
        DestroyWorld(made);
        return second;
    }

    // The objects made (by identifier: a change may have destroyed some) and the assets.
    void DestroyWorld(const std::vector<int32_t>& made)
    {
        for (int32_t id : made)
            if (Object* go = Object::IDToPointer(id))
                DestroyObjectHighLevel(go);
        for (Object* o : m_Assets)
            DestroySingleObject(o);
        m_Assets.clear();
        Renderer::UpdateAllRenderersInternal();
    }

    // A first frame, then count frames each after moves(world, frame); then
    // the world destroyed.
    std::vector<std::vector<std::string>> DrawFramesThenDestroy(World& world, int count,
                                                                const std::function<void(World&, int)>& moves)
    {
        std::vector<std::vector<std::string>> drawn;
        drawn.push_back(Frame(world));
        for (int frame = 1; frame <= count; ++frame)
        {
            moves(world, frame);
            drawn.push_back(Frame(world));
        }
        std::vector<int32_t> made;
        for (GameObject* go : m_Made)
            made.push_back(go->GetInstanceID());
        m_Made.clear();
        DestroyWorld(made);
        return drawn;
    }

    std::vector<Object*> m_Assets;
};

Transform& TransformOf(Component& component)
{
    return *component.GetGameObject().QueryComponentTransform();
}

TEST_F(FrameCacheTest, AFrameAfterAChangeDrawsWhatAFrameBuiltAnewDraws)
{
    struct Case
    {
        const char* what;
        std::function<void(World&)> change;
    };
    const Case cases[] = {
        {"nothing", [](World&) {}},
        {"a renderer moved", [](World& w) { TransformOf(*w.renderers[1]).SetPosition(Vector3f(0.5f, -1, 12)); }},
        {"a large renderer moved in front",
         [](World& w) { TransformOf(*w.renderers[4]).SetPosition(Vector3f(0, 0, 3)); }},
        {"a material swapped", [](World& w) { w.renderers[2]->SetMaterial(w.second, 0); }},
        {"a material's shader changed", [](World& w) { w.first->SetShader(w.plain); }},
        {"a material made transparent", [](World& w) { w.first->SetCustomRenderQueue(3000); }},
        {"a mesh edited",
         [](World& w) {
             const Vector3f moved[] = {{0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0.5f, 0.5f, 0}};
             w.small->SetVertices(moved, 4);
         }},
        {"a renderer disabled", [](World& w) { w.renderers[0]->SetEnabled(false); }},
        {"a renderer destroyed", [](World& w) { DestroyObjectHighLevel(&w.renderers[3]->GetGameObject()); }},
        {"a renderer added", [this](World& w) { AddRenderer(w, w.large, w.second, Vector3f(0, -1, 7)); }},
        {"a renderer's layer culled",
         [](World& w) {
             w.renderers[2]->GetGameObject().SetLayer(3);
             w.camera->SetCullingMask(~(1u << 3));
         }},
        {"a light moved", [](World& w) { TransformOf(*w.lamp).SetPosition(Vector3f(1, 1, 9)); }},
        {"a light recoloured", [](World& w) { w.sun->SetColor(ColorRGBAf(1, 0, 0, 1)); }},
        {"the camera moved", [](World& w) { TransformOf(*w.camera).SetPosition(Vector3f(0, 0, 2)); }},
        // The view culls differently while nothing in the scene changed.
        {"the culling mask changed", [](World& w) { w.camera->SetCullingMask(~1u); }},
        {"the far plane pulled in", [](World& w) { w.camera->SetFar(8.5f); }},
        {"a lightmap given", [](World& w) { w.renderers[1]->SetLightmapIndexInt(0, kStaticLightmap); }},
        {"a property block given",
         [](World& w) {
             MaterialPropertyBlock block;
             block.AddPropertyFloat(Vendra::FastPropertyName("_Own"), 2.0f);
             w.renderers[4]->SetPropertyBlock(block);
         }},
    };
    // The device makes its dynamic buffer at the first merged draw: a world
    // that merges comes first, so that no case's frame makes it.
    SecondFrame([](World& w) { w.first->SetShader(w.plain); }, false);
    for (const Case& c : cases)
    {
        const std::vector<std::string> kept = SecondFrame(c.change, true);
        const std::vector<std::string> anew = SecondFrame(c.change, false);
        EXPECT_EQ(kept, anew) << c.what;
        EXPECT_FALSE(kept.empty()) << c.what;
    }
}

TEST_F(FrameCacheTest, AnUnchangedFrameDrawsFromTheLastOneAndAMovedOneRedoesItsMovers)
{
    World world = MakeWorld();
    Frame(world);
    const uint64_t before = RenderLoopFrameCache::GetFramesDrawnAgain();
    const uint64_t redoing = RenderLoopFrameCache::GetFramesRedoingMoves();
    Frame(world);
    EXPECT_EQ(RenderLoopFrameCache::GetFramesDrawnAgain(), before + 1);
    TransformOf(*world.renderers[0]).SetPosition(Vector3f(0, 0, 7));
    Frame(world);
    EXPECT_EQ(RenderLoopFrameCache::GetFramesDrawnAgain(), before + 2);
    EXPECT_EQ(RenderLoopFrameCache::GetFramesRedoingMoves(), redoing + 1);
    world.renderers[2]->SetMaterial(world.second, 0);
    Frame(world);
    EXPECT_EQ(RenderLoopFrameCache::GetFramesDrawnAgain(), before + 2);
}

// Frames in which renderers move, each frame drawn again with its movers
// redone, against the same frames built anew: every call and draw in the
// same order, through movers passing one another, into the lamp's reach and
// out of it, the first pass changing hands, a mover leaving the view, a
// mover that draws with a block of its own coming between two that joined,
// a mover onto a renderer it ties with in every sort key, and still frames
// after the moves.
TEST_F(FrameCacheTest, FramesWithMoversDrawWhatFramesBuiltAnewDraw)
{
    const std::function<void(World&, int)> moves = [](World& w, int frame) {
        // Last, with the lamp off, one mover alone goes between two renderers
        // that joined one batch, and back.
        if (frame == 9)
        {
            w.lamp->SetEnabled(false);
            return;
        }
        // Then three frames in which nothing moves: the first reads the kept
        // instances where the moves left them, the second as the first laid
        // them out again, the third draws the runs the second found alike
        // without looking at their renderers.
        if (frame >= 13)
            return;
        if (frame >= 10)
        {
            // Last, onto a renderer of its mesh and material: every sort word
            // ties, and the record's index orders the two.
            const Vector3f at[] = {Vector3f(0.0f, 0.0f, 8.6f), Vector3f(0.0f, 0.0f, 9.5f), Vector3f(0.0f, 2.0f, 9.5f)};
            TransformOf(*w.renderers[10]).SetPosition(at[frame - 10]);
            return;
        }
        const float t = float(frame);
        TransformOf(*w.renderers[0]).SetPosition(Vector3f(-1.0f, 0.0f, 6.0f + 0.7f * t));
        if (frame % 2 == 1)
            TransformOf(*w.renderers[3]).SetPosition(Vector3f(-1.0f, 1.0f, 8.0f - 0.9f * t));
        if (frame == 3)
            TransformOf(*w.renderers[2]).SetPosition(Vector3f(0.5f, 0.0f, 3.5f));
        if (frame == 5)
            TransformOf(*w.renderers[4]).SetPosition(Vector3f(0.0f, 0.0f, -5.0f));
        if (frame == 6)
            TransformOf(*w.renderers[4]).SetPosition(Vector3f(1.0f, 1.0f, 9.0f));
    };
    auto frames = [&](bool keepFrames, bool transparent) {
        RenderLoopFrameCache::SetEnabled(keepFrames);
        World world = MakeWorld();
        // Two materials, so that a mover changes the state its neighbours follow.
        world.renderers[1]->SetMaterial(world.second, 0);
        world.renderers[3]->SetMaterial(world.second, 0);
        if (transparent)
            world.second->SetCustomRenderQueue(3000);
        for (const Vector3f& at : {Vector3f(-2, 0, 7.5f), Vector3f(2, 0, 8.5f), Vector3f(0, 2, 9.5f),
                                   Vector3f(5, 0, 6.5f), Vector3f(5, 0, 7.5f), Vector3f(0, 0, 9.5f)})
            AddRenderer(world, world.large, world.first, at);
        // The lone mover draws with a block of its own: the one it comes
        // before must set its state up again.
        MaterialPropertyBlock block;
        block.AddPropertyFloat(Vendra::FastPropertyName("_Own"), 2.0f);
        world.renderers[10]->SetPropertyBlock(block);
        return DrawFramesThenDestroy(world, 15, moves);
    };
    SecondFrame([](World& w) { w.first->SetShader(w.plain); }, false);
    // The second material opaque, then transparent (its movers sorted far first).
    for (bool transparent : {false, true})
    {
        const uint64_t redoing = RenderLoopFrameCache::GetFramesRedoingMoves();
        const std::vector<std::vector<std::string>> kept = frames(true, transparent);
        EXPECT_GT(RenderLoopFrameCache::GetFramesRedoingMoves(), redoing);
        const std::vector<std::vector<std::string>> anew = frames(false, transparent);
        ASSERT_EQ(kept.size(), anew.size());
        for (size_t f = 0; f < kept.size(); ++f)
            EXPECT_EQ(kept[f], anew[f]) << "frame " << f << (transparent ? ", transparent" : "");
    }
}
}  // namespace

// One pass per renderer, the same renderers moving frame after frame (so
// each frame finds its movers where the last one placed them), through runs
// of two meshes too large to merge: the runs drawn again between the movers,
// with the renderers that joined them unread, tell the device what frames
// built anew do. Then other renderers move, then none.
TEST_F(FrameCacheTest, TheSameMoversFrameAfterFrameDrawWhatFramesBuiltAnewDraw)
{
    using Moves = std::function<void(World&, int)>;
    struct Case
    {
        const char* what;
        Moves moves;
    };
    // Renderers 5 to 16 stand in pairs of one mesh, nearest first: large at
    // z 10 and 11, the other at 12 and 13, and so on.
    const Case cases[] = {
        {"three movers through the pairs, then another",
         [](World& w, int frame) {
             const float t = float(frame);
             if (frame <= 8)
             {
                 TransformOf(*w.renderers[5]).SetPosition(Vector3f(0.0f, -1.0f, 9.0f + 1.6f * t));
                 TransformOf(*w.renderers[12]).SetPosition(Vector3f(0.0f, -1.0f, 22.0f - 1.4f * t));
                 TransformOf(*w.renderers[1]).SetPosition(Vector3f(0.0f, 0.5f, 6.0f + 0.9f * t));
             }
             else if (frame <= 11)
                 TransformOf(*w.renderers[9]).SetPosition(Vector3f(0.0f, -1.0f, 24.0f - 1.2f * t));
         }},
        // Renderer 8 joined the run of its mesh after renderer 7; when 7
        // moves away, 8 follows 6, of the other mesh, and joins the batch
        // after it (a far renderer keeps the frames moving): 8 must be drawn
        // with its own mesh, not taken for a member of 6's run.
        {"the one before a renderer moving away",
         [](World& w, int frame) {
             TransformOf(*w.renderers[16]).SetPosition(Vector3f(0.0f, -1.0f, 21.0f + 0.1f * float(frame)));
             if (frame == 5)
                 TransformOf(*w.renderers[7]).SetPosition(Vector3f(0.0f, -1.0f, 30.0f));
         }},
    };
    auto frames = [&](const Moves& moves, bool keepFrames) {
        RenderLoopFrameCache::SetEnabled(keepFrames);
        World world = MakeWorld();
        world.first->SetShader(world.plain);
        // The other mesh, as large, reads more indices: a draw with the wrong one shows.
        Mesh* other = MakeMesh(20);
        const uint16_t indices[] = {0, 1, 20, 0, 399, 19, 1, 2, 21};
        other->SetIndices(indices, 9, 0, kPrimitiveTriangles);
        other->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        for (int i = 0; i < 12; ++i)
            AddRenderer(world, (i / 2) % 2 == 0 ? world.large : other, world.first,
                        Vector3f(0.0f, -1.0f, 10.0f + float(i)));
        return DrawFramesThenDestroy(world, 14, moves);
    };
    SecondFrame([](World& w) { w.first->SetShader(w.plain); }, false);
    for (const Case& c : cases)
    {
        const uint64_t redoing = RenderLoopFrameCache::GetFramesRedoingMoves();
        const std::vector<std::vector<std::string>> kept = frames(c.moves, true);
        // Most frames with moves are drawn again (the first ones after the
        // world is made are built anew).
        EXPECT_GE(RenderLoopFrameCache::GetFramesRedoingMoves(), redoing + 5) << c.what;
        const std::vector<std::vector<std::string>> anew = frames(c.moves, false);
        ASSERT_EQ(kept.size(), anew.size());
        // The first frame is built anew by both; it differs only in whether the
        // device's dynamic buffers had yet to grow.
        for (size_t f = 1; f < kept.size(); ++f)
            EXPECT_EQ(kept[f], anew[f]) << c.what << ", frame " << f;
    }
}
