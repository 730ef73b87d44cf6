/*
 * Opens fonts with FreeType and turns single characters into 8-bit coverage bitmaps for an atlas.
 * Open is the common way in: memory and file loading both end there, and the face it returns owns
 * the font bytes. Rasterize sets style, size and glyph on the shared FreeType face, then copies
 * the result into the caller's GlyphBitmap, which OrientForAtlas may turn afterwards. The face's
 * size is cached in m_Size, so any code that changes the size must reset that field, as GetMetrics
 * does.
 */
#include "Runtime/TextRendering/DynamicFace.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include <ft2build.h>
#include <freetype/freetype.h>
#include <freetype/ftbitmap.h>
#include <freetype/tttables.h>

#include "Runtime/TextRendering/FreeTypeLibrary.h"
#include "Runtime/Utilities/LogAssert.h"

namespace TextRenderingPrivate
{
namespace
{
constexpr int kLoadNoHinting = 2;
// Bits 16 to 19 of the load flags carry the render mode, which Rasterize takes out again: 0x20000
// gives 2, monochrome, and the other flags give 0, normal.
constexpr int kLoadTargetMono = 0x20000;

int LoadFlagsFor(int renderingMode)
{
    switch (renderingMode)
    {
        case 0:
        case 3:
            return kLoadNoHinting;
        case 1:
            return 0;
        case 2:
            return kLoadTargetMono;
        default:
            ErrorString("Unknown font rendering mode.");
            return kLoadTargetMono;
    }
}

void Clear(GlyphBitmap& glyph)
{
    glyph.width = 0;
    glyph.height = 0;
    glyph.vert = Rectf(0, 0, 0, 0);
    glyph.advance = 0;
    glyph.flipped = false;
    glyph.pixels.clear();
}

// Copies the slot's bitmap tight into out, as 8-bit coverage 0..255.
bool CopyGray(FT_Library library, const FT_Bitmap& source, GlyphBitmap& out)
{
    FT_Bitmap converted;
    // Initialised even when no conversion follows, so that FT_Bitmap_Done is valid on every path.
    FT_Bitmap_Init(&converted);
    const FT_Bitmap* bitmap = &source;
    if (source.pixel_mode != FT_PIXEL_MODE_GRAY)
    {
        if (FT_Bitmap_Convert(library, &source, &converted, 4) != 0)
        {
            FT_Bitmap_Done(library, &converted);
            return false;
        }
        bitmap = &converted;
    }
    const int width = int(bitmap->width);
    const int height = int(bitmap->rows);
    const int grays = bitmap->num_grays;
    out.width = width;
    out.height = height;
    out.pixels.resize(size_t(width) * size_t(height));
    for (int row = 0; row < height; ++row)
    {
        // Rows are stepped by pitch, which may include padding, while the target rows are exactly
        // width bytes apart.
        const unsigned char* line = bitmap->buffer + ptrdiff_t(row) * bitmap->pitch;
        uint8_t* target = out.pixels.data() + size_t(row) * size_t(width);
        // Full-range rows are copied as they are. Others are stretched: with 2 levels, 1 becomes
        // 255; with 4 levels, 2 becomes 170. Fewer than 2 levels would make the divisor zero or
        // negative.
        if (grays == 256 || grays < 2)
            std::memcpy(target, line, size_t(width));
        else
            for (int x = 0; x < width; ++x)
                target[x] = uint8_t(line[x] * 255 / (grays - 1));
    }
    FT_Bitmap_Done(library, &converted);
    return true;
}
}  // namespace

std::unique_ptr<DynamicFace> DynamicFace::Open(std::vector<uint8_t> bytes, int index)
{
    FT_Library library = GetFreeTypeLibrary();
    if (library == nullptr && Ludra_FT_Init_FreeType())
        library = GetFreeTypeLibrary();
    if (library == nullptr || bytes.empty() || bytes.size() > kMaxFontFileBytes || index < 0)
        return nullptr;
    std::unique_ptr<DynamicFace> face(new DynamicFace());
    // FreeType reads from this buffer for as long as the face is open and makes no copy, so the
    // bytes must belong to the face object before it is opened.
    face->m_Bytes = std::move(bytes);
    if (FT_New_Memory_Face(library, face->m_Bytes.data(), FT_Long(face->m_Bytes.size()), FT_Long(index),
                           &face->m_Face) != 0)
    {
        face->m_Face = nullptr;
        return nullptr;
    }
    face->m_Family = face->m_Face->family_name != nullptr ? face->m_Face->family_name : "";
    face->m_Style = ((face->m_Face->style_flags & FT_STYLE_FLAG_BOLD) ? kStyleBold : 0u) |
                    ((face->m_Face->style_flags & FT_STYLE_FLAG_ITALIC) ? kStyleItalic : 0u);
    return face;
}

// Copies the bytes, so the caller may free its own, and opens the first face. Unlike FromFile it
// logs a failure.
std::unique_ptr<DynamicFace> DynamicFace::FromMemory(const uint8_t* bytes, size_t size)
{
    std::unique_ptr<DynamicFace> face;
    if (bytes != nullptr && size > 0 && size <= kMaxFontFileBytes)
        face = Open(std::vector<uint8_t>(bytes, bytes + size), 0);
    if (face == nullptr)
        ErrorString("Failed to load font from memory");
    return face;
}

// An empty result stands for every failure, including a file over the size limit and a short read;
// Open then rejects it.
std::vector<uint8_t> ReadFontFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return bytes;
    if (std::fseek(file, 0, SEEK_END) == 0)
    {
        const long size = std::ftell(file);
        if (size > 0 && size_t(size) <= kMaxFontFileBytes && std::fseek(file, 0, SEEK_SET) == 0)
        {
            bytes.resize(size_t(size));
            if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
                bytes.clear();
        }
    }
    std::fclose(file);
    return bytes;
}

std::unique_ptr<DynamicFace> DynamicFace::FromFile(const std::string& path, int index)
{
    return Open(ReadFontFile(path), index);
}

bool DynamicFace::ReadMetadata(const std::string& path, int index, FontFaceMetadata& out)
{
    std::unique_ptr<DynamicFace> face = FromFile(path, index);
    if (face == nullptr)
        return false;
    const FT_Face f = face->m_Face;
    out.faceCount = int(f->num_faces);
    out.family = f->family_name != nullptr ? f->family_name : "";
    out.styleName = f->style_name != nullptr ? f->style_name : "";
    // The low 16 bits hold the style; FreeType keeps the count of named instances above them.
    out.styleFlags = int(f->style_flags & 0xFFFF);
    out.faceFlags = int(f->face_flags);
    // Without an OS/2 table, or with a weight of 0 in it, out.weight keeps the value the caller
    // gave it.
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2)); os2 != nullptr && os2->usWeightClass != 0)
        out.weight = int(os2->usWeightClass);
    return true;
}

void DynamicFace::GetMetrics(int size, float& ascent, float& lineSpacing) const
{
    m_Size = 0;  // the next glyph sets its own size again
    FT_Set_Pixel_Sizes(m_Face, FT_UInt(size > 0 ? size : 0), 0);
    // Fonts without outlines can report 0 units per em; 1 avoids the division by zero.
    const float unitsPerEM = m_Face->units_per_EM != 0 ? float(m_Face->units_per_EM) : 1.0f;
    const float yPixelsPerEM = float(m_Face->size->metrics.y_ppem);
    // Font units to pixels: an ascender of 1536 at 2048 units per em and 16 pixels gives 12.
    ascent = float(m_Face->ascender) * yPixelsPerEM / unitsPerEM;
    lineSpacing = yPixelsPerEM * float(m_Face->height) / unitsPerEM;
}

DynamicFace::~DynamicFace()
{
    // Runs before the members are destroyed, so the font bytes are still there while FreeType
    // closes the face.
    if (m_Face != nullptr)
        FT_Done_Face(m_Face);
}

bool DynamicFace::HasCharacter(uint32_t character) const
{
    // Index 0 is the font's missing-glyph entry.
    return FT_Get_Char_Index(m_Face, character) != 0;
}

bool DynamicFace::Rasterize(uint32_t character, int size, uint32_t style, int renderingMode, float ascent,
                            GlyphBitmap& out) const
{
    // Cleared, not replaced: the pixel buffer of one glyph serves the next.
    Clear(out);
    FT_Matrix transform;
    // 16.16 fixed point: 81920 widens by 1.25 and 16384 slants by 0.25, each only if the face
    // lacks that style itself. The transform stays on the face, so it is set on every call, plain
    // glyphs included.
    transform.xx = (style & kStyleBold) && !(m_Style & kStyleBold) ? 81920 : 65536;
    transform.xy = (style & kStyleItalic) && !(m_Style & kStyleItalic) ? 16384 : 0;
    transform.yx = 0;
    transform.yy = 65536;
    FT_Set_Transform(m_Face, &transform, nullptr);
    if (size <= 0 || size > kMaxGlyphSize)
        return false;
    // The face keeps its size: set again only when it changes.
    if (size != m_Size)
    {
        // Reset first, so a failed change is not taken for a valid cached size by the next call.
        m_Size = 0;
        // The size is in 1/64 points, and at 72 dpi a point is a pixel: 20 becomes 1280.
        if (FT_Set_Char_Size(m_Face, 0, FT_F26Dot6(size) * 64, 72, 72) != 0)
            return false;
        m_Size = size;
    }
    const FT_UInt index = FT_Get_Char_Index(m_Face, character);
    if (index == 0)
        return false;
    const int flags = LoadFlagsFor(renderingMode);
    if (FT_Load_Glyph(m_Face, index, flags) != 0)
        return false;
    FT_GlyphSlot slot = m_Face->glyph;
    // Glyphs stored as bitmaps in the font are already pixels and skip rendering.
    if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(slot, FT_Render_Mode((flags >> 16) & 15)) != 0)
        return false;
    if (!CopyGray(m_Face->glyph->library, slot->bitmap, out))
    {
        Clear(out);
        return false;
    }
    // The top edge is measured from the ascent, and the height runs downwards: a bitmap top of 10
    // with ascent 12 gives y -2.
    out.vert = Rectf(float(slot->bitmap_left), float(slot->bitmap_top) - ascent, float(out.width), -float(out.height));
    // Rounds 1/64 pixels to the nearest whole: 650 gives 10, 672 gives 11.
    out.advance = int(std::floor(float(slot->advance.x) / 64.0f + 0.5f));
    if (out.width * out.height == 0)
        out.pixels.clear();
    // A glyph without pixels, such as a space, also succeeds, because its advance still counts.
    return true;
}

// Makes wide glyphs tall by mirroring them across a diagonal, which is not a plain rotation. For 3
// by 2 pixels, the first source pixel goes to index 2 * 2 + 1 = 5 and the last to 0. Square and
// tall glyphs stay as they are, and flipped tells the two cases apart.
void OrientForAtlas(GlyphBitmap& glyph)
{
    if (glyph.width <= glyph.height)
        return;
    const int w = glyph.width;
    const int h = glyph.height;
    // Swapped with the glyph's own buffer below: both stay allocated for the
    // glyphs that follow.
    thread_local std::vector<uint8_t> turned;
    turned.resize(glyph.pixels.size());
    // The result is h wide and w tall.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            turned[size_t(w - 1 - x) * size_t(h) + size_t(h - 1 - y)] = glyph.pixels[size_t(y) * size_t(w) + size_t(x)];
    glyph.pixels.swap(turned);
    glyph.width = h;
    glyph.height = w;
    glyph.flipped = true;
}
}  // namespace TextRenderingPrivate
