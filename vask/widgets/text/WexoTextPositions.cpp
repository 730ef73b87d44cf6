// Character positions, the caret and the selection: the text laid out as
// the printer lays it out (settings, markup, symbols, wrapping, alignment),
// giving positions instead of glyph quads.
#include <cfloat>
#include <cmath>

#include "vask/widgets/text/UIFont.h"
#include "vask/widgets/text/WexoText.h"

namespace vask::widgets
{
using System::String;

namespace
{
// The width a character takes at i and how many further units it covers
// (a symbol's sequence), or a width of 0 for one that is skipped.
struct Step
{
    float width;
    int32_t extra;
};
}  // namespace

// A symbol is tried before the glyph and clears prev, so the character after it is not kerned. A
// glyph of width 0 leaves prev as it was, so the characters on either side of it can still form a
// kerning pair. A symbol of two characters returns an extra of 1.
static Step MeasureAt(String* text, int32_t i, int32_t n, int32_t& prev)
{
    const char16_t ch = text->Chars()[i];
    if (BMSymbol* sym = WexoText::useSymbols ? WexoText::GetSymbol(text, i, n) : nullptr; sym != nullptr)
    {
        prev = 0;
        return {static_cast<float>(sym->get_advance()) * WexoText::fontScale, sym->get_length() - 1};
    }
    const float w = WexoText::GetGlyphWidth(ch, prev);
    if (w != 0)
        prev = ch;
    return {w, 0};
}

// Gives a character with a width two positions at half the line's height: its left edge under i
// and its right edge under i + 1. With advances of 10, "ab" yields x 0, 10, 10, 20 and indices 0,
// 1, 1, 2. Both lists grow in step, which GetApproximateCharacterIndex relies on.
void WexoText::PrintApproximateCharacterPositions(String* text, BetterList<Vector3>* verts, BetterList<int32_t>* indices)
{
    if (String::IsNullOrEmpty(text))
        text = Placeholder();
    Prepare(text);
    float x = 0, y = 0;
    int32_t prev = 0;
    int32_t indexOffset = verts->size;
    const float halfSize = static_cast<float>(fontSize) * fontScale * 0.5f;
    const int32_t n = text->get_Length();
    for (int32_t i = 0; i < n; ++i)
    {
        // Added before the character is examined, so line feeds, control characters and markup
        // codes get a position too.
        verts->Add(Vector3(x, -y - halfSize, 0));
        indices->Add(i);
        const char16_t ch = text->Chars()[i];
        if (ch == u'\n')
        {
            if (alignment != Alignment::Left)
            {
                // x includes the spacing after the last character, which is not part of the line's
                // width: two advances of 10 with a spacing of 2 leave x at 24 for a line of 22.
                // The 1 is the number of vertices per position.
                Align(verts, indexOffset, x - finalSpacingX, 1);
                indexOffset = verts->size;
            }
            x = 0;
            y += finalLineHeight;
            prev = 0;
            continue;
        }
        if (ch < u' ')
        {
            prev = 0;
            continue;
        }
        if (encoding)
        {
            int32_t at = i;
            if (ParseSymbol(text, at))
            {
                // ParseSymbol leaves at just past the code, and the loop adds one again: for
                // "[ff0000]" at 0, at is 8 and i becomes 7. prev is kept, so kerning carries
                // across a code.
                i = at - 1;
                continue;
            }
        }
        const Step step = MeasureAt(text, i, n, prev);
        if (step.width == 0)
            continue;
        const float w = step.width + finalSpacingX;
        if (RoundAway(x + w) > regionWidth)
        {
            // The line is still empty, so moving to a new one would gain no room and the layout
            // ends here.
            if (x == 0)
                return;
            if (alignment != Alignment::Left && indexOffset < verts->size)
            {
                Align(verts, indexOffset, x - finalSpacingX, 1);
                indexOffset = verts->size;
            }
            // The left position of this character was added above and stays at the end of the old
            // line; only its right position falls on the new one.
            x = w;
            y += finalLineHeight;
        }
        else
            x += w;
        verts->Add(Vector3(x, -y - halfSize, 0));
        indices->Add(i + 1);
        i += step.extra;
    }
    if (alignment != Alignment::Left && indexOffset < verts->size)
        Align(verts, indexOffset, x - finalSpacingX, 1);
}

// Gives each laid out character one cell: a single index and two opposite corners, bottom-left
// then top-right, so index k belongs to vertices 2k and 2k + 1. The cell includes the spacing, so
// neighbours on a line touch without gaps.
void WexoText::PrintExactCharacterPositions(String* text, BetterList<Vector3>* verts, BetterList<int32_t>* indices)
{
    if (String::IsNullOrEmpty(text))
        text = Placeholder();
    Prepare(text);
    float x = 0, y = 0;
    int32_t prev = 0;
    int32_t indexOffset = verts->size;
    const float fs = static_cast<float>(fontSize) * fontScale;
    const int32_t n = text->get_Length();
    for (int32_t i = 0; i < n; ++i)
    {
        const char16_t ch = text->Chars()[i];
        if (ch == u'\n')
        {
            if (alignment != Alignment::Left)
            {
                Align(verts, indexOffset, x - finalSpacingX, 2);
                indexOffset = verts->size;
            }
            x = 0;
            y += finalLineHeight;
            prev = 0;
            continue;
        }
        if (ch < u' ')
        {
            prev = 0;
            continue;
        }
        if (encoding)
        {
            int32_t at = i;
            if (ParseSymbol(text, at))
            {
                i = at - 1;
                continue;
            }
        }
        Step step = MeasureAt(text, i, n, prev);
        if (step.width == 0)
            continue;
        float w = step.width + finalSpacingX;
        if (RoundAway(x + w) > regionWidth)
        {
            if (x == 0)
                return;
            if (alignment != Alignment::Left && indexOffset < verts->size)
            {
                Align(verts, indexOffset, x - finalSpacingX, 2);
                indexOffset = verts->size;
            }
            x = 0;
            y += finalLineHeight;
            // Laid out again on the new line, with no previous character:
            // one that does not fit an empty line either ends the layout.
            prev = 0;
            // The width can change here: a V kerned by -2 after an A measures 8, but 10 at the
            // start of a line.
            step = MeasureAt(text, i, n, prev);
            w = step.width + finalSpacingX;
            // The finished line was aligned above and nothing has been added since, so no vertices
            // are left unaligned.
            if (RoundAway(w) > regionWidth)
                return;
        }
        indices->Add(i);
        verts->Add(Vector3(x, -y - fs, 0));
        verts->Add(Vector3(x + w, -y, 0));
        x += w;
        // A symbol is one cell under its first index: for ":)" at 1 the next cell belongs to index
        // 3.
        i += step.extra;
    }
    if (alignment != Alignment::Left && indexOffset < verts->size)
        Align(verts, indexOffset, x - finalSpacingX, 2);
}

// Expects the corner pairs of PrintExactCharacterPositions. Edges count as inside, so a point on a
// shared edge goes to the earlier cell. A miss returns 0, the same as a hit on the first
// character.
int32_t WexoText::GetExactCharacterIndex(BetterList<Vector3>* verts, BetterList<int32_t>* indices, Vector2 pos)
{
    for (int32_t k = 0; k < indices->size && 2 * k + 1 < verts->size; ++k)
    {
        const Vector3 a = verts->get_Item(2 * k), b = verts->get_Item(2 * k + 1);
        if (a.x <= pos.x && pos.x <= b.x && a.y <= pos.y && pos.y <= b.y)
            return indices->get_Item(k);
    }
    return 0;
}

// The vertical distance decides first and the horizontal one only among equals, so a point far to
// the right of a short line still lands on that line. Equal distances keep the earlier position,
// and empty lists give 0.
int32_t WexoText::GetApproximateCharacterIndex(BetterList<Vector3>* verts, BetterList<int32_t>* indices, Vector2 pos)
{
    float bestDx = FLT_MAX, bestDy = FLT_MAX;
    int32_t best = 0;
    for (int32_t i = 0; i < verts->size; ++i)
    {
        const Vector3 v = verts->get_Item(i);
        const float dy = std::fabs(pos.y - v.y);
        if (dy > bestDy)
            continue;
        const float dx = std::fabs(pos.x - v.x);
        if (dy < bestDy || dx < bestDx)
        {
            bestDy = dy;
            bestDx = dx;
            best = i;
        }
    }
    return best < indices->size ? indices->get_Item(best) : 0;
}

// The caret stands at end, while the selection is the half-open range between the smaller and the
// larger index. Either list may be null to leave that part out. Quads run bottom-left, top-left,
// top-right, bottom-right.
void WexoText::PrintCaretAndSelection(String* text, int32_t start, int32_t end, BetterList<Vector3>* caret,
                                      BetterList<Vector3>* highlight)
{
    if (String::IsNullOrEmpty(text))
        text = Placeholder();
    Prepare(text);
    int32_t caretOffset = caret != nullptr ? caret->size : 0;
    int32_t highlightOffset = highlight != nullptr ? highlight->size : 0;
    const float fs = static_cast<float>(fontSize) * fontScale;
    const int32_t selStart = start < end ? start : end;
    const int32_t selEnd = start < end ? end : start;
    float x = 0, y = 0;
    int32_t prev = 0;
    bool highlighting = false, caretSet = false;
    Vector2 last0(0, 0), last1(0, 0);
    auto caretQuad = [&](float at) {
        caret->Add(Vector3(at - 1, -y - fs, 0));
        caret->Add(Vector3(at - 1, -y, 0));
        caret->Add(Vector3(at + 1, -y, 0));
        caret->Add(Vector3(at + 1, -y - fs, 0));
    };
    // An empty line end inside the selection: a quad 2 units wide.
    auto thinQuad = [&] {
        highlight->Add(Vector3(x, -y - fs, 0));
        highlight->Add(Vector3(x, -y, 0));
        highlight->Add(Vector3(x + 2, -y, 0));
        highlight->Add(Vector3(x + 2, -y - fs, 0));
    };
    // Completes the quad with the right edge of the last character laid out, so it must run before
    // last0 and last1 move on.
    auto closeHighlight = [&] {
        highlight->Add(Vector3(last1.x, last1.y, 0));
        highlight->Add(Vector3(last0.x, last0.y, 0));
        highlighting = false;
    };
    auto alignHighlight = [&] {
        if (highlight != nullptr && alignment != Alignment::Left && highlight->size > highlightOffset)
        {
            // Works in whole quads of 4 vertices, so an open highlight has to be closed first.
            // Moving the offset keeps this line from being shifted again with the next.
            Align(highlight, highlightOffset, x - finalSpacingX, 4);
            highlightOffset = highlight->size;
        }
    };
    auto endLine = [&](int32_t i) {
        if (caret != nullptr && caretSet)
        {
            if (alignment != Alignment::Left)
                Align(caret, caretOffset, x - finalSpacingX, 4);
            // The caret's line is done; clearing the pointer keeps later lines from aligning it
            // again.
            caret = nullptr;
        }
        if (highlight != nullptr)
        {
            if (highlighting)
                closeHighlight();
            else if (selStart <= i && i < selEnd)
                thinQuad();
            alignHighlight();
        }
        x = 0;
        y += finalLineHeight;
    };

    const int32_t n = text->get_Length();
    for (int32_t i = 0; i < n; ++i)
    {
        // Tested with >= because skipping a markup code can jump over end. It runs before any
        // wrap, so a caret in front of a character that moves down stays at the end of the old
        // line.
        if (caret != nullptr && !caretSet && i >= end)
        {
            caretQuad(x);
            caretSet = true;
        }
        const char16_t ch = text->Chars()[i];
        if (ch == u'\n')
        {
            endLine(i);
            prev = 0;
            continue;
        }
        if (ch < u' ')
        {
            prev = 0;
            continue;
        }
        if (encoding)
        {
            int32_t at = i;
            if (ParseSymbol(text, at))
            {
                i = at - 1;
                continue;
            }
        }
        float width;
        if (BMSymbol* sym = useSymbols ? GetSymbol(text, i, n) : nullptr; sym != nullptr)
            width = static_cast<float>(sym->get_advance()) * fontScale;
        else
        {
            width = GetGlyphWidth(ch, prev);
            if (width == 0)
                continue;
        }
        float v0x = x, v1x = x + width;
        float v0y = -y - fs, v1y = -y;
        if (RoundAway(v1x + finalSpacingX) > regionWidth)
        {
            if (x == 0)
                return;
            endLine(i);
            // endLine has changed x and y, so the edges are taken again for the new line.
            v0x = x;
            v1x = x + width;
            v0y = -y - fs;
            v1y = -y;
        }
        x += width + finalSpacingX;
        if (highlight != nullptr)
        {
            const bool inside = selStart <= i && i < selEnd;
            // Selecting 1 to 3 of "abcd" with advances of 10 opens the quad at x 10 on b and
            // closes it on d, with c's right edge at 30.
            if (!inside && highlighting)
                closeHighlight();
            else if (inside && !highlighting)
            {
                highlight->Add(Vector3(v0x, v0y, 0));
                highlight->Add(Vector3(v0x, v1y, 0));
                highlighting = true;
            }
        }
        last0 = Vector2(v1x, v0y);
        last1 = Vector2(v1x, v1y);
        prev = ch;
    }
    if (caret != nullptr)
    {
        // An end at or past the text's length is never reached in the loop, so the caret goes
        // after the last character.
        if (!caretSet)
            caretQuad(x);
        if (alignment != Alignment::Left)
            Align(caret, caretOffset, x - finalSpacingX, 4);
    }
    if (highlight != nullptr)
    {
        // Covers a selection that runs to the end of a text closed by a line feed: for "a\n" from
        // 0 to 2 the last, empty line still gets a thin quad.
        if (highlighting)
            closeHighlight();
        else if (selEnd == n && selStart < n)
            thinQuad();
        alignHighlight();
    }
}
}  // namespace vask::widgets
