// Input fields on the engine's own frames (their saved values are the
// player's preferences): a field and its label made in code over a bitmap
// font made in code, each scenario in a player of its own.
#include <gtest/gtest.h>

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/PlayerPrefs.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/ScreenHarness/ScreenLog.h"
#include "vask/widgets/core/WidgetTestSupport.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/input/UIInput.h"
#include "vask/widgets/interaction/UIKeyNavigation.h"
#include "vask/widgets/localization/Localization.h"
#include "vask/widgets/localization/UILocalize.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/sprite/UITexture.h"
#include "vask/widgets/text/TextTestSupport.h"
#include "vask/widgets/text/UIFont.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/widgets/VaskWidgetsLiterals.h"

using namespace vask::widgets;

namespace inputtest
{
void DeclareClasses()
{
    Kelto::ClassOf<UIFont>();
    Kelto::ClassOf<UILabel>();
    Kelto::ClassOf<UIInput>();
    Kelto::ClassOf<UILocalize>();
    Kelto::ClassOf<UISprite>();
    Kelto::ClassOf<UITexture>();
}

std::string Text(System::String* s)
{
    return s == nullptr ? "<null>" : s->ToUTF8();
}

UIFont* MakeFont()
{
    auto* go = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Font"));
    UIFont* font = go->AddComponent<UIFont>();
    vask::widgets::testing::FillAsciiGlyphs(font->mFont);
    return font;
}

// A field on an object of its own with its label, the label's text the
// placeholder.
UIInput* NewField(UIFont* font, const char* placeholder)
{
    auto* go = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Field"));
    UILabel* label = go->AddComponent<UILabel>();
    label->set_bitmapFont(font);
    label->set_width(200);
    label->set_height(20);
    label->set_text(Kelto::Str(placeholder));
    UIInput* field = go->AddComponent<UIInput>();
    field->label = label;
    return field;
}

// Types the text one character at a time at the caret.
std::string Typed(UIInput* field, const char16_t* text)
{
    field->set_value(System::String::Empty());
    for (const char16_t* c = text; *c != 0; ++c)
        field->Insert(System::String::FromUTF16(c, 1));
    return Text(field->get_value());
}

int RunEditing()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Launch();
    auto check = [&](bool ok, const std::string& what) { harness.Check(ok, what.c_str()); };
    UIFont* font = MakeFont();
    UIInput* field = NewField(font, "Your name");
    check(Text(field->get_defaultText()) == "Your name", "the label's text is the placeholder");
    check(!field->label->get_supportEncoding(), "the field's label shows markup as text");

    struct Case
    {
        UIInput::Validation validation;
        const char16_t* typed;
        const char* value;
    };
    using V = UIInput::Validation;
    const Case cases[] = {
        {V::Integer, u"-12.3-", "-123"},
        {V::Float, u"-1.2.3", "-1.23"},
        {V::Alphanumeric, u"a-B_9", "aB9"},
        {V::Username, u"AbC9_x", "abc9x"},
        {V::Name, u"john  smith2", "John Smith"},
        {V::Name, u"o'ne'il", "O'neil"},
        {V::Filename, u"a;b?c:d*e", "a;b?cde"},
        {V::None, u"[b]x", "[b]x"},
    };
    for (const Case& c : cases)
    {
        field->validation = c.validation;
        const std::string got = Typed(field, c.typed);
        check(got == c.value, Text(System::String::FromUTF16(c.typed, static_cast<int32_t>(std::char_traits<char16_t>::length(c.typed)))) +
                                  " gives " + got);
    }

    // The limit cuts a set value and stops typing into a full field.
    field->validation = V::None;
    field->characterLimit = 5;
    field->set_value(Kelto::Str("abcdefg"));
    check(Text(field->get_value()) == "abcde", "limited to five: " + Text(field->get_value()));
    field->mSelectionStart = field->mSelectionEnd = 5;
    field->Insert(Kelto::Str("x"));
    check(Text(field->get_value()) == "abcde", "a full field takes nothing");
    field->mSelectionEnd = 2;
    check(Text(field->GetSelection()) == "cde", "a selection given end first reads the same");
    field->DoBackspace();
    check(Text(field->get_value()) == "ab", "backspace removes the selection");
    field->DoBackspace();
    check(Text(field->get_value()) == "a", "and then the character before the caret");
    field->characterLimit = 0;

    // The placeholder shows in its own colour while the field is empty.
    field->set_value(System::String::Empty());
    check(Text(field->label->get_text()) == "Your name", "the placeholder shows");
    field->set_value(Kelto::Str("Kim"));
    check(Text(field->label->get_text()) == "Kim", "the value shows");

    // Submitting runs the callbacks once and saves; an empty value deletes
    // the key. A password field stores nothing.
    static int submits = 0;
    EventDelegate::Add(field->onSubmit, EventDelegate::Callback::FromLambda([] { ++submits; }));
    field->savedAs = Kelto::Str("player name");
    field->Submit();
    check(submits == 1, "one submit");
    check(Text(LudraEngine::PlayerPrefs::GetString(Kelto::Str("player name"))) == "Kim", "saved");
    field->mValue = System::String::Empty();
    field->Submit();
    check(!LudraEngine::PlayerPrefs::HasKey(Kelto::Str("player name")), "an empty submit deletes the key");
    field->inputType = UIInput::InputType::Password;
    field->set_value(Kelto::Str("secret"));
    field->Submit();
    check(!LudraEngine::PlayerPrefs::HasKey(Kelto::Str("player name")), "a password is not saved");
    check(Text(field->label->get_text()) == "******", "one mask per character: " + Text(field->label->get_text()));
    // A bitmap font without the mask's glyph shows the fallback mask.
    auto* starless = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Starless"))->AddComponent<UIFont>();
    for (int32_t c = 32; c < 127; ++c)
        if (c != '*')
        {
            BMGlyph* g = starless->mFont->GetGlyph(c, true);
            g->width = g->height = g->advance = 10;
        }
    UIInput* pin = NewField(starless, "PIN");
    pin->inputType = UIInput::InputType::Password;
    pin->set_value(Kelto::Str("123"));
    check(Text(pin->label->get_text()) == std::string(3, LudraLiterals::kInputPasswordMaskFallback[0]),
          "the fallback mask without the mask's glyph: " + Text(pin->label->get_text()));

    // At start a saved field shows the saved text.
    LudraEngine::PlayerPrefs::SetString(Kelto::Str("guild"), Kelto::Str("Saved"));
    UIInput* saved = NewField(font, "Guild");
    saved->savedAs = Kelto::Str("guild");
    harness.RunFrames(1);
    check(Text(saved->get_value()) == "Saved", "the saved text at start: " + Text(saved->get_value()));

    // Localising the field's label sets the placeholder, not the label's text.
    Localization::Set(Kelto::Str("hint"), Kelto::Str("Type here"));
    Localization::Set(Kelto::Str("A"), Kelto::New<Localization::StringMap>());
    Localization::Set(Kelto::Str("hint"), Kelto::Str("Type here"));
    UILocalize* localize = saved->label->get_gameObject()->AddComponent<UILocalize>();
    localize->key = Kelto::Str("hint");
    localize->OnLocalize();
    check(Text(saved->get_defaultText()) == "Type here", "placeholder localised: " + Text(saved->get_defaultText()));
    check(Text(saved->label->get_text()) == "Saved", "the label still shows the value");

    // On a sprite the text names the sprite.
    Localization::Set(Kelto::Str("icon"), Kelto::Str("star"));
    auto* spriteObject = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Icon"));
    UISprite* sprite = spriteObject->AddComponent<UISprite>();
    UILocalize* icon = spriteObject->AddComponent<UILocalize>();
    icon->key = Kelto::Str("icon");
    icon->OnLocalize();
    check(Text(sprite->get_spriteName()) == "star", "the sprite's name: " + Text(sprite->get_spriteName()));
    return harness.Finish();
}
int gSubmits = 0;

// The frame of the first "keyboard open" line from `from` on, -1 without one.
int KeyboardOpenFrame(int from)
{
    const int at = Events().FindStarting("keyboard open ", from);
    return at >= 0 ? Events().Frame(at) : -1;
}

// Focus, the touch keyboard (visible and hidden input), Done and Cancel.
int RunKeyboard()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Launch();
    auto check = [&](bool ok, const std::string& what) { harness.Check(ok, what.c_str()); };
    UIFont* font = MakeFont();
    UIInput* field = NewField(font, "Your name");
    field->set_value(Kelto::Str("abc"));
    EventDelegate::Add(field->onSubmit, EventDelegate::Callback::FromLambda([] { ++gSubmits; }));
    harness.RunFrames(2);

    // Selected between frames: the keyboard opens in the next one, with the value.
    int from = Events().Count();
    const int32_t selectedIn = harness.Frame();
    field->set_isSelected(true);
    check(field->get_isSelected() && UIInput::selection == field, "selecting gives the field the focus");
    harness.RunFrames(2);
    const int opened = Events().FindStarting("keyboard open text=abc type=0 ", from);
    check(opened >= 0 && Events().Frame(opened) == selectedIn + 1, "the keyboard opens the next frame with the value");
    check(field->get_caret() == nullptr || !field->get_caret()->get_enabled(), "no caret over a visible keyboard");
    harness.Type("de");
    harness.RunFrames(2);
    check(Text(field->get_value()) == "abcde", "what the keyboard holds is the value: " + Text(field->get_value()));
    gSubmits = 0;
    harness.KeyboardDone();
    harness.RunFrames(2);
    check(gSubmits == 1 && !field->get_isSelected(), "Done submits once and ends the focus");

    // Cancel: the value stays as last taken, nothing submits.
    field->set_isSelected(true);
    harness.RunFrames(2);
    harness.Type("f");
    harness.RunFrames(2);
    gSubmits = 0;
    harness.KeyboardCancel();
    harness.RunFrames(2);
    check(gSubmits == 0 && !field->get_isSelected() && Text(field->get_value()) == "abcdef",
          "Cancel ends the focus without submitting: " + Text(field->get_value()));

    // Hidden input: the keyboard shows the marker; typing inserts at the
    // caret, deleting the marker deletes before it.
    UIInput* hidden = NewField(font, "Code");
    hidden->label->set_maxLineCount(1);
    hidden->hideInput = true;
    hidden->selectAllTextOnFocus = false;
    hidden->set_value(Kelto::Str("xy"));
    harness.RunFrames(1);
    from = Events().Count();
    hidden->set_isSelected(true);
    harness.RunFrames(2);
    check(Events().FindStarting((std::string("keyboard open text=") + LudraLiterals::kInputHiddenMarker + " ").c_str(), from) >= 0,
          "hidden input opens the keyboard on the marker");
    check(hidden->get_caret() != nullptr && hidden->get_caret()->get_gameObject()->get_name()->ToUTF8() ==
                                                   LudraLiterals::kInputCaretName,
          "the caret widget is made under the label");
    harness.Type("z");
    harness.RunFrames(2);
    check(Text(hidden->get_value()) == "xyz", "typing inserts at the caret: " + Text(hidden->get_value()));
    harness.Key("backspace", true);
    harness.RunFrames(1);
    harness.Key("backspace", false);
    harness.RunFrames(2);
    check(Text(hidden->get_value()) == "xy", "deleting the marker deletes before the caret: " + Text(hidden->get_value()));
    harness.KeyboardCancel();
    harness.RunFrames(2);
    check(!hidden->get_isSelected() && (hidden->get_caret() == nullptr || !hidden->get_caret()->get_enabled()),
          "the focus ends and the caret hides");
    return harness.Finish();
}

// A device without an on-screen keyboard (a hardware keyboard attached): the
// keyboard the field asks for never comes up, so after holding the field one
// frame the field takes the typed text as it comes, and keeps its focus.
int RunWithoutOnScreenKeyboard()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    options.onScreenKeyboard = false;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Launch();
    auto check = [&](bool ok, const std::string& what) { harness.Check(ok, what.c_str()); };
    UIInput* field = NewField(MakeFont(), "Your name");
    field->set_value(Kelto::Str("abc"));
    EventDelegate::Add(field->onSubmit, EventDelegate::Callback::FromLambda([] { ++gSubmits; }));
    harness.RunFrames(2);
    gSubmits = 0;
    field->set_isSelected(true);
    harness.RunFrames(3);
    check(Events().CountStarting("keyboard open ") == 1, "the field asks for the keyboard once");
    check(field->get_isSelected() && gSubmits == 0, "a keyboard that never comes up neither submits nor ends the focus");
    harness.Type("de");
    harness.RunFrames(2);
    check(Text(field->get_value()) == "abcde", "typed text goes into the field: " + Text(field->get_value()));
    harness.Type("f");
    harness.RunFrames(1);
    check(Text(field->get_value()) == "abcdef" && field->get_isSelected() && gSubmits == 0,
          "and goes on doing so: " + Text(field->get_value()));

    // Focused without a keyboard on screen the label draws the caret. A
    // one-line label that clamps its content scrolls to keep the caret in
    // sight: pivoted right with the caret at the end, back to the left when
    // the caret goes before what is shown.
    UILabel* label = field->label;
    label->set_overflowMethod(UILabel::Overflow::ClampContent);
    label->set_maxLineCount(1);
    label->set_width(50);
    field->set_value(Kelto::Str("abcdefghij"));
    check(field->mSelectionStart == 10 && field->get_cursorPosition() == 10, "setting the value puts the caret at the end");
    check(Text(label->get_text()) == "fghij" && label->get_pivot() == Pivot::Right,
          "scrolled to the caret, pivoted right: " + Text(label->get_text()));
    check(field->get_caret() != nullptr && field->get_caret()->get_enabled() && field->mHighlight == nullptr,
          "a caret and no highlight without a selection");
    field->set_selectionStart(7);
    check(Text(field->GetSelection()) == "hij" && field->mHighlight != nullptr && field->mHighlight->get_enabled(),
          "a selection is highlighted");
    field->set_selectionStart(0);
    field->set_cursorPosition(0);
    check(Text(label->get_text()) == "abcdefghij" && label->get_pivot() == Pivot::Left && !field->mHighlight->get_enabled(),
          "the caret before the shown part scrolls back, pivoted left: " + Text(label->get_text()));
    field->activeTextColor = LudraEngine::Color::get_green();
    field->set_value(System::String::Empty());
    check(Text(label->get_text()).empty() && !LudraEngine::Color::op_Inequality(label->get_color(), field->activeTextColor) &&
              label->get_pivot() == Pivot::Center,
          "empty and focused: nothing shows, in the active colour, at the label's own pivot");
    field->set_isSelected(false);
    harness.RunFrames(1);
    check(!field->get_isSelected() && UIInput::selection == nullptr, "deselecting ends the focus");
    return harness.Finish();
}

// Keys and the pointer on a field that takes typed text (no on-screen
// keyboard), under an input camera: return inserts a line break or
// submits, Tab passes the focus on through the key navigation, and a press
// on the label puts the caret under the pointer (extending the selection
// with shift held).
int RunKeysAndPointer()
{
    ScreenHarnessOptions options;
    options.classes = [] {
        DeclareClasses();
        Kelto::ClassOf<UICamera>();
        Kelto::ClassOf<UIKeyNavigation>();
    };
    options.onScreenKeyboard = false;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Launch();
    auto check = [&](bool ok, const std::string& what) { harness.Check(ok, what.c_str()); };
    vask::widgets::testing::NewPixelCamera(160)->get_gameObject()->AddComponent<UICamera>();
    UIFont* font = MakeFont();
    UIInput* field = NewField(font, "Your name");
    field->label->set_pivot(Pivot::Left);
    auto* box = field->get_gameObject()->AddComponent<LudraEngine::BoxCollider>();
    box->set_size(LudraEngine::Vector3(200, 20, 1));
    box->set_center(LudraEngine::Vector3(100, 0, 0));
    UIInput* next = NewField(font, "Next");
    field->get_gameObject()->AddComponent<UIKeyNavigation>()->onTab = next->get_gameObject();
    field->set_value(Kelto::Str("ab"));
    static int submits = 0;
    EventDelegate::Add(field->onSubmit, EventDelegate::Callback::FromLambda([] { ++submits; }));
    harness.RunFrames(1);
    field->set_isSelected(true);
    harness.RunFrames(3);
    auto press = [&](const char* key) {
        harness.Key(key, true);
        harness.RunFrames(1);
        harness.Key(key, false);
        harness.RunFrames(1);
    };

    field->onReturnKey = UIInput::OnReturnKey::NewLine;
    press("return");
    check(Text(field->get_value()) == "ab\n" && submits == 0, "NewLine: return inserts a line break: " + Text(field->get_value()));
    field->onReturnKey = UIInput::OnReturnKey::Default;
    press("return");
    check(Text(field->get_value()) == "ab\n\n" && submits == 0, "Default on a multi-line label: a line break too");
    field->label->set_maxLineCount(1);
    press("return");
    check(submits == 1 && field->get_isSelected(), "Default on a one-line label: return submits once");

    // The pointer: the caret goes under it; with shift the selection grows
    // from the old anchor.
    field->set_value(Kelto::Str("abcdef"));
    field->set_selectionStart(5);
    field->set_cursorPosition(5);
    harness.Tap(240 + 23, 160);
    check(field->mSelectionStart == 2 && field->mSelectionEnd == 2, "a press puts the caret under the pointer");
    harness.Key("left shift", true);
    harness.Tap(240 + 43, 160);
    harness.Key("left shift", false);
    harness.RunFrames(1);
    check(field->mSelectionStart == 2 && field->mSelectionEnd == 4 && Text(field->GetSelection()) == "cd",
          "with shift the selection extends: " + Text(field->GetSelection()));

    // Tab, the field's input camera not navigating by keyboard: the focus
    // moves on.
    check(Alive(field->mCam), "the field found the input camera of its layer");
    field->mCam->useKeyboard = false;
    press("tab");
    check(!field->get_isSelected() && next->get_isSelected(), "Tab ends the focus and hands it to the next field");
    return harness.Finish();
}
}  // namespace inputtest

TEST(UIInput, ValidationLimitsEditingSubmitAndSavedValues)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(inputtest::RunEditing()), ::testing::ExitedWithCode(0), "");
}

TEST(UIInput, FocusOpensTheKeyboardTheNextFrameWhichFeedsTheFieldAndEndsWithDoneOrCancel)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(inputtest::RunKeyboard()), ::testing::ExitedWithCode(0), "");
}

TEST(UIInput, WithoutAnOnScreenKeyboardAFieldTakesTheTypedText)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(inputtest::RunWithoutOnScreenKeyboard()), ::testing::ExitedWithCode(0), "");
}

TEST(UIInput, ReturnInsertsALineOrSubmitsTabMovesOnAndAPressPlacesTheCaret)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(inputtest::RunKeysAndPointer()), ::testing::ExitedWithCode(0), "");
}
