// A GUI element that draws a texture as a nine-slice quad over the camera,
// and the free function the immediate-mode GUI draws its textures through.
#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/RenderLayers/GUIElement.h"
#include "Runtime/Math/Color.h"

class Texture;
namespace Ludra
{
class Material;
}
namespace Vendra
{
class PropertySheet;
}

class GUITexture final : public GUIElement
{
public:
    static constexpr int32_t kClassID = ClassID_GUITexture;
    using Super = GUIElement;
    static void RegisterClass();
    static void CleanupClass();
    static const ObjectTransferRedirects<GUITexture> kTransferRedirects;

    GUITexture(MemLabelId label, ObjectCreationMode mode);
    ~GUITexture() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;

    void RenderGUIElement(const Rectf& cameraRect) override;
    Rectf GetScreenRect(const Rectf& cameraRect) override { return CalculateDrawBox(cameraRect); }
    // The box in the camera's pixels: the transform's position and lossy
    // scale as viewport fractions of the camera's width and height, plus the
    // pixel inset. The rectangle's x and y play no part.
    Rectf CalculateDrawBox(const Rectf& cameraRect) const;
    // The 16-vertex nine-slice grid over the box, edges snapped to pixels.
    void DrawGUITexture(const Rectf& box);
    // A new sheet from the GUI shader with the texture and its scale.
    void BuildSheet();

    Texture* GetTexture() const;
    void SetTexture(Texture* texture);
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color) { m_Color = color; }
    const Rectf& GetPixelInset() const { return m_PixelInset; }
    void SetPixelInset(const Rectf& inset) { m_PixelInset = inset; }
    void SetBorders(int left, int right, int top, int bottom);
    const Vendra::PropertySheet* GetSheet() const { return m_Sheet; }

    // The material every GUI texture and the free drawing use by default,
    // made once from "Internal-GUITexture.shader"; null while that is missing.
    static Ludra::Material* GetGUIMaterial();

private:
    void ReleaseSheet();

    int32_t m_LeftBorder = 0;
    int32_t m_RightBorder = 0;
    int32_t m_TopBorder = 0;
    int32_t m_BottomBorder = 0;
    PPtr<Texture> m_Texture;
    ColorRGBAf m_Color;
    Rectf m_PixelInset;
    Vendra::PropertySheet* m_Sheet = nullptr;  // owned, one reference
    int32_t m_CachedWidth = 0;
    int32_t m_CachedHeight = 0;
    uint32_t m_CachedTextureLimit;
};

void RegisterClass_GUITexture();

// Draws texture into a screen rectangle in GUI coordinates (y growing
// downwards) with a source rectangle in texture coordinates and nine-slice
// borders in pixels, through material's passes (the GUI material when
// null). Logs an error and draws nothing without a texture.
void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int leftBorder,
                    int rightBorder, int topBorder, int bottomBorder, ColorRGBA32 color, Ludra::Material* material);
void DrawGUITexture(const Rectf& screenRect, Texture* texture, int leftBorder, int rightBorder, int topBorder,
                    int bottomBorder, ColorRGBA32 color, Ludra::Material* material);
void DrawGUITexture(const Rectf& screenRect, Texture* texture, ColorRGBA32 color, Ludra::Material* material);
// Puts texture into a GUI sheet as _MainTex with the scale that shows its
// picture where the device holds a padded power-of-two copy.
void HandleGUITextureProps(Vendra::PropertySheet& sheet, Texture* texture);
