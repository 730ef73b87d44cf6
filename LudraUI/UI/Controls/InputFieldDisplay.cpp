// What the input field shows: the label (masked, with a pending composition
// spliced in) cut to the range that keeps the selection's moving end in
// view, the caret and the selection highlight on the caret object's
// renderer, and the mapping from points to characters and from line to
// line. Two generators stay apart: the field's own lays out the whole
// content (indices into the text), the text component's lays out only the
// shown part (indices from m_DrawStart).
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "LudraEngine/Camera.h"
#include "LudraEngine/Canvas.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Input.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/RectTransformUtility.h"
#include "LudraEngine/Screen.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/Transform.h"
#include "LudraUI/UI/Controls/InputField.h"
#include "LudraUI/UI/Core/EngineObjects.h"
#include "LudraUI/UI/Layout/LayoutElement.h"

namespace LudraEngine::UI
{
namespace
{
// Appended to the field's name for the object that draws its caret.
constexpr const char* kCaretNameSuffix = " Input Caret";

using LineList = LudraEngine::TextGenerator::LineList;
using CharacterList = LudraEngine::TextGenerator::CharacterList;

// Generator heights are whole pixels; callers that work in the text's local space divide by
// pixelsPerUnit.
int32_t LineHeight(LineList* lines, int32_t line)
{
    return lines->get_Item(line).height;
}

float CursorX(CharacterList* chars, int32_t index)
{
    return chars->get_Item(index).cursorPos.x;
}

System::String* Repeated(char16_t c, int32_t count)
{
    System::String* s = System::String::Allocate(count);
    std::fill_n(s->MutableChars(), count, c);
    return s;
}

// Puts inserted in front of index at: "abcd" with "xy" at 2 gives "abxycd". The cut is clamped
// into the text, so an index past its end appends instead of failing in substr.
System::String* Spliced(System::String* text, int32_t at, System::String* inserted)
{
    const std::u16string_view all = text->View();
    const size_t cut = static_cast<size_t>(std::clamp(at, 0, text->get_Length()));
    std::u16string joined(all.substr(0, cut));
    joined.append(inserted->View()).append(all.substr(cut));
    return System::String::FromUTF16(joined.data(), static_cast<int32_t>(joined.size()));
}
}  // namespace

// ---- The label ----

void InputField::UpdateLabel()
{
    // Steps depend on one another from here on: build the full string, lay it out in the field's
    // own generator, move the shown range, then hand only that part to the text component. The
    // guard stops the recursion that set_text below would start.
    if (m_UpdatingLabel || IsGone(m_TextComponent) || IsGone(m_TextComponent->get_font()))
        return;
    System::String* current = get_text();
    if (current == nullptr)
        current = System::String::Empty();
    System::String* composition = LudraEngine::Input::get_compositionString();
    // The stored m_CaretPosition is used, not the property: the property adds the composition's
    // length and would splice the composition in behind its own insertion point.
    System::String* fullText = System::String::IsNullOrEmpty(composition)
                                   ? current
                                   : Spliced(current, m_CaretPosition, composition);
    // One mask character per UTF-16 unit, so indices into the masked string are the same as
    // indices into the text. The pending composition is masked too.
    System::String* processed =
        m_InputType == InputType::Password ? Repeated(m_AsteriskChar, fullText->get_Length()) : fullText;

    // Judged with the composition included, so the placeholder goes away as soon as an input
    // method starts composing, before anything is stored.
    const bool isEmpty = fullText->get_Length() == 0;
    if (!IsGone(m_Placeholder))
        m_Placeholder->set_enabled(isEmpty);
    // Without focus the range starts again from the beginning of the text, which drops any
    // scrolling left from editing; SetDrawRangeToContainCaretPosition then cuts it to what fits.
    if (!m_AllowInput)
    {
        m_DrawStart = 0;
        m_DrawEnd = m_Text != nullptr ? m_Text->get_Length() : 0;
    }
    if (!isEmpty)
    {
        const LudraEngine::Vector2 extents = m_TextComponent->get_rectTransform()->get_rect().get_size();
        LudraEngine::TextGenerationSettings settings = m_TextComponent->GetGenerationSettings(extents);
        // Characters beyond the box must be laid out as well, since the range search needs the
        // lines and widths of the whole content, not just of what fits.
        settings.generateOutOfBounds = true;
        LudraEngine::TextGenerator* layout = get_cachedInputTextGenerator();
        // This layout outlives the call: LineUpCharacterPosition and LineDownCharacterPosition
        // read it for vertical moves, and GenerateHightlight takes its line height from it.
        layout->Populate(processed, settings);
        int32_t drawStart = m_DrawStart;
        int32_t drawEnd = m_DrawEnd;
        SetDrawRangeToContainCaretPosition(layout, get_caretSelectPos(), drawStart, drawEnd);
        m_DrawStart = drawStart;
        m_DrawEnd = drawEnd;
        // The stored range may reach past the string, so both ends are clamped before Substring,
        // with the end not below the start. With "hello world" and a range of 4 to 9 the label
        // becomes "o wor".
        const int32_t length = processed->get_Length();
        const int32_t from = std::clamp(m_DrawStart, 0, length);
        const int32_t to = std::clamp(std::min(m_DrawEnd, length), from, length);
        processed = processed->Substring(from, to - from);
        // Each refresh of a non-empty label restarts the blink with the caret on, so it stays
        // visible during typing.
        SetCaretVisible();
    }
    {
        // The text component reports its change back through UpdateLabel.
        struct Updating
        {
            // Cleared by the destructor, so the flag also falls if set_text throws; left set, it
            // would turn every later UpdateLabel into a no-op.
            bool& flag;
            ~Updating() { flag = false; }
        } updating {m_UpdatingLabel};
        updating.flag = true;
        m_TextComponent->set_text(processed);
    }
    // The caret depends on the new range and the new glyph positions, so its geometry is queued
    // for rebuilding after the text has changed.
    MarkGeometryAsDirty();
}

// Takes the old range in drawStart and drawEnd and changes it as little as the caret demands. A
// caret at or past the end makes the range grow backwards from the caret; one before the start
// moves the start to it; otherwise the start stays and the end is fitted again. gen must already
// hold the layout of the whole content.
void InputField::SetDrawRangeToContainCaretPosition(LudraEngine::TextGenerator* gen, int32_t caretPos,
                                                    int32_t& drawStart, int32_t& drawEnd)
{
    const LudraEngine::Vector2 extents = gen->get_rectExtents().get_size();
    if (get_multiLine())
    {
        LineList* lines = gen->get_lines();
        const int32_t lineCount = lines->get_Count();
        if (lineCount == 0)
            return;
        const int32_t caretLine = DetermineCharacterLine(caretPos, gen);
        // Line heights are integers, so the box height is cut to one as well: 50.7 leaves room for
        // 50.
        auto room = static_cast<int32_t>(extents.y);
        if (drawEnd <= caretPos)
        {
            drawEnd = GetLineEndPosition(gen, caretLine);
            for (int32_t i = caretLine; i >= 0 && i < lineCount; --i)
            {
                room -= LineHeight(lines, i);
                if (room < 0)
                    break;
                drawStart = GetLineStartPosition(gen, i);
            }
            return;
        }
        // In multi-line text the range starts at a line's first character, so the start moves to
        // the beginning of the caret's line and not to the caret.
        if (drawStart > caretPos)
            drawStart = GetLineStartPosition(gen, caretLine);
        int32_t startLine = DetermineCharacterLine(drawStart, gen);
        int32_t endLine = startLine;
        drawEnd = GetLineEndPosition(gen, endLine);
        room -= LineHeight(lines, startLine);
        for (;;)
        {
            if (endLine < lineCount - 1)
            {
                if (LineHeight(lines, endLine + 1) > room)
                    break;
                ++endLine;
                drawEnd = GetLineEndPosition(gen, endLine);
                room -= LineHeight(lines, endLine);
            }
            else if (startLine > 0 && LineHeight(lines, startLine - 1) <= room)
            {
                --startLine;
                drawStart = GetLineStartPosition(gen, startLine);
                room -= LineHeight(lines, startLine);
            }
            else
                break;
        }
        return;
    }

    CharacterList* chars = gen->get_characters();
    // The smaller of the two counts bounds the loops below, so an index never passes the end of
    // the character list.
    const int32_t visible = std::min(gen->get_characterCountVisible(), chars->get_Count());
    float room = extents.x;
    if (drawEnd <= caretPos)
    {
        // The caret becomes the right edge and characters are taken in leftwards while they fit.
        // With room 50, widths of 20 and the caret at 5, characters 4 and 3 fit and 2 does not, so
        // drawStart is 3. If none overflows, the 0 set beforehand stands.
        drawEnd = std::min(caretPos, visible);
        drawStart = 0;
        for (int32_t i = drawEnd - 1; i >= 0; --i)
        {
            room -= chars->get_Item(i).charWidth;
            if (room < 0)
            {
                drawStart = i + 1;
                break;
            }
        }
        return;
    }
    // A caret left of the range becomes its first character, which scrolls the text by just as
    // much as needed.
    if (drawStart > caretPos)
        drawStart = caretPos;
    // The end is fitted again from the start, as widths or text may have changed. The first
    // character that overflows is left out: from 2, with room 50 and widths of 20, characters 2
    // and 3 fit and drawEnd is 4.
    drawEnd = visible;
    for (int32_t i = std::max(drawStart, 0); i < visible; ++i)
    {
        room -= chars->get_Item(i).charWidth;
        if (room < 0)
        {
            drawEnd = i;
            break;
        }
    }
}

// True when both ends lie in the shown range. The upper bound is inclusive, because a caret may
// stand behind the last shown character.
bool InputField::IsSelectionVisible()
{
    const int32_t caret = get_caretPosition();
    const int32_t select = get_caretSelectPos();
    return m_DrawStart <= caret && m_DrawStart <= select && m_DrawEnd >= caret && m_DrawEnd >= select;
}

// Queues the field itself with the registry, which calls back into Rebuild; nothing is drawn here.
void InputField::MarkGeometryAsDirty()
{
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(this);
}

// Other stages pass without work. The geometry reads the text component's rect and layout, so it
// is built at this late stage.
void InputField::Rebuild(CanvasUpdate update)
{
    if (update == CanvasUpdate::LatePreRender)
        UpdateGeometry();
}

// ---- The blink ----

void InputField::SetCaretVisible()
{
    if (!m_AllowInput)
        return;
    m_CaretVisible = true;
    // Unscaled time keeps the caret blinking while the game's time scale is 0. Resetting the start
    // gives the visible phase its full length.
    m_BlinkStartTime = LudraEngine::Time::get_unscaledTime();
    SetCaretActive();
}

void InputField::SetCaretActive()
{
    if (!m_AllowInput)
        return;
    if (m_CaretBlinkRate > 0.0f)
    {
        // A non-null handle means a blink is already running; a second one would toggle the same
        // flag and upset the rhythm. CaretBlink clears the handle when it ends.
        if (m_BlickCoroutine == nullptr)
            m_BlickCoroutine = StartCoroutine(CaretBlink().Get());
    }
    else
        m_CaretVisible = true;
}

// Runs once per frame and ends by itself when focus is lost or the rate drops to 0 or below. The
// yield ahead of the loop keeps the clearing of m_BlickCoroutine out of the first step, where the
// assignment in SetCaretActive could overwrite it with a finished coroutine.
Kelto::Enumerator InputField::CaretBlink()
{
    m_CaretVisible = true;
    co_yield nullptr;
    while (m_AllowInput && m_CaretBlinkRate > 0.0f)
    {
        const float now = LudraEngine::Time::get_unscaledTime();
        // The rate counts changes, not full cycles: at 2 the caret toggles after 0.5 seconds and
        // is back in the same state after 1.
        if (now > m_BlinkStartTime + 1.0f / m_CaretBlinkRate)
        {
            m_CaretVisible = !m_CaretVisible;
            // Counted from now rather than from the missed deadline, so a long frame costs one
            // toggle and is not followed by a burst of them.
            m_BlinkStartTime = now;
            // Redraws the caret's renderer directly and leaves the label alone.
            UpdateGeometry();
        }
        co_yield nullptr;
    }
    m_BlickCoroutine = nullptr;
}

// ---- The caret object and its geometry ----

void InputField::UpdateGeometry()
{
    // A handheld player shows its own input line over the keyboard.
    if (!get_shouldHideMobileInput())
        return;
    // The caret object is made on first use, and again if it has been destroyed.
    if (IsGone(m_CachedInputRenderer) && !IsGone(m_TextComponent))
    {
        System::String* name = System::String::Concat(get_gameObject()->get_name(), Kelto::Str(kCaretNameSuffix));
        auto* caret = Kelto::New<LudraEngine::GameObject>(name);
        caret->set_hideFlags(LudraEngine::HideFlags::DontSave);
        // It shares the text's parent, so copying the text's local transform values is enough to
        // lay it exactly over the text.
        caret->get_transform()->SetParent(m_TextComponent->get_transform()->get_parent());
        // Siblings draw in order, so as the first one it lies behind the text and the selection
        // highlight does not cover the glyphs.
        caret->get_transform()->SetAsFirstSibling();
        caret->set_layer(get_gameObject()->get_layer());
        caretRectTrans = caret->AddComponent<LudraEngine::RectTransform>();
        m_CachedInputRenderer = caret->AddComponent<LudraEngine::CanvasRenderer>();
        m_CachedInputRenderer->SetMaterial(Graphic::get_defaultGraphicMaterial(), nullptr);
        // Keeps a layout group on the parent from giving the caret object a place of its own.
        caret->AddComponent<LayoutElement>()->set_ignoreLayout(true);
        AssignPositioningIfNeeded();
    }
    if (IsGone(m_CachedInputRenderer))
        return;
    OnFillVBO(m_Vbo);
    // An empty list has to reach the renderer too: it removes the old quads when the caret blinks
    // off or focus is lost.
    if (m_Vbo->get_Count() == 0)
        m_CachedInputRenderer->SetVertices(nullptr, 0);
    else
        m_CachedInputRenderer->SetVertices(m_Vbo);
    // OnFillVBO only appends, so the shared list must be empty again before the next fill.
    m_Vbo->Clear();
}

// Makes the caret's rectangle match the text's, so that positions computed in the text's space
// hold in the caret's. The comparison first avoids writing to the transform, and marking it
// changed, when nothing differs.
void InputField::AssignPositioningIfNeeded()
{
    if (IsGone(m_TextComponent) || IsGone(caretRectTrans))
        return;
    LudraEngine::RectTransform* from = m_TextComponent->get_rectTransform();
    LudraEngine::RectTransform* to = caretRectTrans;
    if (to->get_localPosition() == from->get_localPosition() &&
        !(to->get_localRotation() != from->get_localRotation()) && to->get_localScale() == from->get_localScale() &&
        to->get_anchorMin() == from->get_anchorMin() && to->get_anchorMax() == from->get_anchorMax() &&
        to->get_anchoredPosition() == from->get_anchoredPosition() && to->get_sizeDelta() == from->get_sizeDelta() &&
        to->get_pivot() == from->get_pivot())
        return;
    to->set_localPosition(from->get_localPosition());
    to->set_localRotation(from->get_localRotation());
    to->set_localScale(from->get_localScale());
    // The anchors go before anchoredPosition and sizeDelta, which are measured relative to them.
    to->set_anchorMin(from->get_anchorMin());
    to->set_anchorMax(from->get_anchorMax());
    to->set_anchoredPosition(from->get_anchoredPosition());
    to->set_sizeDelta(from->get_sizeDelta());
    to->set_pivot(from->get_pivot());
}

// Prepares the four vertices that GenerateCursor reuses, changing only their positions. The text's
// colour is read here, so a new colour shows once m_CursorVerts is null and this runs again.
void InputField::CreateCursorVerts()
{
    m_CursorVerts = Kelto::Array<LudraEngine::UIVertex>::New(4);
    LudraEngine::UIVertex vertex = LudraEngine::UIVertex::simpleVert;
    vertex.color = LudraEngine::Color32::op_Implicit(m_TextComponent->get_color());
    vertex.uv0 = LudraEngine::Vector2(0.0f, 0.0f);
    for (int32_t i = 0; i < 4; ++i)
        m_CursorVerts->Elements()[i] = vertex;
}

void InputField::OnFillVBO(VertexList* vbo)
{
    // Adding nothing without focus is what makes UpdateGeometry clear the renderer.
    if (!get_isFocused() || IsGone(m_TextComponent))
        return;
    const LudraEngine::Rect rect = m_TextComponent->get_rectTransform()->get_rect();
    const LudraEngine::Vector2 size = rect.get_size();
    const LudraEngine::Vector2 pivot = Text::GetTextAnchorPivot(m_TextComponent->get_alignment());
    // The point of the rect the text is aligned to: with x from -50 to 50 and a pivot of 0.5 it is
    // 0.
    const LudraEngine::Vector2 reference(LudraEngine::Mathf::Lerp(rect.get_xMin(), rect.get_xMax(), pivot.x),
                                         LudraEngine::Mathf::Lerp(rect.get_yMin(), rect.get_yMax(), pivot.y));
    const LudraEngine::Vector2 adjusted = m_TextComponent->PixelAdjustPoint(reference);
    LudraEngine::Vector2 offset(adjusted.x - reference.x + size.x * pivot.x, adjusted.y - reference.y + size.y * pivot.y);
    // Subtracting the nearest whole number leaves a shift of at most half a unit: 12.3 becomes 0.3
    // and 12.7 becomes -0.3.
    offset.x -= std::floor(0.5f + offset.x);
    offset.y -= std::floor(0.5f + offset.y);
    // The caret and the highlight exclude each other; a selection has no blinking caret.
    if (!HasTextSelection())
        GenerateCursor(vbo, offset);
    else
        GenerateHightlight(vbo, offset);
}

void InputField::GenerateCursor(VertexList* vbo, LudraEngine::Vector2 roundingOffset)
{
    if (!m_CaretVisible)
        return;
    if (m_CursorVerts == nullptr)
        CreateCursorVerts();
    // From an index into the text to one into the shown part, which is all the text component's
    // generator knows: caret 12 with m_DrawStart 5 gives 7.
    const int32_t p = std::max(0, get_caretPosition() - m_DrawStart);
    LudraEngine::TextGenerator* gen = m_TextComponent->get_cachedTextGenerator();
    const float ppu = m_TextComponent->get_pixelsPerUnit();
    // The best-fit size is in generator pixels and is scaled down; the set font size is used as it
    // is.
    const float h = m_TextComponent->get_resizeTextForBestFit()
                        ? static_cast<float>(gen->get_fontSizeUsedForBestFit()) / ppu
                        : static_cast<float>(m_TextComponent->get_fontSize());
    const LudraEngine::Rect rect = m_TextComponent->get_rectTransform()->get_rect();
    CharacterList* chars = gen->get_characters();
    float x = 0.0f;
    // p may equal the visible count, for a caret behind the last character. The entry at that
    // index is read if the list has one; otherwise x stays 0.
    if (p <= gen->get_characterCountVisible() && p < chars->get_Count())
        x = CursorX(chars, p);
    x /= ppu;
    // Keeps the caret within reach of the right edge when the last character runs beyond it.
    x = std::min(x, rect.get_xMax());
    const float top = rect.get_yMax() - SumLineHeights(DetermineCharacterLine(p, gen), gen) / ppu;
    const LudraEngine::Vector3 corners[4] = {{x, top - h, 0.0f}, {x + 1.0f, top - h, 0.0f}, {x + 1.0f, top, 0.0f},
                                             {x, top, 0.0f}};
    const bool unrounded = roundingOffset.x == 0.0f && roundingOffset.y == 0.0f;
    for (int32_t i = 0; i < 4; ++i)
    {
        LudraEngine::UIVertex& vertex = m_CursorVerts->Elements()[i];
        vertex.position = corners[i];
        // The offset goes into a copy, so the reused vertices hold the plain position and shifts
        // do not add up from one call to the next.
        LudraEngine::UIVertex placed = vertex;
        if (!unrounded)
        {
            placed.position.x += roundingOffset.x;
            placed.position.y += roundingOffset.y;
        }
        vbo->Add(placed);
    }
    const auto screenHeight = static_cast<float>(LudraEngine::Screen::get_height());
    LudraEngine::Input::set_compositionCursorPos(LudraEngine::Vector2(x, screenHeight - top));
}

void InputField::GenerateHightlight(VertexList* vbo, LudraEngine::Vector2 roundingOffset)
{
    int32_t s = std::max(0, get_caretPosition() - m_DrawStart);
    int32_t e = std::max(0, get_caretSelectPos() - m_DrawStart);
    // The moving end may lie before the fixed one, as when selecting backwards; the loop needs
    // them in ascending order.
    if (s > e)
        std::swap(s, e);
    // From an exclusive end to the last selected index: ends 2 and 6 give characters 2 to 5. When
    // both ends lie before the shown part this yields 0 and -1, and the loop draws nothing.
    e -= 1;
    LudraEngine::TextGenerator* gen = m_TextComponent->get_cachedTextGenerator();
    CharacterList* chars = gen->get_characters();
    int32_t line = DetermineCharacterLine(s, gen);
    const float ppu = m_TextComponent->get_pixelsPerUnit();
    const bool bestFit = m_TextComponent->get_resizeTextForBestFit();
    float h = bestFit ? static_cast<float>(gen->get_fontSizeUsedForBestFit()) / ppu
                      : static_cast<float>(m_TextComponent->get_fontSize());
    // The first line of the whole layout sets the height of every quad, in place of the font size;
    // with best fit, the size chosen by the fitting replaces it in turn.
    if (m_InputTextCache != nullptr && m_InputTextCache->get_lineCount() > 0)
        h = static_cast<float>(LineHeight(m_InputTextCache->get_lines(), 0));
    if (bestFit && m_InputTextCache != nullptr)
        h = static_cast<float>(m_InputTextCache->get_fontSizeUsedForBestFit());
    int32_t lineEnd = GetLineEndPosition(gen, line);
    const LudraEngine::Rect rect = m_TextComponent->get_rectTransform()->get_rect();

    LudraEngine::UIVertex vertex = LudraEngine::UIVertex::simpleVert;
    vertex.uv0 = LudraEngine::Vector2(0.0f, 0.0f);
    vertex.color = LudraEngine::Color32::op_Implicit(m_SelectionColor);
    const int32_t visible = std::min(gen->get_characterCountVisible(), chars->get_Count());
    for (int32_t c = s; c <= e && c < visible; ++c)
    {
        // One quad per line: characters are passed over until the last of the line or of the
        // selection. For characters 2 to 6 and a line ending at 4, character 3 closes a quad over
        // 2 to 3, and character 6 closes one over 4 to 6.
        if (c + 1 != lineEnd && c != e)
            continue;
        const LudraEngine::UICharInfo first = chars->get_Item(s);
        const LudraEngine::UICharInfo last = chars->get_Item(c);
        const LudraEngine::Vector2 start(first.cursorPos.x / ppu, rect.get_yMax() - SumLineHeights(line, gen) / ppu);
        LudraEngine::Vector2 end((last.cursorPos.x + last.charWidth) / ppu, start.y - h / ppu);
        // A right edge outside the rect, on either side, is replaced by the rect's own, so the
        // quad runs to the end of the line.
        if (end.x > rect.get_xMax() || end.x < rect.get_xMin())
            end.x = rect.get_xMax();
        const LudraEngine::Vector2 corners[4] = {{start.x, end.y}, {end.x, end.y}, {end.x, start.y}, {start.x, start.y}};
        for (const LudraEngine::Vector2& corner : corners)
        {
            vertex.position = LudraEngine::Vector3(corner.x + roundingOffset.x, corner.y + roundingOffset.y, 0.0f);
            vbo->Add(vertex);
        }
        // The next quad starts on the next line; s, line and lineEnd must move together, as the
        // quad's left edge, its top and the test above each read one of them.
        s = c + 1;
        ++line;
        lineEnd = GetLineEndPosition(gen, line);
    }
}

// ---- Points and lines ----

LudraEngine::Vector2 InputField::ScreenToLocal(LudraEngine::Vector2 screen)
{
    if (IsGone(m_TextComponent))
        return screen;
    LudraEngine::Canvas* canvas = m_TextComponent->get_canvas();
    if (IsGone(canvas))
        return screen;
    // On an overlay canvas world positions are screen pixels, so the inverse transform alone
    // converts the point and no camera is needed.
    if (canvas->get_renderMode() == LudraEngine::RenderMode::ScreenSpaceOverlay)
    {
        const LudraEngine::Vector3 local =
            m_TextComponent->get_transform()->InverseTransformPoint(LudraEngine::Vector3(screen.x, screen.y, 0.0f));
        return LudraEngine::Vector2(local.x, local.y);
    }
    // A ray that misses the text's plane, or no camera, gives the origin.
    LudraEngine::Vector2 local(0.0f, 0.0f);
    if (LudraEngine::Camera* camera = canvas->get_worldCamera(); !IsGone(camera))
        LudraEngine::RectTransformUtility::ScreenPointToLocalPointInRectangle(m_TextComponent->get_rectTransform(),
                                                                             screen, camera, local);
    return local;
}

// Tells points outside the text apart from those on a line: -1 above the first, the line count
// below the last. With the top at 50 and lines of 20 at one pixel per unit, y = 25 lies between 30
// and 10, so the result is 1. A single-line field gives 0 for any point.
int32_t InputField::GetUnclampedCharacterLineFromPosition(LudraEngine::Vector2 pos,
                                                          LudraEngine::TextGenerator* generator)
{
    if (!get_multiLine())
        return 0;
    const float ppu = m_TextComponent->get_pixelsPerUnit();
    float top = m_TextComponent->get_rectTransform()->get_rect().get_yMax();
    if (pos.y > top)
        return -1;
    LineList* lines = generator->get_lines();
    const int32_t count = lines->get_Count();
    for (int32_t i = 0; i < count; ++i)
    {
        const float height = static_cast<float>(LineHeight(lines, i)) / ppu;
        if (pos.y <= top && pos.y > top - height)
            return i;
        top -= height;
    }
    return count;
}

int32_t InputField::GetCharacterIndexFromPosition(LudraEngine::Vector2 pos)
{
    LudraEngine::TextGenerator* gen = m_TextComponent->get_cachedTextGenerator();
    LineList* lines = gen->get_lines();
    if (lines->get_Count() == 0)
        return 0;
    const int32_t line = GetUnclampedCharacterLineFromPosition(pos, gen);
    // Above the text means its first shown character, below it the end of the shown part, so a
    // drag past either edge selects up to that edge.
    if (line < 0)
        return 0;
    if (line >= lines->get_Count())
        return gen->get_characterCountVisible();
    CharacterList* chars = gen->get_characters();
    const float ppu = m_TextComponent->get_pixelsPerUnit();
    const int32_t end = GetLineEndPosition(gen, line);
    const int32_t visible = std::min(gen->get_characterCountVisible(), chars->get_Count());
    for (int32_t i = lines->get_Item(line).startCharIdx; i < end && i < visible; ++i)
    {
        const LudraEngine::UICharInfo info = chars->get_Item(i);
        const float cx = info.cursorPos.x / ppu;
        const float w = info.charWidth / ppu;
        // The nearer side of the character wins. For one from 10 to 18, a press at 13 gives its
        // own index; at 15, or at the exact middle 14, the search moves on to the next.
        if (pos.x - cx < cx + w - pos.x)
            return i;
    }
    return end;
}

int32_t InputField::DetermineCharacterLine(int32_t charPos, LudraEngine::TextGenerator* generator)
{
    if (!get_multiLine())
        return 0;
    LineList* lines = generator->get_lines();
    const int32_t count = lines->get_Count();
    for (int32_t i = 0; i < count - 1; ++i)
        if (lines->get_Item(i + 1).startCharIdx > charPos)
            return i;
    return count - 1;
}

// The line is clamped into the list, so one out of range gives the start of the first or last
// line.
int32_t InputField::GetLineStartPosition(LudraEngine::TextGenerator* gen, int32_t line)
{
    LineList* lines = gen->get_lines();
    if (lines->get_Count() == 0)
        return 0;
    return lines->get_Item(std::clamp(line, 0, lines->get_Count() - 1)).startCharIdx;
}

// The end is exclusive and equals the next line's start, so a line break counts as part of the
// line it ends. The last line, or any beyond it, ends at the visible count; GenerateHightlight
// relies on this when it steps past the last line.
int32_t InputField::GetLineEndPosition(LudraEngine::TextGenerator* gen, int32_t line)
{
    LineList* lines = gen->get_lines();
    line = std::max(line, 0);
    if (line + 1 < lines->get_Count())
        return lines->get_Item(line + 1).startCharIdx;
    return gen->get_characterCountVisible();
}

float InputField::SumLineHeights(int32_t endLine, LudraEngine::TextGenerator* generator)
{
    LineList* lines = generator->get_lines();
    const int32_t count = std::min(endLine, lines->get_Count());
    float height = 0.0f;
    for (int32_t i = 0; i < count; ++i)
        height += static_cast<float>(LineHeight(lines, i));
    return height;
}

int32_t InputField::LineUpCharacterPosition(int32_t originalPos, bool goToFirstChar)
{
    LudraEngine::TextGenerator* gen = get_cachedInputTextGenerator();
    CharacterList* chars = gen->get_characters();
    if (originalPos < 0 || originalPos >= gen->get_characterCountVisible() || originalPos >= chars->get_Count())
        return 0;
    // The column is kept by horizontal position, not by character count, as widths differ from
    // line to line. The field's own generator is read, so positions in and out are indices into
    // the whole text.
    const float originX = CursorX(chars, originalPos);
    const int32_t originLine = DetermineCharacterLine(originalPos, gen);
    if (originLine <= 0)
        return goToFirstChar ? 0 : originalPos;
    LineList* lines = gen->get_lines();
    // The last character of the line above, which is also the answer if none there reaches the
    // column. For "abcde" and a line break, each 10 wide, a column at 30 gives 3, and one at 60
    // gives 5, in front of the break.
    const int32_t endCharIdx = lines->get_Item(originLine).startCharIdx - 1;
    for (int32_t i = lines->get_Item(originLine - 1).startCharIdx; i < endCharIdx && i < chars->get_Count(); ++i)
        if (CursorX(chars, i) >= originX)
            return i;
    return endCharIdx;
}

int32_t InputField::LineDownCharacterPosition(int32_t originalPos, bool goToLastChar)
{
    LudraEngine::TextGenerator* gen = get_cachedInputTextGenerator();
    CharacterList* chars = gen->get_characters();
    if (originalPos < 0 || originalPos >= gen->get_characterCountVisible() || originalPos >= chars->get_Count())
        return TextLength();
    const float originX = CursorX(chars, originalPos);
    const int32_t originLine = DetermineCharacterLine(originalPos, gen);
    // There is no line below, so the move goes to the end of the text or stays where it is, as the
    // caller chose.
    if (originLine + 1 >= gen->get_lines()->get_Count())
        return goToLastChar ? TextLength() : originalPos;
    const int32_t endCharIdx = GetLineEndPosition(gen, originLine + 1);
    // Takes the first character on the line below that stands at or right of the old column, by
    // the same rule as the upward move.
    for (int32_t i = gen->get_lines()->get_Item(originLine + 1).startCharIdx; i < endCharIdx && i < chars->get_Count();
         ++i)
        if (CursorX(chars, i) >= originX)
            return i;
    return endCharIdx;
}
}  // namespace LudraEngine::UI
