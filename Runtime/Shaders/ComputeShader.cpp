/*
 * Turns the stored variants of a compute shader into what the device needs: a program for each
 * kernel, tables of binding points and one zeroed block of constant data. Awaking releases the
 * previous runtime data, picks the variant of the running renderer and builds everything again
 * from it. Teardown is split in two: the main-thread half talks to the device and reads the kernel
 * list and buffer count, which the worker-thread half then clears, so the main-thread half has to
 * run first. The Transfer templates carry the variants alone, since the runtime data can be
 * rebuilt from them.
 */
#include "Runtime/Shaders/ComputeShader.h"

#include <algorithm>
#include <cstring>

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/ShaderImpl/FastPropertyNameTransfer.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

template <class TransferFunction>
void ComputeShaderResource::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(name, "name");
    transfer.Transfer(bindPoint, "bindPoint");
}

template <class TransferFunction>
void ComputeShaderBuiltinSampler::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(sampler, "sampler");
    transfer.Transfer(bindPoint, "bindPoint");
}

template <class TransferFunction>
void ComputeShaderParam::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(name, "name");
    transfer.Transfer(type, "type");
    transfer.Transfer(offset, "offset");
    transfer.Transfer(arraySize, "arraySize");
    transfer.Transfer(rowCount, "rowCount");
    transfer.Transfer(colCount, "colCount");
}

template <class TransferFunction>
void ComputeShaderCB::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(name, "name");
    transfer.Transfer(byteSize, "byteSize");
    transfer.Transfer(params, "params");
}

// One body serves both writing and reading, so both sides go through the fields in the same order.
template <class TransferFunction>
void ComputeShaderKernel::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(name, "name");
    transfer.Transfer(cbs, "cbs");
    transfer.Transfer(textures, "textures");
    transfer.Transfer(builtinSamplers, "builtinSamplers");
    transfer.Transfer(inBuffers, "inBuffers");
    transfer.Transfer(outBuffers, "outBuffers");
    transfer.Transfer(code, "code", 1);
    // The code is a byte array of any length, so the stream is aligned again before whatever
    // follows the kernel.
    transfer.Align();
}

template <class TransferFunction>
void ComputeShaderVariant::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(targetRenderer, "targetRenderer");
    transfer.Transfer(targetLevel, "targetLevel");
    transfer.Transfer(kernels, "kernels");
    transfer.Transfer(constantBuffers, "constantBuffers");
    transfer.Align();
}

ComputeShader::ComputeShader(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode), m_ConstantData(label)
{
}

// Makes no device calls: programs and constant buffers have to be released through
// MainThreadCleanup before the object is destroyed.
ComputeShader::~ComputeShader()
{
    DestroyRuntimeDataWorkerThread();
}

// Also handles a shader that is already awake. The device objects go first, because the
// worker-thread half drops the program pointers and the count needed to release them.
// CreateRuntimeData then starts from empty tables, which is also the state a refused variant
// leaves behind.
void ComputeShader::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    DestroyRuntimeDataMainThread();
    DestroyRuntimeDataWorkerThread();
    CreateRuntimeData();
}

void ComputeShader::MainThreadCleanup()
{
    DestroyRuntimeDataMainThread();
    Super::MainThreadCleanup();
}

// Returns the first variant made for the renderer; the level plays no part in the match and is
// only recorded in a variant added here. An added variant has no kernels or buffers and stays in
// m_Variants. The reference points into that vector, so it holds only until the vector grows.
ComputeShaderVariant& ComputeShader::GetCompatibleVariant(int32_t renderer, int32_t level)
{
    // Without a device the running renderer counts as kind 0.
    if (renderer == kCurrentRenderer)
        renderer = IsGfxDevice() ? int32_t(GetGfxDevice().GetRenderer()) : 0;
    for (ComputeShaderVariant& variant : m_Variants)
        if (variant.targetRenderer == renderer)
            return variant;
    ComputeShaderVariant& added = m_Variants.emplace_back();
    added.targetRenderer = renderer;
    added.targetLevel = level;
    return added;
}

// Expects both destroy halves to have run. The two size checks come before the first write to a
// member, so a refusal leaves no kernels, no constant data and a buffer count of 0.
void ComputeShader::CreateRuntimeData()
{
    const ComputeShaderVariant& variant = GetCompatibleVariant(kCurrentRenderer, 0);
    // Past the fixed tables the kernels would bind the wrong buffers: refused whole.
    size_t longest = variant.kernels.size();
    // The kernel count goes into the same maximum as the lists, so a variant with 17 kernels is
    // refused just like a kernel with 17 textures.
    for (const ComputeShaderKernel& k : variant.kernels)
        longest = std::max({longest, k.cbs.size(), k.textures.size(), k.builtinSamplers.size(), k.inBuffers.size(),
                            k.outBuffers.size()});
    if (variant.constantBuffers.size() > size_t(kMaxConstantBuffers) || longest > size_t(kMaxListEntries))
    {
        ErrorString(Format("Compute shader '%s' is not loaded: %u constant buffers and %u entries in its longest "
                           "list, past the limit of %d each.",
                           GetName(), unsigned(variant.constantBuffers.size()), unsigned(longest), kMaxListEntries)
                        .c_str());
        return;
    }
    // The layout is allocated whole: a damaged size must not ask for gigabytes.
    for (size_t b = 0; b < variant.constantBuffers.size(); ++b)
    {
        // The limit itself is allowed: 65536 bytes pass, 65537 are refused.
        if (variant.constantBuffers[b].byteSize > kMaxConstantBufferBytes)
        {
            ErrorString(Format("Compute shader '%s' is not loaded: constant buffer %u holds %d bytes, past the "
                               "limit of %d.",
                               GetName(), unsigned(b), int(variant.constantBuffers[b].byteSize),
                               kMaxConstantBufferBytes)
                            .c_str());
            return;
        }
    }
    // With no device the tables and the constant layout are still built; only the programs stay
    // null and no device buffers are made.
    GfxDevice* device = IsGfxDevice() ? &GetGfxDevice() : nullptr;
    m_Kernels.resize(variant.kernels.size());
    for (size_t i = 0; i < variant.kernels.size(); ++i)
    {
        const ComputeShaderKernel& source = variant.kernels[i];
        Kernel& kernel = m_Kernels[i];
        kernel = Kernel();
        kernel.program = device != nullptr ? device->CreateComputeProgram(source.code.data(), source.code.size()) : nullptr;
        // -1 marks a constant buffer this kernel does not use. Zero could not serve, as it is a
        // possible binding point, and the array has no initializer of its own.
        std::fill(std::begin(kernel.cbBindPoints), std::end(kernel.cbBindPoints), -1);
        // The table is indexed by the buffer's place in the variant, not in the kernel's list.
        // With variant buffers A and B, a kernel listing only B at point 3 gets cbBindPoints[0] =
        // -1 and cbBindPoints[1] = 3. A name the variant lacks is dropped silently.
        for (const ComputeShaderResource& cb : source.cbs)
        {
            for (size_t b = 0; b < variant.constantBuffers.size(); ++b)
            {
                if (variant.constantBuffers[b].name == cb.name)
                {
                    kernel.cbBindPoints[b] = cb.bindPoint;
                    break;
                }
            }
        }
        for (size_t t = 0; t < source.textures.size(); ++t)
            kernel.textureBindPoints[t] = source.textures[t].bindPoint;
        for (size_t t = 0; t < source.inBuffers.size(); ++t)
            kernel.inBufferBindPoints[t] = source.inBuffers[t].bindPoint;
        for (size_t t = 0; t < source.outBuffers.size(); ++t)
            kernel.outBufferBindPoints[t] = source.outBuffers[t].bindPoint;
        // Each entry packs two numbers: the binding point in the low 16 bits, the sampler above
        // them. Sampler 2 at point 5 gives 2 * 65536 + 5 = 131077. The binding point has to fit in
        // 16 bits to stay out of the sampler's half.
        for (size_t s = 0; s < source.builtinSamplers.size(); ++s)
            kernel.builtinSamplers[s] =
                int32_t(uint32_t(source.builtinSamplers[s].bindPoint) | (uint32_t(source.builtinSamplers[s].sampler) << 16));
    }
    // Buffers lie back to back in variant order, with no padding: sizes 16 and 32 get offsets 0
    // and 16 and a total of 48. A negative size counts as 0. The total cannot overflow, since 16
    // buffers of 64 KiB make 1 MiB.
    uint32_t total = 0;
    m_ConstantBufferCount = int(variant.constantBuffers.size());
    for (int b = 0; b < m_ConstantBufferCount; ++b)
    {
        const int32_t size = std::max(variant.constantBuffers[b].byteSize, 0);
        m_ConstantOffsets[b] = int32_t(total);
        m_ConstantSizes[b] = size;
        total += uint32_t(size);
    }
    m_ConstantData.resize_uninitialized(total);
    if (total > 0)
        std::memset(m_ConstantData.data(), 0, total);
    if (device != nullptr && m_ConstantBufferCount > 0)
    {
        uint32_t sizes[kMaxConstantBuffers];
        for (int b = 0; b < m_ConstantBufferCount; ++b)
            sizes[b] = uint32_t(m_ConstantSizes[b]);
        device->CreateComputeConstantBuffers(unsigned(m_ConstantBufferCount), sizes, m_ConstantBuffers);
    }
}

// Leaves the kernel list and the count as they are, so the worker-thread half has to follow before
// new runtime data is built.
void ComputeShader::DestroyRuntimeDataMainThread()
{
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    // A kernel's program is null when it was built without a device or the device made none.
    for (Kernel& kernel : m_Kernels)
        if (kernel.program != nullptr)
            device.DestroyComputeProgram(kernel.program);
    // Only the buffers this shader made: a refused variant made none.
    if (m_ConstantBufferCount > 0)
        device.DestroyComputeConstantBuffers(unsigned(m_ConstantBufferCount), m_ConstantBuffers);
}

void ComputeShader::DestroyRuntimeDataWorkerThread()
{
    m_Kernels.clear();
    m_ConstantData.clear();
    std::fill(std::begin(m_ConstantOffsets), std::end(m_ConstantOffsets), 0);
    std::fill(std::begin(m_ConstantSizes), std::end(m_ConstantSizes), 0);
    // With the count at 0, the main-thread half has no constant buffers to release until the next
    // successful build.
    m_ConstantBufferCount = 0;
}

template <class TransferFunction>
void ComputeShader::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Variants, "variants");
}
const ObjectTransferRedirects<ComputeShader> ComputeShader::kTransferRedirects;

void RegisterClass_ComputeShader()
{
    RegisterInitializeClassCallback(ClassID_ComputeShader, &ComputeShader::RegisterClass, nullptr, nullptr, nullptr);
}
