/*
 * Resets, clamps and serializes a texture's sampler settings and passes them to the graphics
 * device. The anisotropy request is stored as given and limited only in GetEffectiveAniso, when
 * Apply runs. A change of the process-wide limits therefore reaches a device texture only once
 * Apply is called for it again.
 */
#include "Runtime/Graphics/TextureSettings.h"

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Main thread only, like the quality settings that change them.
int gUserMinAniso = 1;
int gUserMaxAniso = 16;
}

void TextureSettings::Reset()
{
    *this = TextureSettings();
}

void TextureSettings::CheckConsistency()
{
    // Clamped to the nearest valid value: -3 becomes 0 and 7 becomes 2.
    m_FilterMode = m_FilterMode < 0 ? 0 : (m_FilterMode > 2 ? 2 : m_FilterMode);
    m_WrapMode = m_WrapMode < 0 ? 0 : (m_WrapMode > 1 ? 1 : m_WrapMode);
}

int TextureSettings::GetEffectiveAniso() const
{
    // Tested before the limits, so a minimum above 1 cannot force anisotropy on these textures.
    if (m_Aniso == 0 || m_FilterMode == kTexFilterNearest)
        return 1;
    if (m_Aniso < gUserMinAniso)
        return gUserMinAniso;
    return m_Aniso > gUserMaxAniso ? gUserMaxAniso : m_Aniso;
}

void TextureSettings::Apply(GfxDevice& device, uint32_t texture, int dimension, bool hasMipMap, int colorSpace) const
{
    device.SetTextureParams(texture, static_cast<TextureDimension>(dimension), m_FilterMode, m_WrapMode,
                            GetEffectiveAniso(), hasMipMap, colorSpace);
}

void TextureSettings::Apply(uint32_t texture, int dimension, bool hasMipMap, int colorSpace) const
{
    Apply(GetGfxDevice(), texture, dimension, hasMipMap, colorSpace);
}

void TextureSettings::SetAnisoLimits(int minimum, int maximum)
{
    if (minimum < 1)
        AssertString("gUserMinAniso < 1");
    if (maximum > 16)
        AssertString("gUserMaxAniso > 16");
    // Stored even when a message was logged above; the values are reported, not corrected.
    gUserMinAniso = minimum;
    gUserMaxAniso = maximum;
}

void TextureSettings::GetAnisoLimits(int& minimum, int& maximum)
{
    minimum = gUserMinAniso;
    maximum = gUserMaxAniso;
}

template <class TransferFunction>
void TextureSettings::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the stored layout, so fields must not be reordered.
    transfer.Transfer(m_FilterMode, "m_FilterMode");
    transfer.Transfer(m_Aniso, "m_Aniso");
    transfer.Transfer(m_MipBias, "m_MipBias");
    transfer.Transfer(m_WrapMode, "m_WrapMode");
}

// The template body is visible only in this source file, so each transfer class used elsewhere
// needs its line here or linking fails.
template void TextureSettings::Transfer(StreamedBinaryWrite<false>&);
template void TextureSettings::Transfer(StreamedBinaryRead<false>&);
template void TextureSettings::Transfer(StreamedBinaryRead<true>&);
template void TextureSettings::Transfer(RemapPPtrTransfer&);
template void TextureSettings::Transfer(ProxyTransfer&);
template void TextureSettings::Transfer(SafeBinaryRead&);
