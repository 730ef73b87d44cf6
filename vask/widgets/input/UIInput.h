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
#include "vask/widgets/core/Pivot.h"
#include "vask/widgets/core/WidgetSupport.h"
#include "vask/widgets/input/EventDelegate.h"

namespace LudraEngine
{
class GameObject;
}
namespace System::Text
{
class StringBuilder;
}

namespace vask::widgets
{
class UILabel;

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

    // The field whose callbacks run; the field with the keyboard focus.
    KELTO_STATIC_MEMBER(UIInput*, current);
    KELTO_STATIC_MEMBER(UIInput*, selection);
    KELTO_STATIC_MEMBER_DECL(int32_t, mDrawStart);

    KELTO_METHOD_DECL(void, Ctor, ());

    KELTO_PROPERTY_DECL(System::String*, value, ;, ;)
    KELTO_PROPERTY_DECL(System::String*, text, { return get_value(); }, { set_value(value); })
    KELTO_PROPERTY_DECL(System::String*, defaultText, ;, ;)
    KELTO_PROPERTY_GET_DECL(bool, inputShouldBeHidden, ;)
    KELTO_PROPERTY_GET_DECL(bool, isSelected, { return selection == this; })
    KELTO_PROPERTY_DECL(int32_t, cursorPosition, ;, ;)
    KELTO_PROPERTY_DECL(int32_t, selectionEnd, { return get_cursorPosition(); }, { set_cursorPosition(value); })
    KELTO_PROPERTY_DECL(int32_t, selectionStart, ;, ;)

    KELTO_OVERLOAD_DECL(System::String*, Validate, (System::String * val));
    KELTO_OVERLOAD_DECL(char16_t, Validate, (System::String * text, int32_t pos, char16_t ch));
    KELTO_METHOD_DECL(virtual void, Insert, (System::String * text));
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
};
KELTO_ENUM(UIInput::InputType)
KELTO_ENUM(UIInput::Validation)
KELTO_ENUM(UIInput::KeyboardType)
KELTO_ENUM(UIInput::OnReturnKey)
}  // namespace vask::widgets
