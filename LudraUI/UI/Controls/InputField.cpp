// The input field's editing and focus: its settings, validation, the key
// table, the on-screen keyboard's text, pointer presses and drags, and the
// activation that ties them together. What it shows is InputFieldDisplay.cpp.
#include "LudraUI/UI/Controls/InputField.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "LudraEngine/Application.h"
#include "LudraEngine/Debug.h"
#include "LudraEngine/Font.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Input.h"
#include "LudraEngine/RectTransformUtility.h"
#include "LudraEngine/TextEditor.h"
#include "LudraEngine/YieldInstructions.h"
#include "LudraUI/EventSystems/EventSystem.h"
#include "LudraUI/UI/Core/EngineObjects.h"
#include "LudraUI/UI/Core/SetPropertyUtility.h"
#include "LudraUI/UI/Core/StoredValues.h"

namespace LudraEngine::UI
{
namespace
{
// One-character texts the Decimal and Name rules look for in the text.
constexpr char16_t kDecimalPointText[] = u".";
constexpr char16_t kApostropheText[] = u"'";
// Accepted in e-mail addresses besides letters, digits, '@' and '.'.
constexpr std::u16string_view kEmailSpecialCharacters = u"!#$%&'*+-/=?^_`{|}~";
// The characters that end a word for the word-wise caret moves.
constexpr std::u16string_view kSeparators = u" .,";

constexpr char16_t kDel = 127;
constexpr char16_t kEndOfText = 3;
constexpr float kDefaultCaretBlinkRate = 1.7f;

// Sizes of the stored enums, handed to StoredEnumOrDefault when a field is loaded. They have to
// grow together with their enums, or a newly added last value would count as out of range.
constexpr int32_t kContentTypeCount = 10;
constexpr int32_t kInputTypeCount = 3;
constexpr int32_t kValidationCount = 6;
constexpr int32_t kLineTypeCount = 3;
constexpr int32_t kKeyboardTypeCount = 8;

bool IsAsciiDigit(char16_t c)
{
    return c >= '0' && c <= '9';
}

// Restricted to ASCII on purpose of the rules that use it: the alphanumeric and e-mail checks
// refuse an accented letter that IsLetter would accept.
bool IsAsciiLetterOrDigit(char16_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || IsAsciiDigit(c);
}

// The runtime's letter and case tests are Unicode's general categories; a
// lone surrogate is no letter. A case mapping that leaves the 16-bit range
// keeps the character.
bool IsLetter(char16_t c)
{
    return u_isalpha(c) != 0;
}

char16_t CaseMapped(char16_t c, UChar32 mapped)
{
    return mapped >= 0 && mapped <= 0xFFFF ? static_cast<char16_t>(mapped) : c;
}

// Takes a null-terminated text, which is why the single characters searched for are kept as
// one-character strings above.
bool ContainsText(std::u16string_view text, const char16_t* what)
{
    return text.find(what) != std::u16string_view::npos;
}

// The character at clamp(pos, 0, length - 1), or `empty` for an empty text.
char16_t CharNear(std::u16string_view text, int32_t pos, char16_t empty)
{
    const auto length = static_cast<int32_t>(text.size());
    if (length == 0)
        return empty;
    return text[static_cast<size_t>(std::clamp(pos, 0, length - 1))];
}

// A mask character that draws as itself: no control character, DEL or
// half of a surrogate pair.
char16_t DrawableMask(char16_t c)
{
    return c < u' ' || c == kDel || (c >= 0xD800 && c <= 0xDFFF) ? u'*' : c;
}

System::String* Joined(std::u16string_view before, std::u16string_view after)
{
    std::u16string joined;
    joined.reserve(before.size() + after.size());
    joined.append(before).append(after);
    return System::String::FromUTF16(joined.data(), static_cast<int32_t>(joined.size()));
}

// Lets callers ask for a length or a view without testing for null first.
System::String* OrEmpty(System::String* text)
{
    return text != nullptr ? text : System::String::Empty();
}
}  // namespace

void InputField::Ctor()
{
    Selectable::Ctor();
    // The settings are written to the fields directly. The setters for the input type, keyboard
    // type and validation would turn the content type into Custom.
    m_ContentType = ContentType::Standard;
    m_InputType = InputType::Standard;
    m_AsteriskChar = u'*';
    m_KeyboardType = LudraEngine::TouchScreenKeyboardType::Default;
    m_LineType = LineType::SingleLine;
    m_CharacterValidation = CharacterValidation::None;
    m_CharacterLimit = 0;
    m_EndEdit = Kelto::New<SubmitEvent>();
    m_OnValueChange = Kelto::New<OnChangeEvent>();
    // Colour channels run from 0 to 1, so the byte values are divided by 255: an alpha of 192
    // becomes about 0.75.
    m_SelectionColor = LudraEngine::Color{168.0f / 255.0f, 206.0f / 255.0f, 1.0f, 192.0f / 255.0f};
    m_Text = System::String::Empty();
    m_CaretBlinkRate = kDefaultCaretBlinkRate;
    m_Vbo = Kelto::New<VertexList>();
    m_OriginalText = System::String::Empty();
    // One event object is kept for the field's lifetime; OnUpdateSelected refills it for every
    // event it takes from the queue.
    m_ProcessingEvent = Kelto::New<LudraEngine::Event>();
}

bool InputField::UsesOnScreenKeyboard()
{
    return LudraEngine::TouchScreenKeyboard::get_isSupported();
}

bool InputField::IsHandheldPlatform()
{
    const int32_t platform = LudraEngine::Application::get_platform();
    return LudraEngine::PlatformIsOneOf(platform, LudraEngine::RuntimePlatform::IPhonePlayer,
                                        LudraEngine::RuntimePlatform::Android,
                                        LudraEngine::RuntimePlatform::BlackBerryPlayer);
}

// The length of text still being composed in an input method. The caret getters add it to the
// stored positions, which do not count it.
int32_t InputField::CompositionLength()
{
    System::String* composition = LudraEngine::Input::get_compositionString();
    return composition != nullptr ? composition->get_Length() : 0;
}

int32_t InputField::TextLength()
{
    return OrEmpty(get_text())->get_Length();
}

int32_t InputField::ClampPos(int32_t pos)
{
    return std::clamp(pos, 0, TextLength());
}

// ---- Properties ----

System::String* InputField::get_text()
{
    // While this field's on-screen keyboard is active, the keyboard holds the newest text; m_Text
    // lags behind until LateUpdate takes it over.
    if (OwnsKeyboard() && UsesOnScreenKeyboard() && m_Keyboard->get_active())
        return m_Keyboard->get_text();
    return m_Text;
}

void InputField::set_text(System::String* value)
{
    System::String* next = OrEmpty(value);
    // Setting the text it already has raises no event and redraws nothing. Null was turned into
    // the empty text above, so setting null on an empty field also ends here.
    if (System::String::op_Equality(get_text(), next))
        return;
    m_Text = next;
    // The keyboard gets the new text before the event goes out, because get_text reads from an
    // active keyboard and would otherwise hand the listeners the old text.
    if (OwnsKeyboard())
        m_Keyboard->set_text(m_Text);
    const int32_t length = next->get_Length();
    if (m_CaretPosition > length)
        m_CaretPosition = m_CaretSelectPosition = length;
    SendOnValueChanged();
    UpdateLabel();
}

void InputField::set_caretBlinkRate(float value)
{
    // The caret is restarted only if the rate really changed and the field is being edited;
    // otherwise storing the rate is enough.
    if (SetPropertyUtility::SetStruct(m_CaretBlinkRate, value) && m_AllowInput)
        SetCaretActive();
}

void InputField::set_textComponent(Text* value)
{
    SetPropertyUtility::SetClass(m_TextComponent, value);
}

void InputField::set_placeholder(Graphic* value)
{
    SetPropertyUtility::SetClass(m_Placeholder, value);
}

void InputField::set_selectionColor(LudraEngine::Color value)
{
    SetPropertyUtility::SetColor(m_SelectionColor, value);
}

void InputField::set_onEndEdit(SubmitEvent* value)
{
    SetPropertyUtility::SetClass(m_EndEdit, value);
}

void InputField::set_onValueChange(OnChangeEvent* value)
{
    SetPropertyUtility::SetClass(m_OnValueChange, value);
}

void InputField::set_onValidateInput(OnValidateInput* value)
{
    SetPropertyUtility::SetClass(m_OnValidateInput, value);
}

void InputField::set_characterLimit(int32_t value)
{
    SetPropertyUtility::SetStruct(m_CharacterLimit, value);
}

void InputField::set_asteriskChar(char16_t value)
{
    SetPropertyUtility::SetStruct(m_AsteriskChar, DrawableMask(value));
}

void InputField::set_contentType(ContentType value)
{
    // Only a real change applies the preset, so setting the same content type again does not
    // overwrite the other settings.
    if (SetPropertyUtility::SetStruct(m_ContentType, value))
        EnforceContentType();
}

void InputField::set_lineType(LineType value)
{
    // These three content types put no demand on the line type, so they survive the change. The
    // others require a single line, and a different line type makes the field Custom.
    if (SetPropertyUtility::SetStruct(m_LineType, value))
        SetToCustomIfContentTypeIs(ContentType::Standard, ContentType::Autocorrected, ContentType::Custom);
}

void InputField::set_inputType(InputType value)
{
    // A content type fixes the input type, the keyboard type and the validation together. Changing
    // one of them by hand breaks the preset, so this setter and the next two switch to Custom.
    if (SetPropertyUtility::SetStruct(m_InputType, value))
        SetToCustom();
}

void InputField::set_keyboardType(LudraEngine::TouchScreenKeyboardType value)
{
    if (SetPropertyUtility::SetStruct(m_KeyboardType, value))
        SetToCustom();
}

void InputField::set_characterValidation(CharacterValidation value)
{
    if (SetPropertyUtility::SetStruct(m_CharacterValidation, value))
        SetToCustom();
}

bool InputField::get_shouldHideMobileInput()
{
    // The stored choice counts on handheld platforms only; everywhere else the answer is true.
    return IsHandheldPlatform() ? m_HideMobileInput : true;
}

int32_t InputField::get_caretPosition()
{
    // The position as seen on screen: a stored caret of 3 with two characters in composition reads
    // as 5. The setter stores its value clamped to 0 to the text's length.
    return m_CaretPosition + CompositionLength();
}

void InputField::set_caretPosition(int32_t value)
{
    m_CaretPosition = value;
    m_CaretPosition = ClampPos(m_CaretPosition);
}

int32_t InputField::get_caretSelectPos()
{
    return m_CaretSelectPosition + CompositionLength();
}

void InputField::set_caretSelectPos(int32_t value)
{
    m_CaretSelectPosition = value;
    m_CaretSelectPosition = ClampPos(m_CaretSelectPosition);
}

LudraEngine::TextGenerator* InputField::get_cachedInputTextGenerator()
{
    // Created on first use, then reused.
    if (m_InputTextCache == nullptr)
        m_InputTextCache = Kelto::New<LudraEngine::TextGenerator>();
    return m_InputTextCache;
}

System::String* InputField::get_clipboard()
{
    auto* editor = Kelto::New<LudraEngine::TextEditor>();
    // Set before the paste, so that the editor takes the clipboard as single-line content.
    editor->multiline = false;
    editor->Paste();
    return OrEmpty(editor->content->get_text());
}

void InputField::set_clipboard(System::String* value)
{
    auto* editor = Kelto::New<LudraEngine::TextEditor>();
    editor->content->set_text(OrEmpty(value));
    editor->OnFocus();
    editor->Copy();
}

// ---- Content types ----

void InputField::EnforceContentType()
{
    using Keyboard = LudraEngine::TouchScreenKeyboardType;
    // One preset: what a content type dictates. When singleLine is false, the current line type is
    // left as it is.
    struct Row
    {
        bool singleLine;
        InputType input;
        Keyboard keyboard;
        CharacterValidation validation;
    };
    // By content type; Custom writes nothing.
    static constexpr Row kRows[] = {
        {false, InputType::Standard, Keyboard::Default, CharacterValidation::None},
        {false, InputType::AutoCorrect, Keyboard::Default, CharacterValidation::None},
        {true, InputType::Standard, Keyboard::NumberPad, CharacterValidation::Integer},
        {true, InputType::Standard, Keyboard::NumbersAndPunctuation, CharacterValidation::Decimal},
        {true, InputType::Standard, Keyboard::ASCIICapable, CharacterValidation::Alphanumeric},
        {true, InputType::Standard, Keyboard::Default, CharacterValidation::Name},
        {true, InputType::Standard, Keyboard::EmailAddress, CharacterValidation::EmailAddress},
        {true, InputType::Password, Keyboard::Default, CharacterValidation::None},
        {true, InputType::Password, Keyboard::NumberPad, CharacterValidation::Integer},
    };
    // The enum value is the row number, so the rows must stay in the enum's order. The table has
    // nine rows for ten content types: index 9 falls outside it and returns, as does a negative
    // value. Index 2, for example, forces a single line, the number pad and integer validation.
    const auto index = static_cast<int32_t>(m_ContentType);
    if (index < 0 || index >= static_cast<int32_t>(std::size(kRows)))
        return;
    const Row& row = kRows[index];
    if (row.singleLine)
        m_LineType = LineType::SingleLine;
    // Written to the fields, not through the setters, which would replace the content type just
    // chosen with Custom.
    m_InputType = row.input;
    m_KeyboardType = row.keyboard;
    m_CharacterValidation = row.validation;
}

void InputField::SetToCustomIfContentTypeIs(ContentType a, ContentType b, ContentType c)
{
    if (m_ContentType == a || m_ContentType == b || m_ContentType == c)
        return;
    SetToCustom();
}

void InputField::SetToCustom()
{
    if (m_ContentType == ContentType::Custom)
        return;
    m_ContentType = ContentType::Custom;
}

void InputField::OnAfterDeserialize()
{
    Selectable::OnAfterDeserialize();
    static constexpr const char* kOwner = "InputField";
    // Stored data can hold values that the setters would not produce, so each setting is brought
    // back into range before it is used; EnforceContentType, for one, indexes a table by content
    // type.
    m_ContentType = StoredEnumOrDefault(m_ContentType, kContentTypeCount, ContentType::Standard, kOwner, "m_ContentType");
    m_InputType = StoredEnumOrDefault(m_InputType, kInputTypeCount, InputType::Standard, kOwner, "m_InputType");
    m_KeyboardType = StoredEnumOrDefault(m_KeyboardType, kKeyboardTypeCount,
                                         LudraEngine::TouchScreenKeyboardType::Default, kOwner, "m_KeyboardType");
    m_LineType = StoredEnumOrDefault(m_LineType, kLineTypeCount, LineType::SingleLine, kOwner, "m_LineType");
    m_CharacterValidation = StoredEnumOrDefault(m_CharacterValidation, kValidationCount, CharacterValidation::None,
                                                kOwner, "m_CharacterValidation");
    if (m_CharacterLimit < 0)
        m_CharacterLimit = 0;
    m_AsteriskChar = DrawableMask(m_AsteriskChar);
    // Infinity and NaN fall back to the default rate; other values, including negative ones, are
    // kept.
    if (!std::isfinite(m_CaretBlinkRate))
        m_CaretBlinkRate = kDefaultCaretBlinkRate;
    if (m_Text == nullptr)
        m_Text = System::String::Empty();
}

// ---- Validation and admission ----

char16_t InputField::Validate(System::String* text, int32_t pos, char16_t ch)
{
    return ValidateChar(OrEmpty(text)->View(), pos, ch);
}

// Decides on one character: returns it, a replacement with another case, or 0 to refuse it.
// Nothing is changed here, so the caller has to insert the returned character, not the one it
// passed. Without a validation rule, or on a disabled component, the character passes unchanged.
char16_t InputField::ValidateChar(std::u16string_view text, int32_t pos, char16_t ch)
{
    if (m_CharacterValidation == CharacterValidation::None || !get_enabled())
        return ch;
    switch (m_CharacterValidation)
    {
        case CharacterValidation::Integer:
        case CharacterValidation::Decimal:
            // Nothing may be put in front of a leading minus: with "-5" and the caret at 0, both a
            // digit and a second '-' are refused.
            if (pos == 0 && !text.empty() && text[0] == u'-')
                return 0;
            if (IsAsciiDigit(ch))
                return ch;
            if (ch == u'-' && pos == 0)
                return ch;
            // One decimal point per text: "1" accepts a '.', "1.5" does not.
            if (m_CharacterValidation == CharacterValidation::Decimal && ch == u'.')
                return ContainsText(text, kDecimalPointText) ? 0 : ch;
            return 0;
        case CharacterValidation::Alphanumeric:
            return IsAsciiLetterOrDigit(ch) ? ch : 0;
        case CharacterValidation::Name:
        {
            // The character at the caret or, with the caret at the end, the last one. An empty
            // text counts as a space, so the first letter is treated as the start of a word.
            const char16_t a = CharNear(text, pos, u' ');
            // For an empty text this is a line feed, which matches none of the tests below.
            const char16_t b = CharNear(text, pos + 1, u'\n');
            if (IsLetter(ch))
            {
                // Typed at the end of the text: 'j' into an empty field becomes 'J', 'O' after "J"
                // becomes 'o', and 's' after "Jo " becomes 'S'. After an apostrophe either case
                // stands, so "O'" accepts 'B' and 'b' as typed.
                if (u_islower(ch) && a == u' ')
                    return CaseMapped(ch, u_toupper(ch));
                if (u_isupper(ch) && a != u' ' && a != u'\'')
                    return CaseMapped(ch, u_tolower(ch));
                return ch;
            }
            // Refuses a space beside another space or an apostrophe. An empty text counts as a
            // space too, so a name cannot begin with one.
            if (ch == u' ')
                return a == u' ' || a == u'\'' || b == u' ' || b == u'\'' ? 0 : ch;
            // At most one apostrophe in the whole text, and none at the start or after a space.
            if (ch == u'\'')
                return a == u' ' || a == u'\'' || b == u'\'' || ContainsText(text, kApostropheText) ? 0 : ch;
            return 0;
        }
        case CharacterValidation::EmailAddress:
        {
            if (IsAsciiLetterOrDigit(ch))
                return ch;
            if (ch == u'@' && text.find(u'@') == std::u16string_view::npos)
                return ch;
            if (kEmailSpecialCharacters.find(ch) != std::u16string_view::npos)
                return ch;
            if (ch == u'.')
            {
                const char16_t a = CharNear(text, pos, u' ');
                // No character after an empty text: only a '.' there counts.
                const char16_t b = CharNear(text, pos + 1, 0);
                // Refuses two dots in a row: after "a." another '.' returns 0, while "a" accepts
                // one.
                return a != u'.' && b != u'.' ? ch : 0;
            }
            return 0;
        }
        default: return 0;
    }
}

// The single gate for typed, pasted and on-screen keyboard characters. A custom callback replaces
// the built-in rules entirely; the two are not combined.
char16_t InputField::Validated(std::u16string_view sofar, int32_t pos, char16_t c, System::String* sofarText)
{
    if (m_OnValidateInput == nullptr)
        return ValidateChar(sofar, pos, c);
    // The callback needs a string object. Append already has one and passes it; the on-screen
    // keyboard path does not, so a string is built here, and only when a callback is set.
    if (sofarText == nullptr)
        sofarText = System::String::FromUTF16(sofar.data(), static_cast<int32_t>(sofar.size()));
    return m_OnValidateInput->Invoke(sofarText, pos, c);
}

bool InputField::IsValidChar(char16_t c)
{
    if (c == kDel)
        return false;
    // Accepted before the font is asked, since neither needs a glyph to be drawn.
    if (c == u'\t' || c == u'\n')
        return true;
    // A field whose text or font is gone shows nothing, so takes nothing.
    if (IsGone(m_TextComponent))
        return false;
    LudraEngine::Font* font = m_TextComponent->get_font();
    return !IsGone(font) && font->HasCharacter(c);
}

// ---- Appending and deleting ----

void InputField::Append(System::String* input)
{
    // Where an on-screen keyboard is supported, text arrives through TakeKeyboardText and not
    // through here.
    if (UsesOnScreenKeyboard() || input == nullptr)
        return;
    // The characters are read from the text as it was handed in: validation
    // callbacks see the field change, never the input.
    const std::u16string chars(input->View());
    for (char16_t c : chars)
    {
        // Once the limit is reached with nothing selected, nothing more goes in.
        if (m_CharacterLimit > 0 && TextLength() >= m_CharacterLimit && !HasTextSelection())
            break;
        // Control characters are left out, line feeds and tabs among them: "a\nb" goes in as "ab".
        if (c >= u' ')
            Append(c);
    }
}

void InputField::Append(char16_t input)
{
    if (UsesOnScreenKeyboard())
        return;
    System::String* current = OrEmpty(get_text());
    input = Validated(current->View(), get_caretPosition(), input, current);
    if (input == 0)
        return;
    Insert(input);
}

void InputField::Insert(char16_t c)
{
    // The selection goes first: that makes room under the limit, and it moves the caret, which is
    // read only afterwards.
    Delete();
    if (m_CharacterLimit > 0 && TextLength() >= m_CharacterLimit)
        return;
    System::String* current = OrEmpty(m_Text);
    const auto at = static_cast<size_t>(std::clamp(m_CaretPosition, 0, current->get_Length()));
    std::u16string edited(current->View());
    edited.insert(at, 1, c);
    m_Text = System::String::FromUTF16(edited.data(), static_cast<int32_t>(edited.size()));
    m_CaretPosition = m_CaretSelectPosition = ClampPos(static_cast<int32_t>(at) + 1);
    // The label is not updated here; OnUpdateSelected does that once after it has handled the
    // waiting keys.
    SendOnValueChanged();
}

// Removes the selected characters and raises no event, leaving that to the callers, so that
// replacing a selection by typing reports one change and not two.
void InputField::Delete()
{
    if (!HasTextSelection())
        return;
    System::String* current = OrEmpty(m_Text);
    const std::u16string_view all = current->View();
    const auto length = static_cast<int32_t>(all.size());
    const int32_t caret = std::clamp(get_caretPosition(), 0, length);
    const int32_t select = std::clamp(get_caretSelectPos(), 0, length);
    const int32_t from = std::min(caret, select);
    const int32_t to = std::max(caret, select);
    m_Text = Joined(all.substr(0, static_cast<size_t>(from)), all.substr(static_cast<size_t>(to)));
    // The higher of the two positions moves down to the lower one, which leaves nothing selected.
    // In "abcdef" with the caret at 1 and the selection end at 4, the text becomes "aef" and both
    // positions are 1.
    if (caret < select)
        m_CaretSelectPosition = ClampPos(caret);
    else
        m_CaretPosition = ClampPos(select);
}

void InputField::Backspace()
{
    if (HasTextSelection())
        Delete();
    else
    {
        System::String* current = OrEmpty(m_Text);
        const int32_t caret = std::min(get_caretPosition(), current->get_Length());
        // At the start of the text there is nothing to remove, so neither the event nor the redraw
        // below happens.
        if (caret <= 0)
            return;
        const std::u16string_view all = current->View();
        m_Text = Joined(all.substr(0, static_cast<size_t>(caret - 1)), all.substr(static_cast<size_t>(caret)));
        // Both ends move back together so that no selection appears: "abc" with the caret at 2
        // becomes "ac" with the caret at 1.
        m_CaretPosition = m_CaretSelectPosition = ClampPos(caret - 1);
    }
    SendOnValueChanged();
    UpdateLabel();
}

void InputField::ForwardSpace()
{
    if (HasTextSelection())
        Delete();
    else
    {
        System::String* current = OrEmpty(m_Text);
        const int32_t caret = std::max(get_caretPosition(), 0);
        if (caret >= current->get_Length())
            return;
        const std::u16string_view all = current->View();
        // The caret stays where it is, as the characters behind it move up: "abc" with the caret
        // at 1 becomes "ac", still at 1.
        m_Text = Joined(all.substr(0, static_cast<size_t>(caret)), all.substr(static_cast<size_t>(caret) + 1));
    }
    SendOnValueChanged();
    UpdateLabel();
}

System::String* InputField::GetSelectedString()
{
    if (!HasTextSelection())
        return System::String::Empty();
    System::String* current = OrEmpty(get_text());
    const int32_t length = current->get_Length();
    // The selection may run in either direction, so the ends are sorted first: caret 4 and
    // selection end 1 in "abcdef" give "bcd".
    const int32_t from = std::clamp(std::min(get_caretPosition(), get_caretSelectPos()), 0, length);
    const int32_t to = std::clamp(std::max(get_caretPosition(), get_caretSelectPos()), 0, length);
    return current->Substring(from, to - from);
}

// ---- Caret movement ----

int32_t InputField::FindtNextWordBegin()
{
    const std::u16string_view all = OrEmpty(get_text())->View();
    const auto length = static_cast<int32_t>(all.size());
    // Starts one past the moving end and returns the place after the next separator: in "ab cd"
    // from 0, the space at 2 gives 3. With no separator ahead, the result is the text's length.
    const int32_t from = get_caretSelectPos() + 1;
    if (from >= length)
        return length;
    const size_t found = all.find_first_of(kSeparators, static_cast<size_t>(std::max(from, 0)));
    return found == std::u16string_view::npos ? length : static_cast<int32_t>(found) + 1;
}

int32_t InputField::FindtPrevWordBegin()
{
    const std::u16string_view all = OrEmpty(get_text())->View();
    // Looks two back, so that a caret already at the start of a word passes the separator in front
    // of it. In "ab cd", 5 leads to 3, and 3 leads to 0 and not to 3 again.
    const int32_t from = get_caretSelectPos() - 2;
    if (from < 0)
        return 0;
    const size_t start = std::min(static_cast<size_t>(from), all.empty() ? 0 : all.size() - 1);
    if (all.empty())
        return 0;
    const size_t found = all.find_last_of(kSeparators, start);
    return found == std::u16string_view::npos ? 0 : static_cast<int32_t>(found) + 1;
}

// Puts both ends at the lower or the higher end of the selection, whichever way it was made. Both
// positions are read before either is written.
void InputField::CollapseSelection(bool toStart)
{
    const int32_t caret = get_caretPosition();
    const int32_t select = get_caretSelectPos();
    set_caretPosition(toStart ? std::min(caret, select) : std::max(caret, select));
    set_caretSelectPos(get_caretPosition());
}

// The selection end is the one that moves. Without shift the caret goes with it, leaving no
// selection; with shift the caret stays as the anchor.
void InputField::PlaceMovingEnd(int32_t target, bool shift)
{
    if (!shift)
        set_caretPosition(target);
    set_caretSelectPos(target);
}

void InputField::MoveLeft(bool shift, bool ctrl)
{
    // Without shift, the first press only drops the selection and takes no further step: caret 4
    // and selection end 1 both become 1.
    if (HasTextSelection() && !shift)
    {
        CollapseSelection(true);
        return;
    }
    PlaceMovingEnd(ctrl ? FindtPrevWordBegin() : get_caretSelectPos() - 1, shift);
}

void InputField::MoveRight(bool shift, bool ctrl)
{
    if (HasTextSelection() && !shift)
    {
        CollapseSelection(false);
        return;
    }
    PlaceMovingEnd(ctrl ? FindtNextWordBegin() : get_caretSelectPos() + 1, shift);
}

void InputField::MoveUp(bool shift, bool goToFirstChar)
{
    // Unlike a move to the left or right, this one goes on after the collapse, starting from the
    // selection's start. A single-line field has no line above, so it goes to position 0.
    if (HasTextSelection() && !shift)
        CollapseSelection(true);
    PlaceMovingEnd(get_multiLine() ? LineUpCharacterPosition(get_caretSelectPos(), goToFirstChar) : 0, shift);
}

void InputField::MoveDown(bool shift, bool goToLastChar)
{
    if (HasTextSelection() && !shift)
        CollapseSelection(false);
    // In a single-line field, moving down goes to the end of the text.
    PlaceMovingEnd(get_multiLine() ? LineDownCharacterPosition(get_caretSelectPos(), goToLastChar) : TextLength(),
                   shift);
}

void InputField::MoveTextStart(bool shift)
{
    if (shift)
        set_caretSelectPos(0);
    else
    {
        set_caretPosition(0);
        set_caretSelectPos(get_caretPosition());
    }
    UpdateLabel();
}

void InputField::MoveTextEnd(bool shift)
{
    const int32_t end = TextLength();
    if (shift)
        set_caretSelectPos(end);
    else
    {
        set_caretPosition(end);
        set_caretSelectPos(get_caretPosition());
    }
    UpdateLabel();
}

// The moving end is at 0 and the anchor at the end, so a shift move to the right afterwards
// shortens the selection from its start.
void InputField::SelectAll()
{
    set_caretPosition(TextLength());
    set_caretSelectPos(0);
}

// ---- Keys ----

InputField::EditState InputField::KeyPressed(LudraEngine::Event* evt)
{
    LudraEngine::Event* e = Kelto::NotNull(evt);
    return KeyPressedWith(e->get_keyCode(), static_cast<int32_t>(e->get_modifiers()), e->get_character());
}

// Handles editing keys in the switch and returns from there; a key that breaks out of it is
// treated as a typed character below. Finish tells the caller to end the editing, which this
// method does not do itself.
InputField::EditState InputField::KeyPressedWith(LudraEngine::KeyCode key, int32_t modifiers, char16_t c)
{
    using LudraEngine::KeyCode;
    const bool shift = (modifiers & static_cast<int32_t>(LudraEngine::EventModifiers::Shift)) != 0;
    const int32_t platform = LudraEngine::Application::get_platform();
    const bool commandIsCtrl = LudraEngine::PlatformIsOneOf(platform, LudraEngine::RuntimePlatform::OSXEditor,
                                                            LudraEngine::RuntimePlatform::OSXPlayer,
                                                            LudraEngine::RuntimePlatform::OSXWebPlayer);
    // Shortcuts use Command on the Mac platforms and Control elsewhere.
    const auto ctrlBit = commandIsCtrl ? LudraEngine::EventModifiers::Command : LudraEngine::EventModifiers::Control;
    const bool ctrl = (modifiers & static_cast<int32_t>(ctrlBit)) != 0;
    // The clipboard is outside the field: a password copied there would
    // stay in the clear, so a password field neither copies nor cuts.
    const bool mayCopy = m_InputType != InputType::Password;

    switch (key)
    {
        case KeyCode::Backspace: Backspace(); return EditState::Continue;
        case KeyCode::Delete: ForwardSpace(); return EditState::Continue;
        case KeyCode::Home: MoveTextStart(shift); return EditState::Continue;
        case KeyCode::End: MoveTextEnd(shift); return EditState::Continue;
        case KeyCode::UpArrow: MoveUp(shift, true); return EditState::Continue;
        case KeyCode::DownArrow: MoveDown(shift, true); return EditState::Continue;
        case KeyCode::RightArrow: MoveRight(shift, ctrl); return EditState::Continue;
        case KeyCode::LeftArrow: MoveLeft(shift, ctrl); return EditState::Continue;
        // Only marks the edit as cancelled; DeactivateInputField reads the mark and puts the
        // original text back.
        case KeyCode::Escape: m_WasCanceled = true; return EditState::Finish;
        case KeyCode::Return:
        case KeyCode::KeypadEnter:
            // Return ends the edit in a single-line field and in a multi-line one that submits. In
            // MultiLineNewline it breaks out and goes in as a line feed below.
            if (m_LineType != LineType::MultiLineNewline)
                return EditState::Finish;
            break;
        case KeyCode::A:
            // Without the shortcut modifier, A, C, V and X are ordinary letters and continue to
            // the typed character part.
            if (!ctrl)
                break;
            SelectAll();
            return EditState::Continue;
        case KeyCode::C:
            if (!ctrl)
                break;
            if (mayCopy)
                set_clipboard(GetSelectedString());
            return EditState::Continue;
        case KeyCode::V:
            if (!ctrl)
                break;
            Append(get_clipboard());
            return EditState::Continue;
        case KeyCode::X:
            if (!ctrl)
                break;
            if (mayCopy)
            {
                set_clipboard(GetSelectedString());
                Delete();
                SendOnValueChanged();
                UpdateLabel();
            }
            return EditState::Continue;
        default: break;
    }

    // A typed character: a single line takes no tab, CR and end-of-text
    // become a line feed, and only what the text can show goes in.
    if (!get_multiLine() && c == u'\t')
        return EditState::Continue;
    if (c == kEndOfText || c == u'\r')
        c = u'\n';
    if (IsValidChar(c))
        Append(c);
    // A key event without a character while text is being composed: m_Text has not changed, but
    // the label has to show the composition.
    if (c == 0 && CompositionLength() > 0)
        UpdateLabel();
    return EditState::Continue;
}

void InputField::OnUpdateSelected(BaseEventData* eventData)
{
    if (!get_isFocused())
        return;
    bool consumedEvent = false;
    // A listener may end the editing mid-frame: the later keys are not its.
    while (get_isFocused() && LudraEngine::Event::PopEvent(m_ProcessingEvent))
    {
        // Events of other kinds are taken off the queue and dropped.
        if (m_ProcessingEvent->get_rawType() != LudraEngine::EventType::KeyDown)
            continue;
        consumedEvent = true;
        if (KeyPressed(m_ProcessingEvent) == EditState::Finish)
        {
            // Leaving the loop here keeps the events after the finishing key in the queue.
            DeactivateInputField();
            break;
        }
    }
    if (consumedEvent)
        UpdateLabel();
    Kelto::NotNull(eventData)->Use();
}

// ---- The on-screen keyboard ----

void InputField::LateUpdate()
{
    // Activation asked for by a select, click or submit happens here, not in the event itself. The
    // return leaves the new keyboard's text to the next frame.
    if (m_ShouldActivateNextUpdate)
    {
        m_ShouldActivateNextUpdate = false;
        if (!get_isFocused())
        {
            ActivateInputFieldInternal();
            return;
        }
    }
    if (!UsesOnScreenKeyboard() || !get_isFocused())
        return;
    AssignPositioningIfNeeded();
    if (m_Keyboard == nullptr || !m_Keyboard->get_active())
    {
        // The cancel mark has to be set before OnDeselect, which deactivates the field and decides
        // by that mark whether the original text returns.
        if (m_Keyboard != nullptr && m_Keyboard->get_wasCanceled())
            m_WasCanceled = true;
        OnDeselect(nullptr);
        return;
    }
    System::String* val = OrEmpty(m_Keyboard->get_text());
    if (!System::String::op_Equality(m_Text, val))
    {
        TakeKeyboardText(val);
        // Taking the text can end the edit, through a submit or a listener, and the keyboard is
        // then no longer this field's to ask.
        if (!get_isFocused())
            return;
    }
    if (m_Keyboard != nullptr && m_Keyboard->get_done())
    {
        if (m_Keyboard->get_wasCanceled())
            m_WasCanceled = true;
        OnDeselect(nullptr);
    }
}

// Character by character: line breaks, validation, then the limit. The
// keyboard's own text is kept as it stands otherwise (a character the
// font cannot show is still the user's text). A multi-line field that
// submits ends at its first line feed, keeping what came before.
void InputField::TakeKeyboardText(System::String* val)
{
    const std::u16string_view chars = val->View();
    const bool submitsAtLineFeed = m_LineType == LineType::MultiLineSubmit;
    const auto limit = static_cast<size_t>(m_CharacterLimit);
    std::u16string kept;
    bool submitted = false;
    for (char16_t c : chars)
    {
        const bool full = limit > 0 && kept.size() >= limit;
        // Past the limit only a line feed that submits still matters.
        if (full && !submitsAtLineFeed)
            break;
        if (c == kEndOfText || c == u'\r')
            c = u'\n';
        // Each character is validated against what has been kept so far, as if typed at its end,
        // not against the raw keyboard text.
        c = Validated(kept, static_cast<int32_t>(kept.size()), c);
        if (submitsAtLineFeed && c == u'\n')
        {
            // With a limit of 3, "abcde\nf" in a field that submits keeps "abc", passes over 'd'
            // and 'e', and submits at the line feed.
            submitted = true;
            break;
        }
        if (c != 0 && !full)
            kept.push_back(c);
    }
    // A validation callback may have ended the editing.
    if (!get_isFocused() || m_Keyboard == nullptr)
        return;
    m_Text = System::String::FromUTF16(kept.data(), static_cast<int32_t>(kept.size()));
    m_CaretPosition = m_CaretSelectPosition = m_Text->get_Length();
    // Written back only when validation or the limit changed something, so that the keyboard shows
    // what the field kept.
    if (!System::String::op_Equality(m_Text, val))
        m_Keyboard->set_text(m_Text);
    if (submitted)
    {
        OnDeselect(nullptr);
        return;
    }
    SendOnValueChanged();
    UpdateLabel();
}

// ---- Focus ----

void InputField::ActivateInputField()
{
    if (IsGone(m_TextComponent) || IsGone(m_TextComponent->get_font()) || !IsActive() || !IsInteractable())
        return;
    // Already being edited, but its keyboard has gone inactive: it is reopened with the field's
    // text.
    if (get_isFocused() && m_Keyboard != nullptr && !m_Keyboard->get_active())
    {
        m_Keyboard->set_active(true);
        m_Keyboard->set_text(m_Text);
    }
    m_ShouldActivateNextUpdate = true;
}

void InputField::ActivateInputFieldInternal()
{
    LudraEngine::EventSystems::EventSystem* system = LudraEngine::EventSystems::EventSystem::get_current();
    if (system != nullptr && !LudraEngine::Object::op_Equality(system->get_currentSelectedGameObject(), get_gameObject()))
        system->SetSelectedGameObject(get_gameObject());
    if (UsesOnScreenKeyboard())
    {
        if (LudraEngine::Input::get_touchSupported())
            LudraEngine::TouchScreenKeyboard::set_hideInput(get_shouldHideMobileInput());
        // A secure keyboard never suggests words: it would learn the password.
        const bool password = m_InputType == InputType::Password;
        m_Keyboard = LudraEngine::TouchScreenKeyboard::Open(m_Text, m_KeyboardType,
                                                            !password && m_InputType == InputType::AutoCorrect,
                                                            get_multiLine(), password);
    }
    else
    {
        // The platform's composition window shows what is typed in the clear.
        LudraEngine::Input::set_imeCompositionMode(m_InputType == InputType::Password
                                                       ? LudraEngine::IMECompositionMode::Off
                                                       : LudraEngine::IMECompositionMode::On);
        OnFocus();
    }
    m_AllowInput = true;
    // Remembered as the text that a cancelled edit returns to.
    m_OriginalText = OrEmpty(get_text());
    // A mark left from an earlier edit would undo this one when it ends.
    m_WasCanceled = false;
    SetCaretVisible();
    UpdateLabel();
}

void InputField::DeactivateInputField()
{
    // Several paths end an edit, such as deselecting and disabling, so a second call has to do
    // nothing. The flag is cleared before any listener runs, which makes a call from inside a
    // listener return here as well.
    if (!m_AllowInput)
        return;
    const bool ownsKeyboard = OwnsKeyboard();
    m_HasDoneFocusTransition = false;
    m_AllowInput = false;
    const bool usable = !IsGone(m_TextComponent) && IsActive() && IsInteractable();
    // The original text is restored before the end-of-edit event below, so a cancelled edit
    // reports the original.
    if (usable && m_WasCanceled)
        set_text(m_OriginalText);
    // Whatever became of the field, a keyboard left open would have no
    // owner: it would block every field's presses and never end an edit.
    if (ownsKeyboard)
    {
        m_Keyboard->set_active(false);
        m_Keyboard = nullptr;
    }
    if (usable)
    {
        m_CaretPosition = m_CaretSelectPosition = 0;
        SendOnSubmit();
        LudraEngine::Input::set_imeCompositionMode(LudraEngine::IMECompositionMode::Auto);
    }
    MarkGeometryAsDirty();
}

void InputField::SendOnValueChanged()
{
    if (m_OnValueChange != nullptr)
        m_OnValueChange->Invoke(get_text());
}

void InputField::SendOnSubmit()
{
    if (m_EndEdit != nullptr)
        m_EndEdit->Invoke(m_Text);
}

void InputField::OnEnable()
{
    Selectable::OnEnable();
    if (m_Text == nullptr)
        m_Text = System::String::Empty();
    m_DrawStart = 0;
    // Starts with the whole text as the drawn part.
    m_DrawEnd = m_Text->get_Length();
    if (IsGone(m_TextComponent))
        return;
    m_TextComponent->RegisterDirtyVerticesCallback(Graphic::DirtyCallback::Bind<&InputField::MarkGeometryAsDirty>(this));
    m_TextComponent->RegisterDirtyVerticesCallback(Graphic::DirtyCallback::Bind<&InputField::UpdateLabel>(this));
    UpdateLabel();
}

void InputField::OnDisable()
{
    DeactivateInputField();
    if (!IsGone(m_TextComponent))
    {
        // These have to name the same methods and object as the registrations in OnEnable.
        m_TextComponent->UnregisterDirtyVerticesCallback(
            Graphic::DirtyCallback::Bind<&InputField::MarkGeometryAsDirty>(this));
        m_TextComponent->UnregisterDirtyVerticesCallback(Graphic::DirtyCallback::Bind<&InputField::UpdateLabel>(this));
    }
    // Follows DeactivateInputField, which ends by marking the geometry dirty and so may have asked
    // for another rebuild.
    CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
    if (!IsGone(m_CachedInputRenderer))
        m_CachedInputRenderer->SetVertices(nullptr, 0);
    Selectable::OnDisable();
}

void InputField::OnSelect(BaseEventData* eventData)
{
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData* eventData)
{
    // Comes before the base class's part: it clears m_HasDoneFocusTransition, without which the
    // override of DoStateTransition would turn the deselected look into the highlighted one.
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::OnSubmit(BaseEventData*)
{
    if (IsActive() && IsInteractable() && !get_isFocused())
        m_ShouldActivateNextUpdate = true;
}

void InputField::DoStateTransition(SelectionState state, bool instant)
{
    // The first press of an edit shows as Pressed; from then on each requested state shows as
    // Highlighted until DeactivateInputField clears the flag. This keeps the field lit while it is
    // edited, wherever the pointer goes.
    if (m_HasDoneFocusTransition)
        state = SelectionState::Highlighted;
    else if (state == SelectionState::Pressed)
        m_HasDoneFocusTransition = true;
    Selectable::DoStateTransition(state, instant);
}

// ---- Pointer ----

bool InputField::MayDrag(PointerEventData* eventData)
{
    return IsActive() && IsInteractable() && LudraEngine::EventSystems::IsLeftButton(eventData) &&
           !IsGone(m_TextComponent) && m_Keyboard == nullptr;
}

void InputField::OnPointerDown(PointerEventData* eventData)
{
    if (!MayDrag(eventData))
        return;
    LudraEngine::EventSystems::EventSystem* system = LudraEngine::EventSystems::EventSystem::get_current();
    if (system != nullptr)
        system->SetSelectedGameObject(get_gameObject(), eventData);
    // Activation waits for LateUpdate, so a field that this press has just selected still reads as
    // not edited. The first press therefore only selects, and a later one places the caret.
    const bool hadFocusBefore = m_AllowInput;
    Selectable::OnPointerDown(eventData);
    // The on-screen keyboard places its own caret: a press only selects.
    if (UsesOnScreenKeyboard() && (m_Keyboard == nullptr || !m_Keyboard->get_active()))
    {
        OnSelect(eventData);
        return;
    }
    if (hadFocusBefore)
    {
        const LudraEngine::Vector2 local = ScreenToLocal(eventData->get_position());
        // The index found is relative to the drawn part, so its start is added: character 3 of a
        // part that begins at 10 is position 13. Both ends are set, which drops any selection.
        m_CaretSelectPosition = m_CaretPosition = ClampPos(GetCharacterIndexFromPosition(local) + m_DrawStart);
    }
    UpdateLabel();
    eventData->Use();
}

void InputField::OnPointerClick(PointerEventData* eventData)
{
    if (!LudraEngine::EventSystems::IsLeftButton(eventData))
        return;
    ActivateInputField();
}

void InputField::OnBeginDrag(PointerEventData* eventData)
{
    if (MayDrag(eventData))
        m_UpdateDrag = true;
}

void InputField::OnEndDrag(PointerEventData* eventData)
{
    if (MayDrag(eventData))
        m_UpdateDrag = false;
}

void InputField::OnDrag(PointerEventData* eventData)
{
    if (!MayDrag(eventData))
        return;
    auto* textRect = dynamic_cast<LudraEngine::RectTransform*>(m_TextComponent->get_rectTransform());
    LudraEngine::Vector2 local;
    LudraEngine::RectTransformUtility::ScreenPointToLocalPointInRectangle(textRect, eventData->get_position(),
                                                                         eventData->get_pressEventCamera(), local);
    // Only the selection end follows the pointer; the caret stays where the press put it and
    // serves as the anchor.
    m_CaretSelectPosition = ClampPos(GetCharacterIndexFromPosition(local) + m_DrawStart);
    MarkGeometryAsDirty();
    m_DragPositionOutOfBounds = !LudraEngine::RectTransformUtility::RectangleContainsScreenPoint(
        textRect, eventData->get_position(), eventData->get_pressEventCamera());
    // One coroutine at a time, however many drag events arrive outside the rectangle. Dragging
    // back inside clears the flag, which ends its loop.
    if (m_DragPositionOutOfBounds && m_DragCoroutine == nullptr)
        m_DragCoroutine = StartCoroutine(MouseDragOutsideRect(eventData).Get());
    eventData->Use();
}

// Keeps extending the selection while the pointer rests outside the text, when no further drag
// events need arrive. Each step measures the pointer's position again, moves the selection end by
// one character or one line, and then waits.
Kelto::Enumerator InputField::MouseDragOutsideRect(PointerEventData* eventData)
{
    // A text component destroyed mid-drag ends the steps.
    while (m_UpdateDrag && m_DragPositionOutOfBounds && !IsGone(m_TextComponent))
    {
        auto* textRect = dynamic_cast<LudraEngine::RectTransform*>(m_TextComponent->get_rectTransform());
        LudraEngine::Vector2 local;
        LudraEngine::RectTransformUtility::ScreenPointToLocalPointInRectangle(textRect, eventData->get_position(),
                                                                             eventData->get_pressEventCamera(), local);
        const LudraEngine::Rect rect = textRect->get_rect();
        if (get_multiLine())
        {
            // Local y grows upward, so a pointer above the rectangle moves a line up. Passing true
            // for shift extends the selection and does not move the caret.
            if (local.y > rect.get_yMax())
                MoveUp(true, true);
            else if (local.y < rect.get_yMin())
                MoveDown(true, true);
        }
        else
        {
            if (local.x < rect.get_xMin())
                MoveLeft(true, false);
            else if (local.x > rect.get_xMax())
                MoveRight(true, false);
        }
        UpdateLabel();
        co_yield Kelto::New<LudraEngine::WaitForSeconds>(get_multiLine() ? kVScrollSpeed : kHScrollSpeed);
    }
    // Allows the next drag that leaves the rectangle to start a new coroutine.
    m_DragCoroutine = nullptr;
}
KELTO_DEFINE_ENUM(InputField::ContentType, kKeltoAssembly, "LudraEngine.UI",
                  "InputField/ContentType")
KELTO_DEFINE_ENUM(InputField::InputType, kKeltoAssembly, "LudraEngine.UI",
                  "InputField/InputType")
KELTO_DEFINE_ENUM(InputField::CharacterValidation, kKeltoAssembly, "LudraEngine.UI",
                  "InputField/CharacterValidation")
KELTO_DEFINE_ENUM(InputField::LineType, kKeltoAssembly, "LudraEngine.UI",
                  "InputField/LineType")
KELTO_DEFINE_ENUM(InputField::EditState, kKeltoAssembly, "LudraEngine.UI",
                  "InputField/EditState")
}  // namespace LudraEngine::UI

KELTO_DEFINE_IN(LudraEngine::UI::InputField::SubmitEvent, LudraEngine::UI::kKeltoAssembly, "LudraEngine.UI",
                "InputField/SubmitEvent")
KELTO_DEFINE_IN(LudraEngine::UI::InputField::OnChangeEvent, LudraEngine::UI::kKeltoAssembly, "LudraEngine.UI",
                "InputField/OnChangeEvent")
KELTO_DEFINE(LudraEngine::UI::InputField)
