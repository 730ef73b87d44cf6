// Shared by the render loop tests: a renderer and a camera renderable that
// log what they are asked to draw, shaders made from text, materials on them,
// and visible nodes as culling would hand them over, on a recording device.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Runtime/Camera/Renderable.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Culling/VisibleNode.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Tests/Runtime/Graphics/GraphicsTestSupport.h"

namespace looptest
{
class LoggingRenderer final : public BaseRenderer
{
public:
    LoggingRenderer(std::vector<std::string>& log, std::string name)
        : BaseRenderer(1), m_Log(log), m_Name(std::move(name))
    {
    }
    void Render(int subset, const ChannelAssigns&) override
    {
        m_Log.push_back(m_Name + (subset != 0 ? "/" + std::to_string(subset) : std::string()));
    }
    bool AllowsBatching() const override { return batching; }
    void RenderMultiple(const void*, const ChannelAssigns&) override { m_Log.push_back(m_Name + " batch"); }
    uint32_t GetLayer() const override { return 0; }
    float GetSortingFudge() const override { return fudge; }
    int GetMaterialCount() const override { return int(materials.size()); }
    PPtr<Material> GetMaterial(int index) const override { return PPtr<Material>(materials[size_t(index)]); }
    int GetSubsetIndex(int index) const override { return subsets.empty() ? index : subsets[size_t(index)]; }
    int GetDistanceSortPriority() const override { return priority; }
    int GetStaticBatchIndex() const override { return staticBatch; }
    void UpdateTransformInfo() override {}
    void SetSortingKey(uint32_t key) { m_SortingKey = key; }

    std::vector<Material*> materials;
    std::vector<int> subsets;
    float fudge = 0.0f;
    int priority = 0;
    int staticBatch = 0;
    bool batching = false;

private:
    std::vector<std::string>& m_Log;
    std::string m_Name;
};

// A camera renderable that logs its name each time it is drawn.
struct LoggingRenderable : Renderable
{
    LoggingRenderable(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    void RenderRenderable(const CullResults&, Vendra::ShaderPassContext&) override { log.push_back(name); }
    std::vector<std::string>& log;
    std::string name;
};

class LoopTest : public graphicstest::DeviceTest
{
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        Shader::InitializeClass();
        Material::InitializeClass();
        // References into the nodes stay valid while a test adds them.
        nodes.reserve(64);
    }
    void TearDown() override
    {
        for (LoggingRenderer* r : m_Renderers)
            delete r;
        Shader::HandleShadersWithErrors();
        DeviceTest::TearDown();
    }
    Shader* MakeShader(const std::string& text)
    {
        auto* shader = Make<Shader>();
        EXPECT_TRUE(shader->SetScript(text)) << text;
        return shader;
    }
    Material* MakeMaterial(Shader* shader, int customQueue = -1)
    {
        Material* material = Material::CreateMaterial(*shader, 0);
        m_Made.push_back(material);
        material->SetCustomRenderQueue(customQueue);
        return material;
    }
    LoggingRenderer& MakeRenderer(const std::string& name, std::vector<Material*> materials)
    {
        auto* r = new LoggingRenderer(log, name);
        r->materials = std::move(materials);
        m_Renderers.push_back(r);
        return *r;
    }
    // A visible node of r whose bounds are centred on centre.
    VisibleNode& AddNode(LoggingRenderer& r, const Vector3f& centre)
    {
        VisibleNode& node = nodes.push_back_construct();
        node.renderer = &r;
        node.worldAABB = AABB(centre, Vector3f(0.5f, 0.5f, 0.5f));
        return node;
    }

    std::vector<std::string> log;
    dynamic_array<VisibleNode> nodes;

private:
    std::vector<LoggingRenderer*> m_Renderers;
};
}  // namespace looptest
