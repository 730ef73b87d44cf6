// The font asset: a fixed glyph table over a prebuilt texture, or a dynamic
// font that rasterises the glyphs asked for into an atlas it packs and
// rebuilds itself (grown when the glyphs still in use fill it).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/TextRendering/FontFaces.h"
#include "Runtime/TextRendering/GlyphAtlas.h"

namespace Ludra
{
class Material;
}
class Texture;
class Texture2D;

namespace TextRenderingPrivate
{
struct TextFormatChange;

// One glyph of a font: where it sits in the texture and around the pen.
struct CharacterInfo
{
    unsigned int index = 0;        // glyph number
    Rectf uv = Rectf(0, 0, 0, 0);  // in the texture; height negative for a dynamic font's glyphs
    Rectf vert = Rectf(0, 0, 0, 0);  // from the pen, in pixels; y is the top edge, height negative
    float width = 0;               // advance
    // Not stored: 0 means the font's own size.
    int size = 0;
    unsigned int style = 0;
    int lastUsedInFrame = 0;
    bool flipped = false;  // stored a quarter turned

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const char* GetTypeString() { return "CharacterInfo"; }
};

class Font : public NamedObject
{
public:
    static constexpr int32_t kClassID = ClassID_Font;
    using Super = NamedObject;
    static void RegisterClass() { RegisterObjectClass<Font>("Font", false); }
    static const ObjectTransferRedirects<Font> kTransferRedirects;

    // m_ConvertCase of a dynamic font.
    static constexpr int kDynamicFont = -2;

    Font(MemLabelId label, ObjectCreationMode mode);
    ~Font() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void Reset() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void ThreadedCleanup();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Process start and end: the FreeType library and the font lists.
    static void InitializeClass();
    static void CleanupClass();

    bool IsDynamic() const { return m_ConvertCase == kDynamicFont; }

    // Puts every character of a UTF-16 text into the atlas at the size (0:
    // the font's own) and style in force at its position, as the text's
    // rich-text changes (if any) set them; the tags themselves are skipped.
    // False only when the atlas cannot be built or rebuilt. A fixed font
    // has all it has: true at once.
    bool CacheFontForText(const uint16_t* characters, int length, int size, unsigned int style,
                          const std::vector<TextFormatChange>* formatChanges = nullptr);
    // Found glyphs are stamped as used in this frame.
    bool HasCharacterInTexture(unsigned int character, int size, unsigned int style);
    bool HasCharacter(unsigned int character, int size, unsigned int style);
    static bool HasCharacterDynamic(unsigned int character) { return character >= 32; }
    // Zero rectangles and not flipped for an absent glyph.
    void GetCharacterRenderInfo(unsigned int character, int size, unsigned int style, Rectf& vert, Rectf& uv,
                                bool& flipped) const;
    // The advance times the kerning; 0 when absent.
    float GetCharacterWidth(unsigned int character, int size, unsigned int style) const;
    int GetGlyphNo(unsigned int character) const;
    float GetFontSizeFromSpacing(float spacing) const { return spacing * float(m_FontSize) / m_LineSpacing; }
    // The index of the first character past width (-1 at a character of no
    // width), the length when all fit.
    int GetNumCharactersThatFitWithinWidth(const std::u16string& text, float width, int size, unsigned int style);

    // The glyph cache's steps.
    bool AddCharacterToTexture(unsigned int character, int size, unsigned int style);
    void GrowTexture(int largestSize) { m_Atlas.Grow(largestSize); }
    bool ResetCachedTexture();
    void CacheRects();

    // Rebuilds every loaded font's atlas (the device made its resources again).
    static void LoadAllFonts();
    // Tells the font's script object that its atlas was rebuilt.
    void InvokeFontTextureRebuiltCallback();

    // The script side's notice of a rebuilt atlas, installed by the bindings.
    using TextureRebuiltCallback = void (*)(Font& font);
    static void SetTextureRebuiltCallback(TextureRebuiltCallback callback);
    // Regenerates the engine's text meshes after a rebuild, installed by the
    // text mesh code; without it a rebuild has no engine meshes to refresh.
    using ApplyToMeshesCallback = void (*)();
    static void SetApplyToMeshesCallback(ApplyToMeshesCallback callback);

    // Fields.
    int GetFontSize() const { return m_FontSize; }
    void SetFontSize(int size) { m_FontSize = size; }
    float GetAscent() const { return m_Ascent; }
    void SetAscent(float ascent) { m_Ascent = ascent; }
    float GetLineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float spacing) { m_LineSpacing = spacing; }
    // The pair's stored kerning, when the font has one for it.
    bool HasKerningPairs() const { return !m_KerningValues.empty(); }
    bool GetKerningPair(uint16_t left, uint16_t right, float& value) const
    {
        const auto it = m_KerningValues.find(std::make_pair(left, right));
        if (it == m_KerningValues.end())
            return false;
        value = it->second;
        return true;
    }
    void SetKerningPair(uint16_t left, uint16_t right, float value) { m_KerningValues[{left, right}] = value; }
    int GetConvertCase() const { return m_ConvertCase; }
    void SetConvertCase(int mode) { m_ConvertCase = mode; }
    int GetAsciiStartOffset() const { return m_AsciiStartOffset; }
    void SetAsciiStartOffset(int offset) { m_AsciiStartOffset = offset; }
    float GetKerning() const { return m_Kerning; }
    void SetKerning(float kerning) { m_Kerning = kerning; }
    int GetCharacterPadding() const { return m_CharacterPadding; }
    void SetCharacterPadding(int padding) { m_CharacterPadding = padding; }
    int GetCharacterSpacing() const { return m_CharacterSpacing; }
    void SetCharacterSpacing(int spacing) { m_CharacterSpacing = spacing; }
    unsigned int GetDefaultStyle() const { return m_DefaultStyle; }
    void SetDefaultStyle(unsigned int style) { m_DefaultStyle = style; }
    int GetFontRenderingMode() const { return m_FontRenderingMode; }
    void SetFontRenderingMode(int mode) { m_FontRenderingMode = mode; }
    const std::vector<std::string>& GetFontNames() const { return m_FontNames; }
    void SetFontNames(const std::vector<std::string>& names) { m_FontNames = names; }
    const std::vector<char>& GetFontData() const { return m_FontData; }
    void SetFontData(std::vector<char> data) { m_FontData = std::move(data); }
    std::vector<CharacterInfo>& GetCharacterRects() { return m_CharacterRects; }
    PPtr<Texture> GetTexture() const { return m_Texture; }
    void SetTexture(PPtr<Texture> texture) { m_Texture = texture; }
    PPtr<Ludra::Material> GetMaterial() const { return m_DefaultMaterial; }
    void SetMaterial(PPtr<Ludra::Material> material) { m_DefaultMaterial = material; }
    std::vector<PPtr<Font>>& GetFallbackFonts() { return m_FallbackFonts; }
    float GetPixelScale() const { return m_PixelScale; }
    const GlyphAtlas& GetAtlas() const { return m_Atlas; }
    DynamicFontData& GetDynamicFontData() { return m_DynamicFontData; }

private:
    using KerningValues = std::map<std::pair<uint16_t, uint16_t>, float>;
    struct GlyphKey
    {
        unsigned int index;
        int size;
        unsigned int style;
    };
    // A character to (re)add: size and style -1 take the text's own.
    struct UsedCharacter
    {
        unsigned int character;
        int size;
        int style;
    };

    // Sizes equal to the font's are 0; a fixed font takes no overrides.
    void NormalizeRequest(int& size, unsigned int& style) const;
    const CharacterInfo* FindCharacter(unsigned int glyph, int size, unsigned int style) const;
    bool GetCharacterBitmap(unsigned int character, int size, unsigned int style, GlyphBitmap& out);
    void AddCharacterInfoEntry(const Rectf& uv, const Rectf& vert, float advance, unsigned int character,
                               bool flipped, int size, unsigned int style);
    void AddRectToCache(const CharacterInfo& info);
    std::vector<UsedCharacter> CollectAllUsedCharacters(const uint16_t* characters, int length) const;
    void SetupDynamicFont();
    // Older files' grid of equal cells over the texture.
    void MakeGridRecords(int columns, int rows, const std::vector<std::pair<int, float>>& kerning);
    void ConvertGridFont();
    DynamicFontData::Fallbacks ResolveFallbacks() const;
    Texture2D* GetAtlasTexture() const;
    void UploadToAtlas(Texture2D& texture, const uint8_t* pixels, int x, int y, int width, int height) const;

    int m_AsciiStartOffset = 0;
    float m_Kerning = 1.0f;
    float m_LineSpacing = 0.1f;
    int m_CharacterSpacing = 1;
    int m_CharacterPadding = 0;
    int m_ConvertCase = 0;
    PPtr<Ludra::Material> m_DefaultMaterial;
    std::vector<CharacterInfo> m_CharacterRects;
    PPtr<Texture> m_Texture;
    KerningValues m_KerningValues;
    float m_PixelScale = 0.1f;
    std::vector<char> m_FontData;
    int m_FontSize = 0;
    float m_Ascent = 0;
    unsigned int m_DefaultStyle = 0;
    std::vector<std::string> m_FontNames;
    std::vector<PPtr<Font>> m_FallbackFonts;
    int m_FontRenderingMode = 0;

    std::vector<CharacterInfo> m_AsciiCache;  // 256 records
    std::vector<CharacterInfo> m_GlyphCache;  // sorted by (index, size, style)
    GlyphAtlas m_Atlas;
    DynamicFontData m_DynamicFontData;
};

// Flushes the text mesh cache and refreshes every engine text mesh.
void ApplyToMeshes();
// The built-in "Arial.ttf", remembered once found; null without one.
Font* GetBuiltinFont();
}  // namespace TextRenderingPrivate

void RegisterClass_Font();
