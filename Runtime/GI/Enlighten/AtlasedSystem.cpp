#include "Runtime/GI/Enlighten/AtlasedSystem.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Utilities/LogAssert.h"

DynamicOutputTextures::~DynamicOutputTextures()
{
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
    if (!EnlightenRuntimeManager::IsAvailable())
        return;
    for (int type = 0; type < Enlighten::kNumOutputTypes; ++type)
    {
        if (m_Pending[type] == 0)
            continue;
        m_Pending[type] = 0;
        EnlightenRuntimeManager::Get()->MarkSystemTextureUpdate(GetSystemGuid(), type);
    }
}
