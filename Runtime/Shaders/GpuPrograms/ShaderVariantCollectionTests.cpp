#include "Runtime/Shaders/GpuPrograms/ShaderVariantCollection.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Graphics/Mesh/Asset/MeshVertexFormat.h"
#include "Runtime/Shaders/ComputeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Tests/Runtime/Graphics/GraphicsTestSupport.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"

namespace
{
using VariantInfo = ShaderVariantCollection::VariantInfo;

class VariantCollectionTest : public graphicstest::DeviceTest
{
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        // A device of a real renderer: the null one compiles nothing.
        DestroyRealGfxDevice();
        device = InstallRecordingGfxDevice(kGfxRendererOpenGLES20);
        Shader::InitializeClass();
    }
    void TearDown() override
    {
        Vendra::g_GlobalMaximumShaderLOD = 2147483647;
        DeviceTest::TearDown();
        DestroyMeshVertexFormatManager();
    }
    Shader* MakeShader(const std::string& subShaders)
    {
        Shader* shader = Make<Shader>();
        EXPECT_TRUE(shader->SetScript("Shader \"Warm/Test\" { " + subShaders + " }"))
            << subShaders << ": " << (testlog::Lines().empty() ? "" : testlog::Lines().back());
        return shader;
    }
    static VariantInfo Variant(const char* keywordText, int passType)
    {
        VariantInfo v;
        keywords::StringToKeywordSet(keywordText, v.keywords);
        v.passType = passType;
        return v;
    }
    ShaderVariantCollection& MakeCollection() { return *Make<ShaderVariantCollection>(); }
    static void Add(ShaderVariantCollection& c, Shader* shader, const VariantInfo& v)
    {
        c.GetShaders()[PPtr<Shader>(shader)].variants.insert_one(v);
    }
    size_t Draws() const { return device->GetDraws().size(); }
};

const char* const kForwardBase = "Pass { Tags { \"LightMode\" = \"ForwardBase\" } } ";

TEST_F(VariantCollectionTest, EachVariantDrawsTheDummyChunkOnceThroughTheWarmUpFormat)
{
    Shader* shader = MakeShader(std::string("SubShader { Pass { } ") + kForwardBase + "}");
    ShaderVariantCollection& c = MakeCollection();
    Add(c, shader, Variant("", 0));
    Add(c, shader, Variant("WARM_A", 4));
    Add(c, shader, Variant("WARM_A", 12));  // past the last light mode: skipped
    Add(c, shader, Variant("WARM_B", 5));   // no forward-add pass: skipped
    Vendra::ShaderPassContext& context = Vendra::GetSharedPassContext();
    const ShaderKeywordSet before = context.keywords;
    ASSERT_FALSE(device->IsInsideFrame());
    device->ClearLog();
    c.WarmupShaders();
    ASSERT_EQ(Draws(), 2u);
    for (const RecordedDraw& draw : device->GetDraws())
    {
        ASSERT_EQ(draw.ranges.size(), 1u);
        EXPECT_EQ(draw.ranges[0].vertexCount, 3u);
        EXPECT_NE(draw.declaration, nullptr);
        ASSERT_FALSE(draw.streams.empty());
        const std::vector<uint8_t>& bytes = RecordingGfxDevice::GetBufferBytes(draw.streams[0].buffer);
        EXPECT_EQ(draw.streams[0].stride, 60u);
        const size_t at = size_t(draw.ranges[0].firstVertex) * 60u;
        ASSERT_LE(at + 180u, bytes.size());
        EXPECT_TRUE(std::all_of(bytes.begin() + long(at), bytes.begin() + long(at + 180), [](uint8_t b) { return b == 0; }));
    }
    EXPECT_TRUE(context.keywords == before);
    EXPECT_FALSE(device->IsInsideFrame());
    EXPECT_TRUE(c.IsWarmedUp());

    // Only the first call works, also once the collection changed.
    Add(c, shader, Variant("WARM_C", 0));
    device->ClearLog();
    c.WarmupShaders();
    EXPECT_EQ(Draws(), 0u);
}

TEST_F(VariantCollectionTest, GrabPassesLevelsOfDetailAndMissingShadersDrawNothing)
{
    // The first pass of the light mode is a grab pass; the normal pass after it is not taken.
    gGraphicsCaps.hasGrabPass = gGraphicsCaps.hasRenderToTexture = true;  // the fixture restores them
    Shader* grab = MakeShader("SubShader { GrabPass { } Pass { } }");
    // The first sub-shader is above the maximum level of detail, the second has no such pass, the third draws.
    Shader* levels = MakeShader(std::string("SubShader { LOD 300 ") + kForwardBase + "} SubShader { Pass { } } " +
                                "SubShader { LOD 100 " + kForwardBase + "}");
    Shader* unsupported = Make<Shader>();
    ShaderVariantCollection& c = MakeCollection();
    Add(c, grab, Variant("", 0));
    Add(c, levels, Variant("", 4));
    Add(c, unsupported, Variant("", 0));
    c.GetShaders()[PPtr<Shader>()].variants.insert_one(Variant("", 0));
    Vendra::g_GlobalMaximumShaderLOD = 200;
    struct Seen
    {
        std::vector<std::pair<int, int>> subShaderAndPass;
    } seen;
    c.WarmupShadersImpl(
        [](Shader&, int sub, Vendra::Pass&, int pass, const ShaderKeywordSet&, DynamicVBO*, void* user) {
            static_cast<Seen*>(user)->subShaderAndPass.emplace_back(sub, pass);
        },
        nullptr, &seen);
    EXPECT_EQ(seen.subShaderAndPass, (std::vector<std::pair<int, int>> {{2, 0}}));
}

TEST_F(VariantCollectionTest, TheNullRendererAppliesNoPassAndLeavesNoFrameOpen)
{
    DestroyRealGfxDevice();
    device = InstallRecordingGfxDevice(kGfxRendererNull);
    Shader* shader = MakeShader("SubShader { Pass { } }");
    ShaderVariantCollection& c = MakeCollection();
    Add(c, shader, Variant("", 0));
    device->ClearLog();
    c.WarmupShaders();
    EXPECT_TRUE(c.IsWarmedUp());
    EXPECT_EQ(Draws(), 0u);
    EXPECT_FALSE(device->IsInsideFrame());
}

// Keywords are stored as their names, sorted and joined by spaces; reading
// turns them back into sets, a variant read twice kept once.
TEST_F(VariantCollectionTest, KeywordsAreStoredSortedAndReadBack)
{
    Shader* shader = MakeShader("SubShader { Pass { } }");
    ShaderVariantCollection& c = MakeCollection();
    Add(c, shader, Variant("WARM_B WARM_A", 4));
    std::vector<uint8_t> bytes = transfertest::WriteVirtual(c);
    const std::string text(bytes.begin(), bytes.end());
    const size_t at = text.find("WARM_A WARM_B");
    ASSERT_NE(at, std::string::npos);
    // The same bytes with the names the other way round read as the same set.
    std::copy_n("WARM_B WARM_A", 13, bytes.begin() + long(at));
    ShaderVariantCollection& read = MakeCollection();
    transfertest::ReadVirtual(read, bytes);
    ASSERT_EQ(read.GetShaders().size(), 1u);
    const auto& variants = read.GetShaders().begin()->second.variants;
    ASSERT_EQ(variants.size(), 1u);
    EXPECT_TRUE(*variants.begin() == Variant("WARM_A WARM_B", 4));
    const std::vector<uint8_t> again = transfertest::WriteVirtual(read);
    EXPECT_NE(std::string(again.begin(), again.end()).find("WARM_A WARM_B"), std::string::npos);
    EXPECT_FALSE(read.IsWarmedUp());
}

// A file lists its variants in an order of its own (keyword ids differ from
// run to run): they read back, and warm up, in that order, none merged.
TEST_F(VariantCollectionTest, VariantsReadBackInTheStoredOrder)
{
    Shader* shader = MakeShader("SubShader { Pass { } }");
    ShaderVariantCollection& c = MakeCollection();
    auto& stored = c.GetShaders()[PPtr<Shader>(shader)].variants.c;
    stored = {Variant("", 5), Variant("", 4), Variant("", 5)};
    ShaderVariantCollection& read = MakeCollection();
    transfertest::ReadVirtual(read, transfertest::WriteVirtual(c));
    ASSERT_EQ(read.GetShaders().size(), 1u);
    std::vector<int> passTypes;
    for (const VariantInfo& v : read.GetShaders().begin()->second.variants)
        passTypes.push_back(v.passType);
    EXPECT_EQ(passTypes, (std::vector<int> {5, 4, 5}));
}
}  // namespace

// The fuzz target's seeds (tools/fuzz/GpuProgramsFuzz.cpp): the flag byte
// (bit 0 the class, bit 1 the byte-swapping reader), then a stored compute
// shader of one kernel over two constant buffers, and a collection of two
// variants, each also behind the swapping flag.
//   GPUPROGRAMS_FUZZ_SEEDS=<folder> ludra_shaders_tests
//     --gtest_also_run_disabled_tests --gtest_filter=*WriteFuzzSeeds
TEST_F(VariantCollectionTest, DISABLED_WriteFuzzSeeds)
{
    const char* folder = std::getenv("GPUPROGRAMS_FUZZ_SEEDS");
    ASSERT_NE(folder, nullptr);
    ComputeShader& compute = *Make<ComputeShader>();
    compute.SetName("Blur");
    ComputeShaderVariant& variant = compute.GetVariants().emplace_back();
    variant.targetRenderer = kGfxRendererOpenGLES20;
    ComputeShaderKernel& kernel = variant.kernels.emplace_back();
    kernel.name.Init("Main");
    kernel.code = {1, 2, 3, 4};
    for (const char* name : {"A", "B"})
    {
        ComputeShaderCB& cb = variant.constantBuffers.emplace_back();
        cb.name.Init(name);
        cb.byteSize = 16;
        ComputeShaderParam& param = cb.params.emplace_back();
        param.name.Init("Radius");
        param.rowCount = param.colCount = param.arraySize = 1;
        ComputeShaderResource& binding = kernel.cbs.emplace_back();
        binding.name.Init(name);
        binding.bindPoint = 3;
    }
    ComputeShaderBuiltinSampler& sampler = kernel.builtinSamplers.emplace_back();
    sampler.sampler = 2;
    sampler.bindPoint = 5;
    ShaderVariantCollection& collection = MakeCollection();
    Shader* shader = MakeShader("SubShader { Pass { } }");
    Add(collection, shader, Variant("SEED_B SEED_A", 4));
    Add(collection, shader, Variant("", 0));
    Object* objects[2] = {&compute, &collection};
    const char* names[2] = {"compute", "collection"};
    for (int kind = 0; kind < 2; ++kind)
    {
        const std::vector<uint8_t> body = transfertest::WriteVirtual(*objects[kind]);
        for (uint8_t swap : {0, 2})
        {
            const std::string path = std::string(folder) + "/" + names[kind] + (swap != 0 ? "-swapped" : "");
            ASSERT_TRUE(transfertest::WriteFuzzSeed(path, uint8_t(kind | swap), body)) << path;
        }
    }
}
