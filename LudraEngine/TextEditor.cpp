/*
 * Keeps a text field's cursor and selection valid while its text is replaced, copied, pasted and
 * scrolled. Paste turns line breaks into spaces for a single-line field and hands the text to
 * ReplaceSelection, which removes the selected range and inserts at the cursor left behind. That
 * sets a flag which UpdateScrollOffsetIfNeeded acts on later, so measuring stays apart from
 * editing. ClampPos brings stored focus and indexes back in line with the keyboard control and the
 * current text.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/TextEditor.h"

#include <algorithm>

#include "LudraEngine/TouchScreenKeyboard.h"

namespace LudraEngine
{
void TextEditor::Ctor()
{
    content = Kelto::New<GUIContent>();
    style = GUIStyle::get_none();
    m_iAltCursorPos = -1;
}

// A null text counts as empty, so index limits can be worked out without a text.
int32_t TextEditor::TextLength()
{
    System::String* text = content->get_text();
    return text != nullptr ? text->get_Length() : 0;
}

void TextEditor::ClearCursorPos()
{
    hasHorizontalCursorPos = false;
    m_iAltCursorPos = -1;
}

void TextEditor::OnFocus()
{
    if (multiline)
        pos = selectPos = 0;
    else
        SelectAll();
    m_HasFocus = true;
}

void TextEditor::OnLostFocus()
{
    m_HasFocus = false;
    scrollOffset = Vector2();
}

void TextEditor::SelectAll()
{
    pos = 0;
    selectPos = TextLength();
    ClearCursorPos();
}

bool TextEditor::DeleteSelection()
{
    const int32_t length = TextLength();
    // Both indexes are cut to the length before they are compared: 9 and 7 over five characters
    // both become 5, so nothing is selected. The cut stays even when the result is false.
    pos = std::min(pos, length);
    selectPos = std::min(selectPos, length);
    if (pos == selectPos)
        return false;
    System::String* text = content->get_text();
    const int32_t from = std::max(0, std::min(pos, selectPos));
    const int32_t to = std::max(pos, selectPos);
    content->set_text(System::String::Concat(text->Substring(0, from), text->Substring(to)));
    pos = selectPos = from;
    ClearCursorPos();
    return true;
}

void TextEditor::ReplaceSelection(System::String* replace)
{
    // With "hello", pos 1 and selectPos 4, inserting "XY" first leaves "ho" with the cursor at 1,
    // then gives "hXYo" with the cursor at 3. The result is ignored because without a selection
    // the text goes in at the cursor.
    DeleteSelection();
    System::String* text = content->get_text();
    System::String* inserted = replace != nullptr ? replace : System::String::Empty();
    const int32_t at = std::clamp(pos, 0, text->get_Length());
    content->set_text(System::String::Concat(System::String::Concat(text->Substring(0, at), inserted),
                                             text->Substring(at)));
    pos = selectPos = at + inserted->get_Length();
    ClearCursorPos();
    // The scroll is worked out at the next chance, not here: only the
    // clipboard bridge replaces text, from the toolkit outside any GUI pass,
    // where measuring with the style raises and the paste would fail.
    m_TextHeightPotentiallyChanged = true;
}

void TextEditor::SaveBackup()
{
    oldText = content->get_text();
    oldPos = pos;
    oldSelectPos = selectPos;
}

void TextEditor::Copy()
{
    if (pos == selectPos || isPasswordField)
        return;
    System::String* text = content->get_text();
    // Indexes beyond the text copy up to its end.
    const int32_t length = text->get_Length();
    // The ends may come in either order: pos 8 and selectPos 2 over five characters give 2 and 5,
    // so three characters are copied.
    const int32_t from = std::clamp(std::min(pos, selectPos), 0, length);
    const int32_t to = std::clamp(std::max(pos, selectPos), 0, length);
    GUIUtility::set_systemCopyBuffer(text->Substring(from, to - from));
}

bool TextEditor::Paste()
{
    System::String* pasted = GUIUtility::get_systemCopyBuffer();
    if (System::String::IsNullOrEmpty(pasted))
        return false;
    if (!multiline)
        pasted = ReplaceNewlinesWithSpaces(pasted);
    ReplaceSelection(pasted);
    return true;
}

System::String* TextEditor::ReplaceNewlinesWithSpaces(System::String* value)
{
    if (value == nullptr)
        return nullptr;
    System::String* space = System::String::FromUTF8(" ");
    // A Windows line break is one break: one space for the pair.
    value = value->Replace(System::String::FromUTF8("\r\n"), space);
    value = value->Replace(System::String::FromUTF8("\n"), space);
    return value->Replace(System::String::FromUTF8("\r"), space);
}
void TextEditor::ClampPos()
{
    const bool hasKeyboard = GUIUtility::get_keyboardControl() == controlID;
    // Focus is settled before the clamping, since gaining it moves both indexes.
    if (m_HasFocus && !hasKeyboard)
        OnLostFocus();
    if (!m_HasFocus && hasKeyboard)
        OnFocus();
    const int32_t length = TextLength();
    pos = std::clamp<int32_t>(pos, 0, length);
    selectPos = std::clamp<int32_t>(selectPos, 0, length);
    // Only the upper end is limited, so the -1 set by ClearCursorPos survives.
    m_iAltCursorPos = std::min(m_iAltCursorPos, length);
}

void TextEditor::UpdateScrollOffsetIfNeeded()
{
    if (!m_TextHeightPotentiallyChanged)
        return;
    // The flag is cleared after the work, so if measuring raises, it stays set and the next call
    // tries again.
    UpdateScrollOffset();
    m_TextHeightPotentiallyChanged = false;
}

void TextEditor::UpdateScrollOffset()
{
    if (style == nullptr)
        return;
    const float width = position.get_width();
    const float height = position.get_height();
    const Vector2 cursor =
        style->GetCursorPixelPosition(Rect(0, 0, width, height), content, pos);
    graphicalCursorPos = cursor;
    RectOffset* padding = style->get_padding();
    const Rect inner = padding->Remove(position);
    const Vector2 size(style->CalcSize(content).x, style->CalcHeight(content, width));
    const float lineHeight = style->get_lineHeight();
    const float left = float(padding->get_left());
    const float top = float(padding->get_top());
    Vector2 scroll = scrollOffset;
    // Horizontally against the full width, vertically the padded height.
    if (size.x < width)
        scroll.x = 0;
    else
    {
        // With width 100, inner width 94 and the cursor at 150, an unscrolled field moves to 56,
        // since 56 + 94 just reaches the cursor.
        if (cursor.x + 1 > scroll.x + inner.get_width())
            scroll.x = cursor.x - inner.get_width();
        if (cursor.x < scroll.x + left)
            scroll.x = cursor.x - left;
    }
    if (size.y < inner.get_height())
        scroll.y = 0;
    else
    {
        // The cursor's whole line has to fit: with inner height 40, top padding 2, line height 10
        // and the cursor at 60, the scroll becomes 28, and 28 + 40 + 2 is the line's lower edge at
        // 70.
        if (cursor.y + lineHeight > scroll.y + inner.get_height() + top)
            scroll.y = cursor.y - inner.get_height() - top + lineHeight;
        if (cursor.y < scroll.y + top)
            scroll.y = cursor.y - top;
        // Pulls the view back when the text has become shorter than the scrolled range; the max
        // below catches a negative result.
        if (scroll.y > 0 && size.y - scroll.y < inner.get_height())
            scroll.y = size.y - inner.get_height() - top - float(padding->get_bottom());
    }
    scroll.y = std::max(0.0f, scroll.y);
    scrollOffset = scroll;
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::TextEditor)
