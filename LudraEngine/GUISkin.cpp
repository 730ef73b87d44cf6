/*
 * Keeps a skin's name-to-style dictionary in step with its slots and custom styles, and answers
 * lookups from it. Setters and OnEnable go through Apply to BuildStyleCache, which fills empty
 * slots, names the built-in styles, then lays the custom styles over them. FindStyle and
 * GetEnumerator build the dictionary themselves if it is still null. GetStyle adds a warning and a
 * fallback style to FindStyle's null. The current skin and the error style are static, so all
 * skins share them.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/GUISkin.h"

#include "LudraEngine/Debug.h"
#include "LudraEngine/Event.h"
#include "LudraEngine/Font.h"

namespace LudraEngine
{
namespace
{
using StyleCache = System::Collections::Generic::Dictionary<System::String*, GUIStyle*>;

// A coroutine that holds the dictionary it was given, not the skin, so it doesn't notice when the
// skin's styles field is pointed at another one.
Kelto::Enumerator EnumerateValues(StyleCache* cache)
{
    for (Kelto::KeyValue<System::String*, GUIStyle*> entry : *cache)
        co_yield entry.Value;
}

System::String* Text(const char* text)
{
    return System::String::FromUTF8(text);
}

System::String* Join(System::String* a, System::String* b)
{
    return System::String::Concat(a, b);
}

// The cache's key: names match whatever their case.
System::String* KeyOf(System::String* name)
{
    // A null name becomes the empty string, so neither a null lookup nor a nameless custom style
    // gives the dictionary a null key.
    return name != nullptr ? name->ToLowerInvariant() : System::String::Empty();
}
}  // namespace

void GUISettings::Ctor()
{
    m_DoubleClickSelectsWord = true;
    m_TripleClickSelectsLine = true;
    m_CursorColor = Color(1, 1, 1, 1);
    m_CursorFlashSpeed = -1;
    m_SelectionColor = Color(0.5f, 0.5f, 1, 1);
}

void GUISkin::Ctor()
{
    m_Settings = Kelto::New<GUISettings>();
    ScriptableObject::Ctor();
    m_CustomStyles = Kelto::Array<GUIStyle*>::New(1);
}

// Only the current skin's font reaches the GUI at once; another skin's font waits for MakeCurrent.
void GUISkin::set_font(Font* value)
{
    m_Font = value;
    if (current == this)
        GUIStyle::SetDefaultFont(m_Font);
    Apply();
}

// Creates a plain style only; BuildStyleCache gives it the red text and the height stretch.
GUIStyle* GUISkin::get_error()
{
    if (ms_Error == nullptr)
        ms_Error = Kelto::New<GUIStyle>();
    return ms_Error;
}

// The visiting order is a contract: BuildStyleCache pairs the n-th visit with the n-th entry of
// kSlotNames, so a new slot must go at the same position in both lists.
template <class Visit>
void GUISkin::ForEachSlot(Visit&& visit)
{
    visit(m_box, "box");
    visit(m_button, "button");
    visit(m_toggle, "toggle");
    visit(m_label, "label");
    visit(m_window, "window");
    visit(m_textField, "textfield");
    visit(m_textArea, "textarea");
    visit(m_horizontalSlider, "horizontalslider");
    visit(m_horizontalSliderThumb, "horizontalsliderthumb");
    visit(m_verticalSlider, "verticalslider");
    visit(m_verticalSliderThumb, "verticalsliderthumb");
    visit(m_horizontalScrollbar, "horizontalscrollbar");
    visit(m_horizontalScrollbarThumb, "horizontalscrollbarthumb");
    visit(m_horizontalScrollbarLeftButton, "horizontalscrollbarleftbutton");
    visit(m_horizontalScrollbarRightButton, "horizontalscrollbarrightbutton");
    visit(m_verticalScrollbar, "verticalscrollbar");
    visit(m_verticalScrollbarThumb, "verticalscrollbarthumb");
    visit(m_verticalScrollbarUpButton, "verticalscrollbarupbutton");
    visit(m_verticalScrollbarDownButton, "verticalscrollbardownbutton");
    visit(m_ScrollView, "scrollview");
}

void GUISkin::Apply()
{
    // A missing array is only reported; the build below skips the custom styles and still caches
    // the slots.
    if (m_CustomStyles == nullptr)
        Debug::Log(Text("The skin's custom styles are missing; only its built-in styles are used."));
    BuildStyleCache();
}

void GUISkin::BuildStyleCache()
{
    // Must run before the second pass, which calls set_name on every slot's style without a null
    // check.
    ForEachSlot([](Kelto::Ref<GUIStyle>& slot, const char*) {
        if (slot.Get() == nullptr)
            slot = Kelto::New<GUIStyle>();
    });
    // A new dictionary rather than a cleared one, because a running enumeration may still be
    // walking the old one.
    auto* cache = Kelto::New<StyleCache>();
    styles = cache;
    // A slot's style takes the slot's name: the field's name without m_ (as
    // the fields spell it; the cache's key is its lower case).
    static const char* const kSlotNames[] = {
        "box",
        "button",
        "toggle",
        "label",
        "window",
        "textField",
        "textArea",
        "horizontalSlider",
        "horizontalSliderThumb",
        "verticalSlider",
        "verticalSliderThumb",
        "horizontalScrollbar",
        "horizontalScrollbarThumb",
        "horizontalScrollbarLeftButton",
        "horizontalScrollbarRightButton",
        "verticalScrollbar",
        "verticalScrollbarThumb",
        "verticalScrollbarUpButton",
        "verticalScrollbarDownButton",
        "ScrollView",
    };
    int index = 0;
    ForEachSlot([&](Kelto::Ref<GUIStyle>& slot, const char* key) {
        cache->set_Item(Text(key), slot.Get());
        // Renames the style object itself. One object placed in both box and button is cached
        // under both keys but ends up named "button", the later slot.
        slot->set_name(Text(kSlotNames[index++]));
    });
    // Custom styles come last so that they win: one named "Button" replaces the built-in entry
    // under "button", while m_button keeps its own style. Of two custom styles with the same key,
    // the later one stays.
    if (m_CustomStyles != nullptr)
        for (int32_t i = 0; i < m_CustomStyles->get_Length(); ++i)
        {
            GUIStyle* style = (*m_CustomStyles)[i];
            if (style != nullptr)
                cache->set_Item(KeyOf(style->get_name()), style);
        }
    GUIStyle* error = get_error();
    error->set_stretchHeight(true);
    error->get_normal()->set_textColor(Color(1, 0, 0, 1));
}

GUIStyle* GUISkin::FindStyle(System::String* styleName)
{
    if (Object::op_Equality(this, nullptr))
    {
        Debug::LogError(Text("The skin is destroyed: no style can be found in it."));
        return nullptr;
    }
    if (styles == nullptr)
        BuildStyleCache();
    GUIStyle* found = nullptr;
    styles->TryGetValue(KeyOf(styleName), found);
    return found;
}

System::Collections::IEnumerator* GUISkin::GetEnumerator()
{
    if (styles == nullptr)
        BuildStyleCache();
    return EnumerateValues(styles);
}

// Outside any event, asking skin Dark for Foo logs: No style named 'Foo' in skin 'Dark' (event
// none). The returned error style is the shared one, so changing it shows wherever it is used.
GUIStyle* GUISkin::GetStyle(System::String* styleName)
{
    if (GUIStyle* style = FindStyle(styleName))
        return style;
    Event* event = Event::get_current();
    System::String* type = Text(event != nullptr ? Event::NameOfType(event->get_type()) : "none");
    System::String* message = Join(Join(Join(Text("No style named '"), styleName), Text("' in skin '")), get_name());
    message = Join(Join(Join(message, Text("' (event ")), type), Text(")"));
    Debug::LogWarning(message);
    return get_error();
}

// The current skin and default font are set before the delegate runs, so its listeners already see
// the new state.
void GUISkin::MakeCurrent()
{
    current = this;
    GUIStyle::SetDefaultFont(m_Font);
    if (m_SkinChanged != nullptr)
        m_SkinChanged->Invoke();
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::GUISettings)
KELTO_DEFINE(LudraEngine::GUISkin)
