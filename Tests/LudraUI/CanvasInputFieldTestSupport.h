// Helpers of the input field's tests: a font of boxes 10 units wide and 10
// high for the printable ASCII characters (and no others), a field on an
// overlay canvas with its text and placeholder, typed keys through the GUI
// event queue, and the in-place road of a desktop player (platform 1) unless
// a test asks for the phone's.
#pragma once

#include <initializer_list>
#include <string>

#include "LudraEngine/Events/LudraEvent.h"
#include "LudraEngine/KeyCode.h"
#include "LudraUI/EventSystems/EventData.h"
#include "LudraUI/UI/Controls/InputField.h"
#include "LudraUI/UI/Graphics/Image.h"
#include "LudraUI/UI/Graphics/Text.h"
#include "Runtime/IMGUI/Events/GUIEventManager.h"
#include "Runtime/Player/Player.h"
#include "Tests/LudraUI/CanvasUITestSupport.h"

namespace canvasuitest
{
// What the field's events were heard saying.
struct HeardEvents
{
    int changes = 0;
    std::string lastChange;
    int endEdits = 0;
    std::string lastEndEdit;
};
inline HeardEvents& Heard()
{
    static HeardEvents heard;
    return heard;
}
inline void HearChange(System::String* text)
{
    ++Heard().changes;
    Heard().lastChange = text != nullptr ? text->ToUTF8() : "(null)";
}
inline void HearEndEdit(System::String* text)
{
    ++Heard().endEdits;
    Heard().lastEndEdit = text != nullptr ? text->ToUTF8() : "(null)";
}

class InputFieldTest : public CanvasUITest
{
protected:
    using InputField = LudraEngine::UI::InputField;
    using KeyCode = LudraEngine::KeyCode;
    // Every glyph of the field's font is this wide and high.
    static constexpr int32_t kGlyphSize = 10;

    void SetUp() override
    {
        CanvasUITest::SetUp();
        systeminfo::SetRuntimePlatformOverride(1);
        GetGUIEventManager().ClearEvents();
        Heard() = HeardEvents{};
        StartClock();
    }
    void TearDown() override
    {
        InputField::m_Keyboard = nullptr;
        GetGUIEventManager().ClearEvents();
        systeminfo::SetRuntimePlatformOverride(-1);
        CanvasUITest::TearDown();
    }

    // A field on an overlay canvas whose text child is `width` x `height`,
    // its placeholder a sibling image; enabled with its settings in place.
    InputField* NewField(const char* text, float width = 200, float height = 10,
                         InputField::LineType line = InputField::LineType::SingleLine)
    {
        LudraEngine::RectTransform* canvas = NewRect("Canvas");
        AddNative(canvas->get_gameObject(), ClassID_Canvas);
        LudraEngine::RectTransform* rect = NewRect("Field", canvas);
        rect->set_sizeDelta(LudraEngine::Vector2(width, height));
        auto* field = AddScript<InputField>(rect, false);

        LudraEngine::RectTransform* textRect = NewRect("Text", rect);
        textRect->set_sizeDelta(LudraEngine::Vector2(width, height));
        AddNative(textRect->get_gameObject(), ClassID_CanvasRenderer);
        auto* label = AddScript<LudraEngine::UI::Text>(textRect);
        label->set_font(NewBoxFont(kGlyphSize, ' ', '~', false, kGlyphSize));
        label->set_fontSize(kGlyphSize);

        LudraEngine::RectTransform* placeholderRect = NewRect("Placeholder", rect);
        AddNative(placeholderRect->get_gameObject(), ClassID_CanvasRenderer);
        auto* placeholder = AddScript<LudraEngine::UI::Image>(placeholderRect);

        field->m_TextComponent = label;
        field->m_Placeholder = placeholder;
        field->m_Text = Kelto::Str(text);
        field->m_LineType = line;
        field->get_onValueChange()->AddListener(LudraEngine::Events::LudraAction<System::String*>::Bind<&HearChange>());
        field->get_onEndEdit()->AddListener(LudraEngine::Events::LudraAction<System::String*>::Bind<&HearEndEdit>());
        field->set_enabled(true);
        return field;
    }

    // Asks for focus and lets the frame that activates it run.
    void Focus(InputField* field)
    {
        field->ActivateInputField();
        Tick(0.02);
        ASSERT_TRUE(field->get_isFocused());
    }

    struct Press
    {
        KeyCode key;
        char16_t character = 0;
        int32_t modifiers = 0;
    };
    static constexpr int32_t kShift = 1;
    // The desktop player of these tests is a macOS one: Command is its Ctrl.
    static constexpr int32_t kCtrl = 8;

    // The presses queued as the frame's key events, then handed to the field.
    void Keys(InputField* field, std::initializer_list<Press> presses)
    {
        for (const Press& press : presses)
        {
            InputEvent event;
            event.type = InputEvent::kKeyDown;
            event.keyCode = static_cast<uint16_t>(press.key);
            event.character = press.character;
            event.modifiers = press.modifiers;
            GetGUIEventManager().QueueEvent(event);
        }
        field->OnUpdateSelected(Kelto::New<LudraEngine::EventSystems::BaseEventData>(nullptr));
    }
    // Each character typed as its own key press.
    void Type(InputField* field, const char16_t* typed)
    {
        for (const char16_t* c = typed; *c != 0; ++c)
            Keys(field, {{KeyCode::None, *c}});
    }

    static std::string TextOf(InputField* field) { return field->get_text()->ToUTF8(); }
    static std::string Shown(InputField* field) { return field->m_TextComponent->get_text()->ToUTF8(); }
};
}  // namespace canvasuitest
