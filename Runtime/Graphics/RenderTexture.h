// A texture the GPU draws into (class 84): a colour surface, an optional depth
// surface and, for multisampled targets on devices that need it, a resolve
// surface, all made on first use and dropped by Release. Binding a render
// texture (or the back buffer) as the device's target lives here too.
#pragma once

#include <cstdint>

#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/Rect.h"

class RenderTexture final : public Texture
{
public:
    static constexpr int32_t kClassID = ClassID_RenderTexture;
    using Super = Texture;
    static const ObjectTransferRedirects<RenderTexture> kTransferRedirects;
    static void RegisterClass() { RegisterObjectClass<RenderTexture>("RenderTexture", false); }

    RenderTexture(MemLabelId label, ObjectCreationMode mode);
    ~RenderTexture() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    size_t GetRuntimeMemorySize() const override;
    int GetDimension() const override { return m_Dimension; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipMap; }
    int CountMipmaps() const override;
    // Its pixels live on the device only.
    bool ExtractImage(ImageReference&, int) const override { return false; }
    void ApplySettings() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    bool Create();
    void Release();
    void DestroySurfaces();
    bool IsCreated() const { return m_ColorSurface != nullptr || m_DepthSurface != nullptr; }
    static void ReleaseAll();

    void SetWidth(int width);
    void SetHeight(int height);
    void SetAntiAliasing(int samples);
    void SetDepthFormat(int format);
    void SetColorFormat(int format);
    void SetDimension(int dimension);
    void SetMipMap(bool mipMap);
    void SetGenerateMips(bool generate);
    void SetSRGBReadWrite(bool sRGB);
    void SetVolumeDepth(int depth) { m_VolumeDepth = depth; }
    // Set by the temporary pool.
    void SetDiscardMark(bool discard) { m_DiscardMark = discard; }
    void SetSampledDepth(bool sampled) { m_SampledDepth = sampled; }
    void SetColorSurfaceFlag(bool on) { m_ColorSurfaceFlag = on; }

    int GetAntiAliasing() const { return m_AntiAliasing; }
    int GetColorFormat() const { return m_ColorFormat; }
    int GetDepthFormat() const { return m_DepthFormat; }
    int GetVolumeDepth() const { return m_VolumeDepth; }
    bool GetGenerateMips() const { return m_GenerateMips; }
    bool GetSRGBReadWrite() const { return m_SRGB; }
    bool GetSampledDepth() const { return m_SampledDepth; }
    RenderSurfaceHandle GetColorSurface() const { return m_ColorSurface; }
    RenderSurfaceHandle GetDepthSurface() const { return m_DepthSurface; }
    RenderSurfaceHandle GetResolveSurface() const { return m_ResolveSurface; }
    TextureID GetSecondaryTextureID() const { return m_SecondaryTexID; }
    // Whether the depth buffer was made as a texture (the secondary identifier)
    // that shaders can sample.
    bool GetDepthIsTexture() const { return m_DepthIsTexture; }

    void DiscardContents();
    void DiscardContents(bool color, bool depth);
    void ResolveAntiAliasedSurface();
    // Copies a rectangle of the current target into the texture (made first
    // when needed), clipped to the texture.
    void GrabPixels(int x, int y, int width, int height);
    // Where render textures are stored upside down, the vertical texel size's sign.
    void CorrectVerticalTexelSize(bool positive);
    void UpdateTexelSize();

    // Binds the texture, or the back buffer for null (flags: 1 keep the
    // viewport, 2 resolve, 4 and 8 colour and depth contents not needed).
    static bool SetActive(RenderTexture* texture, int mipLevel = 0, int cubeFace = -1, uint32_t flags = 0);
    static bool SetActive(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, RenderTexture* texture,
                          int mipLevel, int cubeFace, uint32_t flags);
    static RenderTexture* GetActive();
    // sRGB writes on in linear colour space for the back buffer (null) or a
    // texture that reads and writes sRGB; off otherwise.
    static void FindAndSetSRGBWrite(const RenderTexture* texture);
    // The window rectangle a back-buffer binding takes as its viewport: the
    // render manager's, installed by the cameras; without one the viewport stays.
    // As a viewport it comes flipped for devices whose rows run top down.
    using WindowRectSource = bool (*)(RectT<int>& rect, bool asViewport);
    static void SetWindowRectSource(WindowRectSource source);
    // The window as the render manager has it; false without a source.
    static bool GetWindowRect(RectT<int>& rect);
    // The bytes of every created render texture.
    static uint64_t GetTotalMemory();

private:
    static void SetActiveFinal(RenderTexture* texture, const GfxRenderTargetSetup& setup, uint32_t flags);

    int32_t m_Width = 256;
    int32_t m_Height = 256;
    int32_t m_AntiAliasing = 1;
    int32_t m_VolumeDepth = 1;
    int32_t m_ColorFormat = 0;
    int32_t m_DepthFormat = 2;
    int32_t m_Dimension = kTexDim2D;
    bool m_GenerateMips = true;
    bool m_SRGB = false;
    bool m_ColorSurfaceFlag = false;
    bool m_DiscardMark = false;
    bool m_SampledDepth = false;
    bool m_FlipProjection = true;
    bool m_DepthIsTexture = false;
    TextureID m_SecondaryTexID;
    RenderSurfaceHandle m_ColorSurface = nullptr;
    RenderSurfaceHandle m_ResolveSurface = nullptr;
    RenderSurfaceHandle m_DepthSurface = nullptr;
    int32_t m_RegisteredMemory = 0;
    bool m_InList = false;
};

// Bytes of a render texture's surfaces, in 64 bits: 16384² at 16 bytes is 4 GiB.
uint64_t EstimateRenderTextureSize(int width, int height, int volumeDepth, int colorFormat, int depthFormat,
                                   int dimension, bool mipMap);
// The texture once it has a surface, else null (render textures unavailable, or Create failed).
RenderTexture* EnsureRenderTextureIsCreated(RenderTexture* texture);
// The texture's surfaces, or the back buffer's for null.
void RenderTextureDiscardContents(RenderTexture* texture, bool color, bool depth);

void RegisterClass_RenderTexture();
