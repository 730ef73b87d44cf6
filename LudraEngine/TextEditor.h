// The editing state of one text field: the text, the cursor and the
// selection, and the clipboard operations. The GUI text field keeps one per
// control; the widget toolkit and the canvas input field use a fresh one to
// reach the clipboard (select all and copy to set it, paste to read it).
// Where the field scrolls to follows from the style's text measurement,
// done only inside a GUI pass (the clipboard's editors never scroll).
#pragma once

#include "LudraEngine/GUIContent.h"
#include "LudraEngine/GUIStyle.h"
#include "LudraEngine/GUIUtility.h"
#include "LudraEngine/Rect.h"
#include "LudraEngine/Vector2.h"

namespace LudraEngine
{
class TouchScreenKeyboard;

class TextEditor : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(TouchScreenKeyboard*, keyboardOnScreen);
    KELTO_MEMBER(int32_t, pos);
    // The selection is the range between pos and selectPos.
    KELTO_MEMBER(int32_t, selectPos);
    KELTO_MEMBER(int32_t, controlID);
    KELTO_MEMBER(GUIContent*, content);
    // Places the cursor; the empty style until a text field hands its own.
    KELTO_MEMBER(GUIStyle*, style);
    KELTO_MEMBER(Rect, position);
    KELTO_MEMBER(bool, multiline);
    KELTO_MEMBER(bool, hasHorizontalCursorPos);
    // Copying is refused in a password field.
    KELTO_MEMBER(bool, isPasswordField);
    // Assembly access: the GUI's text field reads it.
    KELTO_MEMBER(bool, m_HasFocus, .Flags(0x3));
    KELTO_MEMBER(Vector2, scrollOffset);
    KELTO_MEMBER(bool, m_TextHeightPotentiallyChanged, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Vector2, graphicalCursorPos);
    KELTO_MEMBER(int32_t, m_iAltCursorPos, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, oldText, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, oldPos, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, oldSelectPos, .Flags(Kelto::kFieldPrivate));

    void Ctor();
    KELTO_METHOD_DECL(void, ClearCursorPos, ());
    KELTO_METHOD_DECL(void, OnFocus, ());
    KELTO_METHOD_DECL(void, OnLostFocus, ());
    KELTO_METHOD_DECL(void, SelectAll, ());
    // False when nothing is selected.
    KELTO_METHOD_DECL(bool, DeleteSelection, ());
    KELTO_METHOD_DECL(void, ReplaceSelection, (System::String* replace));
    KELTO_METHOD_DECL(void, SaveBackup, ());
    KELTO_METHOD_DECL(void, Copy, ());
    // False (and nothing changes) when the clipboard is empty.
    KELTO_METHOD_DECL(bool, Paste, ());
    KELTO_METHOD_DECL(static System::String*, ReplaceNewlinesWithSpaces, (System::String* value));
    // Focus follows the keyboard control (a single-line field that gains
    // it selects all), and the indexes stay within the text.
    KELTO_METHOD_DECL(void, ClampPos, ());
    KELTO_METHOD_DECL(void, UpdateScrollOffsetIfNeeded, ());
    // Scrolls so the cursor shows inside the field's padded rectangle.
    KELTO_METHOD_DECL(void, UpdateScrollOffset, ());

private:
    int32_t TextLength();
};
}  // namespace LudraEngine
