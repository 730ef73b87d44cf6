/*
 * Writes small descriptions into a temporary folder and checks the outcome. One test reads the
 * objects back by their described IDs, once per byte order, and compares order, names and numbers;
 * the other feeds lines that have to be refused and checks the error text. Both register the
 * shader and GPU program setters first and depend on the shader classes having been registered
 * during static initialisation.
 */
#include "tools/assetwriter/AssetWriter/GpuProgramDescription.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Shaders/ComputeShader.h"
#include "Runtime/Shaders/GpuPrograms/ShaderVariantCollection.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Tests/Runtime/Serialize/Persistent/PersistentTestSupport.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"
#include "tools/assetwriter/AssetWriter/ShaderDescription.h"

namespace
{
// Before the test environment registers every class.
const bool gProgramsInstalled = (RegisterShaderClasses(), true);
}  // namespace

// A collection lists its variants under its shader, the keywords stored
// sorted; a compute shader keeps its variants, kernels, bindings and
// constant layouts in the order described. Both byte orders.
TEST(GpuProgramDescriptionTest, CollectionsAndComputeShadersAreWrittenAsDescribed)
{
    // Refers to the constant whose initialiser registers the shader classes, and stops the test
    // here if it did not run.
    ASSERT_TRUE(gProgramsInstalled);
    // The shader setters are needed too, since object 1 is a Shader described by its text.
    RegisterShaderDescriptionSetters();
    RegisterGpuProgramDescriptionSetters();
    for (const char* order : {"little", "big"})
    {
        // A new folder per byte order, because both rounds write a file with the same name.
        persistenttest::TempFolder folder;
        // The input is out of order on purpose: keyword B comes before A and pass 4 before pass 0,
        // so the expected sorting is visible. The "ref" line also precedes the variants it must
        // pick up. Radius follows the second cbuffer line, so it belongs to B and not to A.
        std::istringstream description(
            std::string("file programs\nbyteorder ") + order +
            "\nobject 1 Shader\nset text Shader \"Warm/Written\" { SubShader { Pass { } } }\n"
            "object 2 ShaderVariantCollection\nset name Warm\nref shader 1\nset variant 4 WRITTEN_B WRITTEN_A\n"
            "set variant 0\n"
            "object 3 ComputeShader\nset name Blur\nset variant 11 0\nset kernel Main 1 2 3\n"
            "set kernelcb B 3\nset texture Source 1\nset sampler 2 5\nset outbuffer Result 0\n"
            "set cbuffer A 16\nset cbuffer B 32\nset param Radius 0 4 1 1 1\n");
        DataDescriptionResult result;
        ASSERT_TRUE(WriteDataFolderFromDescription(description, folder.Path(""), result)) << result.error;

        // The last argument is the object number from the description.
        auto* collection = persistenttest::ReadBackObject<ShaderVariantCollection>(folder.Path("programs"), "programs", 2);
        ASSERT_NE(collection, nullptr);
        EXPECT_STREQ(collection->GetName(), "Warm");
        // Fatal rather than a plain expectation, because the next line dereferences begin().
        ASSERT_EQ(collection->GetShaders().size(), 1u) << order;
        const auto& variants = collection->GetShaders().begin()->second.variants;
        ASSERT_EQ(variants.size(), 2u) << order;
        // Flattens the variants to text so one comparison covers both order and content. The
        // separator is added even without keywords, hence the trailing space in "0 ".
        std::vector<std::string> texts;
        for (const ShaderVariantCollection::VariantInfo& v : variants)
        {
            std::string text;
            keywords::KeywordSetToString(v.keywords, text);
            texts.push_back(std::to_string(v.passType) + " " + text);
        }
        EXPECT_EQ(texts, (std::vector<std::string> {"0 ", "4 WRITTEN_A WRITTEN_B"})) << order;

        auto* compute = persistenttest::ReadBackObject<ComputeShader>(folder.Path("programs"), "programs", 3);
        ASSERT_NE(compute, nullptr);
        ASSERT_EQ(compute->GetVariants().size(), 1u) << order;
        const ComputeShaderVariant& variant = compute->GetVariants()[0];
        EXPECT_EQ(variant.targetRenderer, 11);
        ASSERT_EQ(variant.kernels.size(), 1u);
        // Bindings were described after "kernel Main", so they are looked for in this kernel.
        const ComputeShaderKernel& kernel = variant.kernels[0];
        EXPECT_STREQ(kernel.name.GetName(), "Main");
        EXPECT_EQ(kernel.code, (std::vector<uint8_t> {1, 2, 3})) << order;
        ASSERT_EQ(kernel.cbs.size(), 1u);
        EXPECT_EQ(kernel.cbs[0].bindPoint, 3);
        ASSERT_EQ(kernel.builtinSamplers.size(), 1u);
        EXPECT_EQ(kernel.builtinSamplers[0].sampler, 2);
        EXPECT_EQ(kernel.builtinSamplers[0].bindPoint, 5);
        EXPECT_EQ(kernel.textures.size(), 1u);
        EXPECT_EQ(kernel.outBuffers.size(), 1u);
        // Index 1 is buffer B, as layouts keep their described order; the size check guards the
        // indexing that follows.
        ASSERT_EQ(variant.constantBuffers.size(), 2u);
        EXPECT_EQ(variant.constantBuffers[1].byteSize, 32) << order;
        ASSERT_EQ(variant.constantBuffers[1].params.size(), 1u);
        EXPECT_EQ(variant.constantBuffers[1].params[0].offset, 4) << order;
        // Both objects are destroyed before the next round reads the same IDs in the other byte
        // order.
        DestroySingleObject(collection);
        DestroySingleObject(compute);
    }
}

// Lines that cannot be laid out are refused with their line.
TEST(GpuProgramDescriptionTest, IncompleteLinesAreRefused)
{
    ASSERT_TRUE(gProgramsInstalled);
    RegisterShaderDescriptionSetters();
    RegisterGpuProgramDescriptionSetters();
    persistenttest::TempFolder folder;
    // In turn: a pass type that is no number, a kernel before its variant, a param without a
    // constant buffer, and a code byte one above the limit of 255.
    for (const char* text : {"object 1 ShaderVariantCollection\nset variant x A\n",
                             "object 1 ComputeShader\nset kernel Main\n",
                             "object 1 ComputeShader\nset variant 11 0\nset param R 0 0 1 1 1\n",
                             "object 1 ComputeShader\nset variant 11 0\nset kernel Main 256\n"})
    {
        std::istringstream description(std::string("file programs\n") + text);
        DataDescriptionResult result;
        EXPECT_FALSE(WriteDataFolderFromDescription(description, folder.Path(""), result)) << text;
        // Checking the message as well as the failure ensures the setter turned the line down,
        // rather than an unrelated step of the writer.
        EXPECT_NE(result.error.find("expected a value that fits the field"), std::string::npos) << result.error;
    }
}
