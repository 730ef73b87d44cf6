#include "vask/widgets/input/UIInput.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Input.h"
#include "LudraEngine/PlayerPrefs.h"
#include "Runtime/Kelto/System/Text/StringBuilder.h"
#include "Runtime/Literals/LiteralRegistry.h"
#include "vask/widgets/core/WexoMath.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/text/UIFont.h"
#include "vask/widgets/text/UILabel.h"

namespace vask::widgets
{
using System::String;
using System::Text::StringBuilder;

int32_t UIInput::mDrawStart = 0;

namespace
{
bool Contains(String* text, const char* ascii)
{
    if (text == nullptr)
        return false;
    std::u16string needle;
    for (; *ascii != 0; ++ascii)
        needle += static_cast<char16_t>(*ascii);
    return text->View().find(needle) != std::u16string_view::npos;
}

String* WithLineBreaks(String* text)
{
    if (String::IsNullOrEmpty(text))
        return String::Empty();
    return text->Replace(Kelto::Str(LudraLiterals::kLocalizationLineBreakEscape), Kelto::Str(LudraLiterals::kLocalizationLineBreak));
}

char16_t Filtered(UIInput::Validation validation, String* text, int32_t pos, char16_t ch)
{
    using V = UIInput::Validation;
    const bool digit = ch >= u'0' && ch <= u'9';
    const bool lower = ch >= u'a' && ch <= u'z';
    const bool upper = ch >= u'A' && ch <= u'Z';
    switch (validation)
    {
    case V::Integer:
    case V::Float:
        if (digit)
            return ch;
        if (ch == u'-' && pos == 0 && !Contains(text, LudraLiterals::kInputMinus))
            return ch;
        if (validation == V::Float && ch == u'.' && !Contains(text, LudraLiterals::kInputDecimalPoint))
            return ch;
        return 0;
    case V::Alphanumeric:
        return digit || lower || upper ? ch : 0;
    case V::Username:
        if (upper)
            return static_cast<char16_t>(ch - u'A' + u'a');
        return digit || lower ? ch : 0;
    case V::Filename:
        switch (ch)
        {
        case u'\t': case u'\n': case u'"': case u'*': case u'/': case u':': case u'<': case u'>': case u'\\': case u'^':
        case u'`': case u'|':
            return 0;
        default:
            return ch;
        }
    case V::Name:
    {
        const int32_t n = text != nullptr ? text->get_Length() : 0;
        auto at = [&](int32_t i) { return text->Chars()[i < 0 ? 0 : (i >= n ? n - 1 : i)]; };
        const char16_t before = n > 0 ? at(pos) : u' ';
        const char16_t after = n > 0 ? at(pos + 1) : u'\n';
        if (lower)
            return before == u' ' ? static_cast<char16_t>(ch - u'a' + u'A') : ch;
        if (upper)
            return before != u' ' && before != u'\'' ? static_cast<char16_t>(ch - u'A' + u'a') : ch;
        if (ch == u' ')
            return before != u' ' && before != u'\'' && after != u' ' && after != u'\'' ? ch : 0;
        if (ch == u'\'')
            return before != u' ' && before != u'\'' && after != u'\'' && !Contains(text, LudraLiterals::kInputApostrophe) ? ch
                                                                                                                            : 0;
        return 0;
    }
    default:
        return ch;
    }
}
}  // namespace

void UIInput::Ctor()
{
    KeltoBehaviour::Ctor();
    savedAs = String::Empty();
    activeTextColor = Color{1, 1, 1, 1};
    caretColor = Color{1, 1, 1, 0.8f};
    selectionColor = Color{1, 223.0f / 255.0f, 141.0f / 255.0f, 0.5f};
    onSubmit = Kelto::New<EventDelegate::List>();
    onChange = Kelto::New<EventDelegate::List>();
    mValue = String::Empty();
    selectAllTextOnFocus = true;
    mDefaultText = String::Empty();
    mDefaultColor = Color{1, 1, 1, 1};
    mDoInit = true;
    mLoadSavedValue = true;
}

void UIInput::Init()
{
    if (!mDoInit || !Alive(label))
        return;
    mDoInit = false;
    mDefaultText = label->get_text();
    mDefaultColor = label->get_color();
    label->set_supportEncoding(false);
    if (label->get_alignment() == WexoText::Alignment::Justified)
    {
        label->set_alignment(WexoText::Alignment::Left);
        LudraEngine::Debug::LogWarning(Kelto::Str(LudraLiterals::kInputJustifiedWarning), this);
    }
    mPivot = label->get_pivot();
    UpdateLabel();
}

String* UIInput::get_value()
{
    if (mDoInit)
        Init();
    return mValue;
}

void UIInput::set_value(String* val)
{
    if (mDoInit)
        Init();
    mDrawStart = 0;
    val = Validate(val);
    if (String::Equals(val, mValue))
        return;
    mValue = val;
    mLoadSavedValue = false;
    if (get_isSelected())
    {
        mSelectionStart = mSelectionEnd = val->get_Length();
    }
    else
        SaveToPlayerPrefs(val);
    UpdateLabel();
    ExecuteOnChange();
}

String* UIInput::get_defaultText()
{
    if (mDoInit)
        Init();
    return mDefaultText;
}

void UIInput::set_defaultText(String* value)
{
    if (mDoInit)
        Init();
    mDefaultText = value;
    UpdateLabel();
}

bool UIInput::get_inputShouldBeHidden()
{
    return hideInput && Alive(label) && label->get_maxLineCount() == 1 && inputType != InputType::Password;
}

int32_t UIInput::get_cursorPosition()
{
    return get_isSelected() ? mSelectionEnd : get_value()->get_Length();
}

void UIInput::set_cursorPosition(int32_t value)
{
    if (!get_isSelected())
        return;
    mSelectionEnd = value;
    UpdateLabel();
}

int32_t UIInput::get_selectionStart()
{
    return get_isSelected() ? mSelectionStart : get_value()->get_Length();
}

void UIInput::set_selectionStart(int32_t value)
{
    if (!get_isSelected())
        return;
    mSelectionStart = value;
    UpdateLabel();
}

char16_t UIInput::Filter(StringBuilder* built, char16_t ch)
{
    if (onValidate != nullptr)
    {
        String* so = built->ToString();
        return onValidate->Invoke(so, so->get_Length(), ch);
    }
    if (validation == Validation::None)
        return ch;
    String* so = built->ToString();
    return Validate(so, so->get_Length(), ch);
}

String* UIInput::Validate(String* val)
{
    if (String::IsNullOrEmpty(val))
        return String::Empty();
    if (onValidate == nullptr && validation == Validation::None &&
        (characterLimit <= 0 || val->get_Length() <= characterLimit))
        return val;
    StringBuilder* s = Kelto::New<StringBuilder>(val->get_Length());
    for (int32_t i = 0; i < val->get_Length(); ++i)
    {
        const char16_t c = Filter(s, val->Chars()[i]);
        if (c != 0)
            s->Append(c);
    }
    if (characterLimit > 0 && s->get_Length() > characterLimit)
        s->set_Length(characterLimit);
    return s->ToString();
}

char16_t UIInput::Validate(String* text, int32_t pos, char16_t ch)
{
    if (validation == Validation::None || !get_enabled())
        return ch;
    return Filtered(validation, text, pos, ch);
}

String* UIInput::GetLeftText()
{
    const int32_t i = mSelectionStart < mSelectionEnd ? mSelectionStart : mSelectionEnd;
    String* v = mValue;
    if (String::IsNullOrEmpty(v) || i < 0)
        return String::Empty();
    return v->Substring(0, i < v->get_Length() ? i : v->get_Length());
}

String* UIInput::GetRightText()
{
    const int32_t i = mSelectionStart > mSelectionEnd ? mSelectionStart : mSelectionEnd;
    String* v = mValue;
    if (String::IsNullOrEmpty(v) || i >= v->get_Length())
        return String::Empty();
    return v->Substring(i < 0 ? 0 : i);
}

String* UIInput::GetSelection()
{
    String* v = mValue;
    if (String::IsNullOrEmpty(v) || mSelectionStart == mSelectionEnd)
        return String::Empty();
    int32_t a = mSelectionStart < mSelectionEnd ? mSelectionStart : mSelectionEnd;
    int32_t b = mSelectionStart > mSelectionEnd ? mSelectionStart : mSelectionEnd;
    a = a < 0 ? 0 : (a > v->get_Length() ? v->get_Length() : a);
    b = b < 0 ? 0 : (b > v->get_Length() ? v->get_Length() : b);
    return v->Substring(a, b - a);
}

void UIInput::Insert(String* text)
{
    String* left = GetLeftText();
    String* right = GetRightText();
    StringBuilder* s = Kelto::New<StringBuilder>(left->get_Length() + right->get_Length() + 8);
    s->Append(Kelto::Ref<String>(left));
    const int32_t n = text != nullptr ? text->get_Length() : 0;
    for (int32_t i = 0; i < n; ++i)
    {
        if (characterLimit > 0 && s->get_Length() + right->get_Length() >= characterLimit)
            break;
        const char16_t c = Filter(s, text->Chars()[i]);
        if (c != 0)
            s->Append(c);
    }
    mSelectionStart = mSelectionEnd = s->get_Length();
    for (int32_t i = 0; i < right->get_Length(); ++i)
    {
        const char16_t c = Filter(s, right->Chars()[i]);
        if (c != 0)
            s->Append(c);
    }
    mValue = s->ToString();
    UpdateLabel();
    ExecuteOnChange();
}

void UIInput::DoBackspace()
{
    if (String::IsNullOrEmpty(mValue))
        return;
    if (mSelectionStart == mSelectionEnd)
    {
        if (mSelectionStart < 1)
            return;
        mSelectionEnd = mSelectionEnd - 1;
    }
    Insert(String::Empty());
}

void UIInput::ExecuteOnChange()
{
    if (current == nullptr && EventDelegate::IsValid(onChange))
    {
        current = this;
        EventDelegate::Execute(onChange);
        current = nullptr;
    }
}

void UIInput::Submit()
{
    if (!WexoTools::GetActive(this))
        return;
    if (mDoInit)
        Init();
    if (current == nullptr)
    {
        current = this;
        EventDelegate::Execute(onSubmit);
        current = nullptr;
    }
    SaveValue();
}

void UIInput::SaveToPlayerPrefs(String* val)
{
    // A password is never written to the preferences, which keep it in clear.
    if (String::IsNullOrEmpty(savedAs) || inputType == InputType::Password)
        return;
    if (String::IsNullOrEmpty(val))
        LudraEngine::PlayerPrefs::DeleteKey(savedAs);
    else
        LudraEngine::PlayerPrefs::SetString(savedAs, val);
}

void UIInput::LoadValue()
{
    if (String::IsNullOrEmpty(savedAs))
        return;
    String* taken = WithLineBreaks(mValue);
    mValue = String::Empty();
    const bool stored = inputType != InputType::Password && LudraEngine::PlayerPrefs::HasKey(savedAs);
    set_value(stored ? LudraEngine::PlayerPrefs::GetString(savedAs) : taken);
}

void UIInput::Start()
{
    // The Tab target waits for key navigation, which the toolkit does not
    // have yet: it stays stored.
    if (mLoadSavedValue && !String::IsNullOrEmpty(savedAs))
        LoadValue();
    else
        set_value(WithLineBreaks(mValue));
}

void UIInput::UpdateLabel()
{
    if (!Alive(label))
        return;
    if (mDoInit)
        Init();
    const bool selected = get_isSelected();
    String* composition = LudraEngine::Input::get_compositionString();
    const bool empty = String::IsNullOrEmpty(mValue) && String::IsNullOrEmpty(composition);
    label->set_color(empty && !selected ? mDefaultColor : activeTextColor);
    String* shown;
    if (empty)
    {
        shown = selected ? String::Empty() : mDefaultText.Get();
        RestoreLabelPivot();
    }
    else
    {
        if (inputType == InputType::Password)
        {
            const char* mask = LudraLiterals::kInputPasswordMask;
            UIFont* font = label->get_bitmapFont();
            if (Alive(font) && font->get_bmFont() != nullptr && font->get_bmFont()->GetGlyph(42) == nullptr)
                mask = LudraLiterals::kInputPasswordMaskFallback;
            StringBuilder* s = Kelto::New<StringBuilder>();
            for (int32_t i = 0; i < mValue->get_Length(); ++i)
                s->Append(mask);
            shown = s->ToString();
        }
        else
            shown = mValue;
        int32_t caret = 0;
        if (selected)
        {
            caret = get_cursorPosition();
            caret = caret < shown->get_Length() ? caret : shown->get_Length();
            caret = caret < 0 ? 0 : caret;
            if (!String::IsNullOrEmpty(composition))
                shown = String::Concat(String::Concat(shown->Substring(0, caret), composition), shown->Substring(caret));
        }
        if (selected && label->get_overflowMethod() == UILabel::Overflow::ClampContent && label->get_maxLineCount() == 1)
        {
            const int32_t offset = label->CalculateOffsetToFit(shown);
            if (offset == 0)
            {
                mDrawStart = 0;
                RestoreLabelPivot();
            }
            else if (caret < mDrawStart)
            {
                mDrawStart = caret;
                SetPivotToLeft();
            }
            else if (offset < mDrawStart)
            {
                mDrawStart = offset;
                SetPivotToLeft();
            }
            else
            {
                const int32_t toCaret = label->CalculateOffsetToFit(shown->Substring(0, caret));
                if (toCaret > mDrawStart)
                {
                    mDrawStart = toCaret;
                    SetPivotToRight();
                }
            }
            if (mDrawStart != 0 && mDrawStart <= shown->get_Length())
                shown = shown->Substring(mDrawStart);
        }
        else
        {
            mDrawStart = 0;
            RestoreLabelPivot();
        }
    }
    label->set_text(shown);
}

void UIInput::SetPivotToLeft()
{
    const LudraEngine::Vector2 po = WexoMath::GetPivotOffset(mPivot);
    label->set_pivot(WexoMath::GetPivot(LudraEngine::Vector2(0, po.y)));
}

void UIInput::SetPivotToRight()
{
    const LudraEngine::Vector2 po = WexoMath::GetPivotOffset(mPivot);
    label->set_pivot(WexoMath::GetPivot(LudraEngine::Vector2(1, po.y)));
}

void UIInput::RestoreLabelPivot()
{
    if (Alive(label) && label->get_pivot() != mPivot)
        label->set_pivot(mPivot);
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::UIInput)
namespace vask::widgets
{
KELTO_DEFINE_ENUM(UIInput::InputType, ::Kelto::kGameAssembly, "vask.widgets", "UIInput/InputType")
KELTO_DEFINE_ENUM(UIInput::Validation, ::Kelto::kGameAssembly, "vask.widgets", "UIInput/Validation")
KELTO_DEFINE_ENUM(UIInput::KeyboardType, ::Kelto::kGameAssembly, "vask.widgets", "UIInput/KeyboardType")
KELTO_DEFINE_ENUM(UIInput::OnReturnKey, ::Kelto::kGameAssembly, "vask.widgets", "UIInput/OnReturnKey")
}
