// The script-facing GUI classes over their internal calls: styles, offsets
// and contents, the skin's style lookup, events, state objects, the
// begin and end of a call, and the controls (box, group, button, toggle,
// text field, slider) inside calls the test runs as the bridge would; the
// automatic layout's nodes, caches and controls.
#include "Runtime/Export/IMGUI/IMGUIBindings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "LudraEngine/Event.h"
#include "LudraEngine/GUI.h"
#include "LudraEngine/GUILayout.h"
#include "LudraEngine/GUISkin.h"
#include "LudraEngine/GUIStyle.h"
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/TextEditor.h"
#include "LudraEngine/TouchScreenKeyboard.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/Runtime/GUIState.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/LudraEngine/EngineApiTestSupport.h"
#include "Tests/Runtime/Core/LogCapture.h"

namespace
{
namespace LE = LudraEngine;
using LE::EventType;

// --- What the rest of the engine answers, faked ---

float gRealtime = 0;
float FakeRealtime()
{
    return gRealtime;
}

// A scriptable object bound to a native one (any non-null address).
void FakeCreateScriptableObject(LE::Object* self)
{
    self->m_CachedPtr = self;
}

System::String* FakeObjectName(LE::Object*)
{
    return System::String::FromUTF8("TestSkin");
}

// The on-screen keyboard: what it was opened with, its text and whether it is done.
std::string gOpenedWith;
std::u16string gKeyboardText;
bool gKeyboardDone = false;
void FakeOpenKeyboard(LE::TouchScreenKeyboard* self, LE::TouchScreenKeyboard_InternalConstructorHelperArguments&,
                      System::String* text, System::String*)
{
    self->m_Ptr = self;
    gOpenedWith = text != nullptr ? text->ToUTF8() : "";
}
System::String* FakeKeyboardText(LE::TouchScreenKeyboard*)
{
    return System::String::FromUTF16(gKeyboardText.data(), int32_t(gKeyboardText.size()));
}
bool FakeKeyboardDone(LE::TouchScreenKeyboard*)
{
    return gKeyboardDone;
}
void FakeKeyboardDestroy(LE::TouchScreenKeyboard*) {}

// What the input method is composing.
std::u16string gComposition;
System::String* FakeComposition()
{
    return System::String::FromUTF16(gComposition.data(), int32_t(gComposition.size()));
}

uint32_t gDefaultSkinHandle = 0;
LE::GUISkin* FakeDefaultSkin(int32_t)
{
    return static_cast<LE::GUISkin*>(Kelto::GetHandleTarget(gDefaultSkinHandle));
}

template <class F>
void Fake(const char* name, F function)
{
    Kelto::AddInternalCall(name, reinterpret_cast<const void*>(function));
}

int32_t FakeScreenWidth()
{
    return 1024;
}
int32_t FakeScreenHeight()
{
    return 768;
}

// The layout tests measure text as a fixed font would: 10 a character, 20 a
// line, wrapped lines at the width given (plus the style's padding). The
// other tests measure with the engine's own calls, which resolve to these
// once and pass through.
bool gFixedText = false;
using CalcSizeCall = void (*)(void*, LE::GUIContent*, LE::Vector2&);
using CalcHeightCall = float (*)(void*, LE::GUIContent*, float);
using CalcMinMaxCall = void (*)(void*, LE::GUIContent*, float&, float&);
CalcSizeCall gRealCalcSize = nullptr;
CalcHeightCall gRealCalcHeight = nullptr;
CalcMinMaxCall gRealCalcMinMax = nullptr;
constexpr const char* kCalcSize = "LudraEngine.GUIStyle::INTERNAL_CALL_Internal_CalcSize";
constexpr const char* kCalcHeight = "LudraEngine.GUIStyle::Internal_CalcHeight";
constexpr const char* kCalcMinMax = "LudraEngine.GUIStyle::Internal_CalcMinMaxWidth";

float TextWidth(LE::GUIContent* content)
{
    System::String* text = content->get_text();
    return 10.0f * float(text != nullptr ? text->get_Length() : 0);
}
const ::RectOffset& PaddingOf(void* style)
{
    return static_cast<::GUIStyle*>(style)->m_Padding;
}
void FixedCalcSize(void* style, LE::GUIContent* content, LE::Vector2& size)
{
    if (!gFixedText)
        return gRealCalcSize(style, content, size);
    const ::RectOffset& pad = PaddingOf(style);
    size = LE::Vector2(TextWidth(content) + float(pad.m_Left + pad.m_Right), 20.0f + float(pad.m_Top + pad.m_Bottom));
}
float FixedCalcHeight(void* style, LE::GUIContent* content, float width)
{
    if (!gFixedText)
        return gRealCalcHeight(style, content, width);
    const ::RectOffset& pad = PaddingOf(style);
    const float inside = std::max(10.0f, width - float(pad.m_Left + pad.m_Right));
    return 20.0f * std::max(1.0f, std::ceil(TextWidth(content) / inside)) + float(pad.m_Top + pad.m_Bottom);
}
void FixedCalcMinMax(void* style, LE::GUIContent* content, float& minWidth, float& maxWidth)
{
    if (!gFixedText)
        return gRealCalcMinMax(style, content, minWidth, maxWidth);
    minWidth = 10;
    maxWidth = TextWidth(content);
}
void InstallTextMeasures()
{
    if (gRealCalcSize != nullptr)
        return;
    gRealCalcSize = reinterpret_cast<CalcSizeCall>(Kelto::ResolveInternalCall(kCalcSize));
    gRealCalcHeight = reinterpret_cast<CalcHeightCall>(Kelto::ResolveInternalCall(kCalcHeight));
    gRealCalcMinMax = reinterpret_cast<CalcMinMaxCall>(Kelto::ResolveInternalCall(kCalcMinMax));
}

// The text of the script exception the body raises, "" for none.
template <class Body>
std::string Raised(Body&& body)
{
    try
    {
        body();
    }
    catch (const Kelto::ScriptThrow& e)
    {
        return e.Get()->get_Message()->ToUTF8();
    }
    return "";
}

::GUIStyle& Native(LE::GUIStyle* style)
{
    return *static_cast<::GUIStyle*>(style->m_Ptr);
}

System::String* S(const char* text)
{
    return System::String::FromUTF8(text);
}

// Script colours and rectangles as the engine's, which compare.
ColorRGBAf C(LE::Color c)
{
    return ColorRGBAf(c.r, c.g, c.b, c.a);
}
Rectf R(LE::Rect r)
{
    return Rectf(r.get_x(), r.get_y(), r.get_width(), r.get_height());
}

class GUIScriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LE::testing::StartScripting();
        // The engine finds the script classes it calls (the master event's) by name.
        static const bool declared = (DeclareLudraEngineAssembly(), true);
        (void)declared;
        RegisterIMGUIInternalCalls();
        Fake("LudraEngine.Time::get_realtimeSinceStartup", &FakeRealtime);
        Fake("LudraEngine.ScriptableObject::Internal_CreateScriptableObject", &FakeCreateScriptableObject);
        Fake("LudraEngine.Object::get_name", &FakeObjectName);
        Fake("LudraEngine.TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper", &FakeOpenKeyboard);
        Fake("LudraEngine.TouchScreenKeyboard::get_text", &FakeKeyboardText);
        Fake("LudraEngine.TouchScreenKeyboard::get_done", &FakeKeyboardDone);
        Fake("LudraEngine.TouchScreenKeyboard::Destroy", &FakeKeyboardDestroy);
        Fake("LudraEngine.GUIUtility::Internal_GetDefaultSkin", &FakeDefaultSkin);
        Fake("LudraEngine.Input::get_compositionString", &FakeComposition);
        Fake("LudraEngine.Screen::get_width", &FakeScreenWidth);
        Fake("LudraEngine.Screen::get_height", &FakeScreenHeight);
        InstallTextMeasures();
        Fake(kCalcSize, &FixedCalcSize);
        Fake(kCalcHeight, &FixedCalcHeight);
        Fake(kCalcMinMax, &FixedCalcMinMax);
        if (gDefaultSkinHandle == 0)
        {
            auto* skin = Kelto::New<LE::GUISkin>();
            skin->OnEnable();
            gDefaultSkinHandle = Kelto::NewHandle(skin);
        }
        InitGUIState();
        testlog::Clear();
        SetLogEntryHandler(&testlog::Record<false>);
    }
    void TearDown() override
    {
        SetLogEntryHandler(nullptr);
        CleanupGUIState();
        gKeyboardText.clear();
        gKeyboardDone = false;
    }
    static LE::GUISkin* DefaultSkin() { return FakeDefaultSkin(0); }

    // One OnGUI call's start as the bridge makes it: the event (the
    // script's master event once the engine filled it), the clip, the
    // behaviour's IDs, the script's begin.
    LE::Event* Begin(EventType type, float x = 0, float y = 0, uint16_t character = 0)
    {
        InputEvent event;
        event.Init();
        event.type = int32_t(type);
        event.mousePosition = Vector2f(x, y);
        event.character = character;
        GUIState& state = GetGUIState();
        state.SetEvent(event);
        state.m_CanvasGUIState.BeginOnGUI(state.GetCurrentEvent());
        state.BeginOnGUI(m_Behaviour);
        LE::GUIUtility::BeginGUI(0, kOwner, m_Layout);
        return LE::Event::get_current();
    }
    void End()
    {
        LE::GUIUtility::EndGUI(m_Layout);
        GetGUIState().EndOnGUI();
        GetGUIState().m_CanvasGUIState.EndOnGUI(GetGUIState().GetCurrentEvent());
    }
    template <class Body>
    void Call(EventType type, float x, float y, Body&& body)
    {
        Begin(type, x, y);
        body();
        End();
    }

    static constexpr int32_t kOwner = 1;
    ObjectGUIState m_Behaviour;
    // The layout kind the calls begin and end with (0: none).
    int32_t m_Layout = 0;
};

TEST_F(GUIScriptTest, StylesOffsetsAndContentsReadAndWriteTheirNativeRecords)
{
    auto* offset = Kelto::New<LE::RectOffset>(2, 3, 4, 5);
    EXPECT_EQ(offset->get_horizontal(), 5);
    EXPECT_EQ(offset->get_vertical(), 9);
    const LE::Rect removed = offset->Remove(LE::Rect(10, 10, 100, 50));
    EXPECT_EQ(R(removed), Rectf(12, 14, 95, 41));
    EXPECT_EQ(offset->ToString()->ToUTF8(), "RectOffset (l:2 r:3 t:4 b:5)");
    EXPECT_EQ(C(Kelto::New<LE::GUIStyleState>()->get_textColor()), ColorRGBAf(0, 0, 0, 1));

    // A part's wrapper is made once and writes through to its style.
    auto* style = Kelto::New<LE::GUIStyle>();
    LE::RectOffset* padding = style->get_padding();
    EXPECT_EQ(style->get_padding(), padding);
    Begin(EventType::Layout);
    const float width = style->CalcSize(LE::GUIContent::get_none()).x;
    padding->set_left(7);
    EXPECT_EQ(Native(style).m_Padding.m_Left, 7);
    EXPECT_EQ(style->CalcSize(LE::GUIContent::get_none()).x, width + 7);
    style->get_normal()->set_textColor(LE::Color(0.5f, 0, 0, 1));
    EXPECT_EQ(Native(style).m_Normal.m_TextColor, ColorRGBAf(0.5f, 0, 0, 1));

    // Height follows width only for wrapped text without a fixed height.
    Native(style).m_WordWrap = true;
    EXPECT_TRUE(style->get_isHeightDependantOnWidth());
    Native(style).m_FixedHeight = 20;
    EXPECT_FALSE(style->get_isHeightDependantOnWidth());

    // Null contents: the style's own error, and the conversion's warning.
    style->Draw(LE::Rect(0, 0, 10, 10), nullptr, 1);
    EXPECT_TRUE(testlog::Contains("GUIStyle.Draw was given no content."));
    LE::GUI::Label(LE::Rect(0, 0, 10, 10), nullptr, style);
    EXPECT_TRUE(testlog::Contains("GUIContent is null. Use GUIContent.none."));
    End();

    // One shared temporary; the end of a call clears it.
    LE::GUIContent* a = LE::GUIContent::Temp(S("a"));
    LE::GUIContent* b = LE::GUIContent::Temp(S("b"));
    EXPECT_EQ(a, b);
    EXPECT_EQ(b->get_text()->ToUTF8(), "b");
    Call(EventType::Layout, 0, 0, [] {});
    EXPECT_EQ(b->get_text(), nullptr);

    // A handle without its native record is a null reference, never a crash.
    auto* hollow = Kelto::New<LE::RectOffset>(style, nullptr);
    EXPECT_EQ(Raised([&] { hollow->get_left(); }), "GetRef");
}

TEST_F(GUIScriptTest, ASkinFindsStylesByNameWhateverTheirCaseAndAnswersTheErrorStyleOtherwise)
{
    auto* skin = Kelto::New<LE::GUISkin>();
    auto* mine = Kelto::New<LE::GUIStyle>();
    mine->set_name(S("MyStyle"));
    auto* custom = Kelto::New<LE::GUIStyle>();
    custom->set_name(S("Button"));
    auto* styles = Kelto::Array<LE::GUIStyle*>::New(2);
    (*styles)[0] = mine;
    (*styles)[1] = custom;
    skin->set_customStyles(styles);
    EXPECT_EQ(skin->FindStyle(S("mystyle")), mine);
    // Named like a slot: it replaces the slot's style in the cache only.
    EXPECT_EQ(skin->FindStyle(S("button")), custom);
    EXPECT_NE(skin->get_button(), custom);
    EXPECT_EQ(skin->get_button()->get_name()->ToUTF8(), "button");
    // One style in two slots takes the later slot's name.
    auto* shared = Kelto::New<LE::GUIStyle>();
    skin->set_box(shared);
    skin->set_label(shared);
    EXPECT_EQ(shared->get_name()->ToUTF8(), "label");

    Begin(EventType::Repaint);
    LE::GUIStyle* missing = skin->GetStyle(S("nothing"));
    EXPECT_EQ(skin->GetStyle(S("nothing else")), missing);
    EXPECT_EQ(missing, LE::GUISkin::get_error());
    EXPECT_TRUE(testlog::Contains("No style named 'nothing' in skin 'TestSkin' (event Repaint)"));
    End();
    EXPECT_TRUE(missing->get_stretchHeight());
    EXPECT_EQ(C(missing->get_normal()->get_textColor()), ColorRGBAf(1, 0, 0, 1));

    // Without custom styles: a log line, and the slots still build the cache.
    testlog::Clear();
    skin->set_customStyles(nullptr);
    EXPECT_TRUE(testlog::Contains("custom styles are missing"));
    EXPECT_EQ(skin->FindStyle(S("BUTTON")), skin->get_button());
    // The defaults of a new skin's settings.
    EXPECT_EQ(C(skin->get_settings()->get_selectionColor()), ColorRGBAf(0.5f, 0.5f, 1, 1));
    EXPECT_EQ(skin->get_settings()->get_cursorFlashSpeed(), -1);
}

TEST_F(GUIScriptTest, EventsCompareIgnoringCapsLockAndNearbyPointers)
{
    auto make = [](EventType type, int32_t modifiers, uint16_t key, float x) {
        auto* event = Kelto::New<LE::Event>();
        auto& native = *static_cast<InputEvent*>(event->m_Ptr);
        native.type = int32_t(type);
        native.modifiers = modifiers;
        native.keyCode = key;
        native.mousePosition = Vector2f(x, 3);
        return event;
    };
    struct Case
    {
        LE::Event* a;
        LE::Event* b;
        bool equal;
    };
    const Case cases[] = {
        {make(EventType::KeyDown, 1, 97, 0), make(EventType::KeyDown, 1 | 32, 97, 0), true},
        {make(EventType::KeyDown, 1, 97, 0), make(EventType::KeyDown, 2, 97, 0), false},
        {make(EventType::KeyDown, 0, 97, 0), make(EventType::KeyUp, 0, 97, 0), false},
        {make(EventType::MouseDrag, 0, 0, 5), make(EventType::MouseDrag, 0, 0, 5.000001f), true},
        {make(EventType::MouseDrag, 0, 0, 5), make(EventType::MouseDrag, 0, 0, 5.01f), false},
        {make(EventType::Repaint, 0, 0, 5), make(EventType::Repaint, 0, 0, 5), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.a->Equals(c.b), c.equal) << c.a->ToString()->ToUTF8() << " / " << c.b->ToString()->ToUTF8();
    LE::Event* key = cases[0].a;
    EXPECT_EQ(key->GetHashCode(), 97 * 37 | 1);
    EXPECT_EQ(key->ToString()->ToUTF8(), "Event:KeyDown   Modifiers:1   KeyCode:97");
    EXPECT_FALSE(key->Equals(nullptr));
    EXPECT_TRUE(key->Equals(key));
    key->Use();
    EXPECT_EQ(key->get_rawType(), EventType::Used);
    EXPECT_EQ(key->get_commandName()->get_Length(), 0);
}

TEST_F(GUIScriptTest, StateObjectsAreKeptByIDAndTypeAndStartOverPastTheCap)
{
    System::Object* a = LE::GUIStateObjects::Get<LE::SliderState>(5);
    EXPECT_EQ(LE::GUIStateObjects::Get<LE::SliderState>(5), a);
    System::Object* b = LE::GUIStateObjects::Get<LE::TextEditor>(5);
    EXPECT_NE(b, a);
    System::Object* again = LE::GUIStateObjects::Get<LE::SliderState>(5);
    EXPECT_NE(again, a);
    // A cache that would pass its cap is emptied: held state restarts.
    System::Object* kept = LE::GUIStateObjects::Get<LE::SliderState>(-1);
    for (int32_t id = 1000; id < 1000 + LE::GUIStateObjects::kMaxObjects; ++id)
        LE::GUIStateObjects::Get<LE::SliderState>(id);
    EXPECT_NE(LE::GUIStateObjects::Get<LE::SliderState>(-1), kept);
    EXPECT_NE(Raised([] { LE::GUIStateObjects::GetStateObject(nullptr, 1); }), "");
}

TEST_F(GUIScriptTest, ACallStartsWithTheDefaultSkinAndTheSkinIsRefusedOutsideOne)
{
    EXPECT_EQ(Raised([] { LE::GUI::get_skin(); }), "GUI calls are only allowed inside OnGUI.");
    EXPECT_EQ(Raised([] { LE::GUI::Box(LE::Rect(), LE::GUIContent::get_none(), LE::GUIStyle::get_none()); }),
              "GUI calls are only allowed inside OnGUI.");
    Begin(EventType::Layout);
    auto* other = Kelto::New<LE::GUISkin>();
    static int heard = 0;
    heard = 0;
    LE::GUISkin::m_SkinChanged = LE::GUISkin::SkinChangedDelegate::FromLambda([] { ++heard; });
    LE::GUI::set_skin(other);
    LE::GUISkin::m_SkinChanged = nullptr;
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(LE::GUI::get_skin(), other);
    EXPECT_EQ(LE::GUISkin::current, other);
    LE::GUI::set_changed(true);
    LE::GUI::set_color(LE::Color(1, 0, 0, 1));
    End();
    Begin(EventType::Layout);
    EXPECT_EQ(LE::GUI::get_skin(), DefaultSkin());
    EXPECT_FALSE(LE::GUI::get_changed());
    EXPECT_EQ(C(LE::GUI::get_color()), ColorRGBAf(1, 1, 1, 1));
    End();
}

TEST_F(GUIScriptTest, BoxesAndGroupsTakeIDsAndOnlyAVisibleGroupTakesTheMouse)
{
    auto boxIDs = [&] {
        int32_t count = 0;
        for (const IDList::Record& record : m_Behaviour.idList.GetRecords())
            count += record.hint == LE::GUI::boxHash ? 1 : 0;
        return count;
    };
    Call(EventType::Layout, 0, 0,
         [] { LE::GUI::Box(LE::Rect(0, 0, 10, 10), LE::GUIContent::get_none(), LE::GUIStyle::get_none()); });
    EXPECT_EQ(boxIDs(), 1);

    struct Case
    {
        bool visible;
        float x;
        bool mouseUsed;
    };
    const Case cases[] = {{false, 15, false}, {true, 15, true}, {true, 5, false}};
    for (const Case& c : cases)
    {
        GetGUIState().m_MouseUsed = 0;
        Vector2f inside;
        Call(EventType::MouseDown, c.x, 15, [&] {
            LE::GUIStyle* style = c.visible ? DefaultSkin()->get_box() : LE::GUIStyle::get_none();
            LE::GUI::BeginGroup(LE::Rect(10, 10, 50, 50), LE::GUIContent::get_none(), style);
            const LE::Vector2 p = LE::Event::get_current()->get_mousePosition();
            inside = Vector2f(p.x, p.y);
            LE::GUI::EndGroup();
        });
        EXPECT_EQ(GetGUIState().m_MouseUsed != 0, c.mouseUsed) << c.visible << " " << c.x;
        EXPECT_EQ(inside, Vector2f(c.x - 10, 5));
    }
}

TEST_F(GUIScriptTest, ButtonsAndTogglesReactToAPressAndReleaseInside)
{
    const LE::Rect rect(10, 10, 50, 20);
    auto button = [&](EventType type, float x) {
        bool clicked = false;
        Call(type, x, 15, [&] {
            clicked = LE::GUI::Button(rect, S("ok"));
            EXPECT_EQ(LE::GUI::get_changed(), clicked);
        });
        return clicked;
    };
    EXPECT_FALSE(button(EventType::MouseDown, 20));
    EXPECT_TRUE(button(EventType::MouseUp, 20));
    EXPECT_EQ(LE::GUIUtility::get_hotControl(), 0);
    EXPECT_FALSE(button(EventType::MouseDown, 20));
    EXPECT_FALSE(button(EventType::MouseUp, 200));

    bool value = true;
    for (EventType type : {EventType::MouseDown, EventType::MouseUp})
        Call(type, 20, 15, [&] {
            value = LE::GUI::Toggle(rect, value, LE::GUIContent::get_none(), DefaultSkin()->get_toggle());
        });
    EXPECT_FALSE(value);
}

TEST_F(GUIScriptTest, TextFieldsCutTheirTextMaskPasswordsAndShareTheKeyboard)
{
    const LE::Rect first(0, 0, 100, 20);
    const LE::Rect second(0, 30, 100, 20);
    auto* content = Kelto::New<LE::GUIContent>(S("abcdef"));
    auto field = [&](EventType type, float y, int32_t id, int32_t maxLength) {
        Call(type, 10, y, [&] {
            LE::GUI::DoTextField(id == 1 ? first : second, id, content, false, maxLength,
                                 DefaultSkin()->get_textField(), nullptr, u'*');
        });
    };
    field(EventType::Layout, 0, 1, 3);
    EXPECT_EQ(content->get_text()->ToUTF8(), "abc");
    field(EventType::Layout, 0, 1, -1);
    EXPECT_EQ(content->get_text()->ToUTF8(), "abc");

    // A tap opens the keyboard with the text and takes the keyboard control.
    field(EventType::MouseDown, 5, 1, -1);
    auto* firstEditor = LE::GUIStateObjects::Get<LE::TextEditor>(1);
    EXPECT_NE(firstEditor->keyboardOnScreen, nullptr);
    EXPECT_EQ(gOpenedWith, "abc");
    EXPECT_EQ(LE::GUIUtility::get_keyboardControl(), 1);
    // Tapping the second field drops the first one's keyboard.
    field(EventType::MouseDown, 35, 2, -1);
    EXPECT_EQ(firstEditor->keyboardOnScreen, nullptr);
    auto* secondEditor = LE::GUIStateObjects::Get<LE::TextEditor>(2);
    EXPECT_NE(secondEditor->keyboardOnScreen, nullptr);
    EXPECT_EQ(LE::GUIUtility::get_keyboardControl(), 2);
    // The keyboard's text reaches the content on Repaint, cut; done drops it.
    gKeyboardText = u"typed text";
    gKeyboardDone = true;
    bool changed = false;
    Call(EventType::Repaint, 0, 0, [&] {
        LE::GUI::DoTextField(second, 2, content, false, 5, DefaultSkin()->get_textField(), nullptr, u'*');
        changed = LE::GUI::get_changed();
    });
    EXPECT_EQ(content->get_text()->ToUTF8(), "typed");
    EXPECT_EQ(secondEditor->keyboardOnScreen, nullptr);
    EXPECT_TRUE(changed);

    // A password shows as the mask while drawn or tapped, as it is otherwise.
    for (EventType type : {EventType::Repaint, EventType::MouseDown, EventType::Layout})
        Call(type, 0, 0, [&] {
            const std::string shown = LE::GUI::PasswordFieldGetStrToShow(S("secret"), u'*')->ToUTF8();
            EXPECT_EQ(shown, type == EventType::Layout ? "secret" : "******") << int(type);
        });
}

// The player loop resets the axes the frame a text field takes the focus;
// what it reads is whether a repaint found a focused field.
TEST_F(GUIScriptTest, AFocusedTextFieldReportsTextInputOnRepaintOnly)
{
    static const bool registered = (RegisterAllClasses(), RegisterClass_InputManager(), Object::InitializeAllClasses(), true);
    (void)registered;
    auto* input = static_cast<InputManager*>(Object::Produce(ClassID_InputManager, 0, kMemBaseObject, kCreateAndRegister));
    ASSERT_NE(input, nullptr);
    SetManagerPtrInContext(ManagerContext::kInputManager, input);
    const LE::Rect rect(0, 0, 100, 20);
    auto* content = Kelto::New<LE::GUIContent>(S("abc"));
    // (event, the field's ID, whether input reads text-field input after it)
    const struct
    {
        EventType type;
        int32_t id;
        bool textInput;
    } steps[] = {
        {EventType::Repaint, 1, false},    // nothing focused yet
        {EventType::MouseDown, 1, false},  // the tap focuses it; nothing drawn
        {EventType::Layout, 1, false},
        {EventType::Repaint, 2, false},    // another field, not focused
        {EventType::Repaint, 1, true},
    };
    for (const auto& step : steps)
    {
        input->SetTextFieldInput(false);
        Call(step.type, 10, 5, [&] {
            LE::GUI::DoTextField(rect, step.id, content, false, -1, DefaultSkin()->get_textField(), nullptr, u'*');
        });
        EXPECT_EQ(input->GetTextFieldInput(), step.textInput) << int(step.type) << " for " << step.id;
    }
    SetManagerPtrInContext(ManagerContext::kInputManager, nullptr);
    DestroySingleObject(input);
}

TEST_F(GUIScriptTest, TheSkinEnumeratesItsCachedStyles)
{
    auto* skin = Kelto::New<LE::GUISkin>();
    auto* custom = Kelto::New<LE::GUIStyle>();
    custom->set_name(S("Custom"));
    auto* styles = Kelto::Array<LE::GUIStyle*>::New(2);
    (*styles)[1] = custom;
    // No cache yet: the walk builds it. Twenty slots and the custom style.
    skin->m_CustomStyles = styles;
    auto count = [](System::Collections::IEnumerator* walk, LE::GUIStyle* wanted, int& seen) {
        int total = 0;
        while (walk->MoveNext())
        {
            ++total;
            seen += walk->get_Current() == static_cast<System::Object*>(wanted) ? 1 : 0;
        }
        return total;
    };
    int seen = 0;
    EXPECT_EQ(count(skin->GetEnumerator(), custom, seen), 21);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(skin->FindStyle(S("custom")), custom);

    // A custom style named like a slot stands in its place; a walk begun
    // before a setter rebuilds the cache goes on over the old styles.
    custom->set_name(S("BUTTON"));
    System::Collections::IEnumerator* before = skin->GetEnumerator();
    skin->set_customStyles(styles);
    seen = 0;
    EXPECT_EQ(count(before, custom, seen), 21);
    EXPECT_EQ(seen, 1);
    seen = 0;
    EXPECT_EQ(count(skin->GetEnumerator(), custom, seen), 20);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(skin->FindStyle(S("button")), custom);
}

TEST_F(GUIScriptTest, SlidersSelectClampDragAndPageOnTheClock)
{
    auto* skin = DefaultSkin();
    auto* thumb = Kelto::New<LE::GUIStyle>();
    Native(thumb).m_FixedWidth = 4;
    auto handler = [&](LE::Rect position, float value, float size, float start, float end) {
        LE::SliderHandler h;
        h.Ctor(position, value, size, start, end, skin->get_horizontalSlider(), thumb, true, 42);
        return h;
    };
    Begin(EventType::Layout);
    // A 4-pixel thumb at x 100 is selected from 96 to 108.
    const LE::Rect selection = handler(LE::Rect(100, 0, 104, 10), 0, 0, 0, 100).ThumbSelectionRect();
    EXPECT_EQ(selection.get_x(), 96);
    EXPECT_EQ(selection.get_xMax(), 108);
    EXPECT_EQ(handler(LE::Rect(0, 0, 104, 10), 95, 10, 0, 100).ClampedCurrentValue(), 90);
    End();

    const LE::Rect track(0, 0, 104, 10);
    auto slide = [&](EventType type, float x, float value, float size, float start, float end) {
        float result = 0;
        Call(type, x, 5, [&] { result = LE::GUI::Slider(track, value, size, start, end, skin->get_horizontalSlider(),
                                                         thumb, true, 42); });
        return result;
    };
    // A press on the thumb keeps the value as it was, even out of range.
    EXPECT_EQ(slide(EventType::MouseDown, 92, 95, 10, 0, 100), 95);
    EXPECT_EQ(slide(EventType::MouseUp, 92, 95, 10, 0, 100), 95);
    EXPECT_EQ(LE::GUIUtility::get_hotControl(), 0);
    // A reversed slider pages by -0.9 x size beyond its thumb.
    EXPECT_FLOAT_EQ(slide(EventType::MouseDown, 100, 8, 1, 10, 0), 8 - 0.9f);
    slide(EventType::MouseUp, 100, 8, 1, 10, 0);
    // A plain slider jumps under the finger and drags from there.
    const float jumped = slide(EventType::MouseDown, 52, 0, 0, 0, 100);
    EXPECT_FLOAT_EQ(jumped, 50);
    EXPECT_TRUE(LE::GUIStateObjects::Get<LE::SliderState>(42)->isDragging);
    EXPECT_FLOAT_EQ(slide(EventType::MouseDrag, 62, jumped, 0, 0, 100), 60);
    slide(EventType::MouseUp, 62, 60, 0, 0, 100);

    // Held on the trough: one step at once, none before 250 ms, then every 30 ms.
    gRealtime = 10;
    const float paged = slide(EventType::MouseDown, 90, 0, 10, 0, 100);
    EXPECT_FLOAT_EQ(paged, 9);
    gRealtime = 10.1f;
    EXPECT_EQ(slide(EventType::Repaint, 90, paged, 10, 0, 100), paged);
    gRealtime = 10.26f;
    EXPECT_FLOAT_EQ(slide(EventType::Repaint, 90, paged, 10, 0, 100), 18);
    const double ahead = LE::GUI::get_nextScrollStepTime().Subtract(LE::SystemClock::get_now()).get_TotalMilliseconds();
    EXPECT_NEAR(ahead, 30, 1);
    slide(EventType::MouseUp, 90, 18, 10, 0, 100);
}

TEST_F(GUIScriptTest, AnEditorPlacesWithTheEmptyStyleAndSelectsAllOnTakingTheKeyboard)
{
    auto* editor = Kelto::New<LE::TextEditor>();
    EXPECT_EQ(editor->style, LE::GUIStyle::get_none());
    editor->content->set_text(S("abcde"));
    editor->pos = editor->selectPos = 9;
    editor->controlID = 7;
    Begin(EventType::Layout);
    LE::GUIUtility::set_keyboardControl(7);
    editor->ClampPos();
    End();
    EXPECT_EQ(editor->pos, 0);
    EXPECT_EQ(editor->selectPos, 5);
}

// --- The automatic layout ---

class GUILayoutTest : public GUIScriptTest
{
protected:
    void SetUp() override
    {
        GUIScriptTest::SetUp();
        m_Layout = 1;
        gFixedText = true;
    }
    void TearDown() override
    {
        gFixedText = false;
        GUIScriptTest::TearDown();
    }
    // A style with these margins on every side, not stretching.
    static LE::GUIStyle* Margined(int32_t margin)
    {
        auto* style = Kelto::New<LE::GUIStyle>();
        for (auto set : {&LE::RectOffset::set_left, &LE::RectOffset::set_right, &LE::RectOffset::set_top,
                         &LE::RectOffset::set_bottom})
            (style->get_margin()->*set)(margin);
        style->set_stretchWidth(false);
        return style;
    }
    // A leaf of exactly that width and weight.
    static LE::GUILayoutEntry* Leaf(float width, int32_t stretch, LE::GUIStyle* style = LE::GUIStyle::get_none())
    {
        auto* entry = Kelto::New<LE::GUILayoutEntry>(width, width, 10.0f, 10.0f, style);
        entry->stretchWidth = stretch;
        return entry;
    }
    // Layout then the event, the same calls in each; what the event's call saw.
    template <class Body>
    void Frame(EventType type, Body&& body, float x = 0, float y = 0)
    {
        Call(EventType::Layout, x, y, [&] { body(EventType::Layout); });
        Call(type, x, y, [&] { body(type); });
    }
    static LE::Rect Placed(LE::GUILayoutEntry* entry) { return entry->rect; }
};

TEST_F(GUILayoutTest, OptionsSetAnEntrysLimitsInOrder)
{
    using LE::GUILayout;
    auto* stretching = Kelto::New<LE::GUIStyle>();
    struct Case
    {
        const char* name;
        float min, max;
        LE::GUILayoutOptions* options;
        float expectedMin, expectedMax;
        int32_t expectedStretch;
    };
    const Case cases[] = {
        {"a fixed width then a larger minimum", 0, 0,
         LE::LayoutOptions(GUILayout::Width(100), GUILayout::MinWidth(200)), 200, 200, 0},
        {"a maximum below the minimum", 80, 120, LE::LayoutOptions(GUILayout::MaxWidth(50)), 50, 50, 0},
        {"a minimum alone keeps a larger maximum", 10, 60, LE::LayoutOptions(GUILayout::MinWidth(30)), 30, 60, 1},
        {"a minimum alone raises a smaller maximum", 10, 20, LE::LayoutOptions(GUILayout::MinWidth(30)), 30, 30, 1},
        {"a fixed width whatever the content", 300, 300, LE::LayoutOptions(GUILayout::Width(80)), 80, 80, 0},
        {"no expansion on a stretching style", 40, 40, LE::LayoutOptions(GUILayout::ExpandWidth(false)), 40, 40, 0},
        {"no options", 40, 40, nullptr, 40, 40, 1},
    };
    for (const Case& c : cases)
    {
        auto* entry = Kelto::New<LE::GUILayoutEntry>(c.min, c.max, 0.0f, 0.0f, stretching, c.options);
        EXPECT_EQ(entry->minWidth, c.expectedMin) << c.name;
        EXPECT_EQ(entry->maxWidth, c.expectedMax) << c.name;
        EXPECT_EQ(entry->stretchWidth, c.expectedStretch) << c.name;
    }
    // A box of the wrong type is the caller's cast error.
    auto* wrong = Kelto::New<LE::GUILayoutOption>(LE::GUILayoutOption::Type::fixedWidth, Kelto::Box(int32_t(3)));
    EXPECT_EQ(Raised([&] { Kelto::New<LE::GUILayoutEntry>(0.0f, 0.0f, 0.0f, 0.0f, stretching, LE::LayoutOptions(wrong)); }),
              "Specified cast is not valid.");
}

TEST_F(GUILayoutTest, GroupsMeasureAndPlaceTheirChildren)
{
    LE::GUIStyle* four = Margined(4);
    auto* padded = Kelto::New<LE::GUIStyle>();
    padded->get_padding()->set_left(4);
    padded->get_padding()->set_right(6);
    auto fixed = [&](float width) {
        return Kelto::New<LE::GUILayoutEntry>(0.0f, 0.0f, 10.0f, 10.0f, four, LE::LayoutOptions(LE::GUILayout::Width(width)));
    };
    struct Placement
    {
        float x, width;
    };
    struct Case
    {
        const char* name;
        bool vertical;
        LE::GUIStyle* style;
        LE::GUILayoutOptions* options;
        LE::GUILayoutEntry* entries[3];
        float width;  // placed from x 0 at this width
        float minWidth, maxWidth, childMinWidth;
        int32_t marginLeft, marginRight;
        Placement placed[3];
    };
    const Case cases[] = {
        {"an empty group is its padding", false, padded, LE::LayoutOptions(LE::GUILayout::Width(50)), {}, 10, 10, 10,
         100, 0, 0, {}},
        {"a row collapses touching margins and hands the outer ones out", false, LE::GUIStyle::get_none(), nullptr,
         {fixed(100), fixed(100)}, 204, 204, 204, 204, 4, 4, {{0, 100}, {104, 100}}},
        {"a column is its widest child less the shared margins", true, LE::GUIStyle::get_none(), nullptr,
         {fixed(100), fixed(100)}, 100, 100, 100, 100, 4, 4, {{0, 100}, {0, 100}}},
        {"the surplus goes by weight", false, LE::GUIStyle::get_none(), nullptr, {Leaf(100, 1), Leaf(100, 0)}, 300,
         200, 200, 200, 0, 0, {{0, 200}, {200, 100}}},
        {"children get whole pixels from the exact running sum", false, LE::GUIStyle::get_none(), nullptr,
         {Leaf(10.5f, 0), Leaf(2.5f, 0), Leaf(1, 0)}, 14, 14, 14, 14, 0, 0, {{0, 11}, {11, 3}, {13, 1}}},
    };
    for (const Case& c : cases)
    {
        auto* group = Kelto::New<LE::GUILayoutGroup>();
        group->isVertical = c.vertical;
        group->set_style(c.style);
        group->ApplyOptions(c.options);
        for (LE::GUILayoutEntry* entry : c.entries)
            if (entry != nullptr)
                group->Add(entry);
        group->CalcWidth();
        EXPECT_EQ(group->minWidth, c.minWidth) << c.name;
        EXPECT_EQ(group->maxWidth, c.maxWidth) << c.name;
        if (group->entries->get_Count() == 0)
            continue;
        EXPECT_EQ(group->childMinWidth, c.childMinWidth) << c.name;
        EXPECT_EQ(group->get_margin()->get_left(), c.marginLeft) << c.name;
        EXPECT_EQ(group->get_margin()->get_right(), c.marginRight) << c.name;
        group->SetHorizontal(0, c.width);
        for (int32_t i = 0; i < group->entries->get_Count(); ++i)
        {
            const LE::Rect r = group->entries->get_Item(i)->rect;
            EXPECT_EQ(r.get_x(), c.placed[i].x) << c.name << " #" << i;
            EXPECT_EQ(r.get_width(), c.placed[i].width) << c.name << " #" << i;
        }
    }
}

TEST_F(GUILayoutTest, ScrollGroupsWrappedTextAndTheCursor)
{
    // Content of 500 in a view of 300: 32 reported upward, placed whole.
    auto* scroll = Kelto::New<LE::GUIScrollGroup>();
    scroll->horizontalScrollbar = Kelto::New<LE::GUIStyle>();
    scroll->verticalScrollbar = Kelto::New<LE::GUIStyle>();
    scroll->Add(Leaf(500, 0));
    scroll->CalcWidth();
    EXPECT_EQ(scroll->minWidth, 32);
    scroll->SetHorizontal(0, 300);
    EXPECT_TRUE(scroll->needsHorizontalScrollbar);
    EXPECT_EQ(scroll->clientWidth, 500);
    EXPECT_EQ(scroll->rect.get_width(), 300);
    EXPECT_EQ(scroll->entries->get_Item(0)->rect.get_width(), 500);
    // Too tall for its view: the vertical bar takes its width, the content
    // is placed again beside it and then at the height it asked for.
    auto* tall = Kelto::New<LE::GUIScrollGroup>();
    tall->horizontalScrollbar = Kelto::New<LE::GUIStyle>();
    tall->verticalScrollbar = Kelto::New<LE::GUIStyle>();
    Native(tall->verticalScrollbar).m_FixedWidth = 15;
    tall->Add(Kelto::New<LE::GUILayoutEntry>(0.0f, 1000.0f, 500.0f, 500.0f, LE::GUIStyle::get_none()));
    tall->CalcWidth();
    tall->SetHorizontal(0, 300);
    tall->CalcHeight();
    EXPECT_EQ(tall->minHeight, 32);
    tall->SetVertical(0, 300);
    EXPECT_EQ(tall->clientWidth, 285);
    EXPECT_EQ(tall->clientHeight, 500);
    EXPECT_EQ(tall->rect.get_width(), 300);
    EXPECT_EQ(tall->rect.get_height(), 300);
    EXPECT_EQ(tall->entries->get_Item(0)->rect.get_height(), 500);

    // A wrapped text is measured at the width its column placed it at.
    auto* wrapping = Kelto::New<LE::GUIStyle>();
    Native(wrapping).m_WordWrap = true;
    auto heightIn = [&](float width) {
        auto* column = Kelto::New<LE::GUILayoutGroup>();
        column->Add(Kelto::New<LE::GUIWordWrapSizer>(wrapping, Kelto::New<LE::GUIContent>(S("forty characters of a wrapped label....")),
                                                   nullptr));
        column->CalcWidth();
        column->SetHorizontal(0, width);
        column->CalcHeight();
        return column->entries->get_Item(0)->minHeight;
    };
    EXPECT_GT(heightIn(100), heightIn(400));

    // One node too many is the argument error; a rewound cursor starts over.
    auto* group = Kelto::New<LE::GUILayoutGroup>();
    LE::GUILayoutEntry* only = Leaf(5, 0);
    group->Add(only);
    EXPECT_EQ(group->GetNext(), only);
    const std::string error = Raised([&] { group->GetNext(); });
    EXPECT_NE(error.find("node 1 of a group of 1"), std::string::npos) << error;
    EXPECT_EQ(group->cursor, 1);
    group->ResetCursor();
    EXPECT_EQ(group->GetNext(), only);
}

TEST_F(GUILayoutTest, EachEventGetsTheRectanglesOfItsOwnersLastLayout)
{
    using LE::GUILayout;
    // One button: the dummy in the Layout event, then its content's size at the origin.
    LE::Rect seen;
    Frame(EventType::Repaint, [&](EventType) {
        GUILayout::BeginVertical(nullptr);
        seen = LE::GUILayoutUtility::GetRect(LE::GUIContent::Temp(S("ok")), DefaultSkin()->get_button(), nullptr);
        GUILayout::EndVertical();
        if (LE::Event::get_current()->get_type() == EventType::Layout)
        {
            EXPECT_EQ(R(seen), Rectf(0, 0, 1, 1));
        }
    });
    const LE::Vector2 size = DefaultSkin()->get_button()->CalcSize(LE::GUIContent::Temp(S("ok")));
    EXPECT_EQ(R(seen), Rectf(0, 0, size.x, size.y));
    LE::LayoutCache* owner = LE::GUILayoutUtility::SelectIDList(kOwner, false);
    Frame(EventType::Repaint, [&](EventType) { GUILayout::Label(S("again"), nullptr); });
    EXPECT_EQ(LE::GUILayoutUtility::SelectIDList(kOwner, false), owner);

    // A Used event adds nothing and takes nothing.
    Call(EventType::Layout, 0, 0, [&] { GUILayout::Label(S("a"), nullptr); });
    Call(EventType::Used, 0, 0, [&] {
        EXPECT_EQ(R(LE::GUILayoutUtility::GetRect(LE::GUIContent::Temp(S("a")), DefaultSkin()->get_label(), nullptr)),
                  Rectf(0, 0, 1, 1));
    });
    EXPECT_EQ(owner->topLevel->entries->get_Count(), 1);
    EXPECT_EQ(owner->topLevel->cursor, 0);

    // A group begun where the Layout made a label: the argument error E.
    Call(EventType::Layout, 0, 0, [&] { GUILayout::Label(S("a"), nullptr); });
    std::string error;
    Call(EventType::Repaint, 0, 0, [&] { error = Raised([] { GUILayout::BeginHorizontal(nullptr); }); });
    EXPECT_NE(error.find("Repaint"), std::string::npos) << error;

    // A window's function lays out on the window's own cache; the end of
    // the owner's call selects the owner's again.
    auto* window = Kelto::Delegate<void(int32_t)>::FromLambda([](int32_t id) {
        EXPECT_EQ(id, 5);
        GUILayout::Button(S("in the window"), nullptr);
    });
    Frame(EventType::Repaint, [&](EventType) {
        GUILayout::Label(S("before"), nullptr);
        LE::GUI::CallWindowDelegate(window, 5, DefaultSkin(), 1, 200, 100, LE::GUIStyle::get_none());
    });
    LE::LayoutCache* own = LE::GUILayoutUtility::SelectIDList(5, true);
    EXPECT_EQ(own->topLevel->windowID, 5);
    EXPECT_EQ(own->topLevel->entries->get_Count(), 1);
    EXPECT_EQ(own->topLevel->rect.get_width(), 200);
    EXPECT_EQ(owner->topLevel->entries->get_Count(), 1);
    Call(EventType::Layout, 0, 0, [] {});
    EXPECT_EQ(LE::GUILayoutUtility::current->topLevel, owner->topLevel);
}

TEST_F(GUILayoutTest, AreasSpacesAndGroupBoxes)
{
    using LE::GUILayout;
    // An area is placed where it was given; its children from its corner.
    LE::Rect button;
    LE::GUILayoutGroup* area = nullptr;
    LE::GUIStyle* stretching = Kelto::New<LE::GUIStyle>();
    Frame(EventType::Repaint, [&](EventType) {
        GUILayout::BeginArea(LE::Rect(10, 20, 300, 100));
        area = LE::GUILayoutUtility::current->topLevel;
        GUILayout::BeginHorizontal(nullptr);
        GUILayout::FlexibleSpace();
        // Weight 1 against the space's 10000: 200 of the surplus is the space's.
        button = LE::GUILayoutUtility::GetRect(LE::GUIContent::get_none(), stretching,
                                               LE::LayoutOptions(GUILayout::MinWidth(100)));
        GUILayout::EndHorizontal();
        GUILayout::EndArea();
    });
    EXPECT_EQ(R(area->rect), Rectf(10, 20, 300, 100));
    EXPECT_EQ(button.get_x(), 200);
    EXPECT_EQ(button.get_width(), 100);
    EXPECT_EQ(button.get_y(), 0);

    // A gap of 10 between labels with margins 4: the second 14 after the first.
    LE::GUIStyle* four = Margined(4);
    LE::Rect first, second;
    Frame(EventType::Repaint, [&](EventType) {
        GUILayout::BeginHorizontal(nullptr);
        GUILayout::DoLabel(LE::GUIContent::Temp(S("one")), four, nullptr);
        GUILayout::Space(10);
        first = LE::GUILayoutUtility::current->topLevel->entries->get_Item(0)->rect;
        GUILayout::DoLabel(LE::GUIContent::Temp(S("two")), four, nullptr);
        second = LE::GUILayoutUtility::current->topLevel->entries->get_Item(2)->rect;
        GUILayout::EndHorizontal();
    });
    EXPECT_EQ(second.get_x() - first.get_xMax(), 14);

    // A vertical group draws its box only for a style; a horizontal one for a content too.
    auto boxes = [&] {
        int32_t count = 0;
        for (const IDList::Record& record : m_Behaviour.idList.GetRecords())
            count += record.hint == LE::GUI::boxHash ? 1 : 0;
        return count;
    };
    auto* titled = Kelto::New<LE::GUIContent>(S("title"));
    Call(EventType::Layout, 0, 0, [&] {
        GUILayout::BeginVertical(titled, LE::GUIStyle::get_none(), nullptr);
        GUILayout::EndVertical();
    });
    EXPECT_EQ(boxes(), 0);
    Call(EventType::Layout, 0, 0, [&] {
        GUILayout::BeginHorizontal(titled, LE::GUIStyle::get_none(), nullptr);
        GUILayout::EndHorizontal();
    });
    EXPECT_EQ(boxes(), 1);

    // The space style is one object and never stretches.
    LE::GUIStyle* space = LE::GUILayoutUtility::get_spaceStyle();
    space->set_stretchWidth(true);
    EXPECT_EQ(LE::GUILayoutUtility::get_spaceStyle(), space);
    EXPECT_FALSE(space->get_stretchWidth());
}

TEST_F(GUILayoutTest, ATextFieldIsMeasuredWithItsCompositionAndEditsThePlainText)
{
    using LE::GUILayout;
    System::String* text = S("ab");
    // The on-screen keyboard holds what was typed (state objects outlive a
    // test, so an earlier field's keyboard may answer too).
    gKeyboardText = u"ab";
    LE::Rect field;
    auto frame = [&](EventType type, float x) {
        Frame(type, [&](EventType) {
            text = GUILayout::TextField(text, nullptr);
            field = LE::GUILayoutUtility::current->topLevel->entries->get_Item(0)->rect;
        }, x, 10);
    };
    frame(EventType::Repaint, 0);
    EXPECT_EQ(field.get_width(), 20 + float(PaddingOf(DefaultSkin()->get_textField()->m_Ptr).m_Left +
                                            PaddingOf(DefaultSkin()->get_textField()->m_Ptr).m_Right));
    const float plain = field.get_width();
    // A tap focuses it; while the input method composes two characters the
    // field is measured 20 wider, and the text it gives back is the plain one.
    frame(EventType::MouseDown, 5);
    ASSERT_NE(LE::GUIUtility::get_keyboardControl(), 0);
    gComposition = u"xy";
    frame(EventType::Repaint, 0);
    gComposition.clear();
    EXPECT_EQ(field.get_width(), plain + 20);
    EXPECT_EQ(text->ToUTF8(), "ab");
}
}  // namespace
