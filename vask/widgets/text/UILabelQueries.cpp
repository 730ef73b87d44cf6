// The label's character queries and its caret and selection overlay.
#include "LudraEngine/Transform.h"
#include "vask/widgets/render/UIGeometry.h"
#include "vask/widgets/text/UILabel.h"

namespace vask::widgets
{
using LudraEngine::Color32;
using LudraEngine::KeyCode;

// Made on first use and shared by all labels, like the index list below. A query therefore has to
// finish and clear both before another one begins.
BetterList<UILabel::Vector3>* UILabel::TempVerts()
{
    if (mTempVerts == nullptr)
        mTempVerts = Kelto::New<BetterList<Vector3>>();
    return mTempVerts;
}

BetterList<int32_t>* UILabel::TempIndices()
{
    if (mTempIndices == nullptr)
        mTempIndices = Kelto::New<BetterList<int32_t>>();
    return mTempIndices;
}

int32_t UILabel::GetCharacterIndexAtPosition(Vector2 localPos, bool precise)
{
    if (!get_isValid())
        return 0;
    System::String* text = get_processedText();
    if (System::String::IsNullOrEmpty(text))
        return 0;
    // Comes after get_processedText on purpose: fetching the text may process it, which writes the
    // engine's settings and clears its fonts. Loading the settings first would leave them
    // overwritten for the printing below.
    UpdateWexoText();
    BetterList<Vector3>* verts = TempVerts();
    BetterList<int32_t>* indices = TempIndices();
    if (precise)
        WexoText::PrintExactCharacterPositions(text, verts, indices);
    else
        WexoText::PrintApproximateCharacterPositions(text, verts, indices);
    int32_t index = 0;
    if (verts->size > 0)
    {
        // The engine prints from its own origin, while localPos is in the widget's space. Without
        // this shift the point would be compared with positions that ignore pivot and alignment.
        ApplyOffset(verts, 0);
        index = precise ? WexoText::GetExactCharacterIndex(verts, indices, localPos)
                        : WexoText::GetApproximateCharacterIndex(verts, indices, localPos);
    }
    verts->Clear();
    indices->Clear();
    ClearPrinterFonts();
    return index;
}

int32_t UILabel::GetCharacterIndexAtWorld(Vector3 worldPos, bool precise)
{
    const Vector3 local = get_cachedTransform()->InverseTransformPoint(worldPos);
    return GetCharacterIndexAtPosition(Vector2(local.x, local.y), precise);
}

// Moves the caret geometrically: it finds the caret's printed position, shifts that point by the
// key and takes the nearest character. In "ab\ncd" with size 16 and no extra spacing, Up from
// index 4 raises the point by 16 and lands on index 1.
int32_t UILabel::GetCharacterIndex(int32_t currentIndex, KeyCode key)
{
    if (!get_isValid())
        return currentIndex;
    System::String* text = get_processedText();
    if (System::String::IsNullOrEmpty(text))
        return 0;
    const int32_t d = get_defaultFontSize();
    UpdateWexoText();
    BetterList<Vector3>* verts = TempVerts();
    BetterList<int32_t>* indices = TempIndices();
    WexoText::PrintApproximateCharacterPositions(text, verts, indices);
    if (verts->size > 0)
    {
        ApplyOffset(verts, 0);
        for (int32_t i = 0; i < indices->size; ++i)
        {
            if (indices->get_Item(i) != currentIndex)
                continue;
            Vector2 p(verts->get_Item(i).x, verts->get_Item(i).y);
            switch (key)
            {
            case KeyCode::UpArrow: p.y += static_cast<float>(d) + get_effectiveSpacingY(); break;
            case KeyCode::DownArrow: p.y -= static_cast<float>(d) + get_effectiveSpacingY(); break;
            // A shift of 1000 units is meant to pass the end of the line, so that the nearest
            // character is the line's first or last one.
            case KeyCode::Home: p.x -= 1000; break;
            case KeyCode::End: p.x += 1000; break;
            default: break;
            }
            const int32_t found = WexoText::GetApproximateCharacterIndex(verts, indices, p);
            // Finding the same index means that there is no line or character further that way.
            // Control then falls through to the second switch, which goes to the start or end of
            // the whole text: Up from index 1 on the first line gives 0.
            if (found != currentIndex)
            {
                verts->Clear();
                indices->Clear();
                ClearPrinterFonts();
                return found;
            }
            break;
        }
        verts->Clear();
        indices->Clear();
    }
    ClearPrinterFonts();
    switch (key)
    {
    case KeyCode::UpArrow:
    case KeyCode::Home: return 0;
    case KeyCode::DownArrow:
    case KeyCode::End: return text->get_Length();
    default: return currentIndex;
    }
}

void UILabel::PrintOverlay(int32_t start, int32_t end, UIGeometry* caret, UIGeometry* highlight, Color caretColor,
                           Color highlightColor)
{
    caret->Clear();
    if (highlight != nullptr)
        highlight->Clear();
    if (!get_isValid())
        return;
    System::String* text = get_processedText();
    UpdateWexoText();
    const int32_t cs = caret->verts->size;
    // Gives each vertex from the given one onward its uv and colour, so it has to run after the
    // printing that added them. Multiplying by finalAlpha makes the overlay fade together with the
    // label.
    auto tint = [&](UIGeometry* g, int32_t from, Color c) {
        c.a *= finalAlpha;
        const Color32 c32 = Color32::op_Implicit(c);
        for (int32_t i = from; i < g->verts->size; ++i)
        {
            g->uvs->Add(Vector2(0.5f, 0.5f));
            g->cols->Add(c32);
        }
    };
    if (highlight != nullptr && start != end)
    {
        const int32_t hs = highlight->verts->size;
        WexoText::PrintCaretAndSelection(text, start, end, caret->verts, highlight->verts);
        // A selection can print no vertices, in which case there is nothing to move or colour.
        if (highlight->verts->size > hs)
        {
            ApplyOffset(highlight->verts, hs);
            tint(highlight, hs, highlightColor);
        }
    }
    else
        WexoText::PrintCaretAndSelection(text, start, end, caret->verts, nullptr);
    ApplyOffset(caret->verts, cs);
    tint(caret, cs, caretColor);
    ClearPrinterFonts();
}
}  // namespace vask::widgets
