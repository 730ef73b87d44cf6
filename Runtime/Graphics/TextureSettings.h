// The sampler record every texture owns, and the two process-wide anisotropy
// limits every texture's anisotropy passes through before the device.
#pragma once

#include <cstdint>

class GfxDevice;

enum TextureFilterMode : int32_t
{
    kTexFilterNearest = 0,
    kTexFilterBilinear = 1,
    kTexFilterTrilinear = 2
};

enum TextureWrapMode : int32_t
{
    kTexWrapRepeat = 0,
    kTexWrapClamp = 1
};

struct TextureSettings
{
    int32_t m_FilterMode = kTexFilterBilinear;
    int32_t m_Aniso = 1;
    float m_MipBias = 0.0f;
    int32_t m_WrapMode = kTexWrapRepeat;

    static const char* GetTypeString() { return "GLTextureSettings"; }

    void Reset();
    void CheckConsistency();
    // The level handed to the device: 1 for no anisotropy or point filtering,
    // else the request raised to the minimum limit and capped at the maximum.
    int GetEffectiveAniso() const;
    // Hands the sampler state of one device texture to the device.
    void Apply(GfxDevice& device, uint32_t texture, int dimension, bool hasMipMap, int colorSpace) const;
    // The same on the current device.
    void Apply(uint32_t texture, int dimension, bool hasMipMap, int colorSpace) const;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void SetAnisoLimits(int minimum, int maximum);
    static void GetAnisoLimits(int& minimum, int& maximum);
};
