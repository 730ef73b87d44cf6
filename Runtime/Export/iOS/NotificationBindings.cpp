/*
 * Lets scripts build, schedule, present and cancel local notifications by forwarding internal
 * calls to the platform's iPhoneLocalNotification. The script object holds a pointer to its native
 * notification: InitWrapper creates that and Destroy frees it, and the property setters in between
 * reach it through Wrapper. Scheduling and presenting take the script object itself and check it
 * for null first. The functions have internal linkage, so the runtime reaches them through the
 * name table that RegisterNotificationInternalCalls adds.
 */
#include "Runtime/Export/iOS/NotificationBindings.h"

#include <string>

#include "PlatformDependent/iPhonePlayer/LocalNotifications.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Scripting.h"

namespace
{
using Wrapper = ScriptingObjectWithIntPtrField<iPhoneLocalNotification>;

// A null script string passes null; the text otherwise.
template <class Set>
void WithText(ScriptingString* text, Set set)
{
    if (ICallString(text).IsNull())
        return set(nullptr);
    // The local string keeps the converted text alive while set runs. It is destroyed on return,
    // so the pointer handed to set is valid only during that call.
    const std::string utf8 = ICallString(text).AsUTF8();
    set(utf8.c_str());
}

// Must run before a setter, Schedule or PresentNow is used on the object, since those go through
// the pointer stored here. The script object then owns the native notification until Destroy.
void LocalNotification_CUSTOM_InitWrapper(ScriptingObject* self)
{
    Wrapper(self).SetPtr(new iPhoneLocalNotification());
}

void LocalNotification_CUSTOM_SetFireDate(ScriptingObject* self, double seconds)
{
    Wrapper(self)->SetFireDate(seconds);
}

void LocalNotification_CUSTOM_set_repeatInterval(ScriptingObject* self, int32_t units)
{
    // The cast keeps the bit pattern, so calendar unit flags pass unchanged; a negative value
    // would wrap, -1 becoming 4294967295.
    Wrapper(self)->SetRepeatInterval(static_cast<uint32_t>(units));
}

void LocalNotification_CUSTOM_set_repeatCalendar(ScriptingObject* self, int32_t calendar)
{
    Wrapper(self)->SetRepeatCalendar(calendar);
}

void LocalNotification_CUSTOM_set_alertBody(ScriptingObject* self, ScriptingString* text)
{
    // The lambda runs before WithText returns, so capturing the bare self pointer is enough. A
    // null script string reaches SetAlertBody as nullptr, which leaves the notification without a
    // body instead of with an empty one.
    WithText(text, [self](const char* utf8) { Wrapper(self)->SetAlertBody(utf8); });
}

void LocalNotification_CUSTOM_set_hasAction(ScriptingObject* self, bool hasAction)
{
    Wrapper(self)->HasAction(hasAction);
}

void LocalNotification_CUSTOM_set_applicationIconBadgeNumber(ScriptingObject* self, int32_t number)
{
    Wrapper(self)->SetApplicationIconBadgeNumber(number);
}

void LocalNotification_CUSTOM_set_soundName(ScriptingObject* self, ScriptingString* text)
{
    WithText(text, [self](const char* utf8) { Wrapper(self)->SetSoundName(utf8); });
}

ScriptingString* LocalNotification_CUSTOM_get_defaultSoundName()
{
    const char* name = iPhoneLocalNotification::GetDefaultSoundName();
    // The length counts bytes up to the terminator, not characters. Without a platform name the
    // script gets a null string.
    return name != nullptr ? scripting_string_new(name, std::char_traits<char>::length(name)) : nullptr;
}

// Deleting a null pointer does nothing and the field is cleared afterwards, so a second Destroy on
// the same object is harmless.
void LocalNotification_CUSTOM_Destroy(ScriptingObject* self)
{
    Wrapper wrapper(self);
    delete wrapper.GetPtr();
    wrapper.SetPtr(nullptr);
}

void NotificationServices_CUSTOM_ScheduleLocalNotification(ScriptingObject* notification)
{
    // Catches only a null reference. A destroyed notification is still a valid script object and
    // passes this check with its native pointer cleared.
    if (notification == nullptr)
        Scripting::RaiseNullException("notification");
    Wrapper(notification)->Schedule();
}

void NotificationServices_CUSTOM_PresentLocalNotificationNow(ScriptingObject* notification)
{
    if (notification == nullptr)
        Scripting::RaiseNullException("notification");
    Wrapper(notification)->PresentNow();
}

void NotificationServices_CUSTOM_CancelAllLocalNotifications()
{
    iPhoneLocalNotification::CancelAll();
}

void NotificationServices_CUSTOM_ClearLocalNotifications()
{
    ClearLocalNotifications();
}

// The cast drops the signature, so the compiler can't compare a function with its script
// declaration: parameter and return types must be kept in step by hand.
#define LUDRA_NOTIFICATION_FN(F_) reinterpret_cast<const void*>(&F_)
}  // namespace

void RegisterNotificationInternalCalls()
{
    // Each name has the form Namespace.Class::Method and must match the script side exactly. The
    // array itself is gone after registration, but the names are string literals and stay valid
    // for the life of the program.
    const struct
    {
        const char* name;
        const void* function;
    } calls[] = {
        {"LudraEngine.iOS.LocalNotification::InitWrapper", LUDRA_NOTIFICATION_FN(LocalNotification_CUSTOM_InitWrapper)},
        {"LudraEngine.iOS.LocalNotification::SetFireDate", LUDRA_NOTIFICATION_FN(LocalNotification_CUSTOM_SetFireDate)},
        {"LudraEngine.iOS.LocalNotification::set_repeatInterval",
         LUDRA_NOTIFICATION_FN(LocalNotification_CUSTOM_set_repeatInterval)},
        {"LudraEngine.iOS.LocalNotification::set_repeatCalendar",
         LUDRA_NOTIFICATION_FN(LocalNotification_CUSTOM_set_repeatCalendar)},
        {"LudraEngine.iOS.LocalNotification::set_alertBody", LUDRA_NOTIFICATION_FN(LocalNotification_CUSTOM_set_alertBody)},
        {"LudraEngine.iOS.LocalNotification::set_hasAction", LUDRA_NOTIFICATION_FN(LocalNotification_CUSTOM_set_hasAction)},
        {"LudraEngine.iOS.LocalNotification::set_applicationIconBadgeNumber",
         LUDRA_NOTIFICATION_FN(LocalNotification_CUSTOM_set_applicationIconBadgeNumber)},
        {"LudraEngine.iOS.LocalNotification::set_soundName", LUDRA_NOTIFICATION_FN(LocalNotification_CUSTOM_set_soundName)},
        {"LudraEngine.iOS.LocalNotification::get_defaultSoundName",
         LUDRA_NOTIFICATION_FN(LocalNotification_CUSTOM_get_defaultSoundName)},
        {"LudraEngine.iOS.LocalNotification::Destroy", LUDRA_NOTIFICATION_FN(LocalNotification_CUSTOM_Destroy)},
        {"LudraEngine.iOS.NotificationServices::ScheduleLocalNotification",
         LUDRA_NOTIFICATION_FN(NotificationServices_CUSTOM_ScheduleLocalNotification)},
        {"LudraEngine.iOS.NotificationServices::PresentLocalNotificationNow",
         LUDRA_NOTIFICATION_FN(NotificationServices_CUSTOM_PresentLocalNotificationNow)},
        {"LudraEngine.iOS.NotificationServices::CancelAllLocalNotifications",
         LUDRA_NOTIFICATION_FN(NotificationServices_CUSTOM_CancelAllLocalNotifications)},
        {"LudraEngine.iOS.NotificationServices::ClearLocalNotifications",
         LUDRA_NOTIFICATION_FN(NotificationServices_CUSTOM_ClearLocalNotifications)},
    };
    for (const auto& call : calls)
        Kelto::AddInternalCall(call.name, call.function);
}
