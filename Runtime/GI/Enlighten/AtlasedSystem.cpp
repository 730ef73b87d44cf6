/*
 * Connects the kit's output and cube map interfaces to engine textures. A system obtains its
 * output pointers from the runtime manager, collects update marks per output, and passes them on
 * to the manager in UpdateGpuTexture. For cube maps ownership runs in a chain: the GPU texture
 * releases its updater, and the updater destroys the cube map.
 */
#include "Runtime/GI/Enlighten/AtlasedSystem.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"
#include "Runtime/GI/AlbedoRendering.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/LogAssert.h"

DynamicOutputTextures::~DynamicOutputTextures()
{
    // The count starts at 1, so that first reference must be given back too before the record is
    // destroyed; otherwise the engine textures outlive it.
    if (referenceCount.load() > 0)
    {
        ErrorString("Attempting to release atlas texture that is in use. Cannot release texture.");
        return;
    }
    for (PPtr<Texture2D>& texture : textures)
    {
        if (Texture2D* t = texture)
            DestroySingleObject(t);
        texture = PPtr<Texture2D>();
    }
}

AtlasedSystem::~AtlasedSystem()
{
    for (int type = 0; type < Enlighten::kNumOutputTypes; ++type)
    {
        // One count is returned per output that has a pointer, not per system: with two outputs
        // set, the atlas count falls by 2.
        if (m_Pointers[type] != nullptr && m_Atlas != nullptr)
            m_Atlas->referenceCount.fetch_sub(1);
        m_Pointers[type] = nullptr;
        m_Pitches[type] = 0;
        m_Pending[type] = 0;
    }
}

uint8_t* AtlasedSystem::AllocateSolutionSpace(int type)
{
    if (type < 0 || type >= Enlighten::kNumOutputTypes || !EnlightenRuntimeManager::IsAvailable())
        return nullptr;
    EnlightenRuntimeManager& manager = *EnlightenRuntimeManager::Get();
    m_Pitches[type] = manager.GetSystemTexturePitch(GetSystemGuid(), type);
    m_Pointers[type] = manager.GetSystemTexturePointer(GetSystemGuid(), m_Atlas, type);
    return m_Pointers[type];
}

void AtlasedSystem::UpdateGpuTexture()
{
    // Returning here leaves the marks set, so they are passed on by a later call once the manager
    // is available.
    if (!EnlightenRuntimeManager::IsAvailable())
        return;
    for (int type = 0; type < Enlighten::kNumOutputTypes; ++type)
    {
        if (m_Pending[type] == 0)
            continue;
        // Repeated marks of one output between two calls collapse into a single request.
        m_Pending[type] = 0;
        EnlightenRuntimeManager::Get()->MarkSystemTextureUpdate(GetSystemGuid(), type);
    }
}

// --- Dynamic cube maps ---

LudraGPUCubeMapTextureUpdater::LudraGPUCubeMapTextureUpdater(Cubemap& cubeMap, int32_t format)
    : m_CubeMap(&cubeMap), m_Format(format)
{
    // Unsharing comes first because the face pointers taken next are kept for the updater's
    // lifetime and written through by the kit.
    cubeMap.UnshareTextureData();
    for (int face = 0; face < 6; ++face)
        m_Faces[face] = cubeMap.GetWritableImageData(face);
    const bool hasData = m_Faces[0] != nullptr;
    m_RowPitch = GetRowBytesFromWidthAndFormat(cubeMap.GetDataWidth(),
                                               hasData ? cubeMap.GetDataFormat() : kTexFormatARGB32);
    m_MipLevels = cubeMap.CountDataMipmaps();
}

LudraGPUCubeMapTextureUpdater::~LudraGPUCubeMapTextureUpdater()
{
    if (Cubemap* cube = m_CubeMap)
        DestroySingleObject(cube);
}

Cubemap* LudraGPUCubeMapTextureUpdater::GetCubemap() const
{
    return m_CubeMap;
}

void* LudraGPUCubeMapTextureUpdater::GetCpuAccessiblePointer(int face) const
{
    return face >= 0 && face < 6 ? m_Faces[face] : nullptr;
}

void LudraGPUCubeMapTextureUpdater::Update()
{
    if (Cubemap* cube = m_CubeMap)
        cube->Apply(false, false);
}

LudraGPUTexture::~LudraGPUTexture()
{
    if (m_Updater != nullptr)
        m_Updater->Release();
}

Enlighten::IGpuTexture* LudraGPUTextureAllocator::CreateCubeMap(int32_t size, int32_t format)
{
    // The cube map is RGBA32 whatever format was asked for; the requested one is only remembered,
    // to answer IsFormat.
    Cubemap* cube = BuildSystemTexture(size, kTexFormatRGBA32, 2, true);
    if (cube == nullptr)
    {
        ErrorString("Error allocating texture for dynamic cubemap.");
        return nullptr;
    }
    return new LudraGPUTexture(new LudraGPUCubeMapTextureUpdater(*cube, format));
}
