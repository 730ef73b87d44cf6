/*
 * Ties controls to stored settings by reading the setting into the control and listening to the
 * control's change notification to write it back. A saved option serves the first kind of control
 * it finds on its object, and treats an object with none as the parent of a toggle group. The save
 * callbacks take no argument and read the static current control, so they work only while a
 * notification is running. The volume and language binders follow the same pattern but go through
 * WexoTools and Localization instead of the preferences.
 */
#include "vask/widgets/interaction/UISavedOption.h"

#include "LudraEngine/GameObject.h"
#include "LudraEngine/PlayerPrefs.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/interaction/UIPopupList.h"
#include "vask/widgets/interaction/UIProgressBar.h"
#include "vask/widgets/interaction/UISlider.h"
#include "vask/widgets/interaction/UIToggle.h"
#include "vask/widgets/localization/Localization.h"
#include "vask/widgets/VaskWidgetsLiterals.h"

namespace vask::widgets
{
using LudraEngine::PlayerPrefs;

// The key is worked out on each call, so without a key name, renaming the object moves the option
// to another setting.
System::String* UISavedOption::get_key()
{
    if (!NoText(keyName))
        return keyName;
    return System::String::Concat(Kelto::Str(LudraLiterals::kSavedOptionKeyPrefix), get_gameObject()->get_name());
}

void UISavedOption::Awake()
{
    mList = GetComponent<UIPopupList>();
    mCheck = GetComponent<UIToggle>();
    mSlider = GetComponent<UIProgressBar>();
}

void UISavedOption::OnEnable()
{
    if (mList != nullptr)
    {
        // The listener is in place before the value is restored, so a notification raised by the
        // restore reaches the save method as well.
        EventDelegate::Add(mList->onChange, EventDelegate::Callback::Bind<&UISavedOption::SaveSelection>(this));
        System::String* s = PlayerPrefs::GetString(get_key());
        if (!NoText(s))
            mList->set_value(s);
    }
    else if (mCheck != nullptr)
    {
        EventDelegate::Add(mCheck->onChange, EventDelegate::Callback::Bind<&UISavedOption::SaveState>(this));
        mCheck->set_value(PlayerPrefs::GetInt(get_key(), mCheck->startsActive ? 1 : 0) != 0);
    }
    else if (mSlider != nullptr)
    {
        EventDelegate::Add(mSlider->onChange, EventDelegate::Callback::Bind<&UISavedOption::SaveProgress>(this));
        const float current = mSlider->get_value();
        // A stored number that is not finite is replaced by the bar's current value, which is also
        // the default when nothing is stored.
        mSlider->set_value(Finite(PlayerPrefs::GetFloat(get_key(), current), current));
    }
    else
    {
        System::String* s = PlayerPrefs::GetString(get_key());
        // Inactive children are included, so toggles on hidden objects are restored too.
        Kelto::Array<UIToggle*>* toggles = GetComponentsInChildren<UIToggle>(true);
        for (int32_t i = 0; i < toggles->m_Length; ++i)
        {
            UIToggle* t = (*toggles)[i];
            t->set_value(System::String::Equals(t->get_gameObject()->get_name(), s));
        }
    }
}

void UISavedOption::OnDisable()
{
    if (mCheck != nullptr)
        EventDelegate::Remove(mCheck->onChange, EventDelegate::Callback::Bind<&UISavedOption::SaveState>(this));
    else if (mList != nullptr)
        EventDelegate::Remove(mList->onChange, EventDelegate::Callback::Bind<&UISavedOption::SaveSelection>(this));
    else if (mSlider != nullptr)
        EventDelegate::Remove(mSlider->onChange, EventDelegate::Callback::Bind<&UISavedOption::SaveProgress>(this));
    else
    {
        // A group has no change listener, so its choice is stored only here. The first toggle
        // found on wins, and with none on the stored name stays as it was.
        Kelto::Array<UIToggle*>* toggles = GetComponentsInChildren<UIToggle>(true);
        for (int32_t i = 0; i < toggles->m_Length; ++i)
            if (UIToggle* t = (*toggles)[i]; t->get_value())
            {
                PlayerPrefs::SetString(get_key(), t->get_gameObject()->get_name());
                break;
            }
    }
}

void UISavedOption::SaveSelection()
{
    PlayerPrefs::SetString(get_key(), Kelto::NotNull(UIPopupList::current.Get())->get_value());
}

void UISavedOption::SaveState()
{
    PlayerPrefs::SetInt(get_key(), Kelto::NotNull(UIToggle::current.Get())->get_value() ? 1 : 0);
}

void UISavedOption::SaveProgress()
{
    PlayerPrefs::SetFloat(get_key(), Kelto::NotNull(UIProgressBar::current.Get())->get_value());
}

void UISoundVolume::Awake()
{
    UISlider* slider = Kelto::NotNull(GetComponent<UISlider>());
    // The volume is put on the slider before the listener is added, so showing it does not write
    // it back through OnChange.
    slider->set_value(WexoTools::get_soundVolume());
    EventDelegate::Add(slider->onChange, EventDelegate::Callback::Bind<&UISoundVolume::OnChange>(this));
}

void UISoundVolume::OnChange()
{
    WexoTools::set_soundVolume(Kelto::NotNull(UIProgressBar::current.Get())->get_value());
}

void LanguageSelection::Awake()
{
    mList = GetComponent<UIPopupList>();
    // The list is filled here and listened to only from Start, so the first selection does not
    // count as the user's choice.
    Refresh();
}

void LanguageSelection::Start()
{
    if (mOnChange == nullptr)
        mOnChange = EventDelegate::Callback::Bind<&LanguageSelection::OnChange>();
    if (mList != nullptr)
        EventDelegate::Add(mList->onChange, mOnChange);
}

void LanguageSelection::Refresh()
{
    Kelto::Array<System::String*>* known = Localization::get_knownLanguages();
    if (mList == nullptr || known == nullptr)
        return;
    // Clearing first keeps a repeated Refresh from listing the languages twice.
    mList->Clear();
    for (int32_t i = 0; i < known->m_Length; ++i)
        mList->items->Add((*known)[i]);
    mList->set_value(Localization::get_language());
}

void LanguageSelection::OnChange()
{
    Localization::set_language(Kelto::NotNull(UIPopupList::current.Get())->get_value());
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::UISavedOption)
KELTO_DEFINE(vask::widgets::UISoundVolume)
KELTO_DEFINE(vask::widgets::LanguageSelection)
