// A skin: the immediate-mode GUI's twenty built-in style slots, custom
// styles, a font and the text-editing settings, as one asset. Styles are
// found by name (case-insensitive) through a cache the skin builds from its
// slots and then its custom styles.
#pragma once

#include "LudraEngine/Attributes.h"
#include "LudraEngine/Color.h"
#include "LudraEngine/GUIStyle.h"
#include "LudraEngine/ScriptableObject.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"

// A field the skin's asset stores.
#define LUDRA_SKIN_STORED .Flags(Kelto::kFieldPrivate).Attribute(Kelto::ClassOf<LudraEngine::SerializeField>())

namespace LudraEngine
{
class Font;

class GUISettings : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Serializable())
public:
    KELTO_MEMBER(bool, m_DoubleClickSelectsWord, LUDRA_SKIN_STORED);
    KELTO_MEMBER(bool, m_TripleClickSelectsLine, LUDRA_SKIN_STORED);
    KELTO_MEMBER(Color, m_CursorColor, LUDRA_SKIN_STORED);
    KELTO_MEMBER(float, m_CursorFlashSpeed, LUDRA_SKIN_STORED);
    KELTO_MEMBER(Color, m_SelectionColor, LUDRA_SKIN_STORED);

    void Ctor();
    KELTO_PROPERTY_GET_DECL(bool, doubleClickSelectsWord, { return m_DoubleClickSelectsWord; })
    KELTO_PROPERTY_GET_DECL(bool, tripleClickSelectsLine, { return m_TripleClickSelectsLine; })
    KELTO_PROPERTY_GET_DECL(Color, cursorColor, { return m_CursorColor; })
    KELTO_PROPERTY_GET_DECL(float, cursorFlashSpeed, { return m_CursorFlashSpeed; })
    KELTO_PROPERTY_GET_DECL(Color, selectionColor, { return m_SelectionColor; })
};

class GUISkin : public ScriptableObject, public System::Collections::IEnumerable
{
    KELTO_SCRIPT_CLASS(ScriptableObject)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<System::Collections::IEnumerable>()))
public:
    KELTO_MEMBER(Font*, m_Font, LUDRA_SKIN_STORED);
    KELTO_MEMBER(GUIStyle*, m_box, LUDRA_SKIN_STORED);
    KELTO_MEMBER(GUIStyle*, m_button, LUDRA_SKIN_STORED);
    KELTO_MEMBER(GUIStyle*, m_toggle, LUDRA_SKIN_STORED);
    KELTO_MEMBER(GUIStyle*, m_label, LUDRA_SKIN_STORED);
    KELTO_MEMBER(GUIStyle*, m_textField, LUDRA_SKIN_STORED);
    KELTO_MEMBER(GUIStyle*, m_textArea, LUDRA_SKIN_STORED);
    KELTO_MEMBER(GUIStyle*, m_window, LUDRA_SKIN_STORED);
    KELTO_MEMBER(GUIStyle*, m_horizontalSlider, LUDRA_SKIN_STORED);
    KELTO_MEMBER(GUIStyle*, m_horizontalSliderThumb, LUDRA_SKIN_STORED);
    KELTO_MEMBER(GUIStyle*, m_verticalSlider, LUDRA_SKIN_STORED);
    KELTO_MEMBER(GUIStyle*, m_verticalSliderThumb, LUDRA_SKIN_STORED);
    KELTO_MEMBER(GUIStyle*, m_horizontalScrollbar, LUDRA_SKIN_STORED);
    KELTO_MEMBER(GUIStyle*, m_horizontalScrollbarThumb, LUDRA_SKIN_STORED);
    KELTO_MEMBER(GUIStyle*, m_horizontalScrollbarLeftButton, LUDRA_SKIN_STORED);
    KELTO_MEMBER(GUIStyle*, m_horizontalScrollbarRightButton, LUDRA_SKIN_STORED);
    KELTO_MEMBER(GUIStyle*, m_verticalScrollbar, LUDRA_SKIN_STORED);
    KELTO_MEMBER(GUIStyle*, m_verticalScrollbarThumb, LUDRA_SKIN_STORED);
    KELTO_MEMBER(GUIStyle*, m_verticalScrollbarUpButton, LUDRA_SKIN_STORED);
    KELTO_MEMBER(GUIStyle*, m_verticalScrollbarDownButton, LUDRA_SKIN_STORED);
    KELTO_MEMBER(GUIStyle*, m_ScrollView, LUDRA_SKIN_STORED);
    KELTO_MEMBER(Kelto::Array<GUIStyle*>*, m_CustomStyles, LUDRA_SKIN_STORED);
    KELTO_MEMBER(GUISettings*, m_Settings, LUDRA_SKIN_STORED);
    // Lower-case (invariant) name to style; null until built.
    KELTO_MEMBER((System::Collections::Generic::Dictionary<System::String*, GUIStyle*>*), styles,
                 .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    // Heard when a skin is made current; nothing in the engine sets one.
    using SkinChangedDelegate = Kelto::Delegate<void()>;

    KELTO_STATIC_MEMBER(GUIStyle*, ms_Error, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(SkinChangedDelegate*, m_SkinChanged, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(GUISkin*, current);

    // A settings record with its defaults and a custom-style array of one null entry.
    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_METHOD_DECL(void, OnEnable, ()) { Apply(); }

    KELTO_PROPERTY_DECL(Font*, font, { return m_Font; }, ;)
    KELTO_PROPERTY_DECL(GUIStyle*, box, { return m_box; }, { m_box = value; Apply(); })
    KELTO_PROPERTY_DECL(GUIStyle*, label, { return m_label; }, { m_label = value; Apply(); })
    KELTO_PROPERTY_DECL(GUIStyle*, textField, { return m_textField; }, { m_textField = value; Apply(); })
    KELTO_PROPERTY_DECL(GUIStyle*, textArea, { return m_textArea; }, { m_textArea = value; Apply(); })
    KELTO_PROPERTY_DECL(GUIStyle*, button, { return m_button; }, { m_button = value; Apply(); })
    KELTO_PROPERTY_DECL(GUIStyle*, toggle, { return m_toggle; }, { m_toggle = value; Apply(); })
    KELTO_PROPERTY_DECL(GUIStyle*, window, { return m_window; }, { m_window = value; Apply(); })
    KELTO_PROPERTY_DECL(GUIStyle*, horizontalSlider, { return m_horizontalSlider; },
                        { m_horizontalSlider = value; Apply(); })
    KELTO_PROPERTY_DECL(GUIStyle*, horizontalSliderThumb, { return m_horizontalSliderThumb; },
                        { m_horizontalSliderThumb = value; Apply(); })
    KELTO_PROPERTY_DECL(GUIStyle*, verticalSlider, { return m_verticalSlider; }, { m_verticalSlider = value; Apply(); })
    KELTO_PROPERTY_DECL(GUIStyle*, verticalSliderThumb, { return m_verticalSliderThumb; },
                        { m_verticalSliderThumb = value; Apply(); })
    KELTO_PROPERTY_DECL(GUIStyle*, horizontalScrollbar, { return m_horizontalScrollbar; },
                        { m_horizontalScrollbar = value; Apply(); })
    KELTO_PROPERTY_DECL(GUIStyle*, horizontalScrollbarThumb, { return m_horizontalScrollbarThumb; },
                        { m_horizontalScrollbarThumb = value; Apply(); })
    KELTO_PROPERTY_DECL(GUIStyle*, horizontalScrollbarLeftButton, { return m_horizontalScrollbarLeftButton; },
                        { m_horizontalScrollbarLeftButton = value; Apply(); })
    KELTO_PROPERTY_DECL(GUIStyle*, horizontalScrollbarRightButton, { return m_horizontalScrollbarRightButton; },
                        { m_horizontalScrollbarRightButton = value; Apply(); })
    KELTO_PROPERTY_DECL(GUIStyle*, verticalScrollbar, { return m_verticalScrollbar; },
                        { m_verticalScrollbar = value; Apply(); })
    KELTO_PROPERTY_DECL(GUIStyle*, verticalScrollbarThumb, { return m_verticalScrollbarThumb; },
                        { m_verticalScrollbarThumb = value; Apply(); })
    KELTO_PROPERTY_DECL(GUIStyle*, verticalScrollbarUpButton, { return m_verticalScrollbarUpButton; },
                        { m_verticalScrollbarUpButton = value; Apply(); })
    KELTO_PROPERTY_DECL(GUIStyle*, verticalScrollbarDownButton, { return m_verticalScrollbarDownButton; },
                        { m_verticalScrollbarDownButton = value; Apply(); })
    KELTO_PROPERTY_DECL(GUIStyle*, scrollView, { return m_ScrollView; }, { m_ScrollView = value; Apply(); })
    KELTO_PROPERTY_DECL(Kelto::Array<GUIStyle*>*, customStyles, { return m_CustomStyles; },
                        { m_CustomStyles = value; Apply(); })
    KELTO_PROPERTY_GET_DECL(GUISettings*, settings, { return m_Settings; })
    // Red text, stretching in height: what GetStyle answers for a missing name.
    KELTO_STATIC_PROPERTY_GET_DECL(GUIStyle*, error, ;)

    KELTO_METHOD_DECL(void, Apply, ());
    KELTO_METHOD_DECL(void, BuildStyleCache, ());
    // Null for a name no style has (and on a destroyed skin, with an error).
    KELTO_METHOD_DECL(GUIStyle*, FindStyle, (System::String * styleName));
    // The error style, after a warning, for a name no style has.
    KELTO_METHOD_DECL(GUIStyle*, GetStyle, (System::String * styleName));
    KELTO_METHOD_DECL(void, MakeCurrent, ());
    // The cached styles (built first when there is no cache), a style once
    // for each name it is cached under. A setter that rebuilds the cache
    // meanwhile leaves the walk on the styles it began with.
    KELTO_METHOD_DECL(System::Collections::IEnumerator*, GetEnumerator, ()) override;

private:
    // The slots in cache order, with their cached names.
    template <class Visit>
    void ForEachSlot(Visit&& visit);
};
}  // namespace LudraEngine
