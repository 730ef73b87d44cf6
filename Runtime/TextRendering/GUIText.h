// The legacy screen-space text: a GUI element placed by its transform in
// viewport fractions, laid out by the text mesh cache and drawn by the GUI
// layer of each camera with one, over the camera's picture.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/RenderLayers/GUIElement.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

namespace Ludra
{
class Material;
}

namespace TextRenderingPrivate
{
class Font;
class TextMeshGenerator;

class GUIText final : public GUIElement
{
public:
    static constexpr int32_t kClassID = ClassID_GUIText;
    using Super = GUIElement;
    static void RegisterClass();
    static const ObjectTransferRedirects<GUIText> kTransferRedirects;

    GUIText(MemLabelId label, ObjectCreationMode mode);
    ~GUIText() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void Reset() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void RenderGUIElement(const Rectf& cameraRect) override;
    Rectf GetScreenRect(const Rectf& cameraRect) override;

    // What the text draws with: its own font and material, the font's
    // material, or the built-in font's; both null when nothing can draw.
    std::pair<Font*, Ludra::Material*> GetFontAndMaterial();

    const std::string& GetText() const { return m_Text; }
    void SetText(const std::string& text) { m_Text = text; }
    void SetFont(PPtr<Font> font) { m_Font = font; }
    void SetMaterial(PPtr<Ludra::Material> material) { m_Material = material; }
    void SetAnchor(int anchor) { m_Anchor = int16_t(anchor); }
    void SetAlignment(int alignment) { m_Alignment = int16_t(alignment); }
    void SetPixelOffset(const Vector2f& offset) { m_PixelOffset = offset; }
    void SetLineSpacing(float spacing) { m_LineSpacing = spacing; }
    void SetTabSize(float size) { m_TabSize = size; }
    void SetFontSize(int size) { m_FontSize = size; }
    void SetFontStyle(int style) { m_FontStyle = style; }
    void SetColor(ColorRGBA32 color) { m_Color = color; }
    void SetPixelCorrect(bool pixelCorrect) { m_PixelCorrect = pixelCorrect; }
    void SetRichText(bool richText) { m_RichText = richText; }
    bool GetPixelCorrect() const { return m_PixelCorrect; }

private:
    // The cache entry of the text with the element's settings; null when
    // there is no text or no font.
    TextMeshGenerator* Layout(Font* font) const;
    // Where the laid-out text's origin sits relative to the element's point.
    Vector2f TextOffset(const TextMeshGenerator& entry) const;
    Vector3f WorldPosition() const;
    Vector3f WorldScale() const;

    std::string m_Text;
    int16_t m_Anchor = 0;
    int16_t m_Alignment = 0;
    Vector2f m_PixelOffset = Vector2f(0, 0);
    float m_LineSpacing = 1;
    float m_TabSize = 4;
    PPtr<Font> m_Font;
    PPtr<Ludra::Material> m_Material;
    int m_FontSize = 0;
    int m_FontStyle = 0;
    ColorRGBA32 m_Color = ColorRGBA32(255, 255, 255, 255);
    bool m_PixelCorrect = true;
    bool m_RichText = true;
};
}  // namespace TextRenderingPrivate

void RegisterClass_GUIText();
