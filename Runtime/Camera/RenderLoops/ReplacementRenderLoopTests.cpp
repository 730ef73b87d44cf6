// Drawing by replacement shader and into depth: which objects each loop
// takes and the order it draws them in.
#include "Runtime/Camera/RenderLoops/ReplacementRenderLoop.h"

#include <gtest/gtest.h>

#include "Runtime/Camera/ShaderReplaceData.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderImpl/ShaderTags.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Tests/Runtime/Camera/RenderLoopTestSupport.h"

namespace
{
using looptest::LoopTest;

// The second pass carries the LightMode tag the depth loop looks for, and the RenderType tag on
// the sub-shader gives tag replacement a value to match.
const char* const kCasterText = "Shader \"C\" { SubShader { Tags { \"RenderType\" = \"Opaque\" } Pass { } "
                                "Pass { Tags { \"LightMode\" = \"ShadowCaster\" } } } }";

class ReplacementLoopTest : public LoopTest
{
protected:
    // The process-wide context, not one made per test, so keywords switched here outlive the test
    // that switched them.
    Vendra::ShaderPassContext& context = Vendra::GetSharedPassContext();
};

// Both loops get the same two nodes, which share one material, so only the shadow casting mode can
// explain a difference between the logs.
TEST_F(ReplacementLoopTest, ShadowsOnlyRenderersAreReplacedButNotDrawnIntoDepth)
{
    Shader* caster = MakeShader(kCasterText);
    Material* material = MakeMaterial(caster);
    auto& visible = MakeRenderer("visible", {material});
    auto& shadowsOnly = MakeRenderer("shadowsOnly", {material});
    shadowsOnly.SetShadowCastingMode(3);
    AddNode(visible, Vector3f(0, 0, 1));
    AddNode(shadowsOnly, Vector3f(0, 0, 2));

    Shader* replacement = MakeShader("Shader \"R\" { SubShader { Tags { \"RenderType\" = \"Opaque\" } Pass { } } }");
    // The materials' active sub-shader has RenderType Opaque and so has sub-shader 0 of the
    // replacement. The index resolves to 0 for both objects, and its single pass logs each of them
    // once.
    RenderSceneShaderReplacement(nodes.data(), nodes.size(), replacement, "RenderType", context);
    std::vector<std::string> replaced = log;
    // Sorted by name because this case is about which objects are drawn, not their order.
    std::sort(replaced.begin(), replaced.end());
    EXPECT_EQ(replaced, (std::vector<std::string>{"shadowsOnly", "visible"}));

    // The log keeps growing across draws, so it is emptied before the second loop runs.
    log.clear();
    RenderSceneDepthPass(nodes.data(), nodes.size(), ShaderReplaceData(), false, context);
    EXPECT_EQ(log, std::vector<std::string>{"visible"});
}

TEST_F(ReplacementLoopTest, DepthTakesOpaqueQueuesWithACasterPassOnly)
{
    Shader* caster = MakeShader(kCasterText);
    Shader* plain = MakeShader("Shader \"P\" { SubShader { Pass { } } }");
    // The two sides of the queue limit: 2500 is still drawn into depth, 2501 is the first left
    // out, though both use the same shader.
    auto& opaque = MakeRenderer("opaque", {MakeMaterial(caster, 2500)});
    auto& transparent = MakeRenderer("transparent", {MakeMaterial(caster, 2501)});
    // Left out for its shader, whose one pass has no ShadowCaster tag.
    auto& noCaster = MakeRenderer("noCaster", {MakeMaterial(plain)});
    AddNode(opaque, Vector3f(0, 0, 1));
    AddNode(transparent, Vector3f(0, 0, 1));
    AddNode(noCaster, Vector3f(0, 0, 1));
    RenderSceneDepthPass(nodes.data(), nodes.size(), ShaderReplaceData(), true, context);
    EXPECT_EQ(log, std::vector<std::string>{"opaque"});
}

// A point light's shadow map leaves its cube variant selected; the depth
// pass draws with the plain depth one.
TEST_F(ReplacementLoopTest, TheDepthPassSelectsThePlainDepthCasterVariant)
{
    AddNode(MakeRenderer("opaque", {MakeMaterial(MakeShader(kCasterText))}), Vector3f(0, 0, 1));
    // Both keywords start opposite to what the depth pass needs, so it has to turn one on and the
    // other off.
    context.keywords.Enable(kKeywordShadowsCube);
    context.keywords.Disable(kKeywordShadowsDepth);
    RenderSceneDepthPass(nodes.data(), nodes.size(), ShaderReplaceData(), true, context);
    EXPECT_EQ(log, std::vector<std::string>{"opaque"});
    EXPECT_TRUE(context.keywords.IsEnabled(kKeywordShadowsDepth));
    EXPECT_FALSE(context.keywords.IsEnabled(kKeywordShadowsCube));
    // The depth pass leaves this keyword on in the shared context; without this line it would stay
    // on after the test.
    context.keywords.Disable(kKeywordShadowsDepth);
}

// With an empty tag the materials' own tags don't matter, so b is drawn although it has none. Each
// name appears twice because the replacement's first sub-shader has two passes; the second
// sub-shader, with one, would log it once. The late object is added first and has the smaller z,
// so neither node order nor nearness gives the expected result, only the sorting key.
TEST_F(ReplacementLoopTest, EmptyTagDrawsEveryPassOfTheFirstSubShaderInSortingOrder)
{
    Shader* a = MakeShader(kCasterText);
    Shader* b = MakeShader("Shader \"B\" { SubShader { Pass { } } }");
    Shader* replacement = MakeShader("Shader \"R2\" { SubShader { Pass { } Pass { } } SubShader { Pass { } } }");
    auto& late = MakeRenderer("late", {MakeMaterial(a)});
    late.SetSortingKey(0x80008001u);
    auto& early = MakeRenderer("early", {MakeMaterial(b)});
    AddNode(late, Vector3f(0, 0, 1));
    AddNode(early, Vector3f(0, 0, 9));
    RenderSceneShaderReplacement(nodes.data(), nodes.size(), replacement, "", context);
    EXPECT_EQ(log, (std::vector<std::string>{"early", "early", "late", "late"}));
}

TEST(ReplacementSortKey, PacksSubShaderBatchDepthAndMaterial)
{
    // Oversized inputs must not spill into the neighbouring field: batch 0x1FF comes out as 0xFF
    // in bits 19 to 26 and material 0x7F as 0x1F in bits 4 to 8. With sub-shader 3 from bit 27 up,
    // the key is 0x1FF801F0.
    EXPECT_EQ(CalculateReplacementSortKey(3, 0x1FF, 0.0f, 0x7F), (3u << 27) | (0xFFu << 19) | (0x1Fu << 4));
    // 2.0f is 0x40000000: its top ten bits land in bits 9 to 18.
    EXPECT_EQ(CalculateReplacementSortKey(0, 0, 2.0f, 0), 0x40000000u >> 13);
    // Bit patterns of positive floats order like their values, so the smaller depth gets the
    // smaller key: 1.0f gives 0x1FC00 and 4.0f gives 0x20400.
    EXPECT_LT(CalculateReplacementSortKey(0, 0, 1.0f, 0), CalculateReplacementSortKey(0, 0, 4.0f, 0));
}
}  // namespace

namespace
{
// Material and position are equal, so nothing but the batching flag and the static batch index
// decides whether the two objects merge. A merged draw logs one entry under the first object's
// name.
TEST_F(ReplacementLoopTest, WithoutDynamicBatchingTheDepthPassDrawsEqualStatesOneByOne)
{
    Material* material = MakeMaterial(MakeShader(kCasterText));
    auto& a = MakeRenderer("a", {material});
    auto& b = MakeRenderer("b", {material});
    a.batching = b.batching = true;
    AddNode(a, Vector3f(0, 0, 1));
    AddNode(b, Vector3f(0, 0, 1));
    RenderSceneDepthPass(nodes.data(), nodes.size(), ShaderReplaceData(), false, context);
    EXPECT_EQ(log, std::vector<std::string>{"a batch"});
    log.clear();
    RenderSceneDepthPass(nodes.data(), nodes.size(), ShaderReplaceData(), true, context);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    // Statically batched objects stay together.
    log.clear();
    // The flag that has just split the pair is still true; sharing a static batch index is enough
    // to merge them again.
    a.staticBatch = b.staticBatch = 1;
    RenderSceneDepthPass(nodes.data(), nodes.size(), ShaderReplaceData(), true, context);
    EXPECT_EQ(log, std::vector<std::string>{"a batch"});
}
}  // namespace
