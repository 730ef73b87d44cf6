// Binders between a control and a persistent setting: a saved option keeps
// a pop-up list's, a toggle's, a bar's or a toggle group's state in the
// player preferences and restores it on every enable; a sound-volume slider
// drives the toolkit's interface volume; a language selection fills a
// pop-up list with the localisation's languages and switches to the one
// picked.
#pragma once

#include "LudraEngine/Component.h"
#include "vask/widgets/core/WidgetSupport.h"
#include "vask/widgets/input/EventDelegate.h"

namespace vask::widgets
{
class UIPopupList;
class UIProgressBar;
class UIToggle;

class UISavedOption : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // Empty: the fixed prefix and the object's name, so two objects of one
    // name share their setting.
    KELTO_MEMBER(System::String*, keyName);

private:
    KELTO_MEMBER(UIPopupList*, mList, WEXO_STATE);
    KELTO_MEMBER(UIToggle*, mCheck, WEXO_STATE);
    KELTO_MEMBER(UIProgressBar*, mSlider, WEXO_STATE);

public:
    KELTO_PROPERTY_GET_DECL(System::String*, key, ;)
    KELTO_METHOD_DECL(void, Awake, ());
    // Restores the stored state (a value stored as another kind reads as
    // the control's default) and listens for changes.
    KELTO_METHOD_DECL(void, OnEnable, ());
    // Stops listening; a toggle group stores its active toggle's name.
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, SaveSelection, ());
    KELTO_METHOD_DECL(void, SaveState, ());
    KELTO_METHOD_DECL(void, SaveProgress, ());
};

class UISoundVolume : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, OnChange, ());
};

class LanguageSelection : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, Start, ());
    // The known languages in table order, the current one selected.
    KELTO_METHOD_DECL(void, Refresh, ());

private:
    KELTO_MEMBER(UIPopupList*, mList, WEXO_STATE);
    // One callback shared by every selection.
    KELTO_STATIC_MEMBER(EventDelegate::Callback*, mOnChange);
    static void OnChange();
};
}  // namespace vask::widgets
