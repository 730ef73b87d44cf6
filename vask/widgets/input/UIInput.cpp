/*
 * Runs an editable text field drawn by a label: it takes characters from a hardware keyboard, an
 * input method or a touch-screen keyboard, filters them and shows the result with a caret and
 * highlight. Focus begins in OnSelect, which only stamps the frame; Update finishes it on a later
 * frame, then polls for text and submit keys. Edits go through Insert or set_value, which redraw
 * with UpdateLabel before running the change callbacks. Init must read the label's first text as
 * the default before anything else writes to the label.
 */
#include "vask/widgets/input/UIInput.h"

#include <string>

#include "LudraEngine/Application.h"
#include "LudraEngine/Camera.h"
#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Input.h"
#include "LudraEngine/Plane.h"
#include "LudraEngine/PlayerPrefs.h"
#include "LudraEngine/Screen.h"
#include "LudraEngine/Texture.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/TouchScreenKeyboard.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Kelto/System/Text/StringBuilder.h"
#include "vask/widgets/core/WexoMath.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/interaction/UIKeyNavigation.h"
#include "vask/widgets/sprite/UITexture.h"
#include "vask/widgets/text/UIFont.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/widgets/VaskWidgetsLiterals.h"

namespace vask::widgets
{
using System::String;
using System::Text::StringBuilder;

// How many leading characters are scrolled out of view. The label shows the text from this index
// on, so DrawOverlay subtracts it from value positions and GetCharUnderMouse adds it back. It is
// static, so fields share it.
int32_t UIInput::mDrawStart = 0;
// Set by OpenKeyboard and cleared by the next Update that sees it, which gives the keyboard one
// frame to appear.
bool UIInput::mWaitForKeyboard = false;
// True once the opened keyboard has been seen active. Until then TakeKeyboardText is not called,
// since it would take an inactive keyboard for a closed one.
bool UIInput::mKeyboardCameUp = false;
// The frame in which OnKey last handled a cancel or Tab key. Being static, it stops a field that
// gains the focus through that key from handling it again in the same frame.
int32_t UIInput::mIgnoreKey = 0;

namespace
{
// The platforms whose players type on a touch-screen keyboard.
bool TouchKeyboardPlatform()
{
    using LudraEngine::RuntimePlatform;
    // On these platforms Update opens a keyboard when the field gains focus; on others it turns on
    // input-method composition instead.
    return LudraEngine::PlatformIsOneOf(LudraEngine::Application::get_platform(), RuntimePlatform::IPhonePlayer,
                                        RuntimePlatform::Android, RuntimePlatform::WSAPlayerX86,
                                        RuntimePlatform::WSAPlayerX64, RuntimePlatform::WSAPlayerARM,
                                        RuntimePlatform::WP8Player, RuntimePlatform::BlackBerryPlayer);
}

int32_t Frame()
{
    return LudraEngine::Time::get_frameCount();
}

bool Contains(String* text, const char* ascii)
{
    if (text == nullptr)
        return false;
    std::u16string needle;
    // Each byte becomes one UTF-16 unit, which is correct for ASCII needles only.
    for (; *ascii != 0; ++ascii)
        needle += static_cast<char16_t>(*ascii);
    return text->View().find(needle) != std::u16string_view::npos;
}

String* WithLineBreaks(String* text)
{
    // Null becomes the empty string, so callers can use the result without a test.
    if (String::IsNullOrEmpty(text))
        return String::Empty();
    return text->Replace(Kelto::Str(LudraLiterals::kLocalizationLineBreakEscape), Kelto::Str(LudraLiterals::kLocalizationLineBreak));
}

// Returns the character to append, perhaps in another case, or 0 to drop it. Filter passes the
// text accepted so far with pos equal to its length, so the rules look at what was kept and not at
// the raw input.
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
        // A minus is accepted only as the first character and only once: "-1-2" becomes "-12".
        if (ch == u'-' && pos == 0 && !Contains(text, LudraLiterals::kInputMinus))
            return ch;
        // The first point is kept and later ones are dropped, so "1.5.2" becomes "1.52".
        if (validation == V::Float && ch == u'.' && !Contains(text, LudraLiterals::kInputDecimalPoint))
            return ch;
        return 0;
    case V::Alphanumeric:
        return digit || lower || upper ? ch : 0;
    case V::Username:
        // Capitals are lowered, not refused: "Bob_7" becomes "bob7".
        if (upper)
            return static_cast<char16_t>(ch - u'A' + u'a');
        return digit || lower ? ch : 0;
    case V::Filename:
        switch (ch)
        {
        case u'\t': case u'\n': case u'"': case u'*': case u'/': case u':': case u'<': case u'>': case u'\\': case u'^':
        case u'`': case u'|':
            // Dropping the character leaves the rest of the name joined: "a/b:c" becomes "abc".
            return 0;
        default:
            return ch;
        }
    case V::Name:
    {
        const int32_t n = text != nullptr ? text->get_Length() : 0;
        // Indexes are clamped to the text. When pos equals the length, both before and after
        // therefore read the last accepted character. An empty text is never indexed; it counts as
        // having a space before, so the first letter becomes a capital.
        auto at = [&](int32_t i) { return text->Chars()[i < 0 ? 0 : (i >= n ? n - 1 : i)]; };
        const char16_t before = n > 0 ? at(pos) : u' ';
        const char16_t after = n > 0 ? at(pos + 1) : u'\n';
        // A letter after a space is raised: "john smith" becomes "John Smith".
        if (lower)
            return before == u' ' ? static_cast<char16_t>(ch - u'a' + u'A') : ch;
        // A capital inside a word is lowered, but one after an apostrophe stays, so "O'BRIEN"
        // becomes "O'Brien".
        if (upper)
            return before != u' ' && before != u'\'' ? static_cast<char16_t>(ch - u'A' + u'a') : ch;
        // A space next to another space or an apostrophe is dropped, which also removes leading
        // spaces because an empty text counts as a space.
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
    // Init stays due until a live label is there; the accessors and event handlers call it on
    // demand, so they work before Start.
    mDoInit = true;
    mLoadSavedValue = true;
    mCached = String::Empty();
    // No frame has the number -1, so for both stamps it means that no focus is pending or
    // recorded.
    mSelectMe = -1;
    mSelectTime = -1;
}

void UIInput::Init()
{
    // Without a live label mDoInit stays true, and a later call tries again.
    if (!mDoInit || !Alive(label))
        return;
    // Cleared before UpdateLabel below, which calls Init itself while the flag is set and would
    // otherwise recurse.
    mDoInit = false;
    mDefaultText = label->get_text();
    mDefaultColor = label->get_color();
    label->set_supportEncoding(false);
    if (label->get_alignment() == WexoText::Alignment::Justified)
    {
        label->set_alignment(WexoText::Alignment::Left);
        LudraEngine::Debug::LogWarning(Kelto::Str(LudraLiterals::kInputJustifiedWarning), this);
    }
    // UpdateLabel changes the label's pivot while it scrolls a long line; this copy is what
    // RestoreLabelPivot puts back.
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
    // From here on val is never null, since Validate turns null into the empty string.
    val = Validate(val);
    // This comes before the test for an unchanged value because the keyboard may hold text that
    // the filter refused. With Integer validation and "12" stored, typing "12a" gives mCached
    // "12a" and val "12": the keyboard is set back to "12" although the value stays the same.
    if (get_isSelected() && mKeyboard != nullptr && !String::Equals(mCached, val))
    {
        mKeyboard->set_text(val);
        mCached = val;
    }
    if (String::Equals(val, mValue))
        return;
    mValue = val;
    // A value changed in code before Start is kept, as Start then no longer loads the saved one.
    mLoadSavedValue = false;
    // With the focus, the caret goes to the end and nothing is stored yet; without it, the value
    // is written to the preferences at once.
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
    // The hidden mode suits single-line, non-password fields only. The keyboard then holds just a
    // marker, and the caret and editing happen in the label.
    return hideInput && Alive(label) && label->get_maxLineCount() == 1 && inputType != InputType::Password;
}

bool UIInput::VisibleKeyboard()
{
    return mKeyboard != nullptr && !get_inputShouldBeHidden();
}

int32_t UIInput::get_cursorPosition()
{
    // Without the focus, or when the keyboard shows its own text, the position is reported as the
    // end of the value.
    return get_isSelected() && !VisibleKeyboard() ? mSelectionEnd : get_value()->get_Length();
}

void UIInput::set_cursorPosition(int32_t value)
{
    if (!get_isSelected() || VisibleKeyboard())
        return;
    // Moves only the end of the selection, so the start must be set too if no range is to be
    // selected. The value is stored unclamped; GetLeftText, GetRightText and GetSelection clamp it
    // when they read it.
    mSelectionEnd = value;
    UpdateLabel();
}

int32_t UIInput::get_selectionStart()
{
    if (VisibleKeyboard())
        return 0;
    return get_isSelected() ? mSelectionStart : get_value()->get_Length();
}

void UIInput::set_selectionStart(int32_t value)
{
    if (!get_isSelected() || VisibleKeyboard())
        return;
    mSelectionStart = value;
    UpdateLabel();
}

char16_t UIInput::Filter(StringBuilder* built, char16_t ch)
{
    // A custom onValidate replaces the built-in rules entirely. Both see only the characters kept
    // so far, with the position at their end.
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
    // With no filter and a length within the limit, the same string object is returned. A
    // characterLimit of 0 or less means no limit.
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
    // The cut comes after filtering, so dropped characters do not use up the limit.
    if (characterLimit > 0 && s->get_Length() > characterLimit)
        s->set_Length(characterLimit);
    return s->ToString();
}

char16_t UIInput::Validate(String* text, int32_t pos, char16_t ch)
{
    // A disabled field lets characters through without applying the built-in rules.
    if (validation == Validation::None || !get_enabled())
        return ch;
    return Filtered(validation, text, pos, ch);
}

String* UIInput::GetLeftText()
{
    // The selection may run backwards, so the smaller end bounds the left part. With "hello",
    // start 4 and end 1, the left text is "h", the right text "o" and the selection "ell".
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
    // Both ends are clamped to the value, so positions left over from a longer text give a shorter
    // or empty selection and not a bad range.
    a = a < 0 ? 0 : (a > v->get_Length() ? v->get_Length() : a);
    b = b < 0 ? 0 : (b > v->get_Length() ? v->get_Length() : b);
    return v->Substring(a, b - a);
}

void UIInput::Insert(String* text)
{
    // Replaces the selection with text, or inserts at the caret when the two ends are equal. The
    // two outer parts are read first, because the selection moves below.
    String* left = GetLeftText();
    String* right = GetRightText();
    StringBuilder* s = Kelto::New<StringBuilder>(left->get_Length() + right->get_Length() + 8);
    s->Append(Kelto::Ref<String>(left));
    const int32_t n = text != nullptr ? text->get_Length() : 0;
    for (int32_t i = 0; i < n; ++i)
    {
        // Room is kept for the right part, so typing never pushes out text behind the caret. With
        // limit 5, "abcd" and the caret at 2, inserting "xy" adds only x (2 + 2 < 5, then 3 + 2 =
        // 5) and gives "abxcd".
        if (characterLimit > 0 && s->get_Length() + right->get_Length() >= characterLimit)
            break;
        const char16_t c = Filter(s, text->Chars()[i]);
        if (c != 0)
            s->Append(c);
    }
    // The caret must be set here, after the new text and before the right part is appended.
    mSelectionStart = mSelectionEnd = s->get_Length();
    for (int32_t i = 0; i < right->get_Length(); ++i)
    {
        // The right part is filtered again because its positions and neighbours have changed.
        // Under Integer, inserting "5" before "-12" drops the minus, which is no longer first, and
        // gives "512".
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
        // With nothing selected, the character before the caret becomes the selection, and
        // inserting an empty string removes it. For "abc" with the caret at 2 the range is 1 to 2,
        // leaving "ac" with the caret at 1.
        mSelectionEnd = mSelectionEnd - 1;
    }
    Insert(String::Empty());
}

void UIInput::ExecuteOnChange()
{
    // A callback that changes the value again updates the field but starts no nested run, which
    // could go on without end. The same test keeps onChange quiet for changes made inside an
    // onSubmit callback.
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
    // Deleting the key for an empty value makes LoadValue find nothing stored, so the field starts
    // from its own text next time.
    if (String::IsNullOrEmpty(val))
        LudraEngine::PlayerPrefs::DeleteKey(savedAs);
    else
        LudraEngine::PlayerPrefs::SetString(savedAs, val);
}

void UIInput::LoadValue()
{
    if (String::IsNullOrEmpty(savedAs))
        return;
    // mValue is emptied first so that set_value sees a change and runs the label update and
    // callbacks. Only an empty result counts as unchanged.
    String* taken = WithLineBreaks(mValue);
    mValue = String::Empty();
    // A password is not read from the preferences either, even if the key exists.
    const bool stored = inputType != InputType::Password && LudraEngine::PlayerPrefs::HasKey(savedAs);
    set_value(stored ? LudraEngine::PlayerPrefs::GetString(savedAs) : taken);
}

void UIInput::Start()
{
    if (Alive(selectOnTab))
    {
        // selectOnTab becomes the onDown target of a new navigation component. A component already
        // on the object keeps its own target, and selectOnTab is cleared in both cases.
        if (GetComponent<UIKeyNavigation>() == nullptr)
            get_gameObject()->AddComponent<UIKeyNavigation>()->onDown = selectOnTab;
        selectOnTab = nullptr;
        WexoTools::SetDirty(this);
    }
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
    // Text still being composed in an input method counts as content, so the default text does not
    // show behind it.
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
            // One mask per character keeps caret positions counted in mValue valid in the masked
            // text, as long as the mask is a single character.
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
            // The position may lie outside the text, after a shorter value for example, so it is
            // clamped before Substring uses it.
            caret = caret < shown->get_Length() ? caret : shown->get_Length();
            caret = caret < 0 ? 0 : caret;
            // The composition is placed at the caret in the shown text only; mValue does not
            // change until the characters arrive as typed input.
            if (!String::IsNullOrEmpty(composition))
                shown = String::Concat(String::Concat(shown->Substring(0, caret), composition), shown->Substring(caret));
        }
        // Scrolling applies only to a focused single-line label that clamps its content. An offset
        // of 0 means that the whole text fits.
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
                // The caret has moved left of the visible part, so the view starts at it: with
                // mDrawStart 5 and the caret at 3, the text is shown from 3.
                mDrawStart = caret;
                SetPivotToLeft();
            }
            else if (offset < mDrawStart)
            {
                // Deleting text can make the end fit from an earlier start, so the view moves back
                // and shows more characters.
                mDrawStart = offset;
                SetPivotToLeft();
            }
            else
            {
                // Measures only the text up to the caret. If that needs a later start than the
                // present one, the caret is past the right edge and the view moves on just far
                // enough.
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
    // DrawOverlay must follow set_text, since it lays the caret and highlight over the text now in
    // the label.
    if (selected && !VisibleKeyboard())
        DrawOverlay();
    else
        Cleanup();
}

void UIInput::SetPivotToLeft()
{
    // Only the horizontal part changes; the vertical part comes from the saved pivot, so the line
    // keeps its height while it scrolls.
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
// --- Focus.

void UIInput::set_isSelected(bool value)
{
    if (value)
        UICamera::set_selectedObject(get_gameObject());
    else if (get_isSelected())
        UICamera::set_selectedObject(nullptr);
}

void UIInput::OnSelect(bool isSelected)
{
    if (isSelected)
    {
        // Update skips the frame with this stamp, so input from the frame that gave the focus is
        // not typed into the field.
        mSelectTime = Frame();
        selection = this;
        if (mDoInit)
            Init();
        // Update finds this stamp on a later frame and then sets the selection and opens the
        // keyboard or the input method.
        if (Alive(label) && WexoTools::GetActive(this))
            mSelectMe = Frame();
        return;
    }
    if (mDoInit)
        Init();
    if (Alive(label) && WexoTools::GetActive(this))
    {
        if (mKeyboard != nullptr)
        {
            mWaitForKeyboard = false;
            // The keyboard is closed and dropped here, so losing the focus for whatever reason
            // also puts it away.
            mKeyboard->set_active(false);
            mKeyboard = nullptr;
        }
        const bool empty = String::IsNullOrEmpty(mValue);
        label->set_text(empty ? mDefaultText.Get() : mValue.Get());
        if (empty)
            label->set_color(mDefaultColor);
        LudraEngine::Input::set_imeCompositionMode(LudraEngine::IMECompositionMode::Auto);
        RestoreLabelPivot();
    }
    selection = nullptr;
    UpdateLabel();
}

// --- Editing, each frame.

void UIInput::Update()
{
    if (!get_isSelected() || mSelectTime == Frame())
        return;
    if (mDoInit)
        Init();
    if (mWaitForKeyboard)
    {
        // A keyboard that has not come up holds the field for one frame, not
        // for as long as it never does.
        mWaitForKeyboard = false;
        if (mKeyboard != nullptr && !mKeyboard->get_active())
            return;
    }
    if (mSelectMe != -1 && mSelectMe != Frame())
    {
        mSelectMe = -1;
        // The caret goes to the end of the text; with selectAllTextOnFocus the start is 0, so the
        // first typed character replaces everything.
        mSelectionEnd = String::IsNullOrEmpty(mValue) ? 0 : mValue->get_Length();
        mDrawStart = 0;
        mSelectionStart = selectAllTextOnFocus ? 0 : mSelectionEnd;
        if (Alive(label))
            label->set_color(activeTextColor);
        if (TouchKeyboardPlatform())
            OpenKeyboard();
        else if (Alive(label))
        {
            LudraEngine::Vector3 at = (*label->get_worldCorners())[0];
            if (Alive(UICamera::current) && Alive(UICamera::current->get_cachedCamera()))
                at = UICamera::current->get_cachedCamera()->WorldToScreenPoint(at);
            // Screen points count up from the bottom, while the composition position counts down
            // from the top: on a screen 320 high, y 100 becomes 220.
            at.y = float(LudraEngine::Screen::get_height()) - at.y;
            LudraEngine::Input::set_imeCompositionMode(LudraEngine::IMECompositionMode::On);
            LudraEngine::Input::set_compositionCursorPos(LudraEngine::Vector2(at.x, at.y));
        }
        UpdateLabel();
        // Characters typed in this very frame are handled below, as the input string will not hold
        // them on the next one.
        if (String::IsNullOrEmpty(LudraEngine::Input::get_inputString()))
            return;
    }
    if (mKeyboard != nullptr && !mKeyboardCameUp)
    {
        // When OpenKeyboard has run in this same pass, mWaitForKeyboard is still true, so a
        // keyboard not yet active is kept for another frame.
        mKeyboardCameUp = mKeyboard->get_active();
        if (!mKeyboardCameUp && !mWaitForKeyboard)
        {
            // It never came up (a hardware keyboard is attached, say): the
            // field goes on without it and takes the typed text, rather than
            // reading the keyboard as closed and losing the focus.
            mKeyboard->set_active(false);
            mKeyboard = nullptr;
        }
    }
    if (mKeyboard == nullptr)
        TakeTypedText();
    else if (mKeyboardCameUp)
    {
        TakeKeyboardText();
        // A keyboard that closed took the focus with it.
        if (!get_isSelected())
            return;
    }
    if (Alive(mCaret) && mNextBlink < RealTime::get_time())
    {
        // The caret changes state every half second. DrawOverlay restarts the time and shows the
        // caret, so it stays visible just after an edit.
        mNextBlink = RealTime::get_time() + 0.5f;
        mCaret->set_enabled(!mCaret->get_enabled());
    }
    // The overlay was drawn for the alpha in mLastAlpha, so it is drawn again when the label
    // fades.
    if (get_isSelected() && Alive(label) && mLastAlpha != label->finalAlpha)
        UpdateLabel();
    if (!Alive(mCam))
        mCam = UICamera::FindCameraForLayer(get_gameObject()->get_layer());
    if (Alive(mCam))
        SubmitKeys();
}

void UIInput::OpenKeyboard()
{
    using LudraEngine::TouchScreenKeyboard;
    using Type = LudraEngine::TouchScreenKeyboardType;
    const bool hidden = get_inputShouldBeHidden();
    String* text;
    Type type;
    if (hidden)
    {
        TouchScreenKeyboard::set_hideInput(true);
        type = Type(int32_t(keyboardType));
        // The marker gives the user something to delete: without it, a backspace on an empty
        // keyboard text would leave no change to detect.
        text = Kelto::Str(LudraLiterals::kInputHiddenMarker);
    }
    else
    {
        TouchScreenKeyboard::set_hideInput(false);
        type = inputType == InputType::Password ? Type::Default : Type(int32_t(keyboardType));
        text = mValue;
        // The keyboard shows its own text and selection here, so the field's selection collapses
        // to the caret.
        mSelectionStart = mSelectionEnd;
    }
    mWaitForKeyboard = true;
    mKeyboardCameUp = false;
    if (inputType == InputType::Password)
        mKeyboard = TouchScreenKeyboard::Open(text, type, false, false, true);
    else
        mKeyboard = TouchScreenKeyboard::Open(text, type, inputType == InputType::AutoCorrect && !hidden,
                                              Alive(label) && label->get_multiLine() && !hidden, false, false,
                                              mDefaultText);
}

void UIInput::TakeKeyboardText()
{
    // Kept in a local because the callbacks run below may take the focus away, upon which OnSelect
    // sets mKeyboard to null while this method still needs the object.
    LudraEngine::TouchScreenKeyboard* keyboard = mKeyboard;
    const bool open = keyboard->get_active() && !keyboard->get_done();
    String* text = open ? keyboard->get_text() : mCached.Get();
    if (get_inputShouldBeHidden())
    {
        // Only an open keyboard's text means typing: a closed one's would read
        // as the marker deleted.
        String* marker = Kelto::Str(LudraLiterals::kInputHiddenMarker);
        if (open && !String::Equals(text, marker))
        {
            // Text after the marker was typed: the marker followed by "a" inserts "a". An empty
            // text means the marker was deleted, so one character is removed from the value.
            // Substring(1) relies on a marker of one character.
            if (!String::IsNullOrEmpty(text))
                Insert(text->Substring(1));
            else
                DoBackspace();
            keyboard->set_text(marker);
        }
    }
    else if (!String::Equals(text, mCached))
    {
        // Stored before set_value, which compares it with the filtered text and writes to the
        // keyboard only if the filter changed something.
        mCached = text;
        if (open)
            set_value(text);
    }
    if (keyboard->get_done() || !keyboard->get_active())
    {
        if (!keyboard->get_wasCanceled())
            Submit();
        // Dropped before the focus is given up, so OnSelect finds no keyboard to close again.
        mKeyboard = nullptr;
        set_isSelected(false);
        mCached = String::Empty();
    }
}

void UIInput::TakeTypedText()
{
    String* ime = LudraEngine::Input::get_compositionString();
    String* typed = LudraEngine::Input::get_inputString();
    if (String::IsNullOrEmpty(ime) && !String::IsNullOrEmpty(typed))
        for (int32_t i = 0; i < typed->get_Length(); ++i)
        {
            const char16_t c = typed->Chars()[i];
            // Control codes such as Return and Backspace are not inserted as text; a line break
            // enters through SubmitKeys instead.
            if (c < 32 || (c >= 0xF700 && c <= 0xF703))
                continue;
            Insert(String::FromUTF16(&c, 1));
        }
    // Null and empty count as the same composition, so an idle input method causes no redraw or
    // callback.
    const bool same = String::IsNullOrEmpty(ime) ? String::IsNullOrEmpty(mLastIME) : String::Equals(ime, mLastIME);
    if (!same)
    {
        // When a composition ends, the selection collapses to its start.
        mSelectionEnd = String::IsNullOrEmpty(ime) ? mSelectionStart : get_value()->get_Length() + ime->get_Length();
        mLastIME = ime;
        UpdateLabel();
        ExecuteOnChange();
    }
}

void UIInput::SubmitKeys()
{
    using LudraEngine::KeyCode;
    const KeyCode keys[2] = {mCam->submitKey0, mCam->submitKey1};
    for (const KeyCode key : keys)
    {
        // The focus is tested for each key because submitting the first may have moved it.
        if (!get_isSelected() || UICamera::GetKeyDown == nullptr || !UICamera::GetKeyDown->Invoke(key))
            continue;
        // Under Default, Return breaks the line only in a multi-line label that does not clamp its
        // content, with no validation set and neither Control key held; Control with Return
        // submits. NewLine breaks the line without these tests.
        const bool newLine =
            onReturnKey == OnReturnKey::NewLine ||
            (onReturnKey == OnReturnKey::Default && Alive(label) && label->get_multiLine() &&
             !LudraEngine::Input::GetKey(KeyCode::LeftControl) && !LudraEngine::Input::GetKey(KeyCode::RightControl) &&
             label->get_overflowMethod() != UILabel::Overflow::ClampContent && validation == Validation::None);
        if (newLine)
            Insert(Kelto::Str(LudraLiterals::kLocalizationLineBreak));
        else
        {
            if (Alive(UICamera::controller->current))
                UICamera::controller->clickNotification = UICamera::ClickNotification::None;
            UICamera::set_currentKey(key);
            Submit();
        }
    }
    // With useKeyboard off on the camera, the field reads Tab itself and passes it to OnKey.
    if (!mCam->useKeyboard && UICamera::GetKeyUp != nullptr && UICamera::GetKeyUp->Invoke(KeyCode::Tab))
        OnKey(KeyCode::Tab);
}

void UIInput::OnKey(LudraEngine::KeyCode key)
{
    const int32_t frame = Frame();
    // mCam is first found in Update, so keys that arrive before then are ignored.
    if (mIgnoreKey == frame || !Alive(mCam))
        return;
    if (key == mCam->cancelKey0 || key == mCam->cancelKey1)
    {
        mIgnoreKey = frame;
        set_isSelected(false);
    }
    else if (key == LudraEngine::KeyCode::Tab)
    {
        mIgnoreKey = frame;
        // The focus is given up before the navigation component gets Tab, so the object it selects
        // is not deselected afterwards.
        set_isSelected(false);
        if (UIKeyNavigation* nav = GetComponent<UIKeyNavigation>(); nav != nullptr)
            nav->OnKey(LudraEngine::KeyCode::Tab);
    }
}

// --- The pointer.

void UIInput::OnPress(bool isPressed)
{
    const UICamera::ControlScheme scheme = UICamera::get_currentScheme();
    if (!isPressed || !get_isSelected() || !Alive(label) ||
        (scheme != UICamera::ControlScheme::Mouse && scheme != UICamera::ControlScheme::Touch))
        return;
    // The end moves first and the start then joins it, which leaves a bare caret. With Shift held
    // the start stays, so the press extends the selection.
    set_selectionEnd(GetCharUnderMouse());
    if (!LudraEngine::Input::GetKey(LudraEngine::KeyCode::LeftShift) &&
        !LudraEngine::Input::GetKey(LudraEngine::KeyCode::RightShift))
        set_selectionStart(mSelectionEnd);
}

void UIInput::OnDrag(LudraEngine::Vector2 delta)
{
    (void)delta;
    const UICamera::ControlScheme scheme = UICamera::get_currentScheme();
    // A drag moves only the end, so the selection grows from the point pressed.
    if (Alive(label) && (scheme == UICamera::ControlScheme::Mouse || scheme == UICamera::ControlScheme::Touch))
        set_selectionEnd(GetCharUnderMouse());
}

int32_t UIInput::GetCharUnderMouse()
{
    Kelto::Array<LudraEngine::Vector3>* corners = label->get_worldCorners();
    const LudraEngine::Ray ray = UICamera::get_currentRay();
    // Three corners of the label span its plane, and the pointer's ray is met with it; a ray that
    // misses gives index 0.
    const LudraEngine::Plane plane((*corners)[0], (*corners)[1], (*corners)[2]);
    float distance = 0;
    if (!plane.Raycast(ray, distance))
        return 0;
    return mDrawStart + label->GetCharacterIndexAtWorld(ray.GetPoint(distance), false);
}

// --- The caret and the selection highlight.

UITexture* UIInput::OverlayWidget(UITexture* existing, const char* name)
{
    if (!Alive(existing))
    {
        existing = WexoTools::AddWidget<UITexture>(label->get_gameObject());
        existing->get_gameObject()->set_name(Kelto::Str(name));
        // The texture is set on reuse as well, because Cleanup destroys the old one while the
        // widgets stay.
        existing->set_mainTexture(mBlankTex);
        existing->fillGeometry = false;
        // The pivot follows the label's, which changes as a long line scrolls.
        existing->set_pivot(label->get_pivot());
        existing->SetAnchor(label->get_transform());
        return existing;
    }
    existing->set_pivot(label->get_pivot());
    existing->set_mainTexture(mBlankTex);
    existing->MarkAsChanged();
    existing->set_enabled(true);
    return existing;
}

void UIInput::DrawOverlay()
{
    // Positions in the value become positions in the visible text: with mDrawStart 3, a selection
    // from 5 to 8 is drawn from 2 to 5.
    const int32_t start = mSelectionStart - mDrawStart;
    const int32_t end = mSelectionEnd - mDrawStart;
    if (!Alive(mBlankTex))
    {
        mBlankTex = Kelto::New<LudraEngine::Texture2D>(2, 2, LudraEngine::TextureFormat::ARGB32, false);
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 2; ++x)
                mBlankTex->SetPixel(x, y, Color{1, 1, 1, 1});
        mBlankTex->Apply();
    }
    if (start != end)
        mHighlight = OverlayWidget(mHighlight, LudraLiterals::kInputHighlightName);
    mCaret = OverlayWidget(mCaret, LudraLiterals::kInputCaretName);
    if (start != end)
    {
        label->PrintOverlay(start, end, mCaret->geometry, mHighlight->geometry, caretColor, selectionColor);
        // A selection that yields no vertices leaves nothing to draw, so its widget is switched
        // off.
        mHighlight->set_enabled(mHighlight->geometry->get_hasVertices());
    }
    else
    {
        label->PrintOverlay(start, start, mCaret->geometry, nullptr, caretColor, selectionColor);
        if (Alive(mHighlight))
            mHighlight->set_enabled(false);
    }
    mNextBlink = RealTime::get_time() + 0.5f;
    mLastAlpha = label->finalAlpha;
}

void UIInput::Cleanup()
{
    // The two widgets are only hidden, ready for the next focus; the texture is destroyed and
    // DrawOverlay makes a new one when needed.
    if (Alive(mHighlight))
        mHighlight->set_enabled(false);
    if (Alive(mCaret))
        mCaret->set_enabled(false);
    if (Alive(mBlankTex))
    {
        WexoTools::Destroy(mBlankTex);
        mBlankTex = nullptr;
    }
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::UIInput)
namespace vask::widgets
{
// The enums are nested types, so their registered names have the form outer/inner.
KELTO_DEFINE_ENUM(UIInput::InputType, ::Kelto::kGameAssembly, "vask.widgets", "UIInput/InputType")
KELTO_DEFINE_ENUM(UIInput::Validation, ::Kelto::kGameAssembly, "vask.widgets", "UIInput/Validation")
KELTO_DEFINE_ENUM(UIInput::KeyboardType, ::Kelto::kGameAssembly, "vask.widgets", "UIInput/KeyboardType")
KELTO_DEFINE_ENUM(UIInput::OnReturnKey, ::Kelto::kGameAssembly, "vask.widgets", "UIInput/OnReturnKey")
}
