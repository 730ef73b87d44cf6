// The editable text field: owns a label that shows its value (or its
// placeholder), filters what is typed by its validation, keeps a character
// limit, a selection and a caret, runs submit and change callbacks and saves
// its value in the player's preferences.
//
// A Password field never saves its value: a savedAs key on one stores
// nothing (and a stored value is not loaded into it).
#pragma once

#include <cstdint>

#include "LudraEngine/Color.h"
#include "LudraEngine/Component.h"
#include "LudraEngine/KeyCode.h"
#include "LudraEngine/Vector2.h"
#include "vask/widgets/core/Pivot.h"
#include "vask/widgets/core/WidgetSupport.h"
#include "vask/widgets/input/EventDelegate.h"

namespace LudraEngine
{
class GameObject;
class Texture2D;
class TouchScreenKeyboard;
}
namespace System::Text
{
class StringBuilder;
}

namespace vask::widgets
{
class UICamera;
class UILabel;
class UITexture;

class UIInput : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    enum class InputType : int32_t
    {
        Standard = 0,
        AutoCorrect = 1,
        Password = 2,
    };
    enum class Validation : int32_t
    {
        None = 0,
        Integer = 1,
        Float = 2,
        Alphanumeric = 3,
        Username = 4,
        Name = 5,
        Filename = 6,
    };
    enum class KeyboardType : int32_t
    {
        Default = 0,
        ASCIICapable = 1,
        NumbersAndPunctuation = 2,
        URL = 3,
        NumberPad = 4,
        PhonePad = 5,
        NamePhonePad = 6,
        EmailAddress = 7,
    };
    enum class OnReturnKey : int32_t
    {
        Default = 0,
        Submit = 1,
        NewLine = 2,
    };
    // The character to add at charIndex of text, or 0 to drop it.
    using OnValidate = Kelto::Delegate<char16_t(System::String*, int32_t, char16_t)>;
    using Color = LudraEngine::Color;

    KELTO_MEMBER(UILabel*, label);
    KELTO_MEMBER(InputType, inputType);
    KELTO_MEMBER(OnReturnKey, onReturnKey);
    KELTO_MEMBER(KeyboardType, keyboardType);
    KELTO_MEMBER(bool, hideInput);
    KELTO_MEMBER(Validation, validation);
    KELTO_MEMBER(int32_t, characterLimit);
    KELTO_MEMBER(System::String*, savedAs);
    KELTO_MEMBER(LudraEngine::GameObject*, selectOnTab, WEXO_STORED);
    KELTO_MEMBER(Color, activeTextColor);
    KELTO_MEMBER(Color, caretColor);
    KELTO_MEMBER(Color, selectionColor);
    KELTO_MEMBER(EventDelegate::List*, onSubmit);
    KELTO_MEMBER(EventDelegate::List*, onChange);
    KELTO_MEMBER(System::String*, mValue, WEXO_STORED);

    KELTO_MEMBER(bool, selectAllTextOnFocus, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(OnValidate*, onValidate, WEXO_PUBLIC_STATE);

    KELTO_MEMBER(System::String*, mDefaultText, WEXO_STATE);
    KELTO_MEMBER(Color, mDefaultColor, WEXO_STATE);
    KELTO_MEMBER(bool, mDoInit, WEXO_STATE);
    KELTO_MEMBER(Pivot, mPivot, WEXO_STATE);
    KELTO_MEMBER(bool, mLoadSavedValue, WEXO_STATE);
    KELTO_MEMBER(int32_t, mSelectionStart, WEXO_STATE);
    KELTO_MEMBER(int32_t, mSelectionEnd, WEXO_STATE);
    KELTO_MEMBER(UITexture*, mHighlight, WEXO_STATE);
    KELTO_MEMBER(UITexture*, mCaret, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Texture2D*, mBlankTex, WEXO_STATE);
    KELTO_MEMBER(float, mNextBlink, WEXO_STATE);
    KELTO_MEMBER(float, mLastAlpha, WEXO_STATE);
    // The text last exchanged with the touch keyboard.
    KELTO_MEMBER(System::String*, mCached, WEXO_STATE);
    // The frame of a pending focus start (-1: none), and of the last selection.
    KELTO_MEMBER(int32_t, mSelectMe, WEXO_STATE);
    KELTO_MEMBER(int32_t, mSelectTime, WEXO_STATE);
    KELTO_MEMBER(UICamera*, mCam, WEXO_STATE);

    // The field whose callbacks run; the field with the keyboard focus.
    KELTO_STATIC_MEMBER(UIInput*, current);
    KELTO_STATIC_MEMBER(UIInput*, selection);
    KELTO_STATIC_MEMBER_DECL(int32_t, mDrawStart);
    KELTO_STATIC_MEMBER(System::String*, mLastIME);
    // The one open touch keyboard, shared by every field.
    KELTO_STATIC_MEMBER(LudraEngine::TouchScreenKeyboard*, mKeyboard);
    KELTO_STATIC_MEMBER_DECL(bool, mWaitForKeyboard);
    // The open keyboard has been active since it was asked for: one that
    // never comes up is let go after its frame of waiting.
    KELTO_STATIC_MEMBER_DECL(bool, mKeyboardCameUp);
    // The frame a cancel or Tab key was last handled in.
    KELTO_STATIC_MEMBER_DECL(int32_t, mIgnoreKey);

    KELTO_METHOD_DECL(void, Ctor, ());

    KELTO_PROPERTY_DECL(System::String*, value, ;, ;)
    KELTO_PROPERTY_DECL(System::String*, text, { return get_value(); }, { set_value(value); })
    KELTO_PROPERTY_DECL(System::String*, defaultText, ;, ;)
    KELTO_PROPERTY_GET_DECL(bool, inputShouldBeHidden, ;)
    // Setting it moves the input camera's selection; the focus change comes
    // back through OnSelect.
    KELTO_PROPERTY_DECL(bool, isSelected, { return selection == this; }, ;)
    KELTO_PROPERTY_DECL(bool, selected, { return get_isSelected(); }, { set_isSelected(value); })
    KELTO_PROPERTY_DECL(int32_t, cursorPosition, ;, ;)
    KELTO_PROPERTY_DECL(int32_t, selectionEnd, { return get_cursorPosition(); }, { set_cursorPosition(value); })
    KELTO_PROPERTY_DECL(int32_t, selectionStart, ;, ;)
    KELTO_PROPERTY_GET_DECL(UITexture*, caret, { return mCaret; })

    // The focus: true starts it, false ends it (the input camera sends it).
    KELTO_METHOD_DECL(virtual void, OnSelect, (bool isSelected));
    // The edit step: opening the keyboard, taking its text, the caret's
    // blink and the submit keys.
    KELTO_METHOD_DECL(virtual void, Update, ());

    KELTO_OVERLOAD_DECL(System::String*, Validate, (System::String * val));
    KELTO_OVERLOAD_DECL(char16_t, Validate, (System::String * text, int32_t pos, char16_t ch));
    KELTO_METHOD_DECL(virtual void, Insert, (System::String * text));
    // The pointer places the caret (and with shift extends the selection).
    KELTO_METHOD_DECL(virtual void, OnPress, (bool isPressed));
    KELTO_METHOD_DECL(virtual void, OnDrag, (LudraEngine::Vector2 delta));
    // Hides the caret and highlight and lets the blank texture go.
    KELTO_METHOD_DECL(virtual void, Cleanup, ());
    KELTO_METHOD_DECL(void, OnKey, (LudraEngine::KeyCode key));
    KELTO_METHOD_DECL(void, OnDisable, ()) { Cleanup(); }
    KELTO_METHOD_DECL(void, RemoveFocus, ()) { set_isSelected(false); }
    // The value index under the input camera's current ray; 0 off the label.
    KELTO_METHOD_DECL(int32_t, GetCharUnderMouse, ());
    KELTO_METHOD_DECL(void, DoBackspace, ());
    KELTO_METHOD_DECL(System::String*, GetLeftText, ());
    KELTO_METHOD_DECL(System::String*, GetRightText, ());
    KELTO_METHOD_DECL(System::String*, GetSelection, ());
    KELTO_METHOD_DECL(void, Submit, ());
    KELTO_METHOD_DECL(void, SaveValue, ()) { SaveToPlayerPrefs(mValue); }
    KELTO_METHOD_DECL(void, LoadValue, ());
    KELTO_METHOD_DECL(void, SaveToPlayerPrefs, (System::String * val));
    KELTO_METHOD_DECL(void, ExecuteOnChange, ());
    KELTO_METHOD_DECL(void, UpdateLabel, ());
    KELTO_METHOD_DECL(void, SetPivotToLeft, ());
    KELTO_METHOD_DECL(void, SetPivotToRight, ());
    KELTO_METHOD_DECL(void, RestoreLabelPivot, ());
    KELTO_METHOD_DECL(void, Start, ());

protected:
    KELTO_METHOD_DECL(void, Init, ());
    char16_t Filter(System::Text::StringBuilder* built, char16_t ch);

private:
    // A touch keyboard is open and shows the field's text (not hidden input).
    bool VisibleKeyboard();
    void OpenKeyboard();
    void TakeKeyboardText();
    void TakeTypedText();
    void SubmitKeys();
    void DrawOverlay();
    UITexture* OverlayWidget(UITexture* existing, const char* name);
};
KELTO_ENUM(UIInput::InputType)
KELTO_ENUM(UIInput::Validation)
KELTO_ENUM(UIInput::KeyboardType)
KELTO_ENUM(UIInput::OnReturnKey)
}  // namespace vask::widgets
