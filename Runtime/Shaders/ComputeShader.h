// Precompiled compute programs: for each target renderer a variant with its
// kernels (device code and the binding points of their constant buffers,
// textures, samplers and buffers) and the layout of its constant buffers.
// Awaking picks the variant of the running device, makes a device program
// per kernel and lays out the constant-buffer memory. The fixed tables hold
// 16 constant buffers a variant and 16 entries a list: a variant past them,
// or with a constant buffer above 64 KiB, is refused whole (no kernels, no
// constant data) with one error.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Shaders/ShaderImpl/FastPropertyName.h"

struct ComputeShaderResource
{
    Vendra::FastPropertyName name;
    int32_t bindPoint = 0;
    static const char* GetTypeString() { return "ComputeShaderResource"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct ComputeShaderBuiltinSampler
{
    int32_t sampler = 0;
    int32_t bindPoint = 0;
    static const char* GetTypeString() { return "ComputeShaderBuiltinSampler"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct ComputeShaderParam
{
    Vendra::FastPropertyName name;
    int32_t type = 0;
    int32_t offset = 0;
    int32_t arraySize = 0;
    int32_t rowCount = 0;
    int32_t colCount = 0;
    static const char* GetTypeString() { return "ComputeShaderParam"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct ComputeShaderCB
{
    Vendra::FastPropertyName name;
    int32_t byteSize = 0;
    std::vector<ComputeShaderParam> params;
    static const char* GetTypeString() { return "ComputeShaderCB"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct ComputeShaderKernel
{
    Vendra::FastPropertyName name;
    std::vector<ComputeShaderResource> cbs;
    std::vector<ComputeShaderResource> textures;
    std::vector<ComputeShaderBuiltinSampler> builtinSamplers;
    std::vector<ComputeShaderResource> inBuffers;
    std::vector<ComputeShaderResource> outBuffers;
    std::vector<uint8_t> code;
    static const char* GetTypeString() { return "ComputeShaderKernel"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct ComputeShaderVariant
{
    int32_t targetRenderer = 0;
    int32_t targetLevel = 0;
    std::vector<ComputeShaderKernel> kernels;
    std::vector<ComputeShaderCB> constantBuffers;
    static const char* GetTypeString() { return "ComputeShaderVariant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class ComputeShader : public NamedObject
{
public:
    static constexpr int32_t kClassID = ClassID_ComputeShader;
    static constexpr int kMaxConstantBuffers = 16;
    static constexpr int kMaxListEntries = 16;
    // The largest constant buffer devices bind.
    static constexpr int kMaxConstantBufferBytes = 65536;
    // The renderer kind that stands for the running device's.
    static constexpr int32_t kCurrentRenderer = 17;
    using Super = NamedObject;
    static void RegisterClass() { RegisterObjectClass<ComputeShader>("ComputeShader", false); }

    struct Kernel
    {
        void* program = nullptr;
        int32_t cbBindPoints[kMaxConstantBuffers];
        int32_t textureBindPoints[kMaxListEntries] = {};
        int32_t textureIDs[kMaxListEntries] = {};
        int32_t builtinSamplers[kMaxListEntries] = {};
        int32_t inBufferBindPoints[kMaxListEntries] = {};
        int32_t inBufferIDs[kMaxListEntries] = {};
        int32_t outBufferBindPoints[kMaxListEntries] = {};
        int32_t outBufferIDs[kMaxListEntries] = {};
        int32_t outBufferCounters[kMaxListEntries] = {};
    };

    ComputeShader(MemLabelId label, ObjectCreationMode mode);
    ~ComputeShader() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void MainThreadCleanup() override;

    ComputeShaderVariant& GetCompatibleVariant(int32_t renderer, int32_t level);
    void CreateRuntimeData();
    void DestroyRuntimeDataMainThread();
    void DestroyRuntimeDataWorkerThread();

    std::vector<ComputeShaderVariant>& GetVariants() { return m_Variants; }
    int GetKernelCount() const { return int(m_Kernels.size()); }
    const Kernel& GetKernel(int index) const { return m_Kernels[index]; }
    uint32_t GetConstantDataSize() const { return uint32_t(m_ConstantData.size()); }
    const int32_t* GetConstantOffsets() const { return m_ConstantOffsets; }
    const int32_t* GetConstantSizes() const { return m_ConstantSizes; }
    const ComputeBufferID* GetConstantBuffers() const { return m_ConstantBuffers; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const ObjectTransferRedirects<ComputeShader> kTransferRedirects;

private:
    std::vector<ComputeShaderVariant> m_Variants;
    std::vector<Kernel> m_Kernels;
    dynamic_array<uint8_t> m_ConstantData;
    int32_t m_ConstantOffsets[kMaxConstantBuffers] = {};
    int32_t m_ConstantSizes[kMaxConstantBuffers] = {};
    ComputeBufferID m_ConstantBuffers[kMaxConstantBuffers] = {};
    int m_ConstantBufferCount = 0;
};

void RegisterClass_ComputeShader();
