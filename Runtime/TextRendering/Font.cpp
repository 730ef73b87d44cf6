/*
 * Stores, loads and looks up a font's glyphs and, for a dynamic font, fills an atlas texture on
 * demand. Loading reads the records, converts old grid fonts, then copies m_CharacterRects into
 * two lookup caches: a 256-slot table for plain low glyphs and a sorted vector for the rest.
 * Drawing code first calls CacheFontForText, which rasterises what is missing, and then reads
 * rectangles and advances through the lookup methods. When the atlas is full, the records are
 * dropped and the glyphs used in the current frame are placed again, in a larger atlas if needed.
 * Meshes and scripts are then told, since the old texture coordinates no longer hold.
 */
#include "Runtime/TextRendering/Font.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Player/ResourceManager.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMap.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/TextRendering/FreeTypeLibrary.h"
#include "Runtime/TextRendering/TextFormatting.h"
#include "Runtime/Utilities/LogAssert.h"

namespace TextRenderingPrivate
{
namespace
{
// Both hooks stay null until installed, and their callers test for that, so a rebuild works
// without scripts or text meshes.
Font::TextureRebuiltCallback gTextureRebuilt = nullptr;
Font::ApplyToMeshesCallback gApplyToMeshes = nullptr;
// Text meshes refreshed by a rebuild may ask for glyphs that rebuild again;
// only the outermost rebuild tells scripts.
int gRebuildNesting = 0;

// Without a time manager each frame is 0, which is also the stamp a new record starts with, so
// cached glyphs then all count as used in the current frame.
int CurrentFrame()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetRenderFrameCount() : 0;
}

// The stored size truncated, bounded so that sizes derived from it stay
// within int.
int StoredFontSize(float stored)
{
    // The finite test comes first because converting NaN or infinity to int is undefined. 16.9
    // gives 16, infinity gives 0 and 1e9 gives 65536.
    constexpr float kLargest = 65536.0f;
    return std::isfinite(stored) ? int(std::clamp(stored, -kLargest, kLargest)) : 0;
}

// The order of m_GlyphCache: glyph number, then size, then style. Lookup and insertion must both
// use it, or the binary searches miss records.
bool KeyLess(const CharacterInfo& a, unsigned int index, int size, unsigned int style)
{
    return std::tie(a.index, a.size, a.style) < std::tie(index, size, style);
}
}  // namespace

// The order of the calls is the stored layout. Size, style and the frame stamp are left out, so a
// record that was read has size 0 and style 0, the font's own. In a version 1 record the advance
// is taken from vert, which must therefore be read before it.
template <class TransferFunction>
void CharacterInfo::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(index, "index");
    transfer.Transfer(uv, "uv");
    transfer.Transfer(vert, "vert");
    if (transfer.IsOldVersion(1))
    {
        // Older records had no advance of their own.
        if constexpr (TransferFunction::kIsReading)
            width = vert.width;
    }
    else
        transfer.Transfer(width, "width");
    transfer.Transfer(flipped, "flipped");
    transfer.Align();
}

// FindCharacter indexes the table without a bounds check, so its 256 slots must exist before the
// first CacheRects.
Font::Font(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    m_AsciiCache.resize(256);
}

Font::~Font()
{
    Font::ThreadedCleanup();
}

// Assigning an empty DynamicFontData drops the faces. HasFaces is false afterwards, so a later
// SetupDynamicFont opens m_FontData again.
void Font::ThreadedCleanup()
{
    m_DynamicFontData = DynamicFontData();
}

void Font::Reset()
{
    Super::Reset();
    m_Kerning = 1.0f;
    m_LineSpacing = 0.1f;
    m_AsciiStartOffset = 0;
    m_ConvertCase = 0;
}

// Two fields must be read early: m_ConvertCase decides through IsDynamic how the glyph table is
// handled, and m_AsciiStartOffset is needed to match grid kerning to cells. Moving either one also
// changes the stored layout.
template <class TransferFunction>
void Font::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    transfer.Transfer(m_AsciiStartOffset, "m_AsciiStartOffset");
    transfer.Transfer(m_Kerning, "m_Kerning");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_CharacterSpacing, "m_CharacterSpacing");
    transfer.Transfer(m_CharacterPadding, "m_CharacterPadding");
    transfer.Transfer(m_ConvertCase, "m_ConvertCase");
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
    // A dynamic font's glyphs are made at run time: it stores none and
    // drops what it reads.
    if (IsDynamic())
    {
        std::vector<CharacterInfo> none;
        transfer.Transfer(none, "m_CharacterRects");
    }
    else
        transfer.Transfer(m_CharacterRects, "m_CharacterRects");
    transfer.Transfer(m_Texture, "m_Texture");
    transfer.Transfer(m_KerningValues, "m_KerningValues");
    transfer.Transfer(m_PixelScale, "m_PixelScale");
    if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>)
    {
        // Files before version 4 could store a grid of equal cells instead
        // of a glyph table.
        if (transfer.IsVersionSmallerOrEqual(3))
        {
            // This comes after m_PixelScale was read, so the negative value that MakeGridRecords
            // puts there is not overwritten.
            bool gridFont = false;
            transfer.Transfer(gridFont, "m_GridFont");
            if (gridFont)
            {
                int columns = 0;
                int rows = 0;
                std::vector<std::pair<int, float>> kerning;
                transfer.Transfer(columns, "m_FontCountX");
                transfer.Transfer(rows, "m_FontCountY");
                transfer.Transfer(kerning, "m_PerCharacterKerning");
                MakeGridRecords(columns, rows, kerning);
            }
        }
    }
    transfer.Align();
    transfer.Transfer(m_FontData, "m_FontData");
    transfer.Align();
    // The size is a float in the file but an int in memory, so it passes through a local both
    // ways, and only reading writes it back.
    float fontSize = float(m_FontSize);
    transfer.Transfer(fontSize, "m_FontSize");
    if constexpr (TransferFunction::kIsReading)
        m_FontSize = StoredFontSize(fontSize);
    transfer.Transfer(m_Ascent, "m_Ascent");
    transfer.Transfer(m_DefaultStyle, "m_DefaultStyle");
    transfer.Transfer(m_FontNames, "m_FontNames");
    transfer.Transfer(m_FallbackFonts, "m_FallbackFonts");
    transfer.Align();
    transfer.Transfer(m_FontRenderingMode, "m_FontRenderingMode");
    // Version 1 files hold the line spacing without its base of 1, so a stored 0.1 becomes 1.1.
    if constexpr (TransferFunction::kIsReading)
        if (transfer.IsOldVersion(1))
            m_LineSpacing += 1.0f;
}
const ObjectTransferRedirects<Font> Font::kTransferRedirects;

void Font::InitializeClass()
{
    Ludra_FT_Init_FreeType();
}

void Font::CleanupClass()
{
    Ludra_FT_Done_FreeType();
    DestroySystemFontMap();
}

// Appends one record per cell, numbered row by row from the top left, with an advance of one cell.
// The sizes stay in cells until ConvertGridFont runs, because that needs the texture.
void Font::MakeGridRecords(int columns, int rows, const std::vector<std::pair<int, float>>& kerning)
{
    // A grid past what any texture holds is corrupt data: no records.
    constexpr int kLargestGrid = 1 << 16;
    // The product is taken in 64 bits, since two large ints from a file could overflow before the
    // comparison.
    if (columns <= 0 || rows <= 0 || int64_t(columns) * rows > kLargestGrid)
        return;
    // A negative scale marks the font as an unconverted grid and carries the column count to
    // ConvertGridFont.
    m_PixelScale = -float(columns);
    const int cells = columns * rows;
    const size_t first = m_CharacterRects.size();
    for (int i = 0; i < cells; ++i)
    {
        const float column = float(i % columns);
        const float row = float(i / columns);
        CharacterInfo info;
        info.index = unsigned(i);
        // Row 0 is the top of the texture while v grows upwards, hence the subtraction from 1. In
        // a grid of 4 columns and 2 rows, cell 5 is column 1, row 1 and gets u 0.25, v 0, width
        // 0.25 and height 0.5.
        info.uv = Rectf(column / float(columns), 1.0f - row / float(rows) - 1.0f / float(rows), 1.0f / float(columns),
                        1.0f / float(rows));
        info.vert = Rectf(0, 0, 1, -1);
        info.width = 1.0f;
        m_CharacterRects.push_back(info);
    }
    // One pass over the stored kerning, the last entry for a cell winning: a
    // pass for every cell would take cells times entries, both from the file.
    for (const auto& [character, advance] : kerning)
    {
        // Stored kerning is keyed by character, not by cell: with an offset of 32, character 65
        // sets cell 33. The 64-bit subtraction cannot overflow, and entries outside the grid are
        // ignored.
        const int64_t cell = int64_t(character) - m_AsciiStartOffset;
        if (cell >= 0 && cell < cells)
            m_CharacterRects[first + size_t(cell)].width = advance;
    }
}

// Turns cell units into pixels. With 16 columns over a 256 pixel wide texture the scale is 16 /
// 256 = 0.0625, so each cell becomes 16 by 16 pixels, an advance of 1 becomes 16 and a line
// spacing of 1.1 becomes 17.6. The scale ends up positive, so a second awake does not convert
// again.
void Font::ConvertGridFont()
{
    // The grid's columns over the texture's width give the world units of a
    // texture pixel; a grid without a texture counts its width as 1.
    Texture* texture = m_Texture;
    const float width = texture != nullptr && texture->GetDataWidth() > 0 ? float(texture->GetDataWidth()) : 1.0f;
    const float scale = -m_PixelScale / width;
    m_PixelScale = scale;
    for (CharacterInfo& info : m_CharacterRects)
    {
        info.vert = Rectf(0, 0, 1.0f / scale, -1.0f / scale);
        info.width /= scale;
    }
    m_LineSpacing /= scale;
}

// The steps depend on their order. Grid conversion changes the records, so it precedes CacheRects,
// which copies them. A dynamic font needs a name before SetupDynamicFont looks for metrics. A
// dynamic font loaded from disk notifies scripts and returns, while an awake for another reason
// refreshes the text meshes.
void Font::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    if (m_PixelScale < 0)
        ConvertGridFont();
    CacheRects();
    if (IsDynamic())
    {
        if (m_FontNames.empty())
        {
            ErrorString("Font does not contain font names!");
            m_FontNames.push_back("Arial");
        }
        SetupDynamicFont();
        ResetCachedTexture();
        if (mode & kDidLoadFromDisk)
        {
            InvokeFontTextureRebuiltCallback();
            return;
        }
    }
    if (!(mode & kDidLoadFromDisk))
        ApplyToMeshes();
}

// Resolves the references anew on each call and skips those that give no font. The result points
// into the other fonts, so use it at once and do not keep it. Only direct fallbacks are listed,
// not the fallbacks of those fonts.
DynamicFontData::Fallbacks Font::ResolveFallbacks() const
{
    DynamicFontData::Fallbacks fallbacks;
    for (const PPtr<Font>& fallback : m_FallbackFonts)
        if (Font* font = fallback)
            fallbacks.push_back(&font->m_DynamicFontData);
    return fallbacks;
}

void Font::SetupDynamicFont()
{
    // The embedded file is opened only while there are no faces, so repeated awakes do not add the
    // same face again.
    if (!m_FontData.empty() && !m_DynamicFontData.HasFaces())
    {
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(m_FontData.data());
        if (std::unique_ptr<DynamicFace> face = DynamicFace::FromMemory(bytes, m_FontData.size()))
        {
            std::string family = face->GetFamilyName();
            if (family.empty())
                family = "Unreadeable font name.";
            // The embedded family leads the name list. The comparison keeps a second awake from
            // inserting it twice.
            if (m_FontNames.empty() || m_FontNames.front() != family)
                m_FontNames.insert(m_FontNames.begin(), family);
            // The style is read before the face is moved into m_DynamicFontData, because the
            // pointer is empty after that.
            const int style = int(face->GetStyle());
            m_DynamicFontData.AddFace(FontRef{family, style}, std::move(face));
            // A bold or italic face serves regular requests too, made
            // regular by nothing: it is the only face the font has.
            if (style != 0)
                m_DynamicFontData.AddFace(FontRef{family, 0}, DynamicFace::FromMemory(bytes, m_FontData.size()));
        }
    }
    // An ascent of 0 means that the font was not measured yet. Ascent and line spacing are then
    // filled together, first from the font's own names and, if that fails, from the general
    // fallback names. A stored ascent keeps both values as they are.
    if (m_Ascent == 0)
    {
        const DynamicFontData::Fallbacks fallbacks = ResolveFallbacks();
        if (!m_DynamicFontData.GetFontMetricsForFace(m_FontNames, m_FontSize, fallbacks, m_Ascent, m_LineSpacing))
            m_DynamicFontData.GetFontMetricsForFace(GetFallbacks(), m_FontSize, fallbacks, m_Ascent, m_LineSpacing);
    }
}

// ---- lookup ----

int Font::GetGlyphNo(unsigned int character) const
{
    // Mode 1 maps to upper case and mode 2 to lower case, for ASCII letters only; a dynamic font's
    // mode is neither. With mode 1 and an offset of 32, 'a' (97) becomes 65 and then glyph 33. A
    // character below the offset wraps to a huge unsigned number, which lies outside the 256-slot
    // table.
    if (m_ConvertCase == 1 && character >= 'a' && character <= 'z')
        character -= 32;
    else if (m_ConvertCase == 2 && character >= 'A' && character <= 'Z')
        character += 32;
    // Unsigned: a stored offset of any size wraps instead of overflowing.
    return int(character - unsigned(m_AsciiStartOffset));
}

void Font::NormalizeRequest(int& size, unsigned int& style) const
{
    // This precedes the check for fixed fonts, so naming a fixed font's own size outright is no
    // error. For a font of size 16, requests for 16 and for 0 find the same record.
    if (size == m_FontSize)
        size = 0;
    if (!IsDynamic() && (size != 0 || style != 0))
    {
        ErrorString("Font size and style overrides are only supported for dynamic fonts.");
        size = 0;
        style = 0;
    }
}

// For a plain glyph up to 255 the result is never null, even when its slot is empty; callers see
// an empty slot by its zero advance. Other glyphs give null when absent. The pointer goes into a
// vector, so it holds only until the caches change.
const CharacterInfo* Font::FindCharacter(unsigned int glyph, int size, unsigned int style) const
{
    if (glyph <= 255 && size == 0 && style == 0)
        return &m_AsciiCache[glyph];
    // The 0 is a dummy value: the comparison ignores it and uses the captured key.
    const auto it = std::lower_bound(m_GlyphCache.begin(), m_GlyphCache.end(), 0,
                                     [&](const CharacterInfo& a, int) { return KeyLess(a, glyph, size, style); });
    if (it == m_GlyphCache.end() || it->index != glyph || it->size != size || it->style != style)
        return nullptr;
    return &*it;
}

bool Font::HasCharacterInTexture(unsigned int character, int size, unsigned int style)
{
    NormalizeRequest(size, style);
    const unsigned int glyph = unsigned(GetGlyphNo(character));
    const CharacterInfo* found = FindCharacter(glyph, size, style);
    // A table slot always exists, so a zero advance is what marks it as absent here.
    if (found == nullptr || (glyph <= 255 && size == 0 && style == 0 && found->width == 0))
        return false;
    // The stamp goes on the cached copy, not on m_CharacterRects, and the caches are what
    // CollectAllUsedCharacters reads.
    const_cast<CharacterInfo*>(found)->lastUsedInFrame = CurrentFrame();
    return true;
}

bool Font::HasCharacter(unsigned int character, int size, unsigned int style)
{
    // A dynamic font answers yes for every character from 32 up, without looking at its faces or
    // the atlas, and stamps nothing.
    return IsDynamic() ? HasCharacterDynamic(character) : HasCharacterInTexture(character, size, style);
}

void Font::GetCharacterRenderInfo(unsigned int character, int size, unsigned int style, Rectf& vert, Rectf& uv,
                                  bool& flipped) const
{
    NormalizeRequest(size, style);
    // Reading a glyph for drawing does not stamp it. Only HasCharacterInTexture and newly added
    // entries do.
    const CharacterInfo* found = FindCharacter(unsigned(GetGlyphNo(character)), size, style);
    vert = found != nullptr ? found->vert : Rectf(0, 0, 0, 0);
    uv = found != nullptr ? found->uv : Rectf(0, 0, 0, 0);
    flipped = found != nullptr && found->flipped;
}

float Font::GetCharacterWidth(unsigned int character, int size, unsigned int style) const
{
    NormalizeRequest(size, style);
    const CharacterInfo* found = FindCharacter(unsigned(GetGlyphNo(character)), size, style);
    return found != nullptr ? m_Kerning * found->width : 0.0f;
}

int Font::GetNumCharactersThatFitWithinWidth(const std::u16string& text, float width, int size, unsigned int style)
{
    CacheFontForText(reinterpret_cast<const uint16_t*>(text.data()), int(text.size()), 0, 0);
    float sum = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const float advance = GetCharacterWidth(text[i], size, style);
        if (advance == 0)
            return -1;
        sum += advance;
        // A sum equal to the width still fits. With advances of 5 and a width of 12 the sums are
        // 5, 10 and 15, so the result is 2.
        if (sum > width)
            return int(i);
    }
    return int(text.size());
}

// ---- the glyph cache ----

void Font::AddRectToCache(const CharacterInfo& info)
{
    // This condition must match the one in FindCharacter, or a record would be stored in one cache
    // and sought in the other.
    if (info.index <= 255 && info.size == 0 && info.style == 0)
    {
        m_AsciiCache[info.index] = info;
        return;
    }
    // The search gives the place of an equal key, which is overwritten, or the place where
    // inserting keeps the order. Of two records with the same key, the later one wins.
    const auto it = std::lower_bound(m_GlyphCache.begin(), m_GlyphCache.end(), 0, [&](const CharacterInfo& a, int) {
        return KeyLess(a, info.index, info.size, info.style);
    });
    if (it != m_GlyphCache.end() && it->index == info.index && it->size == info.size && it->style == info.style)
        *it = info;
    else
        m_GlyphCache.insert(it, info);
}

// Rebuilds both caches from m_CharacterRects, so it must follow any direct change to those
// records.
void Font::CacheRects()
{
    m_AsciiCache.assign(256, CharacterInfo());
    m_GlyphCache.clear();
    for (const CharacterInfo& info : m_CharacterRects)
        AddRectToCache(info);
}

void Font::AddCharacterInfoEntry(const Rectf& uv, const Rectf& vert, float advance, unsigned int character,
                                 bool flipped, int size, unsigned int style)
{
    CharacterInfo info;
    // Number and size are reduced just as GetGlyphNo and NormalizeRequest reduce a request,
    // otherwise the new record would never be found. The fresh stamp lets the glyph survive a
    // rebuild in the same frame.
    info.index = character - unsigned(m_AsciiStartOffset);
    info.uv = uv;
    info.vert = vert;
    info.width = advance;
    info.flipped = flipped;
    info.size = size == m_FontSize ? 0 : size;
    info.style = style;
    info.lastUsedInFrame = CurrentFrame();
    m_CharacterRects.push_back(info);
    AddRectToCache(info);
}

bool Font::GetCharacterBitmap(unsigned int character, int size, unsigned int style, GlyphBitmap& out)
{
    if (size == 0)
        size = m_FontSize;
    // The font's own names and its fallbacks come first, and the built-in font is asked only when
    // they have no face for the character.
    const DynamicFace* face =
        m_DynamicFontData.GetFaceForCharacter(m_FontNames, ResolveFallbacks(), int(style), character);
    if (face == nullptr)
    {
        // The built-in font serves what the font's own faces lack.
        BuiltinResourceManager& resources = GetBuiltinResourceManager();
        Object* builtin = resources.IsInitialized() && resources.GetResourceInstanceID(ClassID_Font, "Arial.ttf") != 0
                              ? resources.GetResource(ClassID_Font, "Arial.ttf")
                              : nullptr;
        // When this font is itself the built-in one, the search above has already covered its
        // faces.
        if (builtin != nullptr && builtin != this && builtin->IsDerivedFrom(ClassID_Font))
        {
            Font& arial = static_cast<Font&>(*builtin);
            face = arial.m_DynamicFontData.GetFaceForCharacter(arial.m_FontNames, arial.ResolveFallbacks(),
                                                                int(style), character);
        }
    }
    if (face == nullptr)
        return false;
    // This font's ascent is passed whichever face serves, so glyphs from different faces are
    // measured from the same line. A glyph without pixels returns false but may leave its advance
    // in out, which AddCharacterToTexture uses.
    return face->Rasterize(character, size, style, m_FontRenderingMode, m_Ascent, out) && !out.pixels.empty();
}

Texture2D* Font::GetAtlasTexture() const
{
    Texture* texture = m_Texture;
    return texture != nullptr && texture->IsDerivedFrom(ClassID_Texture2D) ? static_cast<Texture2D*>(texture)
                                                                            : nullptr;
}

void Font::UploadToAtlas(Texture2D& texture, const uint8_t* pixels, int x, int y, int width, int height) const
{
    // The texture's stored colour space matters only when rendering in linear space; otherwise 0
    // is passed. The data is one byte per pixel with no row padding, so its size is width times
    // height.
    const int colorSpace = Texture::GetActiveColorSpace() == kLinearColorSpace ? texture.GetStoredColorSpace() : 0;
    GetGfxDevice().UploadTextureSubData2D(texture.GetTextureID(), pixels, width * height, 0, x, y, width, height,
                                          kTexFormatAlpha8, colorSpace);
}

bool Font::AddCharacterToTexture(unsigned int character, int size, unsigned int style)
{
    GlyphBitmap glyph;
    // The default style affects only the rasterising. The record is kept under the requested
    // style, the one later lookups will use.
    if (!GetCharacterBitmap(character, size, style | m_DefaultStyle, glyph))
    {
        // Whatever no face renders, or renders without ink but with an
        // advance, still gets a record: it is not rasterised again.
        const int advance = glyph.pixels.empty() && glyph.width * glyph.height == 0 ? glyph.advance : 0;
        const Rectf vert = advance != 0 ? glyph.vert : Rectf(0, 0, 0, 0);
        // Clearing the glyph removes any leftover sides, so an inkless record takes only a cell of
        // spacing and padding.
        glyph = GlyphBitmap();
        glyph.advance = advance;
        glyph.vert = vert;
    }
    // Turning may swap the sides, so it must come before the cell is sized and the pixels are
    // uploaded.
    OrientForAtlas(glyph);
    const int p = m_CharacterPadding;
    // Grows the quad by the padding on each side; y is the top edge and the height is negative.
    // With a padding of 1, (2, -3, 10, -12) becomes (1, -2, 12, -14).
    const Rectf vert(glyph.vert.x - float(p), glyph.vert.y + float(p), glyph.vert.width + float(2 * p),
                     glyph.vert.height - float(2 * p));
    int cellX = 0;
    int cellY = 0;
    // The spacing enlarges the cell but not the uv, which leaves a gap between neighbours. When
    // there is no room nothing has been uploaded or recorded yet, so the caller can rebuild and
    // try again.
    if (!m_Atlas.Place(glyph.width + m_CharacterSpacing + 2 * p, glyph.height + m_CharacterSpacing + 2 * p, cellX,
                       cellY))
        return false;
    if (!glyph.pixels.empty())
        if (Texture2D* texture = GetAtlasTexture())
            UploadToAtlas(*texture, glyph.pixels.data(), cellX + p, cellY + p, glyph.width, glyph.height);
    const float tw = float(m_Atlas.GetWidth());
    const float th = float(m_Atlas.GetHeight());
    // The rectangle starts at the cell's far edge and runs back with a negative height. A glyph 8
    // wide and 12 high at (10, 20), unpadded in a 256 by 256 atlas, gets (10/256, 32/256, 8/256,
    // -12/256).
    const Rectf uv(float(cellX) / tw, float(cellY + glyph.height + 2 * p) / th, float(glyph.width + 2 * p) / tw,
                   -float(glyph.height + 2 * p) / th);
    AddCharacterInfoEntry(uv, vert, float(glyph.advance), character, glyph.flipped, size, style);
    return true;
}

bool Font::ResetCachedTexture()
{
    if (!IsDynamic())
        return true;
    // Records and caches go together, since both refer to atlas cells that are about to be wiped.
    // They stay empty even if a later step fails.
    m_CharacterRects.clear();
    CacheRects();
    // An atlas grown beyond the device's limit fails here, which ends the retry loop in
    // CacheFontForText.
    if (!m_Atlas.CheckSize(gGraphicsCaps.maxTextureSize))
        return false;
    Texture2D* texture = GetAtlasTexture();
    if (texture == nullptr)
        return false;
    // The atlas lives on the device only: nothing on the CPU side to reload.
    texture->SetIsUnreloadable(true);
    const int width = m_Atlas.GetWidth();
    const int height = m_Atlas.GetHeight();
    // An uploaded texture of the right size is reused; otherwise it is set up again at the atlas
    // size.
    if (texture->GetDataWidth() != width || texture->GetDataHeight() != height || !texture->IsUploaded())
    {
        if (!texture->InitTexture(width, height, kTexFormatAlpha8, 0, 1))
            return false;
        texture->UpdateImageData();
    }
    // Glyph uploads cover only their own pixels, so without this the old contents would show
    // through in the padding of new glyphs.
    const std::vector<uint8_t> zeros(size_t(width) * size_t(height), 0);
    UploadToAtlas(*texture, zeros.data(), 0, 0, width, height);
    m_Atlas.StartEmpty(m_FontSize);
    return true;
}

// Lists the text's characters first, at their original positions, then each cached glyph stamped
// in this frame. A glyph may appear twice; the second time it is found in the texture and costs no
// space.
std::vector<Font::UsedCharacter> Font::CollectAllUsedCharacters(const uint16_t* characters, int length) const
{
    std::vector<UsedCharacter> used;
    for (int i = 0; i < length; ++i)
        used.push_back(UsedCharacter{characters[i], -1, -1});
    const int frame = CurrentFrame();
    auto collect = [&](const CharacterInfo& info) {
        // Adding the offset undoes the subtraction made when the record was stored: with an offset
        // of 32, glyph 33 is character 65 again.
        if (info.lastUsedInFrame == frame)
            used.push_back(UsedCharacter{info.index + unsigned(m_AsciiStartOffset), info.size, int(info.style)});
    };
    // Empty slots have neither an advance nor a uv width. They must be skipped, because their
    // stamp of 0 would match frame 0.
    for (const CharacterInfo& info : m_AsciiCache)
        if (info.width != 0 || info.uv.width != 0)
            collect(info);
    for (const CharacterInfo& info : m_GlyphCache)
        collect(info);
    return used;
}

bool Font::CacheFontForText(const uint16_t* characters, int length, int size, unsigned int style,
                            const std::vector<TextFormatChange>* formatChanges)
{
    if (!IsDynamic())
        return true;
    if (GetAtlasTexture() == nullptr)
    {
        ResetCachedTexture();
        return false;
    }
    length = std::max(length, 0);
    // A tag's size 0 is the text's own size, as the layout reads it: the
    // glyphs cached are the ones it then draws.
    const int textSize = size == 0 ? m_FontSize : size;
    std::vector<UsedCharacter> list;
    bool haveList = false;
    bool rebuilt = false;
    int largest = 0;
    // The first pass covers just the text. After a failure each pass starts over with an empty
    // atlas and the full list, until everything fits or the reset fails.
    for (;;)
    {
        bool failed = false;
        // The stack and the tag position are made anew in each pass, because each one replays the
        // tags from the start of the text.
        FormatStack stack(TextFormat{style, ColorRGBA32(255, 255, 255, 255), textSize, 0});
        size_t nextChange = 0;
        const size_t count = haveList ? list.size() : size_t(length);
        for (size_t i = 0; i < count && !failed; ++i)
        {
            // The list starts with the text itself: the same positions carry
            // the same tags.
            if (formatChanges != nullptr && i < size_t(length))
            {
                bool skipped = false;
                while (nextChange < formatChanges->size() && size_t((*formatChanges)[nextChange].startPosition) <= i)
                {
                    const TextFormatChange& change = (*formatChanges)[nextChange++];
                    stack.Push(change);
                    // Jumps to the last character of the tag, and the loop's own step then moves
                    // past it. A tag at 3 that skips 3 characters sets i to 5, so the next one
                    // looked at is 6, where another tag may begin.
                    if (size_t(change.startPosition) + size_t(change.skipCount) > i)
                    {
                        i = size_t(change.startPosition) + size_t(change.skipCount) - 1;
                        skipped = true;
                    }
                }
                if (skipped)
                    continue;
            }
            unsigned int character = haveList ? list[i].character : characters[i];
            int glyphSize = stack.Top().size == 0 ? textSize : stack.Top().size;
            unsigned int glyphStyle = stack.Top().style;
            // Entries collected from the caches carry their own size and style. The text's own
            // entries have -1 and keep what the tags set.
            if (haveList && list[i].size != -1)
            {
                glyphSize = list[i].size == 0 ? m_FontSize : list[i].size;
                glyphStyle = unsigned(list[i].style);
            }
            largest = std::max(largest, glyphSize);
            // The order matters: control characters are passed over, the lookup stamps a glyph
            // that is already there, and only a missing one is added.
            if (HasCharacterDynamic(character) && !HasCharacterInTexture(character, glyphSize, glyphStyle) &&
                !AddCharacterToTexture(character, glyphSize, glyphStyle))
                failed = true;
        }
        if (!failed)
            break;
        if (!haveList)
        {
            // The list must be collected before ResetCachedTexture, which clears the caches it is
            // read from.
            list = CollectAllUsedCharacters(characters, length);
            haveList = true;
            // If much of the atlas is stale, emptying it is enough. With 100 records, a list of 70
            // keeps the size while a list of 85 grows it. A failure after that means the list
            // itself does not fit, so each further pass grows the atlas.
            if (double(list.size()) > 0.8 * double(m_CharacterRects.size()))
                GrowTexture(largest);
        }
        else
            GrowTexture(largest);
        if (!ResetCachedTexture())
            return false;
        rebuilt = true;
    }
    if (rebuilt)
    {
        // The glyphs have moved, so the meshes are refreshed first and the scripts are told after
        // that. The refresh can enter this method again, which is why the depth is taken before
        // the call.
        const int depth = ++gRebuildNesting;
        ApplyToMeshes();
        --gRebuildNesting;
        if (depth == 1)
            InvokeFontTextureRebuiltCallback();
    }
    return true;
}

// ---- notices ----

void Font::SetTextureRebuiltCallback(TextureRebuiltCallback callback)
{
    gTextureRebuilt = callback;
}

void Font::SetApplyToMeshesCallback(ApplyToMeshesCallback callback)
{
    gApplyToMeshes = callback;
}

void Font::InvokeFontTextureRebuiltCallback()
{
    if (gTextureRebuilt != nullptr)
        gTextureRebuilt(*this);
}

void ApplyToMeshes()
{
    if (gApplyToMeshes != nullptr)
        gApplyToMeshes();
}

Font* GetBuiltinFont()
{
    // A PPtr is resolved on each call, so a font that no longer resolves is looked up again. A
    // failed search is not remembered either, and a later call can still succeed.
    static PPtr<Font> remembered;
    if (Font* font = remembered)
        return font;
    BuiltinResourceManager& resources = GetBuiltinResourceManager();
    if (!resources.IsInitialized() || resources.GetResourceInstanceID(ClassID_Font, "Arial.ttf") == 0)
        return nullptr;
    Object* found = resources.GetResource(ClassID_Font, "Arial.ttf");
    if (found == nullptr || !found->IsDerivedFrom(ClassID_Font))
        return nullptr;
    remembered = PPtr<Font>(static_cast<Font*>(found));
    return static_cast<Font*>(found);
}

// Empties the dynamic fonts' atlases; fixed fonts return at once. Glyphs come back as refreshed
// texts ask for them, so the meshes are notified once, after all the resets.
void Font::LoadAllFonts()
{
    std::vector<Object*> fonts;
    Object::FindObjectsOfType(ClassID_Font, &fonts);
    for (Object* font : fonts)
        static_cast<Font*>(font)->ResetCachedTexture();
    ApplyToMeshes();
}
}  // namespace TextRenderingPrivate

void RegisterClass_Font()
{
    using TextRenderingPrivate::Font;
    // Ties the FreeType library's start and end to the class callbacks, so InitializeClass and
    // CleanupClass need no other caller.
    RegisterInitializeClassCallback(ClassID_Font, &Font::RegisterClass, &Font::InitializeClass, nullptr,
                                    &Font::CleanupClass);
}
