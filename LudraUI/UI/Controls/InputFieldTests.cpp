// Input field editing and focus: the content types, the validation rules, the
// key table in place (a desktop player), the password clipboard, ending and
// cancelling, the on-screen keyboard's road (the phone player) with its one
// shared keyboard, and texts from outside of any length and character.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "LudraEngine/Input.h"
#include "LudraUI/EventSystems/EventSystem.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyboardOnScreen.h"
#include "Runtime/Utilities/CopyPaste.h"
#include "Tests/LudraUI/CanvasInputFieldTestSupport.h"

namespace InputFieldTests
{
using LudraEngine::TouchScreenKeyboardType;
using LudraEngine::UI::InputField;
using ContentType = InputField::ContentType;
using InputType = InputField::InputType;
using LineType = InputField::LineType;
using Validation = InputField::CharacterValidation;

// The phone's keyboard as the shell would show it: what it was asked, and a
// text, state and buttons a test sets.
struct FakeKeyboard
{
    // One entry for each show call, in order: the size counts openings and back() is the latest
    // request.
    std::vector<std::string> opened;
    // Shared by both sides: a test writes here what the user types, and the field's own writes
    // through setText land here too.
    std::string text;
    bool active = false;
    bool done = false;
    bool canceled = false;
    // Counts getText calls, so a test can tell how often a label update asks the platform.
    int reads = 0;
};
// Global because the service's callbacks capture nothing and need a fixed place to find the state.
FakeKeyboard g_Keyboard;

void InstallFakeKeyboard()
{
    // Starts from a blank state, so openings and reads counted by an earlier test do not carry
    // over.
    g_Keyboard = FakeKeyboard {};
    KeyboardService service;
    service.show = [](uint32_t type, int autocorrection, int multiline, int secure, int, const char* text,
                      const char*) {
        g_Keyboard.opened.push_back("text=" + std::string(text != nullptr ? text : "") +
                                    " type=" + std::to_string(type) + " autocorrection=" +
                                    std::to_string(autocorrection) + " multiline=" + std::to_string(multiline) +
                                    " secure=" + std::to_string(secure));
        // The keyboard starts with the text it was opened with, so the first read gives the field
        // its own text back and not an empty one.
        g_Keyboard.text = text != nullptr ? text : "";
        g_Keyboard.active = true;
        // A keyboard opened again must not still report the last one's Done or cancel, or the new
        // edit would end in its first frame.
        g_Keyboard.done = false;
        g_Keyboard.canceled = false;
    };
    // Hiding leaves the text and the Done flag alone; tests read active to see that the field
    // closed its keyboard.
    service.hide = [] { g_Keyboard.active = false; };
    service.getText = [] {
        ++g_Keyboard.reads;
        // The pointer refers to the global string and holds only until that text is next assigned.
        return g_Keyboard.text.c_str();
    };
    service.setText = [](const char* text) { g_Keyboard.text = text; };
    service.isActive = [] { return g_Keyboard.active; };
    service.isDone = [] { return g_Keyboard.done; };
    service.wasCanceled = [] { return g_Keyboard.canceled; };
    service.setInputHidden = [](int) {};
    SetKeyboardService(service);
}

// Adds the phone's road to the shared fixture. Tests edit in place until UsePhone is called, so
// one test can do its first half at the desktop and its second on the keyboard.
class InputFieldEditTest : public canvasuitest::InputFieldTest
{
protected:
    void TearDown() override
    {
        // The empty service goes in before the base class tears down, so whatever that destroys no
        // longer reaches the fake.
        SetKeyboardService(KeyboardService {});
        InputFieldTest::TearDown();
    }
    // The phone's road: the on-screen keyboard edits.
    void UsePhone()
    {
        // Both halves are needed: the platform makes the field choose the on-screen keyboard, and
        // the fake answers its calls.
        systeminfo::SetRuntimePlatformOverride(-1);
        InstallFakeKeyboard();
    }
    // The keyboard's Done button, and the frame that hears it.
    void KeyboardDone(bool canceled = false)
    {
        g_Keyboard.done = true;
        g_Keyboard.canceled = canceled;
        // A cancel reports done and canceled with the keyboard gone, while a plain Done leaves it
        // active. The field learns of either only by asking in its update, hence the Tick.
        g_Keyboard.active = !canceled;
        Tick(0.02);
    }
};

TEST_F(InputFieldEditTest, AContentTypeWritesItsSettingsAndAnyOtherChangeMakesItCustom)
{
    using Keyboard = TouchScreenKeyboardType;
    // Each row is the full set of settings a type must leave behind. Standard and Autocorrected
    // keep the line type they find; the other rows force SingleLine.
    const struct
    {
        ContentType type;
        LineType line;  // starting from MultiLineNewline
        InputType input;
        Keyboard keyboard;
        Validation validation;
    } rows[] = {
        {ContentType::Standard, LineType::MultiLineNewline, InputType::Standard, Keyboard::Default, Validation::None},
        {ContentType::Autocorrected, LineType::MultiLineNewline, InputType::AutoCorrect, Keyboard::Default,
         Validation::None},
        {ContentType::IntegerNumber, LineType::SingleLine, InputType::Standard, Keyboard::NumberPad, Validation::Integer},
        {ContentType::DecimalNumber, LineType::SingleLine, InputType::Standard, Keyboard::NumbersAndPunctuation,
         Validation::Decimal},
        {ContentType::Alphanumeric, LineType::SingleLine, InputType::Standard, Keyboard::ASCIICapable,
         Validation::Alphanumeric},
        {ContentType::Name, LineType::SingleLine, InputType::Standard, Keyboard::Default, Validation::Name},
        {ContentType::EmailAddress, LineType::SingleLine, InputType::Standard, Keyboard::EmailAddress,
         Validation::EmailAddress},
        {ContentType::Password, LineType::SingleLine, InputType::Password, Keyboard::Default, Validation::None},
        {ContentType::Pin, LineType::SingleLine, InputType::Password, Keyboard::NumberPad, Validation::Integer},
    };
    for (const auto& row : rows)
    {
        InputField* field = NewField("");
        // Written to the members, because the setters react to each other and could change the
        // start state. MultiLineNewline shows which types force a single line, and Custom makes
        // even Standard, the type a new field has, a real change.
        field->m_LineType = LineType::MultiLineNewline;
        field->m_ContentType = ContentType::Custom;
        field->set_contentType(row.type);
        // The number goes into the failure messages to name the row.
        const int32_t type = static_cast<int32_t>(row.type);
        EXPECT_EQ(field->get_lineType(), row.line) << type;
        EXPECT_EQ(field->get_inputType(), row.input) << type;
        EXPECT_EQ(field->get_keyboardType(), row.keyboard) << type;
        EXPECT_EQ(field->get_characterValidation(), row.validation) << type;
        EXPECT_EQ(field->get_contentType(), row.type) << "enforcement keeps the type " << type;
    }

    InputField* pin = NewField("");
    pin->set_contentType(ContentType::Pin);
    // One setting changed by hand turns Pin into Custom, but the rest of what Pin wrote stays:
    // password input, integer validation and a single line.
    pin->set_keyboardType(Keyboard::Default);
    EXPECT_EQ(pin->get_contentType(), ContentType::Custom);
    EXPECT_EQ(pin->get_inputType(), InputType::Password);
    EXPECT_EQ(pin->get_characterValidation(), Validation::Integer);
    EXPECT_EQ(pin->get_lineType(), LineType::SingleLine);

    // A line type keeps the types that allow any line.
    InputField* plain = NewField("");
    plain->set_lineType(LineType::MultiLineSubmit);
    EXPECT_EQ(plain->get_contentType(), ContentType::Standard);
    // Name forces a single line, so asking for several lines contradicts it and the type falls to
    // Custom. Standard above has no such demand and survives the same kind of change.
    plain->set_contentType(ContentType::Name);
    plain->set_lineType(LineType::MultiLineNewline);
    EXPECT_EQ(plain->get_contentType(), ContentType::Custom);
}

TEST_F(InputFieldEditTest, ValidationRulesTable)
{
    // Each row offers one character at one place. A minus goes in only at 0 and nothing goes in
    // before an existing one, so "-12" refuses both 5 at 0 and a minus at 1. Decimal takes one
    // point, a name one apostrophe, an address one @ and no two points in a row. Name also changes
    // what it accepts: D inside "Jo" becomes d, and a letter after the space becomes a capital.
    const struct
    {
        Validation validation;
        const char16_t* text;
        // The index the character would be inserted at, from 0 to the text's length.
        int32_t pos;
        char16_t typed;
        char16_t result;  // 0: rejected
    } rows[] = {
        {Validation::Integer, u"12", 0, u'-', u'-'},
        {Validation::Integer, u"-12", 0, u'5', 0},
        {Validation::Integer, u"-12", 0, u'-', 0},
        {Validation::Integer, u"-12", 1, u'-', 0},
        {Validation::Integer, u"12", 2, u'.', 0},
        {Validation::Integer, u"12", 1, u'7', u'7'},
        {Validation::Decimal, u"12", 2, u'.', u'.'},
        {Validation::Decimal, u"1.2", 3, u'.', 0},
        {Validation::Alphanumeric, u"", 0, u'Z', u'Z'},
        {Validation::Alphanumeric, u"", 0, u'\u00e9', 0},
        {Validation::Alphanumeric, u"", 0, u'_', 0},
        {Validation::Name, u"", 0, u'j', u'J'},
        {Validation::Name, u"Jo", 2, u'D', u'd'},
        {Validation::Name, u"Jo", 2, u'\u00e9', u'\u00e9'},
        {Validation::Name, u"Jo ", 3, u' ', 0},
        {Validation::Name, u"Jo ", 3, u'\'', 0},
        {Validation::Name, u"Jo ", 3, u'\u00e9', u'\u00c9'},
        {Validation::Name, u"O'Ne", 4, u'\'', 0},
        {Validation::Name, u"Jo", 2, u'7', 0},
        {Validation::Name, u"Jo", 2, u'\xd800', 0},
        {Validation::EmailAddress, u"ab", 2, u'@', u'@'},
        {Validation::EmailAddress, u"a@b", 3, u'@', 0},
        {Validation::EmailAddress, u"a@b", 3, u'~', u'~'},
        {Validation::EmailAddress, u"a@b", 3, u'.', u'.'},
        {Validation::EmailAddress, u"a@b.", 4, u'.', 0},
        {Validation::EmailAddress, u"", 0, u'.', u'.'},
        {Validation::EmailAddress, u"a", 1, u' ', 0},
        {Validation::None, u"", 0, u'\u00e9', u'\u00e9'},
    };
    InputField* field = NewField("");
    for (const auto& row : rows)
    {
        // One empty field serves all the rows, since Validate judges the text it is handed and not
        // the field's own. Only the rule changes, set on the member so that no setter adds to it.
        field->m_CharacterValidation = row.validation;
        // FromUTF16 wants a length, and the temporary u16string counts up to the terminating zero.
        System::String* text = System::String::FromUTF16(row.text, static_cast<int32_t>(std::u16string(row.text).size()));
        EXPECT_EQ(field->Validate(text, row.pos, row.typed), row.result)
            << static_cast<int32_t>(row.validation) << " " << text->ToUTF8() << " @" << row.pos << " "
            << static_cast<int32_t>(row.typed);
    }
}

TEST_F(InputFieldEditTest, TypingGoesThroughValidationTheFontAndTheLimit)
{
    InputField* number = NewField("12");
    number->set_contentType(ContentType::IntegerNumber);
    Focus(number);
    // Focus selects everything, so without Home the minus would replace "12" instead of going in
    // front of it. The x is then refused as no digit.
    Keys(number, {{KeyCode::Home}});
    Type(number, u"-x");
    EXPECT_EQ(TextOf(number), "-12");

    InputField* name = NewField("");
    name->set_contentType(ContentType::Name);
    Focus(name);
    // The rule works by position: j starts a word and is raised, D after the space stays, and O
    // and E inside the word are lowered.
    Type(name, u"jo DOE");
    EXPECT_EQ(TextOf(name), "Jo Doe");

    // DEL and a character the font cannot show are dropped; the limit cuts.
    canvasuitest::Heard() = {};
    InputField* limited = NewField("");
    limited->set_characterLimit(3);
    Focus(limited);
    // Of the seven characters DEL, the accented letter and the lone surrogate are dropped, a, b
    // and c fill the limit of 3, and d finds no room. The literal is split because a hex escape
    // would take the following b, c and d as more of its digits.
    Type(limited, u"a\x7f\u00e9\xd800" u"bcd");
    EXPECT_EQ(TextOf(limited), "abc");
    // One change for each character that went in; the dropped ones raise none.
    EXPECT_EQ(canvasuitest::Heard().changes, 3);
}

TEST_F(InputFieldEditTest, KeyTableInPlace)
{
    InputField* field = NewField("abcdef");
    Focus(field);
    EXPECT_EQ(field->get_caretPosition(), 6) << "focus selects all";
    EXPECT_EQ(field->get_caretSelectPos(), 0);

    // Backspace with a selection deletes it alone; at 0 it raises nothing.
    field->set_caretPosition(4);
    // The caret position is the fixed end of a selection and the select position the moving one.
    // Here 4 and 2 enclose "cd".
    field->set_caretSelectPos(2);
    Keys(field, {{KeyCode::Backspace}});
    EXPECT_EQ(TextOf(field), "abef");
    EXPECT_EQ(field->get_caretPosition(), 2);
    // Taken before the keys that must do nothing, so the checks below compare against it and not
    // against a fixed count.
    const int changes = canvasuitest::Heard().changes;
    // Home comes first because Backspace has nothing to delete only at 0; anywhere else it would
    // take a character.
    Keys(field, {{KeyCode::Home}, {KeyCode::Backspace}});
    EXPECT_EQ(TextOf(field), "abef");
    EXPECT_EQ(canvasuitest::Heard().changes, changes);
    Keys(field, {{KeyCode::End}, {KeyCode::Delete}});
    EXPECT_EQ(canvasuitest::Heard().changes, changes) << "Delete at the end";
    Keys(field, {{KeyCode::Home}, {KeyCode::Delete}});
    EXPECT_EQ(TextOf(field), "bef");

    // Shift+Left extends from a caret at 3; Left then collapses.
    field->set_text(Kelto::Str("abcdef"));
    // Both ends are set, since moving one alone would leave a selection and change what the next
    // key does.
    field->set_caretPosition(3);
    field->set_caretSelectPos(3);
    Keys(field, {{KeyCode::LeftArrow, 0, kShift}});
    EXPECT_EQ(field->get_caretPosition(), 3);
    EXPECT_EQ(field->get_caretSelectPos(), 2);
    // With "c" selected between 2 and 3, Left only drops the selection and lands on its lower end.
    // It does not go on to 1.
    Keys(field, {{KeyCode::LeftArrow}});
    EXPECT_EQ(field->get_caretPosition(), 2);
    EXPECT_EQ(field->get_caretSelectPos(), 2);
    // Shift+End moves the select position alone, so the selection now runs from 2 to 6.
    Keys(field, {{KeyCode::End, 0, kShift}});
    EXPECT_EQ(field->get_caretSelectPos(), 6);
    EXPECT_EQ(field->get_caretPosition(), 2);

    // Word moves stop after a separator.
    field->set_text(Kelto::Str("abc defg"));
    // Index 5 lies inside "defg", which starts at 4 behind the space. Ctrl+Left goes back to that
    // start, and Ctrl+Right from 1 passes the space and stops at the same 4.
    field->set_caretPosition(5);
    field->set_caretSelectPos(5);
    Keys(field, {{KeyCode::LeftArrow, 0, kCtrl}});
    EXPECT_EQ(field->get_caretSelectPos(), 4);
    field->set_caretPosition(1);
    field->set_caretSelectPos(1);
    Keys(field, {{KeyCode::RightArrow, 0, kCtrl}});
    EXPECT_EQ(field->get_caretSelectPos(), 4);

    // Ctrl+A, and the plain letters A, C, V and X type themselves.
    Keys(field, {{KeyCode::A, u'a', kCtrl}});
    EXPECT_EQ(field->get_caretPosition(), 8);
    EXPECT_EQ(field->get_caretSelectPos(), 0);
    // The key code is the one of the paste shortcut, but without Ctrl it is text. All is selected,
    // so v replaces everything.
    Keys(field, {{KeyCode::V, u'v'}});
    EXPECT_EQ(TextOf(field), "v");
    Keys(field, {{KeyCode::Tab, u'\t'}});
    EXPECT_EQ(TextOf(field), "v") << "no tab in a single line";
}

TEST_F(InputFieldEditTest, ClipboardCopiesCutsAndPastesButNeverAPassword)
{
    // A known value in the clipboard, so a refused copy shows as that value unchanged.
    SetCopyBuffer("before");
    InputField* secret = NewField("hunter2");
    secret->set_contentType(ContentType::Password);
    Focus(secret);
    const int changes = canvasuitest::Heard().changes;
    // Focus has selected the whole text, so there is something to copy and only the password type
    // holds it back.
    Keys(secret, {{KeyCode::C, u'c', kCtrl}});
    EXPECT_EQ(GetCopyBuffer(), "before");
    Keys(secret, {{KeyCode::X, u'x', kCtrl}});
    EXPECT_EQ(GetCopyBuffer(), "before");
    EXPECT_EQ(TextOf(secret), "hunter2");
    EXPECT_EQ(canvasuitest::Heard().changes, changes) << "a refused cut changes nothing";
    EXPECT_TRUE(secret->get_isFocused());

    InputField* field = NewField("abcdef");
    Focus(field);
    field->set_caretPosition(1);
    // The ends 1 and 3 enclose "bc". Copying leaves the selection in place, which is why the cut
    // that follows takes the same two characters.
    field->set_caretSelectPos(3);
    Keys(field, {{KeyCode::C, u'c', kCtrl}});
    EXPECT_EQ(GetCopyBuffer(), "bc");
    Keys(field, {{KeyCode::X, u'x', kCtrl}});
    EXPECT_EQ(TextOf(field), "adef");

    // A paste goes in one character at a time: controls are dropped, and
    // the clipboard's line breaks read as spaces.
    field->set_text(Kelto::Str(""));
    // Append in a single line drops the tab and the line feed outright, which gives "abc" and not
    // "a b c".
    field->Append(Kelto::Str("a\tb\nc"));
    EXPECT_EQ(TextOf(field), "abc");
    SetCopyBuffer("x\ny");
    field->set_characterLimit(5);
    // The paste shortcut differs from Append: it turns the line break into a space first. After
    // "abc" the x and the space bring the text to 5, and y no longer fits.
    Keys(field, {{KeyCode::V, u'v', kCtrl}});
    EXPECT_EQ(TextOf(field), "abcx ") << "the limit cuts a paste";
}

TEST_F(InputFieldEditTest, ReturnEndsOrBreaksTheLineAndEscapeRestores)
{
    const struct
    {
        LineType line;
        bool ends;
    } rows[] = {{LineType::SingleLine, true}, {LineType::MultiLineSubmit, true}, {LineType::MultiLineNewline, false}};
    for (const auto& row : rows)
    {
        canvasuitest::Heard() = {};
        // The rows that end the edit leave a key event unread, and it must not be typed into the
        // next row's field.
        GetGUIEventManager().ClearEvents();
        InputField* field = NewField("ab", 200, 40, row.line);
        Focus(field);
        // All three keys come in one batch. End drops the selection, or Return would replace "ab".
        // The carriage return goes in as a line feed, and c shows whether the field still listens
        // after Return.
        Keys(field, {{KeyCode::End}, {KeyCode::Return, u'\r'}, {KeyCode::A, u'c'}});
        const int32_t line = static_cast<int32_t>(row.line);
        EXPECT_EQ(field->get_isFocused(), !row.ends) << line;
        EXPECT_EQ(canvasuitest::Heard().endEdits, row.ends ? 1 : 0) << line;
        EXPECT_EQ(TextOf(field), row.ends ? "ab" : "ab\nc") << line << ": keys after the end wait";
    }

    canvasuitest::Heard() = {};
    GetGUIEventManager().ClearEvents();
    InputField* field = NewField("keep");
    Focus(field);
    // Focus has selected "keep", so typing replaces it. Escape brings back the text the edit began
    // with, and the end is reported with that text, not with "xyz".
    Type(field, u"xyz");
    Keys(field, {{KeyCode::Escape}});
    EXPECT_FALSE(field->get_isFocused());
    EXPECT_TRUE(field->get_wasCanceled());
    EXPECT_EQ(TextOf(field), "keep");
    EXPECT_EQ(canvasuitest::Heard().endEdits, 1);
    EXPECT_EQ(canvasuitest::Heard().lastEndEdit, "keep");
}

TEST_F(InputFieldEditTest, ADragOutsideTheTextMovesTheSelectionOneCharacterPerStep)
{
    // The text spans x -15 .. 15; the pointer is held right of it.
    InputField* field = NewField("abcdefghij", 30);
    Focus(field);
    field->set_caretPosition(1);
    field->set_caretSelectPos(1);
    // Lays the label out for the caret at 1 before the drag, so the shown range is the first three
    // characters.
    field->UpdateLabel();
    RenderCanvases();
    auto* pointer = Kelto::New<LudraEngine::EventSystems::PointerEventData>(nullptr);
    pointer->set_position(LudraEngine::Vector2(100, 0));
    // The drag has to begin before OnDrag counts; the pointer then stays where it is, and time
    // alone moves the selection.
    field->OnBeginDrag(pointer);
    field->OnDrag(pointer);
    const int32_t first = field->get_caretSelectPos();
    // The shown text ends at 3, and the first step beyond it is taken in the call itself.
    EXPECT_EQ(first, 4) << "to the shown end, then one step at once";
    for (int32_t step = 1; step <= 3; ++step)
    {
        // Two frames of 0.03 s bracket the step of 0.05 s: after the first the time is not up,
        // after the second 0.06 s have passed and the selection moves by one.
        Tick(0.03);
        EXPECT_EQ(field->get_caretSelectPos(), first + step - 1) << "not before 0.05 s, step " << step;
        Tick(0.03);
        EXPECT_EQ(field->get_caretSelectPos(), first + step) << step;
    }
    EXPECT_EQ(field->get_caretPosition(), 1) << "the fixed end stays";
    field->OnEndDrag(pointer);
    // Each of these frames is longer than a step, so a drag still running would show.
    Tick(0.06);
    Tick(0.06);
    EXPECT_EQ(field->get_caretSelectPos(), first + 3) << "the drag ended";
}

TEST_F(InputFieldEditTest, ADestroyedTextComponentLeavesTheFieldDoingNothing)
{
    InputField* field = NewField("ab");
    Focus(field);
    // Destroyed at once, while the field has focus, so every call after it meets a field without
    // its text component.
    LudraEngine::Object::DestroyImmediate(field->m_TextComponent);
    Type(field, u"xyz");
    EXPECT_EQ(TextOf(field), "ab") << "nothing can show what is typed";
    field->UpdateLabel();
    RenderCanvases();
    // From here each way into the field is tried in turn: label, render, press, drag, update,
    // activation and end. Each has to return without touching the destroyed text.
    auto* pointer = Kelto::New<LudraEngine::EventSystems::PointerEventData>(nullptr);
    field->OnPointerDown(pointer);
    field->OnBeginDrag(pointer);
    field->OnDrag(pointer);
    Tick(0.1);
    field->ActivateInputField();
    EXPECT_FALSE(field->m_ShouldActivateNextUpdate) << "no focus without a text";
    field->DeactivateInputField();
    EXPECT_FALSE(field->get_isFocused());
    // Focus ends, but listeners hear no end of edit from a field that has lost its text.
    EXPECT_EQ(canvasuitest::Heard().endEdits, 0);
}

TEST_F(InputFieldEditTest, StoredFieldsOutsideTheirRangesAreBroughtBack)
{
    InputField* field = NewField("");
    // The members are written directly, as loaded data would fill them, without the setters having
    // a say.
    field->m_ContentType = static_cast<ContentType>(42);
    field->m_InputType = static_cast<InputType>(-1);
    field->m_LineType = static_cast<LineType>(3);
    field->m_CharacterValidation = static_cast<Validation>(6);
    field->m_KeyboardType = static_cast<TouchScreenKeyboardType>(99);
    field->m_CharacterLimit = -5;
    field->m_AsteriskChar = 0;
    // NaN answers false to every comparison, so a check for too small or too large alone would let
    // it through.
    field->m_CaretBlinkRate = std::numeric_limits<float>::quiet_NaN();
    // Emptied here so that the counts below cover OnAfterDeserialize only. Each repaired value
    // they look for is reported once.
    bridgetest::Entries().clear();
    field->OnAfterDeserialize();
    EXPECT_EQ(field->m_ContentType, ContentType::Standard);
    EXPECT_EQ(field->m_InputType, InputType::Standard);
    EXPECT_EQ(field->m_LineType, LineType::SingleLine);
    EXPECT_EQ(field->m_CharacterValidation, Validation::None);
    EXPECT_EQ(field->m_KeyboardType, TouchScreenKeyboardType::Default);
    EXPECT_EQ(field->m_CharacterLimit, 0);
    EXPECT_EQ(field->m_AsteriskChar, u'*');
    EXPECT_FLOAT_EQ(field->m_CaretBlinkRate, 1.7f);
    EXPECT_EQ(bridgetest::CountEntries("InputField: stored m_ContentType"), 1);
    EXPECT_EQ(bridgetest::CountEntries("InputField: stored m_LineType"), 1);
}

TEST_F(InputFieldEditTest, TheOnScreenKeyboardOpensOnceAndItsTextComesBackValidated)
{
    UsePhone();
    InputField* field = NewField("ab");
    field->set_contentType(ContentType::Password);
    field->set_characterLimit(3);
    field->OnPointerDown(Kelto::New<LudraEngine::EventSystems::PointerEventData>(nullptr));
    Tick(0.02);
    ASSERT_TRUE(field->get_isFocused());
    ASSERT_EQ(g_Keyboard.opened.size(), 1u);
    EXPECT_EQ(g_Keyboard.opened[0], "text=ab type=0 autocorrection=0 multiline=0 secure=1");
    // In place the focus would select everything and leave the caret at 2; on the keyboard's road
    // it stays at 0.
    EXPECT_EQ(field->get_caretPosition(), 0) << "a press never places the caret";

    // Too long: cut and written back (a glyph the font lacks stays).
    g_Keyboard.text = "a\xc3\xa9" "bcd";
    Tick(0.02);
    // The limit counts UTF-16 characters, not bytes: a, the accented letter and b are three,
    // though they take four bytes. m_Text is read because it holds what the field has taken in.
    EXPECT_EQ(field->m_Text->ToUTF8(), "a\xc3\xa9" "b");
    // The cut text goes back to the keyboard, so the two agree and the next frame finds no
    // difference.
    EXPECT_EQ(g_Keyboard.text, "a\xc3\xa9" "b");
    EXPECT_EQ(canvasuitest::Heard().lastChange, "a\xc3\xa9" "b");
    EXPECT_EQ(field->get_caretPosition(), 3);

    // A frame in which nothing changes comes before Done, which then ends the edit exactly once
    // and without opening the keyboard again.
    Tick(0.02);
    KeyboardDone();
    EXPECT_FALSE(field->get_isFocused());
    EXPECT_EQ(canvasuitest::Heard().endEdits, 1);
    EXPECT_EQ(canvasuitest::Heard().lastEndEdit, "a\xc3\xa9" "b");
    EXPECT_EQ(g_Keyboard.opened.size(), 1u);
}

TEST_F(InputFieldEditTest, KeyboardSubmitsAtTheFirstLineFeedAndItsCancelRestores)
{
    UsePhone();
    InputField* submit = NewField("", 200, 40, LineType::MultiLineSubmit);
    submit->ActivateInputField();
    Tick(0.02);
    // Although Return submits here, the keyboard is asked for several lines, since the line feed
    // has to arrive for the field to see it.
    EXPECT_EQ(g_Keyboard.opened.back(), "text= type=0 autocorrection=0 multiline=1 secure=0");
    g_Keyboard.text = "one\ntwo";
    // The characters go in until the line feed, which ends the edit in the same frame: "one" is
    // kept and "two" is dropped.
    Tick(0.02);
    EXPECT_FALSE(submit->get_isFocused());
    EXPECT_EQ(TextOf(submit), "one");
    EXPECT_EQ(canvasuitest::Heard().lastEndEdit, "one");

    canvasuitest::Heard() = {};
    InputField* field = NewField("old");
    field->set_contentType(ContentType::Autocorrected);
    field->ActivateInputField();
    Tick(0.02);
    EXPECT_EQ(g_Keyboard.opened.back(), "text=old type=0 autocorrection=1 multiline=0 secure=0");
    // Taken in before the cancel, so the cancel has a real change to undo.
    g_Keyboard.text = "new";
    Tick(0.02);
    EXPECT_EQ(TextOf(field), "new");
    KeyboardDone(true);
    EXPECT_TRUE(field->get_wasCanceled());
    EXPECT_FALSE(field->get_isFocused());
    EXPECT_EQ(TextOf(field), "old");
    EXPECT_EQ(canvasuitest::Heard().endEdits, 1);
    EXPECT_EQ(canvasuitest::Heard().lastEndEdit, "old");
}

TEST_F(InputFieldEditTest, MovingFocusClosesTheSharedKeyboardBeforeTheNextOpens)
{
    UsePhone();
    // Focus moves here by selection, which needs an event system; the other tests activate their
    // fields directly.
    auto* system = AddScript<LudraEngine::EventSystems::EventSystem>(MakeObject("EventSystem")->get_transform());
    InputField* a = NewField("a");
    InputField* b = NewField("b");
    // Counts the ends of A alone, so B's events cannot hide a second one. The listener holds a
    // reference to it, so it has to outlive the events.
    int endEditsOfA = 0;
    a->get_onEndEdit()->AddListener(LudraEngine::Events::LudraAction<System::String*>::FromLambda(
        [&endEditsOfA](System::String*) { ++endEditsOfA; }));

    system->SetSelectedGameObject(a->get_gameObject());
    Tick(0.02);
    ASSERT_TRUE(a->get_isFocused());
    // No frame passes before the next checks: the change of selection itself ends A's edit and
    // empties the shared slot.
    system->SetSelectedGameObject(b->get_gameObject());
    EXPECT_FALSE(a->get_isFocused());
    EXPECT_EQ(endEditsOfA, 1);
    EXPECT_EQ(InputField::m_Keyboard.Get(), nullptr) << "A's keyboard is closed first";
    // B opens its keyboard only now, in its own update, when the slot is already free.
    Tick(0.02);
    EXPECT_TRUE(b->get_isFocused());
    ASSERT_EQ(g_Keyboard.opened.size(), 2u);
    EXPECT_EQ(g_Keyboard.opened[1], "text=b type=0 autocorrection=0 multiline=0 secure=0");
    EXPECT_EQ(endEditsOfA, 1);
}

TEST_F(InputFieldEditTest, KeyboardTextsOfAnyLengthAndCharacterNeverBreakTheField)
{
    UsePhone();
    InputField* field = NewField("");
    field->set_contentType(ContentType::Name);
    field->set_characterLimit(100);
    field->ActivateInputField();
    Tick(0.02);
    std::string text;
    // Every seventh piece is a lone surrogate spelled as three bytes, and of the others every
    // fifth is a space. The 5000 pieces are far more than the limit of 100.
    for (int i = 0; i < 5000; ++i)
        text += (i % 7 == 0) ? "\xed\xa0\x80" : (i % 5 == 0 ? " " : "x");  // lone surrogates among them
    g_Keyboard.text = text;
    Tick(0.02);
    EXPECT_TRUE(field->get_isFocused());
    EXPECT_LE(field->m_Text->get_Length(), 100);
    EXPECT_EQ(field->get_caretPosition(), field->m_Text->get_Length());
    // Only spaces and x may be left, with X where the Name rule raises the start of a word.
    // Anything that came from a surrogate fails.
    for (char16_t c : field->m_Text->View())
        EXPECT_TRUE(c == u' ' || c == u'x' || c == u'X') << static_cast<int32_t>(c);
}

TEST_F(InputFieldEditTest, TheSharedKeyboardIsReadAndWrittenByItsOwnerAlone)
{
    UsePhone();
    InputField* owner = NewField("");
    owner->set_contentType(ContentType::Password);
    InputField* other = NewField("b");
    owner->ActivateInputField();
    Tick(0.02);
    ASSERT_TRUE(owner->get_isFocused());

    // Typed on the keyboard and not yet taken: another field's label, text
    // and setter never reach it, so the password never shows in the clear.
    g_Keyboard.text = "secret";
    other->UpdateLabel();
    EXPECT_EQ(Shown(other), "b");
    EXPECT_EQ(TextOf(other), "b");
    // While the keyboard belongs to the owner, setting another field's text must change that field
    // only; the check on "secret" shows that nothing was written over it.
    other->set_text(Kelto::Str("x"));
    EXPECT_EQ(TextOf(other), "x");
    EXPECT_EQ(g_Keyboard.text, "secret");
    // The owner already answers with the keyboard's text, though no frame has yet taken it in.
    EXPECT_EQ(TextOf(owner), "secret");

    // One label update asks the platform for the keyboard's text once: the
    // text component's change report does not lay it all out again.
    Tick(0.02);
    ASSERT_EQ(Shown(owner), "******");
    owner->set_caretPosition(0);
    owner->set_caretSelectPos(0);
    g_Keyboard.text = "secrets";
    // Reset directly before the call, so the count holds the reads of this one label update and
    // not those of the frame before.
    g_Keyboard.reads = 0;
    owner->UpdateLabel();
    EXPECT_EQ(Shown(owner), "*******");
    EXPECT_EQ(g_Keyboard.reads, 1);
}

TEST_F(InputFieldEditTest, AFieldThatCannotEditAnyMoreStillClosesItsKeyboard)
{
    // spoil takes away what the field needs for editing, and leave is the event that should end
    // the edit all the same.
    struct Case
    {
        const char* name;
        void (*spoil)(InputField*);
        void (*leave)(InputField*);
    };
    // The last row spoils nothing, since being disabled is itself the way out. The lambdas capture
    // nothing, which lets them be stored as plain function pointers.
    const Case cases[] = {
        {"made not interactable, then deselected", [](InputField* f) { f->set_interactable(false); },
         [](InputField* f) { f->OnDeselect(nullptr); }},
        {"its text destroyed, then deselected",
         [](InputField* f) { LudraEngine::Object::DestroyImmediate(f->m_TextComponent); },
         [](InputField* f) { f->OnDeselect(nullptr); }},
        {"disabled", [](InputField*) {}, [](InputField* f) { f->set_enabled(false); }},
    };
    UsePhone();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        InputField* field = NewField("a");
        field->ActivateInputField();
        Tick(0.02);
        ASSERT_TRUE(field->get_isFocused());
        c.spoil(field);
        c.leave(field);
        EXPECT_FALSE(field->get_isFocused());
        // Two separate things have to happen: the platform's keyboard is hidden and the shared
        // slot is emptied. With the slot still taken the next field would be locked out.
        EXPECT_FALSE(g_Keyboard.active);
        EXPECT_EQ(InputField::m_Keyboard.Get(), nullptr);

        // With the slot free another field's press opens its own keyboard.
        const size_t opened = g_Keyboard.opened.size();
        InputField* next = NewField("n");
        next->OnPointerDown(Kelto::New<LudraEngine::EventSystems::PointerEventData>(nullptr));
        Tick(0.02);
        EXPECT_TRUE(next->get_isFocused());
        // Compared with the count before the press, since openings add up over the cases.
        EXPECT_EQ(g_Keyboard.opened.size(), opened + 1);
        // Ends the second field's edit too, so the next case starts with a free slot.
        next->DeactivateInputField();
    }
}

// The keyboard's text keeps its characters: line breaks become line feeds
// and the limit cuts, but neither the typed keys' tab rule nor their font
// test applies (what the user typed there stays the user's text).
TEST_F(InputFieldEditTest, KeyboardTextKeepsItsCharactersUpToTheLimit)
{
    struct Case
    {
        LineType line;
        int32_t limit;
        const char* keyboard;
        const char* kept;
        bool stillEditing;
    };
    // In "abcd\nx" the limit of 3 is reached before the line feed, yet the line feed still
    // submits, so the edit ends with "abc". In "ab\ncd" the line feed comes first and only "ab" is
    // kept. A carriage return becomes a line feed, and tabs stay even in a single line.
    const Case cases[] = {
        {LineType::SingleLine, 0, "a\tb", "a\tb", true},
        {LineType::SingleLine, 0, "a\u00e9b", "a\u00e9b", true},
        {LineType::MultiLineNewline, 0, "a\tb\rc", "a\tb\nc", true},
        {LineType::MultiLineNewline, 3, "abcdef", "abc", true},
        {LineType::MultiLineSubmit, 3, "abcd\nx", "abc", false},
        {LineType::MultiLineSubmit, 3, "ab\ncd", "ab", false},
    };
    UsePhone();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.keyboard);
        canvasuitest::Heard() = {};
        InputField* field = NewField("", 200, 40, c.line);
        field->set_characterLimit(c.limit);
        field->ActivateInputField();
        Tick(0.02);
        g_Keyboard.text = c.keyboard;
        Tick(0.02);
        EXPECT_EQ(field->m_Text->ToUTF8(), c.kept);
        EXPECT_EQ(field->get_isFocused(), c.stillEditing);
        // A field still editing has to agree with its keyboard, including after a cut or a changed
        // line break. The submitting rows have already closed theirs.
        if (c.stillEditing)
        {
            EXPECT_EQ(g_Keyboard.text, c.kept);
            EXPECT_EQ(field->get_caretPosition(), field->m_Text->get_Length());
            // Ends the edit by hand, so that the last check finds an end reported for these rows
            // as well.
            field->DeactivateInputField();
        }
        EXPECT_EQ(canvasuitest::Heard().lastEndEdit, c.kept);
    }
}

// Validation callbacks hear only characters that can still go in.
int g_Validated = 0;
// Accepts whatever it is given, so the limit alone stops the text and the counter shows how many
// characters were offered.
char16_t CountValidated(System::String*, int32_t, char16_t c)
{
    ++g_Validated;
    return c;
}

TEST_F(InputFieldEditTest, ALongPasteOrKeyboardTextStopsAtTheLimit)
{
    const std::string longText(2000, 'x');
    InputField* pasted = NewField("");
    pasted->set_characterLimit(3);
    pasted->set_onValidateInput(InputField::OnValidateInput::Bind<&CountValidated>());
    Focus(pasted);
    SetCopyBuffer(longText.c_str());
    g_Validated = 0;
    // Of 2000 characters three are offered to the callback; the fourth is not, because nothing
    // more can go in.
    Keys(pasted, {{KeyCode::V, u'v', kCtrl}});
    EXPECT_EQ(TextOf(pasted), "xxx");
    EXPECT_EQ(g_Validated, 3);

    UsePhone();
    InputField* typed = NewField("");
    typed->set_characterLimit(3);
    typed->set_onValidateInput(InputField::OnValidateInput::Bind<&CountValidated>());
    typed->ActivateInputField();
    Tick(0.02);
    // Reset after the activation, so only the frame that takes in the long text is counted.
    g_Validated = 0;
    g_Keyboard.text = longText;
    Tick(0.02);
    EXPECT_EQ(typed->m_Text->ToUTF8(), "xxx");
    EXPECT_EQ(g_Validated, 3);
}

TEST_F(InputFieldEditTest, AListenerThatEndsTheEditStopsTheFramesEditing)
{
    // In place: the first change ends the edit; the frame's later keys are not the field's.
    InputField* field = NewField("");
    Focus(field);
    field->get_onValueChange()->AddListener(LudraEngine::Events::LudraAction<System::String*>::FromLambda(
        [field](System::String*) { field->DeactivateInputField(); }));
    // The three characters arrive in one batch. The first changes the text, the listener ends the
    // edit inside that change, and b and c must then be left alone.
    Keys(field, {{KeyCode::None, u'a'}, {KeyCode::None, u'b'}, {KeyCode::None, u'c'}});
    EXPECT_EQ(field->m_Text->ToUTF8(), "a");
    EXPECT_EQ(canvasuitest::Heard().endEdits, 1);
    EXPECT_EQ(canvasuitest::Heard().lastEndEdit, "a");

    // On the keyboard: a validation callback ends it; nothing is written back.
    UsePhone();
    canvasuitest::Heard() = {};
    InputField* typed = NewField("old", 200, 40, LineType::MultiLineSubmit);
    static InputField* s_Typed = nullptr;
    // The callback captures nothing and finds the field through this pointer, so it is set before
    // any character can be validated.
    s_Typed = typed;
    typed->set_onValidateInput(
        InputField::OnValidateInput::FromLambda([](System::String*, int32_t, char16_t c) -> char16_t {
            // Ends the edit in the middle of the field's loop over the keyboard's text and still
            // accepts the character. The field has to notice that the edit is over and keep "old"
            // instead of storing what it has gathered.
            s_Typed->DeactivateInputField();
            return c;
        }));
    typed->ActivateInputField();
    Tick(0.02);
    // Emptied so that the count of exceptions at the end covers the frame with the callback.
    bridgetest::Entries().clear();
    g_Keyboard.text = "new\n";
    Tick(0.02);
    EXPECT_FALSE(typed->get_isFocused());
    EXPECT_EQ(typed->m_Text->ToUTF8(), "old");
    EXPECT_EQ(canvasuitest::Heard().endEdits, 1);
    EXPECT_EQ(bridgetest::CountEntries("Exception"), 0);
}

TEST_F(InputFieldEditTest, APasswordIsNeverComposedInTheClear)
{
    const struct
    {
        ContentType type;
        int32_t mode;
    } cases[] = {
        {ContentType::Standard, static_cast<int32_t>(LudraEngine::IMECompositionMode::On)},
        {ContentType::Password, static_cast<int32_t>(LudraEngine::IMECompositionMode::Off)},
        {ContentType::Pin, static_cast<int32_t>(LudraEngine::IMECompositionMode::Off)},
    };
    auto* input =
        static_cast<InputManager*>(Object::Produce(ClassID_InputManager, 0, kMemBaseObject, kCreateAndRegister));
    // The field's composition mode ends up in the registered input manager, so the test puts in
    // its own and reads the mode from there.
    SetManagerPtrInContext(ManagerContext::kInputManager, input);
    for (const auto& c : cases)
    {
        InputField* field = NewField("");
        field->set_contentType(c.type);
        Focus(field);
        EXPECT_EQ(input->imeCompositionMode, c.mode) << static_cast<int32_t>(c.type);
        field->DeactivateInputField();
        // Ending the edit hands the mode back to Auto, so a password field's Off does not last
        // beyond its focus.
        EXPECT_EQ(input->imeCompositionMode, static_cast<int32_t>(LudraEngine::IMECompositionMode::Auto));
    }
    // The context lets go of the manager before it is destroyed, or it would be left with a
    // dangling pointer.
    SetManagerPtrInContext(ManagerContext::kInputManager, nullptr);
    DestroySingleObject(input);
}

TEST_F(InputFieldEditTest, MaskCharactersThatCannotDrawBecomeAsterisks)
{
    // Zero, two control characters, DEL and both ends of the surrogate range, 0xd800 and 0xdfff,
    // fall back to the asterisk. The # shows that a drawable character is left as it is.
    const struct
    {
        char16_t given;
        char16_t kept;
    } cases[] = {{0, u'*'}, {u'\n', u'*'}, {u'\t', u'*'}, {0x7f, u'*'}, {0xd800, u'*'}, {0xdfff, u'*'}, {u'#', u'#'}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int32_t>(c.given));
        InputField* field = NewField("ab");
        field->set_asteriskChar(c.given);
        EXPECT_EQ(field->get_asteriskChar(), c.kept);
        // The setter has already replaced a bad value, so it is written again to the member.
        // Loading has to apply the same rule as the setter.
        field->m_AsteriskChar = c.given;
        field->OnAfterDeserialize();
        EXPECT_EQ(field->m_AsteriskChar, c.kept);
    }
}
}  // namespace InputFieldTests
