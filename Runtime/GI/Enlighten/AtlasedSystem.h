// GI output atlases: one set of engine textures per atlas of the scene
// mapping (slot 0 irradiance, 1 the second output, 2 the directionality
// made from the normal texture), written straight into by every system of
// the atlas. The count of outputs pointing into a record is changed only by
// atomic adds: the kit may destroy systems on its update worker.
#pragma once

#include <atomic>
#include <cstdint>

#include "Platform/Native/Enlighten/Enlighten.h"
#include "Runtime/BaseClasses/PPtr.h"

class Cubemap;
class Texture2D;

struct DynamicOutputTextures
{
    PPtr<Texture2D> textures[3];
    uint8_t updated[3] = {0, 0, 0};
    std::atomic<int32_t> referenceCount {1};

    // The textures go only at a count of 0 or less (else an error, kept).
    ~DynamicOutputTextures();
};

class AtlasedSystem final : public Enlighten::BaseSystem
{
public:
    ~AtlasedSystem() override;
    uint8_t* AllocateSolutionSpace(int type) override;
    uint8_t* GetOutputPointer(int type) const override { return m_Pointers[type]; }
    int32_t GetOutputPitchInBytes(int type) const override { return m_Pitches[type]; }
    void MarkUpdate(int type, bool flag) override { m_Pending[type] = flag ? 1 : 0; }
    void UpdateGpuTexture() override;

private:
    DynamicOutputTextures* m_Atlas = nullptr;
    uint8_t* m_Pointers[Enlighten::kNumOutputTypes] = {};
    int32_t m_Pitches[Enlighten::kNumOutputTypes] = {};
    uint8_t m_Pending[Enlighten::kNumOutputTypes] = {};
};

// The kit's dynamic cube maps as engine cube maps: the kit writes each
// face's texels in place and asks for the upload.
class LudraGPUCubeMapTextureUpdater final : public Enlighten::IGpuTextureUpdater
{
public:
    LudraGPUCubeMapTextureUpdater(Cubemap& cubeMap, int32_t format);
    ~LudraGPUCubeMapTextureUpdater() override;
    void Release() override { delete this; }
    void* GetCpuAccessiblePointer(int face) const override;
    int32_t GetRowPitch() const override { return m_RowPitch; }
    int32_t GetSlicePitch() const override { return -1; }
    int32_t GetNumMipLevels() const override { return m_MipLevels; }
    void Update() override;
    void Update(int32_t, int32_t, int32_t, int32_t) override {}
    bool IsFormat(int32_t format) const override { return format == m_Format; }
    Cubemap* GetCubemap() const;

private:
    PPtr<Cubemap> m_CubeMap;
    uint8_t* m_Faces[6] = {};
    int32_t m_RowPitch = 0;
    int32_t m_MipLevels = 0;
    int32_t m_Format = 0;
};

class LudraGPUTexture final : public Enlighten::IGpuTexture
{
public:
    explicit LudraGPUTexture(Enlighten::IGpuTextureUpdater* updater) : m_Updater(updater) {}
    ~LudraGPUTexture() override;
    void Release() override { delete this; }
    Enlighten::IGpuTextureUpdater* GetUpdater() override { return m_Updater; }

private:
    Enlighten::IGpuTextureUpdater* m_Updater;
};

// Cube maps only: the kit's other textures have no engine form.
class LudraGPUTextureAllocator final : public Enlighten::IGpuTextureAllocator
{
public:
    Enlighten::IGpuTexture* CreateCubeMap(int32_t size, int32_t format) override;
};
