// The engine-object helpers every screen controller uses: parenting,
// cloning, positions, new objects, the tip request, the list of shown
// copies of a template and the device's local notifications. An absent object raises NullReferenceException;
// AddChildAndReset alone takes an absent parent (the interface's main panel).
#pragma once

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/Vector3.h"
#include "Runtime/Kelto/System/DateTime.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/Vocabularies.h"

namespace vask::widgets
{
class UIToggle;
}
namespace vask::zuv::basal::domain
{
class Award;
}

namespace vask::zuv::basal
{
// The device's local notifications: the engine's (EngineLocalNotifications),
// which the game's context installs, or a test's.
class LocalNotifications
{
    KELTO_SCRIPT_INTERFACE()
public:
    // The local date and time now.
    virtual System::DateTime Now() = 0;
    // At the local date and time, and then every day at that time when
    // repeating; badge number 1 and the default sound.
    virtual void Schedule(System::String* message, System::DateTime fireDate, bool repeatDaily) = 0;
    // Clears the badge and every scheduled and delivered notification.
    virtual void CancelAll() = 0;

protected:
    ~LocalNotifications() = default;
};

// The local notifications of the engine's platform layer, at the process's
// local time.
class EngineLocalNotifications : public System::Object, public LocalNotifications
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<LocalNotifications>()))
public:
    System::DateTime Now() override { return System::DateTime::get_Now(); }
    // With an action; a daily one repeats by the day unit of the Chinese
    // calendar.
    void Schedule(System::String* message, System::DateTime fireDate, bool repeatDaily) override;
    // A notification presented at once with badge number -1 clears the
    // badge; then the scheduled ones are cancelled and the received cleared.
    void CancelAll() override;
};

class ZuvLudraUtil : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;

    KELTO_STATIC_OVERLOAD_DECL(void, AddChild, (LudraEngine::GameObject * parent, LudraEngine::GameObject* child));
    KELTO_STATIC_OVERLOAD_DECL(void, AddChild,
                        (LudraEngine::GameObject * parent, LudraEngine::GameObject* child, LudraEngine::Vector3 localPos));
    KELTO_METHOD_DECL(static void, AddChildAndReset, (LudraEngine::GameObject * obj, LudraEngine::GameObject* parent));
    // Under the interface root's box panel, reset.
    KELTO_METHOD_DECL(static void, AddBoxPanel, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(static LudraEngine::GameObject*, GetDefaultUIContainer, ());
    KELTO_METHOD_DECL(static LudraEngine::GameObject*, Clone, (LudraEngine::GameObject * obj));
    KELTO_STATIC_OVERLOAD_DECL(LudraEngine::GameObject*, CloneTo,
                        (LudraEngine::GameObject * obj, LudraEngine::GameObject* parent));
    KELTO_STATIC_OVERLOAD_DECL(LudraEngine::GameObject*, CloneTo,
                        (LudraEngine::GameObject * obj, LudraEngine::GameObject* parent, LudraEngine::Vector3 localPos));
    KELTO_METHOD_DECL(static void, ResetPosition, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(static void, ResetScale, (LudraEngine::GameObject * obj));
    // Local for Space::Self, world otherwise.
    KELTO_METHOD_DECL(static void, OffsetPosition,
                      (LudraEngine::GameObject * obj, LudraEngine::Vector3 offset, LudraEngine::Space space));
    KELTO_METHOD_DECL(static void, SetPosition,
                      (LudraEngine::GameObject * obj, LudraEngine::Vector3 pos, LudraEngine::Space space));
    KELTO_METHOD_DECL(static void, SetPositionX, (LudraEngine::GameObject * obj, float value, LudraEngine::Space space));
    KELTO_METHOD_DECL(static void, SetPositionY, (LudraEngine::GameObject * obj, float value, LudraEngine::Space space));
    KELTO_METHOD_DECL(static void, SetPositionZ, (LudraEngine::GameObject * obj, float value, LudraEngine::Space space));
    KELTO_STATIC_OVERLOAD_DECL(LudraEngine::GameObject*, CreateGameObject, ());
    KELTO_STATIC_OVERLOAD_DECL(LudraEngine::GameObject*, CreateGameObject, (System::String * name));
    // With one component of each type, in order.
    template <class... C>
    static LudraEngine::GameObject* CreateGameObject(System::String* name);
    // num shown copies of the template under parentObj (the template itself
    // the first when containIns), made only past the list's length; the rest hidden.
    KELTO_METHOD_DECL(static ObjectList*, GetShowGameObjectList,
                      (LudraEngine::GameObject * objIns, int32_t num, ObjectList* objList,
                       LudraEngine::GameObject* parentObj, bool containIns));
    using Effect = vask::widgets::UILabel::Effect;
    // On obj's label, in this order: the text, the colour, crispness never,
    // the effect style, its colour and its distance. Without a label on obj
    // (or without obj) NullReferenceException.
    KELTO_STATIC_OVERLOAD_DECL(void, SetLabelText,
                               (LudraEngine::GameObject * obj, System::String* str, LudraEngine::Color color,
                                Effect effect, LudraEngine::Color effColor, float effDistanceX, float effDistanceY));
    // The full form with the effect colour black and the distance 1.5 by 1.5.
    KELTO_STATIC_OVERLOAD_DECL(void, SetLabelText,
                               (LudraEngine::GameObject * obj, System::String* str, LudraEngine::Color color,
                                Effect effect));
    // The same, keeping the label's colour.
    KELTO_STATIC_OVERLOAD_DECL(void, SetLabelText,
                               (LudraEngine::GameObject * obj, System::String* str, Effect effect));
    // The same with palette colours.
    KELTO_STATIC_OVERLOAD_DECL(void, SetLabelText,
                               (LudraEngine::GameObject * obj, System::String* str, domain::ZuvColor color,
                                Effect effect, domain::ZuvColor effColor, float effDistanceX, float effDistanceY));
    KELTO_STATIC_OVERLOAD_DECL(void, SetLabelText,
                               (LudraEngine::GameObject * obj, System::String* str, domain::ZuvColor color,
                                Effect effect));
    KELTO_METHOD_DECL(static System::String*, GetLabelText, (LudraEngine::GameObject * obj));
    // A text field's text: what was typed into the input on obj (empty while
    // only its prompt shows), or obj's label text when obj has no input.
    KELTO_METHOD_DECL(static System::String*, GetInputText, (LudraEngine::GameObject * obj));
    // The text into the input on obj (its label then shows it), or into
    // obj's label when it has no input.
    KELTO_METHOD_DECL(static void, SetInputText, (LudraEngine::GameObject * obj, System::String* str));
    // What obj shows while nothing is typed: the input's prompt, or the
    // label's text when obj has no input.
    KELTO_METHOD_DECL(static void, SetInputPrompt, (LudraEngine::GameObject * obj, System::String* str));
    // The object's toggle, or null when it has none.
    KELTO_METHOD_DECL(static vask::widgets::UIToggle*, GetUIToggle, (LudraEngine::GameObject * obj));
    // The index of the first tab whose toggle is on; 0 when none is.
    KELTO_METHOD_DECL(static int32_t, GetSelectTabIndex, (ObjectList * btnList));
    // str in the toolkit's colour markup: "[rrggbb]" str "[-]".
    KELTO_METHOD_DECL(static System::String*, GetAndSetColorStr, (System::String * str, domain::ZuvColor color));
    // GREY when value, else WHITE.
    KELTO_METHOD_DECL(static domain::ZuvColor, GetGreyColor, (bool value));
    // obj's sprite named "goods_bg_" and the grade's name in lower case.
    KELTO_METHOD_DECL(static void, SetGoodsBg, (LudraEngine::GameObject * obj, domain::Quality quality));
    // Asks the main module for its text tip, shown 1.5 seconds.
    KELTO_METHOD_DECL(static void, ShowLabelTip, (System::String * tip));
    using Awards = System::Collections::Generic::List<domain::Award*>;
    // Whether some goods or equipment award of the list would pass its
    // item's stack limit; the walk stops at the first. Resources and the
    // other kinds never ask. NullReferenceException without a list.
    KELTO_METHOD_DECL(static bool, CheckGoodsUpperBound, (Awards * awardList));
    // The label tip naming each goods or equipment award that would pass its
    // limit, the first award of an item only; nothing when none would.
    KELTO_METHOD_DECL(static void, ShowGoodsUpperBoundTip, (Awards * awardList));

    // The message at newDate; a date not later than now schedules nothing,
    // even one that would repeat daily. Without a service (none installed)
    // nothing is scheduled.
    KELTO_STATIC_OVERLOAD_DECL(void, NotificationMessage,
                               (System::String * message, System::DateTime newDate, bool isRepeatDay));
    // Today at hour:00:00.
    KELTO_STATIC_OVERLOAD_DECL(void, NotificationMessage, (System::String * message, int32_t hour, bool isRepeatDay));
    // Today at hour:minute:00.
    KELTO_STATIC_OVERLOAD_DECL(void, NotificationMessage,
                               (System::String * message, int32_t hour, int32_t minute, bool isRepeatDay));
    KELTO_METHOD_DECL(static void, CleanNotification, ());
    // None uninstalls.
    static void SetNotifications(LocalNotifications* service) { notifications = service; }
    KELTO_STATIC_MEMBER(LocalNotifications*, notifications);

    static constexpr float kTipSeconds = 1.5f;
    static constexpr float kLabelEffectDistance = 1.5f;

private:
    static vask::widgets::UILabel* LabelOf(LudraEngine::GameObject* obj);
    static LudraEngine::Transform* TransformOf(LudraEngine::GameObject* obj);
    static void SetPositionAxis(LudraEngine::GameObject* obj, int axis, float value, LudraEngine::Space space);
};

template <class... C>
LudraEngine::GameObject* ZuvLudraUtil::CreateGameObject(System::String* name)
{
    LudraEngine::GameObject* go = CreateGameObject(name);
    (go->AddComponent<C>(), ...);
    return go;
}
}  // namespace vask::zuv::basal
