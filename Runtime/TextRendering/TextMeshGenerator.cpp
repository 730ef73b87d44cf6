/*
 * Lays text out into meshes and caches them by text, font and settings. Get normalises its
 * arguments before it searches, so requests that come out equal share an entry; a miss runs
 * Generate, which lays the text out with NativeTextGenerator and passes the vertices to
 * SetMeshData. A hit renews the frame stamp that GarbageCollect judges by. The offset and cursor
 * methods then work from the rectangle and cursor positions kept from the layout, without laying
 * the text out again.
 */
#include "Runtime/TextRendering/TextMeshGenerator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/NativeTextGenerator.h"
#include "Runtime/Utilities/LogAssert.h"

namespace TextRenderingPrivate
{
namespace
{
// Main thread only: a plain list in creation order.
std::vector<TextMeshGenerator*> gCache;

// Without a time manager the frame is 0, so entries stamped under the same condition do not age.
int RenderFrame()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetRenderFrameCount() : 0;
}

int TruncatedTabSize(float tabSize)
{
    // Written as a negation so that NaN also gives 0. The cap below keeps the conversion inside
    // int's range; 4.7 becomes 4.
    if (!(tabSize > 0))
        return 0;
    return tabSize >= 1e6f ? 1000000 : int(tabSize);
}
}  // namespace

TextMeshGenerator* TextMeshGenerator::Get(const std::u16string& text, Font* font, int anchor, int alignment,
                                          float wrapWidth, float tabSize, float lineSpacing, bool richText,
                                          bool pixelCorrect, ColorRGBA32 color, int fontSize, int fontStyle)
{
    if (font == nullptr)
        font = GetBuiltinFont();
    if (font == nullptr)
        return nullptr;
    bool overridden = false;
    // Dropped before the search, so a fixed font asked for size 12 shares the entry made without a
    // size. The warning waits until a miss is certain.
    if (!font->IsDynamic() && (fontSize != 0 || fontStyle != 0))
    {
        overridden = true;
        fontSize = 0;
        fontStyle = 0;
    }
    // Out-of-range values index no table.
    if (anchor < 0 || anchor > kAnyTextAnchor)
        anchor = 0;
    if (alignment < 0 || alignment > 3)
        alignment = 0;
    // Runs after the anchor is brought into range, since it takes the anchor's column: anchor 5
    // gives 5 % 3 = 2, right.
    if (alignment == 3)
        alignment = anchor % 3;

    const int fontID = font->GetInstanceID();
    const int frame = RenderFrame();
    for (TextMeshGenerator* entry : gCache)
    {
        if (entry->m_Font.GetInstanceID() != fontID)
            continue;
        // With any anchor, both comparisons are skipped and the oldest entry that matches the rest
        // is taken, whatever its alignment.
        if (anchor != kAnyTextAnchor && (entry->m_Anchor != anchor || entry->m_Alignment != alignment))
            continue;
        // The cheap comparisons come first; the characters are compared only when all else,
        // including the length, is equal.
        if (entry->m_WrapWidth == wrapWidth && entry->m_TabSize == tabSize && entry->m_LineSpacing == lineSpacing &&
            entry->m_Text.size() == text.size() && entry->m_FontSize == fontSize &&
            entry->m_FontStyle == fontStyle && entry->m_RichText == richText &&
            entry->m_PixelCorrect == pixelCorrect && entry->m_Color.GetUInt32() == color.GetUInt32() &&
            entry->m_Text == text)
        {
            entry->m_LastUsedFrame = frame;
            return entry;
        }
    }

    // Reached only on a miss, so a text drawn every frame does not log the warning each time.
    if (overridden)
        WarningString("Font size and style overrides are only supported for dynamic fonts.");
    TextMeshGenerator* entry = new TextMeshGenerator();
    entry->m_Font = PPtr<Font>(font);
    entry->m_Text = text;
    // GetTextOffset works with anchors 0 to 8, so the wildcard itself is not stored.
    entry->m_Anchor = anchor == kAnyTextAnchor ? 0 : anchor;
    entry->m_Alignment = alignment;
    entry->m_WrapWidth = wrapWidth;
    entry->m_TabSize = tabSize;
    entry->m_LineSpacing = lineSpacing;
    entry->m_RichText = richText;
    entry->m_PixelCorrect = pixelCorrect;
    entry->m_Color = color;
    entry->m_FontSize = fontSize;
    entry->m_FontStyle = fontStyle;
    entry->Generate(*font);
    // Generating may flush the cache (a rebuilt atlas): the stamp is taken after.
    entry->m_LastUsedFrame = RenderFrame();
    // Added only once it is complete: a flush during Generate would otherwise delete the entry
    // being built.
    gCache.push_back(entry);
    return entry;
}

void TextMeshGenerator::GarbageCollect()
{
    const int frame = RenderFrame();
    // Walks backwards so that erasing shifts only entries already visited. An entry last used in
    // frame 10 survives frame 15 (difference 5) and goes in frame 16.
    for (size_t k = gCache.size(); k-- > 0;)
    {
        if (frame - gCache[k]->m_LastUsedFrame > 5)
        {
            delete gCache[k];
            gCache.erase(gCache.begin() + std::ptrdiff_t(k));
        }
    }
}

void TextMeshGenerator::Flush()
{
    // Destroying a mesh may reach code that looks the cache up again.
    std::vector<TextMeshGenerator*> entries;
    entries.swap(gCache);
    for (TextMeshGenerator* entry : entries)
        delete entry;
}

size_t TextMeshGenerator::GetCacheSize()
{
    return gCache.size();
}

TextMeshGenerator::~TextMeshGenerator()
{
    // The engine's shutdown destroys every object before the module's
    // clean-up flushes the cache: the mesh may be gone already.
    if (m_Mesh != nullptr && Object::IDToPointer(m_MeshID) == m_Mesh)
        DestroySingleObject(m_Mesh);
}

void TextMeshGenerator::Generate(Font& font)
{
    TextGenerationParams params;
    params.color = m_Color;
    params.fontSize = m_FontSize;
    // Only the width limits the layout; the height is left practically unbounded.
    params.extents = Vector2f(m_WrapWidth, std::numeric_limits<float>::max());
    params.richText = m_RichText;
    params.style = unsigned(m_FontStyle);
    params.lineSpacing = m_LineSpacing;
    params.alignment = m_Alignment;
    params.tabSize = TruncatedTabSize(m_TabSize);
    params.pixelCorrect = m_PixelCorrect;
    params.scale = 1.0f;
    params.generateOutOfBounds = false;
    std::vector<UI::UIVertex> vertices;
    NativeTextGenerator generator(m_Text, font, params, vertices);
    generator.Setup();
    // Room for two triangles per character in the first material's list. The count is read after
    // Setup and before the text is processed.
    generator.GetIndices(0).reserve(size_t(generator.GetCharacterCount()) * 6);
    generator.ProcessString();
    // Has to be set before SetMeshData, which derives the mesh's bounds from it.
    m_Rect = generator.GetBounds();
    SetMeshData(generator, vertices);
}

void TextMeshGenerator::SetMeshData(const NativeTextGenerator& generator, const std::vector<UI::UIVertex>& vertices)
{
    if (m_Mesh == nullptr)
    {
        m_Mesh = static_cast<Mesh*>(Object::Produce(ClassID_Mesh, 0, kMemBaseObject, kCreateAndRegister));
        m_Mesh->Reset();
        m_Mesh->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        m_Mesh->SetHideFlags(Object::kHideFlagsHideAndDontSave);
        m_Mesh->SetBufferLabel(kGfxBufferLabelInternal);
        // Remembered separately because the destructor cannot ask a mesh for its ID once that mesh
        // may have been destroyed.
        m_MeshID = m_Mesh->GetInstanceID();
    }
    else
        m_Mesh->Clear(false);

    const uint32_t count = uint32_t(vertices.size());
    std::vector<Vector3f> positions(count);
    std::vector<ColorRGBA32> colors(count);
    std::vector<Vector2f> uvs(count);
    for (uint32_t k = 0; k < count; ++k)
    {
        positions[k] = vertices[k].position;
        colors[k] = vertices[k].color;
        uvs[k] = vertices[k].uv0;
    }
    m_Mesh->SetVertices(positions.data(), count);
    m_Mesh->SetColors(colors.data(), count);
    m_Mesh->SetUv(0, uvs.data(), count);
    // One submesh per material, including those without indices, so that a submesh's number stays
    // equal to its material's number.
    m_Mesh->SetSubMeshCount(uint32_t(generator.GetMaterialCount()), false);
    for (int material = 0; material < generator.GetMaterialCount(); ++material)
    {
        const std::vector<uint16_t>& indices = generator.GetIndices(material);
        if (!indices.empty())
            m_Mesh->SetIndices(indices.data(), uint32_t(indices.size()), uint32_t(material), kPrimitiveTriangles);
    }
    const Vector3f corner(m_Rect.x + m_Rect.width, m_Rect.y + m_Rect.height, 0);
    // The box spans the origin and both corners of the rectangle, in whichever direction its width
    // and height run. A rectangle with x 5 and width 10 gives 0 to 15, so centre 7.5 and extent
    // 7.5.
    const Vector3f low(std::min({0.0f, m_Rect.x, corner.x}), std::min({0.0f, m_Rect.y, corner.y}), 0);
    const Vector3f high(std::max({0.0f, m_Rect.x, corner.x}), std::max({0.0f, m_Rect.y, corner.y}), 0);
    m_Mesh->SetBounds(AABB((low + high) * 0.5f, (high - low) * 0.5f));
    m_Mesh->SetChannelsDirty(m_Mesh->GetAvailableChannels(), true);
    m_CursorPositions = generator.GetCursorPositions();
}

// Column and row come from the anchor as remainder and quotient by 3. The text's height is taken
// off y, but its width is not taken off x: x is where the layout's origin goes, not the text's
// left edge.
Vector2f TextMeshGenerator::GetTextOffset(const Rectf& rect) const
{
    if (m_Anchor < 0 || m_Anchor > 8)
        return Vector2f(0, 0);
    const int column = m_Anchor % 3;
    const int row = m_Anchor / 3;
    const float h = m_Rect.height;
    float x = column == 0 ? rect.x : column == 1 ? rect.x + rect.width / 2 : rect.x + rect.width;
    float y = row == 0 ? rect.y : row == 1 ? rect.y + (rect.height - h) / 2 : rect.y + rect.height - h;
    if (m_PixelCorrect)
    {
        // Rounds to the nearest whole pixel, halves upwards: 2.5 becomes 3 and -2.5 becomes -2.
        x = std::floor(x + 0.5f);
        y = std::floor(y + 0.5f);
    }
    return Vector2f(x, y);
}

Vector2f TextMeshGenerator::GetCursorPosition(const Rectf& rect, int index) const
{
    if (m_CursorPositions.empty())
        return GetTextOffset(rect);
    // The text's length is limited before it is narrowed to int. Since the list is not empty here,
    // last is at least 0, as clamp requires.
    const int last = std::min(int(std::min<size_t>(m_Text.size(), kMaxTextCharacters)),
                              int(m_CursorPositions.size()) - 1);
    index = std::clamp(index, 0, last);
    const Vector2f offset = GetTextOffset(rect);
    const Vector2f& at = m_CursorPositions[size_t(index)];
    return Vector2f(at.x + offset.x, at.y + offset.y);
}

// A binary search over the cursor positions, which relies on them being ordered by row and, within
// a row, by x.
int TextMeshGenerator::GetCursorIndexAtPosition(const Rectf& rect, const Vector2f& point) const
{
    const Vector2f offset = GetTextOffset(rect);
    const Vector2f q(point.x - offset.x, point.y - offset.y);
    const Font* font = m_Font;
    float lineHeight = 0;
    if (font != nullptr)
    {
        const float spacing = font->GetLineSpacing();
        const int size = m_FontSize != 0 ? m_FontSize : font->GetFontSize();
        // Scales the font's spacing to the size in use: spacing 20 at font size 10 becomes 40 at
        // size 20. A zero size skips the division. If the font is gone, the height stays 0 and y
        // alone decides.
        lineHeight = size == 0 || font->GetFontSize() == 0 ? spacing : spacing * float(size) / float(font->GetFontSize());
        if (m_PixelCorrect)
            lineHeight = std::floor(lineHeight + 0.5f);
    }
    const int count = int(m_CursorPositions.size());
    int low = 0;
    int high = count - 1;
    while (low <= high)
    {
        const int m = low + (high - low) / 2;
        const Vector2f& at = m_CursorPositions[size_t(m)];
        // A row reaches from its y up to, but not including, y plus the line height; positions in
        // rows above or below the point are skipped by y alone.
        if (at.y <= q.y - lineHeight)
            low = m + 1;
        else if (at.y > q.y)
            high = m - 1;
        else
        {
            // A neighbour that is missing or in another row counts as very far away, so points
            // beyond either end of a line settle on that line's first or last position.
            const float right = m + 1 < count && m_CursorPositions[size_t(m + 1)].y == at.y
                                    ? m_CursorPositions[size_t(m + 1)].x
                                    : 10000.0f;
            const float left = m > 0 && m_CursorPositions[size_t(m - 1)].y == at.y ? m_CursorPositions[size_t(m - 1)].x
                                                                                   : -10000.0f;
            // Each position owns the span between the midpoints to its neighbours: with positions
            // at x 10 and 20, a point at 14 belongs to the first and one at 16 to the second.
            if (q.x > (at.x + right) / 2)
                low = m + 1;
            else if (q.x < (left + at.x) / 2)
                high = m - 1;
            else
                return m;
        }
    }
    // Nothing matched: below all rows high is still the last index, above them it has dropped to
    // -1 and becomes 0, as it does for an empty list.
    return std::max(high, 0);
}
}  // namespace TextRenderingPrivate
