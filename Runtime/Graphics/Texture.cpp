#include "Runtime/Graphics/Texture.h"

void Texture::MainThreadCleanup()
{
    ClearTexEnvUsers();
}

void Texture::Reset()
{
    Super::Reset();
    m_UsageMode = 0;
    m_ColorSpace = 0;
}

void Texture::SetFilterMode(int mode)
{
    if (m_TextureSettings.m_FilterMode == mode)
        return;
    m_TextureSettings.m_FilterMode = mode;
    ApplySettings();
}

void Texture::SetWrapMode(int mode)
{
    if (m_TextureSettings.m_WrapMode == mode)
        return;
    m_TextureSettings.m_WrapMode = mode;
    ApplySettings();
}

void Texture::SetMipMapBias(float bias)
{
    if (m_TextureSettings.m_MipBias == bias)
        return;
    m_TextureSettings.m_MipBias = bias;
    ApplySettings();
}

void Texture::SetUsageMode(int mode)
{
    if (m_UsageMode == mode)
        return;
    m_UsageMode = mode;
    ApplySettings();
}

void Texture::SetStoredColorSpace(int space)
{
    if (m_ColorSpace == space)
        return;
    m_ColorSpace = space;
    ApplySettings();
}

void Texture::AddTexEnvUser(TextureUserSlot* slot)
{
    slot->SetTextureUser(this, static_cast<int>(m_TexEnvUsers.size()));
    m_TexEnvUsers.push_back(slot);
}

void Texture::RemoveTexEnvUser(TextureUserSlot* slot, int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_TexEnvUsers.size())
        return;
    TextureUserSlot* last = m_TexEnvUsers.back();
    m_TexEnvUsers[static_cast<size_t>(index)] = last;
    last->SetTextureUser(this, index);
    m_TexEnvUsers.pop_back();
    slot->SetTextureUser(nullptr, -1);
}

void Texture::NotifyMipBiasChanged()
{
    for (TextureUserSlot* slot : m_TexEnvUsers)
        slot->TextureMipBiasChanged(m_TextureSettings.m_MipBias);
}

void Texture::NotifyUVScaleChanged()
{
    for (TextureUserSlot* slot : m_TexEnvUsers)
        slot->TextureUVScaleChanged(m_UVScaleX, m_UVScaleY);
}

void Texture::ClearTexEnvUsers()
{
    for (TextureUserSlot* slot : m_TexEnvUsers)
        slot->SetTextureUser(nullptr, -1);
    m_TexEnvUsers.clear();
}

void RegisterClass_Texture()
{
    RegisterInitializeClassCallback(ClassID_Texture, &Texture::RegisterClass, nullptr, nullptr, nullptr);
}
