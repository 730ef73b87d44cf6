/*
 * Checks what awaking a compute shader builds, asks of the device and refuses. The tests fill
 * variants in memory through the fixture's helpers, call AwakeFromLoad and then look at the kernel
 * tables, the constant layout, the device's recorded calls or the captured log. Expected values
 * follow from the small sizes and binding points set at the top of each test.
 */
#include "Runtime/Shaders/ComputeShader.h"

#include <gtest/gtest.h>

#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/Graphics/GraphicsTestSupport.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"

namespace
{
class ComputeShaderTest : public graphicstest::DeviceTest
{
protected:
    // Adds a variant for the running device's renderer, so that awaking picks it instead of adding
    // an empty one. The reference holds until the shader's variant list grows.
    ComputeShaderVariant& DeviceVariant(ComputeShader& shader)
    {
        ComputeShaderVariant& v = shader.GetVariants().emplace_back();
        v.targetRenderer = int32_t(GetGfxDevice().GetRenderer());
        return v;
    }
    static ComputeShaderResource Resource(const char* name, int32_t bindPoint)
    {
        ComputeShaderResource r;
        r.name.Init(name);
        r.bindPoint = bindPoint;
        return r;
    }
    static ComputeShaderCB Buffer(const char* name, int32_t size)
    {
        ComputeShaderCB cb;
        cb.name.Init(name);
        cb.byteSize = size;
        return cb;
    }
};
}  // namespace

TEST_F(ComputeShaderTest, KernelsBindTheirBuffersByNameAndTheConstantsAreLaidOutInOrder)
{
    ComputeShader& shader = *Make<ComputeShader>();
    ComputeShaderVariant& v = DeviceVariant(shader);
    v.constantBuffers = {Buffer("A", 16), Buffer("B", 32)};
    ComputeShaderKernel& k = v.kernels.emplace_back();
    k.name.Init("Main");
    // The kernel names B but not A, and also a buffer the variant does not have, which must leave
    // no mark in the table.
    k.cbs = {Resource("B", 3), Resource("Missing", 7)};
    k.textures = {Resource("T", 4)};
    k.builtinSamplers.push_back(ComputeShaderBuiltinSampler{2, 5});
    shader.AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_EQ(shader.GetKernelCount(), 1);
    const ComputeShader::Kernel& kernel = shader.GetKernel(0);
    EXPECT_EQ(kernel.cbBindPoints[0], -1);
    EXPECT_EQ(kernel.cbBindPoints[1], 3);
    // Slots past the variant's two buffers read as unused too.
    EXPECT_EQ(kernel.cbBindPoints[2], -1);
    EXPECT_EQ(kernel.textureBindPoints[0], 4);
    // Sampler 2 in the high half and binding point 5 in the low one: 2 * 65536 + 5.
    EXPECT_EQ(kernel.builtinSamplers[0], 131077);
    EXPECT_EQ(kernel.program, nullptr) << "the device has no compute programs";
    EXPECT_EQ(shader.GetConstantOffsets()[0], 0);
    // B starts where the 16 bytes of A end, and its own 32 bring the total to 48.
    EXPECT_EQ(shader.GetConstantOffsets()[1], 16);
    EXPECT_EQ(shader.GetConstantDataSize(), 48u);

    // Read back from its stored form, it lays out the same.
    const std::vector<uint8_t> bytes = transfertest::WriteVirtual(shader);
    ComputeShader& read = *Make<ComputeShader>();
    transfertest::ReadVirtual(read, bytes);
    // Reading restores only the variants; the kernels and the layout exist once the object is
    // awakened.
    read.AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_EQ(read.GetKernelCount(), 1);
    EXPECT_EQ(read.GetKernel(0).cbBindPoints[1], 3);
    EXPECT_EQ(read.GetConstantDataSize(), 48u);
}

TEST_F(ComputeShaderTest, TheDeviceMakesTheConstantBuffersOnceAndTakesThemBack)
{
    ComputeShader& shader = *Make<ComputeShader>();
    DeviceVariant(shader).constantBuffers = {Buffer("A", 16), Buffer("B", 32)};
    // Empties the record so that the counts below cover only this shader's calls.
    device->ClearLog();
    shader.AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_EQ(device->CountCalls("CreateComputeConstantBuffers"), 1u);
    EXPECT_EQ(device->CountCalls("DestroyComputeConstantBuffers"), 0u) << "nothing was made before";
    for (const RecordedCall& call : device->GetCalls())
    {
        if (call.name == "CreateComputeConstantBuffers")
        {
            // The detail holds the number of buffers, then their sizes in variant order.
            EXPECT_EQ(call.detail, "2: 16 32");
        }
    }
    EXPECT_EQ(shader.GetConstantBuffers()[0], 0u) << "no device here runs compute";

    // Awaking again takes the old buffers back before it makes new ones.
    shader.AwakeFromLoad(kDefaultAwakeFromLoad);
    // The second awake finds a count of 2 left by the first, so it releases once and then creates
    // again.
    EXPECT_EQ(device->CountCalls("DestroyComputeConstantBuffers"), 1u);
    EXPECT_EQ(device->CountCalls("CreateComputeConstantBuffers"), 2u);
    shader.MainThreadCleanup();
    // Cleanup releases the second set, so creates and destroys end up even at two each.
    EXPECT_EQ(device->CountCalls("DestroyComputeConstantBuffers"), 2u);
}

TEST_F(ComputeShaderTest, AShaderForOtherRenderersOnlyGetsAnEmptyVariant)
{
    ComputeShader& shader = *Make<ComputeShader>();
    ComputeShaderVariant& other = shader.GetVariants().emplace_back();
    // Any kind other than the running one will do, since the match is on equality.
    other.targetRenderer = int32_t(GetGfxDevice().GetRenderer()) + 1;
    other.kernels.emplace_back();
    shader.AwakeFromLoad(kDefaultAwakeFromLoad);
    // Awaking added an empty variant beside the foreign one. The reference taken above is not used
    // after this point, as adding to the vector may move its elements.
    EXPECT_EQ(shader.GetVariants().size(), 2u);
    EXPECT_EQ(shader.GetKernelCount(), 0);
    EXPECT_EQ(shader.GetConstantDataSize(), 0u);
}

TEST_F(ComputeShaderTest, AVariantPastTheFixedTablesIsRefused)
{
    ComputeShader& shader = *Make<ComputeShader>();
    shader.SetName("Blur");
    ComputeShaderVariant& v = DeviceVariant(shader);
    // One buffer more than the 16 the tables hold. Their sizes are small, so only the count can
    // cause the refusal.
    for (int i = 0; i < 17; ++i)
        v.constantBuffers.push_back(Buffer(("C" + std::to_string(i)).c_str(), 16));
    v.kernels.emplace_back();
    shader.AwakeFromLoad(kDefaultAwakeFromLoad);
    // The single kernel is within the limits, so a count of 0 shows that the variant is refused as
    // a whole.
    EXPECT_EQ(shader.GetKernelCount(), 0);
    EXPECT_EQ(shader.GetConstantDataSize(), 0u);
    EXPECT_EQ(testlog::Count("Compute shader 'Blur' is not loaded: 17 constant buffers"), 1);
}

// A damaged size would have the layout ask for gigabytes: refused the same way.
TEST_F(ComputeShaderTest, AConstantBufferPastSixtyFourKilobytesIsRefused)
{
    ComputeShader& shader = *Make<ComputeShader>();
    shader.SetName("Huge");
    ComputeShaderVariant& v = DeviceVariant(shader);
    v.constantBuffers.push_back(Buffer("A", 16));
    // One byte past the limit, and placed second: the valid first buffer must not be laid out
    // either, and the error has to name index 1.
    v.constantBuffers.push_back(Buffer("B", 65537));
    v.kernels.emplace_back();
    shader.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(shader.GetKernelCount(), 0);
    EXPECT_EQ(shader.GetConstantDataSize(), 0u);
    EXPECT_EQ(testlog::Count("Compute shader 'Huge' is not loaded: constant buffer 1 holds 65537 bytes"), 1);
}
