// The component that shows a text in the world: its text is laid out by the
// text mesh cache, placed by anchor and alignment, and handed as a mesh of
// its own to the game object's mesh renderer.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Color.h"

class Mesh;

namespace TextRenderingPrivate
{
class Font;

class TextMesh : public Component
{
public:
    static constexpr int32_t kClassID = ClassID_TextMesh;
    using Super = Component;
    static void RegisterClass() { RegisterObjectClass<TextMesh>("TextMesh", false); }
    static void InitializeClass();
    static const ObjectTransferRedirects<TextMesh> kTransferRedirects;

    TextMesh(MemLabelId label, ObjectCreationMode mode);
    ~TextMesh() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    Mesh* GetMesh();
    // The text's font, or the built-in one.
    Font* GetFont() const;
    void SetupMeshRenderer();
    void ApplyToMesh();
    // Every loaded text mesh again (the font atlases were rebuilt).
    static void ApplyToAllTextMeshes();

    const std::string& GetText() const { return m_Text; }
    void SetText(const std::string& text) { m_Text = text; }
    void SetFont(PPtr<Font> font) { m_Font = font; }
    int GetAnchor() const { return m_Anchor; }
    void SetAnchor(int anchor) { m_Anchor = int16_t(anchor); }
    void SetAlignment(int alignment) { m_Alignment = int16_t(alignment); }
    void SetCharacterSize(float size) { m_CharacterSize = size; }
    void SetOffsetZ(float offset) { m_OffsetZ = offset; }
    void SetLineSpacing(float spacing) { m_LineSpacing = spacing; }
    void SetTabSize(float size) { m_TabSize = size; }
    void SetFontSize(int size) { m_FontSize = size; }
    void SetFontStyle(int style) { m_FontStyle = style; }
    void SetRichText(bool richText) { m_RichText = richText; }
    void SetColor(ColorRGBA32 color) { m_Color = color; }
    ColorRGBA32 GetColor() const { return m_Color; }

private:
    std::string m_Text;
    float m_OffsetZ = 0;
    float m_CharacterSize = 1;
    float m_LineSpacing = 1;
    int16_t m_Anchor = 0;
    int16_t m_Alignment = 0;
    float m_TabSize = 4;
    int m_FontSize = 0;
    int m_FontStyle = 0;
    bool m_RichText = true;
    PPtr<Font> m_Font;
    ColorRGBA32 m_Color = ColorRGBA32(255, 255, 255, 255);
    Mesh* m_Mesh = nullptr;
};
}  // namespace TextRenderingPrivate

void RegisterClass_TextMesh();
