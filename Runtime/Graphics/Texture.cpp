/*
 * Holds what textures have in common: sampler settings, the list of shader slots that use a
 * texture, and process-wide state such as the map from uploaded identifiers to textures, the
 * master limit and the installed hooks. A settings change is stored first and then goes through
 * ApplySettings to the device and on to the slots. The global reloads walk the texture objects,
 * then call the procedural hook, and end with the sprites. A slot and its texture point at each
 * other, so adding, removing and clearing update both sides.
 */
#include "Runtime/Graphics/Texture.h"

#include <map>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/TextureSizing.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"

namespace
{
// Main thread only.
std::map<TextureID, Texture*>& TextureIDMap()
{
    static std::map<TextureID, Texture*> map;
    return map;
}
int gMasterTextureLimit = 0;
int gAnisoMode = 1;
Texture::ActiveColorSpaceSource gActiveColorSpace = nullptr;

Texture::ProceduralReload gProceduralReload = nullptr;

// The action is a plain function pointer, so the lambdas passed in cannot capture; the reload
// flags travel through the pointer argument instead.
void EachTexture(void (*action)(Texture&, const bool*), const bool* flags, bool withProcedural = false)
{
    // Identifiers are collected rather than pointers, and each is resolved just before its use, so
    // one that no longer resolves is passed over.
    std::vector<int32_t> ids;
    Object::FindAllDerivedObjects(ClassID_Texture, &ids, true);
    for (int32_t id : ids)
    {
        Object* object = Object::IDToPointer(id);
        // Procedural textures reload through their materials.
        if (object == nullptr || (!withProcedural && object->GetClassID() == 186))
            continue;
        action(static_cast<Texture&>(*object), flags);
    }
}
}

Texture::Texture(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode), m_TexID(GfxDevice::CreateTextureID())
{
}

void Texture::ApplySettings()
{
    if (IsGfxDevice())
        m_TextureSettings.Apply(GetGfxDevice(), m_TexID, GetDimension(), HasMipMap(), GetDeviceColorSpace());
    NotifyMipBiasChanged();
}

int Texture::GetDeviceColorSpace() const
{
    // A missing source counts as gamma here, whereas GetActiveColorSpace reports it as -1.
    return gActiveColorSpace != nullptr && gActiveColorSpace() == 1 ? m_ColorSpace : 0;
}

void Texture::SetActiveColorSpaceSource(ActiveColorSpaceSource source)
{
    // Textures already on the device are not touched; the new source counts from their next apply
    // or upload.
    gActiveColorSpace = source;
}

int Texture::GetActiveColorSpace()
{
    return gActiveColorSpace != nullptr ? gActiveColorSpace() : -1;
}

Texture* Texture::FindTextureByID(TextureID id)
{
    auto it = TextureIDMap().find(id);
    return it != TextureIDMap().end() ? it->second : nullptr;
}

void Texture::RecordUploadedID(TextureID id, Texture* texture)
{
    // An entry that exists is left as it is, so uploading a texture again changes nothing, and an
    // identifier must be forgotten before it can lead to another texture.
    TextureIDMap().emplace(id, texture);
}

void Texture::ForgetUploadedID(TextureID id)
{
    TextureIDMap().erase(id);
}

int Texture::GetMasterTextureLimit()
{
    return gMasterTextureLimit;
}

void Texture::SetMasterTextureLimit(int level, bool reload)
{
    if (level == gMasterTextureLimit)
        return;
    // Stored before the reload because the uploads read it. Without a reload it counts for later
    // uploads only.
    gMasterTextureLimit = level;
    if (!reload)
        return;
    EachTexture(
        [](Texture& t, const bool*) {
            t.UnloadFromGfxDevice(false);
            t.UploadToGfxDevice();
        },
        nullptr);
    // The walk above leaves procedural textures out, so they come back through this hook.
    if (gProceduralReload != nullptr)
        gProceduralReload(true, true);
    Sprite::ReloadAll();
}

void Texture::SetProceduralReload(ProceduralReload reload)
{
    gProceduralReload = reload;
}

int Texture::GetAnisoMode()
{
    return gAnisoMode;
}

void Texture::SetAnisoLimit(int mode, bool force)
{
    if (mode == gAnisoMode && !force)
        return;
    gAnisoMode = mode;
    // A mode other than 0 and 2 is handled as 1, so an unknown value gives the limits 1 and 16.
    if (mode == 0)
        TextureSettings::SetAnisoLimits(1, 1);
    else if (mode == 2)
        TextureSettings::SetAnisoLimits(9, 16);
    else
        TextureSettings::SetAnisoLimits(1, 16);
    // Procedural textures sample with the same limits.
    EachTexture([](Texture& t, const bool*) { t.ApplySettings(); }, nullptr, true);
}

void Texture::ReloadAll(bool unload, bool load, bool forceUnloadAll, bool keepTexEnvUsers)
{
    // The lambda reads these by position; the last two matter only when unload is set.
    const bool flags[4] = {unload, load, forceUnloadAll, keepTexEnvUsers};
    EachTexture(
        [](Texture& t, const bool* f) {
            if (f[0])
            {
                t.UnloadFromGfxDevice(f[2]);
                if (!f[3])
                    t.ClearTexEnvUsers();
            }
            if (f[1])
                t.UploadToGfxDevice();
        },
        flags);
    if (gProceduralReload != nullptr)
        gProceduralReload(unload, load);
    Sprite::ReloadAll();
}

void UploadTexture2DData(TextureID id, const uint8_t* data, int dataSize, int width, int height, int mipCount,
                         int format, uint32_t uploadFlags, int usageMode, int colorSpace, int baseLevel)
{
    GfxDevice& device = GetGfxDevice();
    const Texture2DUploadLevels levels =
        ChooseTexture2DUploadLevels(width, height, mipCount, format, baseLevel, gGraphicsCaps.maxTextureSize);
    // Missing pixels and an offset past the data also end in the one-pixel fallback, so the
    // identifier still gets a texture.
    if (levels.fallback || data == nullptr || levels.offset > dataSize)
    {
        device.UploadTexture2D(id, kTexDim2D, kTextureFallbackPixel, 4, 1, 1, 5 /* ARGB32 */, 1, uploadFlags,
                               usageMode, colorSpace);
        return;
    }
    // The start moves forward and the size shrinks by the same amount. An 8 x 8 chain at 4 bytes a
    // pixel has 340 bytes; without its first level, 84 remain from offset 256.
    device.UploadTexture2D(id, kTexDim2D, data + levels.offset, dataSize - static_cast<int>(levels.offset),
                           levels.width, levels.height, format, levels.mipCount, uploadFlags, usageMode, colorSpace);
}

void Texture::MainThreadCleanup()
{
    // The map entry goes before the identifier is freed and zeroed, since afterwards there is no
    // key left to erase it by.
    ForgetUploadedID(m_TexID);
    GfxDevice::FreeTextureID(m_TexID);
    m_TexID = 0;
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
    // The size before the push is the index the slot is about to get.
    slot->SetTextureUser(this, static_cast<int>(m_TexEnvUsers.size()));
    m_TexEnvUsers.push_back(slot);
}

void Texture::RemoveTexEnvUser(TextureUserSlot* slot, int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_TexEnvUsers.size())
        return;
    // The last slot fills the gap, so removal costs the same at any position. With A, B, C and
    // index 0, C moves to 0 and the list becomes C, B. The index alone picks the entry, so it must
    // belong to the given slot.
    TextureUserSlot* last = m_TexEnvUsers.back();
    m_TexEnvUsers[static_cast<size_t>(index)] = last;
    last->SetTextureUser(this, index);
    m_TexEnvUsers.pop_back();
    // Comes last because the removed slot may itself be the last one, which was just given an
    // index again.
    slot->SetTextureUser(nullptr, -1);
}

void Texture::NotifyMipBiasChanged()
{
    for (TextureUserSlot* slot : m_TexEnvUsers)
        slot->TextureMipBiasChanged(m_TextureSettings.m_MipBias);
}

void Texture::SetUVScale(float x, float y)
{
    // Unlike the sampler setters this notifies the slots even when the values are unchanged.
    m_UVScaleX = x;
    m_UVScaleY = y;
    NotifyUVScaleChanged();
}

void Texture::NotifyUVScaleChanged()
{
    for (TextureUserSlot* slot : m_TexEnvUsers)
        slot->TextureUVScaleChanged(m_UVScaleX, m_UVScaleY);
}

void Texture::ClearTexEnvUsers()
{
    // The slots must not change this list from the call, as the loop is still walking it.
    for (TextureUserSlot* slot : m_TexEnvUsers)
        slot->SetTextureUser(nullptr, -1);
    m_TexEnvUsers.clear();
}

void RegisterClass_Texture()
{
    RegisterInitializeClassCallback(ClassID_Texture, &Texture::RegisterClass, nullptr, nullptr, nullptr);
}
