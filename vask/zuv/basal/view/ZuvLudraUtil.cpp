/*
 * Places, clones and fills engine objects for the screens, and passes tips and local notifications
 * on to the services that show them. Nearly everything goes through a few small lookups,
 * TransformOf, LabelOf and InputOf, which decide whether something absent raises or leads to a
 * fallback. The shorter overloads fill in defaults and end in one full form, so a change there
 * reaches them all. The only state kept here is the installed notification service; while there is
 * none, scheduling and cancelling do nothing.
 */
#include "vask/zuv/basal/view/ZuvLudraUtil.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/iOS/LocalNotification.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/input/UIInput.h"
#include "vask/widgets/interaction/UIToggle.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/ViewHost.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::basal
{
using LudraEngine::GameObject;
using LudraEngine::Vector3;

// The single way from an object to its transform here. An absent object raises at this point,
// before the caller has changed anything on it.
LudraEngine::Transform* ZuvLudraUtil::TransformOf(GameObject* obj)
{
    return Kelto::NotNull(obj)->get_transform();
}

void ZuvLudraUtil::AddChild(GameObject* parent, GameObject* child)
{
    // Both transforms are fetched before set_parent runs, so an absent parent or child leaves the
    // hierarchy as it was.
    TransformOf(child)->set_parent(TransformOf(parent));
}

void ZuvLudraUtil::AddChild(GameObject* parent, GameObject* child, Vector3 localPos)
{
    AddChild(parent, child);
    // Set after the parenting, so the position is measured from the new parent.
    TransformOf(child)->set_localPosition(localPos);
}

// Takes the object first and the parent second, the reverse of AddChild. Position and scale are
// reset once the new parent is in place, as both are relative to it; the rotation is left alone.
// The widgets are told of the new parent last, when the placement is final.
void ZuvLudraUtil::AddChildAndReset(GameObject* obj, GameObject* parent)
{
    if (parent == nullptr)
        parent = GetDefaultUIContainer();
    AddChild(parent, obj);
    ResetPosition(obj);
    ResetScale(obj);
    vask::widgets::WexoTools::MarkParentAsChanged(obj);
}

void ZuvLudraUtil::AddBoxPanel(GameObject* obj)
{
    AddChild(ViewHost::GetBoxPanel(), obj);
    ResetPosition(obj);
    ResetScale(obj);
}

GameObject* ZuvLudraUtil::GetDefaultUIContainer()
{
    return ViewHost::GetUIPanel();
}

GameObject* ZuvLudraUtil::Clone(GameObject* obj)
{
    return Kelto::Cast<GameObject>(LudraEngine::Object::Instantiate(Kelto::NotNull(obj)));
}

// The copy is parented but not reset; callers that want it at the parent's origin use the overload
// with a position or ResetPosition.
GameObject* ZuvLudraUtil::CloneTo(GameObject* obj, GameObject* parent)
{
    GameObject* copy = Clone(obj);
    AddChild(parent, copy);
    return copy;
}

GameObject* ZuvLudraUtil::CloneTo(GameObject* obj, GameObject* parent, Vector3 localPos)
{
    GameObject* copy = Clone(obj);
    AddChild(parent, copy, localPos);
    return copy;
}

void ZuvLudraUtil::ResetPosition(GameObject* obj)
{
    TransformOf(obj)->set_localPosition(Vector3(0, 0, 0));
}

void ZuvLudraUtil::ResetScale(GameObject* obj)
{
    TransformOf(obj)->set_localScale(Vector3(1, 1, 1));
}

// Reads and writes in the same space. With Space::Self a local position (1, 2, 0) and an offset
// (0, 3, 0) give (1, 5, 0), whatever the parent's place.
void ZuvLudraUtil::OffsetPosition(GameObject* obj, Vector3 offset, LudraEngine::Space space)
{
    LudraEngine::Transform* t = TransformOf(obj);
    if (space == LudraEngine::Space::Self)
        t->set_localPosition(t->get_localPosition() + offset);
    else
        t->set_position(t->get_position() + offset);
}

void ZuvLudraUtil::SetPosition(GameObject* obj, Vector3 pos, LudraEngine::Space space)
{
    LudraEngine::Transform* t = TransformOf(obj);
    if (space == LudraEngine::Space::Self)
        t->set_localPosition(pos);
    else
        t->set_position(pos);
}

// Changes one coordinate by reading the whole position, replacing the one and writing all back in
// the same space: (1, 2, 3) with axis 1 and value 9 becomes (1, 9, 3). Axis 0 is x, 1 is y and any
// other value z.
void ZuvLudraUtil::SetPositionAxis(GameObject* obj, int axis, float value, LudraEngine::Space space)
{
    LudraEngine::Transform* t = TransformOf(obj);
    Vector3 p = space == LudraEngine::Space::Self ? t->get_localPosition() : t->get_position();
    (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = value;
    SetPosition(obj, p, space);
}

void ZuvLudraUtil::SetPositionX(GameObject* obj, float value, LudraEngine::Space space)
{
    SetPositionAxis(obj, 0, value, space);
}

void ZuvLudraUtil::SetPositionY(GameObject* obj, float value, LudraEngine::Space space)
{
    SetPositionAxis(obj, 1, value, space);
}

void ZuvLudraUtil::SetPositionZ(GameObject* obj, float value, LudraEngine::Space space)
{
    SetPositionAxis(obj, 2, value, space);
}

GameObject* ZuvLudraUtil::CreateGameObject()
{
    return Kelto::New<GameObject>();
}

GameObject* ZuvLudraUtil::CreateGameObject(System::String* name)
{
    return Kelto::New<GameObject>(name);
}

// Brings the list up to num entries, hides the surplus and shows the first num. The list only
// grows, so a caller that passes the returned list in again reuses the hidden copies. Without a
// template and with num 3, an empty list receives three clones; a later num 1 clones nothing and
// hides two.
ZuvLudraUtil::ObjectList* ZuvLudraUtil::GetShowGameObjectList(GameObject* objIns, int32_t num, ObjectList* objList,
                                                              GameObject* parentObj, bool containIns)
{
    ObjectList* list = objList != nullptr ? objList : Kelto::New<ObjectList>();
    if (containIns)
    {
        // Keeps a repeated call with the same list from adding the template twice. In an empty
        // list it lands at index 0, before any clone.
        if (!list->Contains(objIns))
            list->Add(objIns);
    }
    else
        Kelto::NotNull(objIns)->SetActive(false);
    // The template counts towards num when it is in the list: num 3 with containIns makes two
    // clones.
    while (list->get_Count() < num)
        list->Add(Clone(objIns));
    // A negative num counts as 0 here, so every entry is hidden and no index falls below the
    // list's start.
    for (int32_t i = num < 0 ? 0 : num; i < list->get_Count(); ++i)
        Kelto::NotNull(list->get_Item(i))->SetActive(false);
    for (int32_t i = 0; i < num && i < list->get_Count(); ++i)
    {
        GameObject* shown = list->get_Item(i);
        // Done on every call, so entries kept from an earlier call move to the parent given now.
        // Position is not reset. Each object is switched on only after it has its parent and
        // scale, which also shows clones taken from a hidden template.
        AddChild(parentObj, shown);
        ResetScale(shown);
        shown->SetActive(true);
    }
    return list;
}

vask::widgets::UIToggle* ZuvLudraUtil::GetUIToggle(GameObject* obj)
{
    return Kelto::NotNull(obj)->GetComponent<vask::widgets::UIToggle>();
}

// Entries without a toggle are passed over, but an absent entry raises in GetUIToggle. A result of
// 0 may mean the first tab or none, and an empty list gives 0 too.
int32_t ZuvLudraUtil::GetSelectTabIndex(ObjectList* btnList)
{
    Kelto::NotNull(btnList);
    for (int32_t i = 0; i < btnList->get_Count(); ++i)
        if (vask::widgets::UIToggle* toggle = GetUIToggle(btnList->get_Item(i)); toggle != nullptr && toggle->get_value())
            return i;
    return 0;
}

// Raises both for an absent object and for one without a label, so callers use the result
// unchecked. GetUIToggle and InputOf differ: they return null when the component is missing.
vask::widgets::UILabel* ZuvLudraUtil::LabelOf(LudraEngine::GameObject* obj)
{
    return Kelto::NotNull(Kelto::NotNull(obj)->GetComponent<vask::widgets::UILabel>());
}

void ZuvLudraUtil::SetLabelText(LudraEngine::GameObject* obj, System::String* str, LudraEngine::Color color,
                                Effect effect, LudraEngine::Color effColor, float effDistanceX, float effDistanceY)
{
    // Looked up before the first setter, so an object without a label raises with nothing half
    // applied.
    vask::widgets::UILabel* label = LabelOf(obj);
    label->set_text(str);
    label->set_color(color);
    label->keepCrispWhenShrunk = vask::widgets::UILabel::Crispness::Never;
    label->set_effectStyle(effect);
    label->set_effectColor(effColor);
    label->set_effectDistance(LudraEngine::Vector2(effDistanceX, effDistanceY));
}

void ZuvLudraUtil::SetLabelText(LudraEngine::GameObject* obj, System::String* str, LudraEngine::Color color,
                                Effect effect)
{
    SetLabelText(obj, str, color, effect, LudraEngine::Color(0, 0, 0, 1), kLabelEffectDistance,
                 kLabelEffectDistance);
}

void ZuvLudraUtil::SetLabelText(LudraEngine::GameObject* obj, System::String* str, Effect effect)
{
    // Reads the current colour and passes it on, so the full form writes back the same value.
    SetLabelText(obj, str, LabelOf(obj)->get_color(), effect);
}

void ZuvLudraUtil::SetLabelText(LudraEngine::GameObject* obj, System::String* str, domain::ZuvColor color,
                                Effect effect, domain::ZuvColor effColor, float effDistanceX, float effDistanceY)
{
    // Turns both palette entries into engine colours here; from then on the path is the same as
    // for plain colours.
    SetLabelText(obj, str, domain::ZuvColors::GetColor(color), effect, domain::ZuvColors::GetColor(effColor),
                 effDistanceX, effDistanceY);
}

void ZuvLudraUtil::SetLabelText(LudraEngine::GameObject* obj, System::String* str, domain::ZuvColor color,
                                Effect effect)
{
    SetLabelText(obj, str, color, effect, domain::ZuvColor::BLACK, kLabelEffectDistance, kLabelEffectDistance);
}

// Returns a new string and sets nothing, despite the name. With a colour value of ff0000, "Hello"
// becomes "[ff0000]Hello[-]"; the closing mark ends the colour, so text joined on behind keeps its
// own.
System::String* ZuvLudraUtil::GetAndSetColorStr(System::String* str, domain::ZuvColor color)
{
    return Kelto::Str("[" + domain::ZuvColors::GetColorValueBy16(color)->ToUTF8() + "]" +
                      Kelto::NotNull(str)->ToUTF8() + "[-]");
}

domain::ZuvColor ZuvLudraUtil::GetGreyColor(bool value)
{
    return value ? domain::ZuvColor::GREY : domain::ZuvColor::WHITE;
}

void ZuvLudraUtil::SetGoodsBg(LudraEngine::GameObject* obj, domain::Quality quality)
{
    // Only A to Z are changed, independent of the locale; digits and underscores stay. A grade
    // named GREEN would give "goods_bg_green", and the sprite names must be spelled that way.
    std::string name = util::Enums::GetName(quality)->ToUTF8();
    for (char& c : name)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    Kelto::NotNull(Kelto::NotNull(obj)->GetComponent<vask::widgets::UISprite>())
        ->set_spriteName(Kelto::Str("goods_bg_" + name));
}

System::String* ZuvLudraUtil::GetLabelText(LudraEngine::GameObject* obj)
{
    return LabelOf(obj)->get_text();
}

namespace
{
// An absent object raises, a missing input gives null. The three text methods below rely on that
// null to fall back to the label, which must then exist.
vask::widgets::UIInput* InputOf(LudraEngine::GameObject* obj)
{
    return Kelto::NotNull(obj)->GetComponent<vask::widgets::UIInput>();
}
}  // namespace

System::String* ZuvLudraUtil::GetInputText(LudraEngine::GameObject* obj)
{
    if (vask::widgets::UIInput* input = InputOf(obj))
        return input->get_value();
    return GetLabelText(obj);
}

void ZuvLudraUtil::SetInputText(LudraEngine::GameObject* obj, System::String* str)
{
    if (vask::widgets::UIInput* input = InputOf(obj))
        input->set_value(str);
    else
        LabelOf(obj)->set_text(str);
}

void ZuvLudraUtil::SetInputPrompt(LudraEngine::GameObject* obj, System::String* str)
{
    // Writes the default text and not the value, so GetInputText does not take the prompt for
    // typed text. On a bare label there is no such difference, and the text is simply replaced.
    if (vask::widgets::UIInput* input = InputOf(obj))
        input->set_defaultText(str);
    else
        LabelOf(obj)->set_text(str);
}

void ZuvLudraUtil::ShowLabelTip(System::String* tip)
{
    // The tip is passed twice: as the first argument of the trigger and inside the arguments,
    // together with its duration.
    vask::zuv::MainEventsEx::GetMainEvents(nullptr)->onRequestTipBoxOpen->Trigger(
        tip, vask::zuv::TipBoxArgs::Create(tip, kTipSeconds));
}
namespace
{
// The names of the awards that would not fit are joined by the separator
// and followed by the tail.
constexpr const char* kUpperBoundSeparator = ", ";
constexpr const char* kUpperBoundTail = ": the inventory has no room for more";

// The kind is tested first, so the inventory is asked only about goods and equipment. Each award
// is judged by its own number; the amounts of several awards of one item are not added up.
bool Overflows(domain::Award* award)
{
    return (Kelto::NotNull(award)->IsGoods() || award->IsEquip()) &&
           domain::DomainHost::IsGoodsOverlap(award->get_ItemID(), award->get_Num());
}
}  // namespace

bool ZuvLudraUtil::CheckGoodsUpperBound(Awards* awardList)
{
    Kelto::NotNull(awardList);
    for (int32_t i = 0; i < awardList->get_Count(); ++i)
        if (Overflows(awardList->get_Item(i)))
            return true;
    return false;
}

// Collects the names first and shows one tip at the end, so several full items do not each raise a
// tip.
void ZuvLudraUtil::ShowGoodsUpperBoundTip(Awards* awardList)
{
    Kelto::NotNull(awardList);
    std::string names;
    auto* seen = Kelto::New<System::Collections::Generic::List<int32_t>>();
    for (int32_t i = 0; i < awardList->get_Count(); ++i)
    {
        domain::Award* award = awardList->get_Item(i);
        const int32_t id = Kelto::NotNull(award)->get_ItemID();
        if (seen->Contains(id))
            continue;
        // Noted before the limit is tested, so the first award of an item decides for all its
        // later ones. With the ids 7, 7, 9, the second 7 is skipped even if the first did not
        // overflow.
        seen->Add(id);
        if (!Overflows(award))
            continue;
        System::String* name = award->get_Name();
        // The separator goes in front of every name but the first, and an award without a name
        // appears as its id. An overflowing "Sword" and then a nameless item 9 give "Sword, 9", to
        // which the tail is added.
        names += (names.empty() ? "" : kUpperBoundSeparator) + (name != nullptr ? name->ToUTF8() : std::to_string(id));
    }
    if (!names.empty())
        ShowLabelTip(Kelto::Str(names + kUpperBoundTail));
}

// A date equal to now is dropped like a past one. The message is checked only when something is to
// be scheduled, so an absent message raises nothing when there is no service or the date has
// passed.
void ZuvLudraUtil::NotificationMessage(System::String* message, System::DateTime newDate, bool isRepeatDay)
{
    LocalNotifications* service = notifications;
    if (service == nullptr || newDate.get_Ticks() <= service->Now().get_Ticks())
        return;
    service->Schedule(Kelto::NotNull(message), newDate, isRepeatDay);
}

void ZuvLudraUtil::NotificationMessage(System::String* message, int32_t hour, bool isRepeatDay)
{
    NotificationMessage(message, hour, 0, isRepeatDay);
}

void ZuvLudraUtil::NotificationMessage(System::String* message, int32_t hour, int32_t minute, bool isRepeatDay)
{
    LocalNotifications* service = notifications;
    // Tested here as well as in the overload called below, because the clock is read from the
    // service before that call.
    if (service == nullptr)
        return;
    const System::DateTime now = service->Now();
    // Today's date with the given time, in the same kind as the service's clock, so the ticks
    // compared next are on one scale. At 14:00 a request for 9:00 lies in the past and is dropped;
    // it is not moved to tomorrow.
    NotificationMessage(message,
                        System::DateTime::Create(now.get_Year(), now.get_Month(), now.get_Day(), hour, minute, 0, 0,
                                                 now.get_Kind()),
                        isRepeatDay);
}

// Every property is set before the notification is handed over in the last line. Calendar and
// interval are set only for a daily one, so a single one keeps the engine's defaults for both.
void EngineLocalNotifications::Schedule(System::String* message, System::DateTime fireDate, bool repeatDaily)
{
    using LudraEngine::iOS::LocalNotification;
    Kelto::Ref<LocalNotification> notification = Kelto::New<LocalNotification>();
    notification->set_fireDate(fireDate);
    notification->set_alertBody(message);
    notification->set_applicationIconBadgeNumber(1);
    notification->set_hasAction(true);
    if (repeatDaily)
    {
        notification->set_repeatCalendar(LudraEngine::iOS::CalendarIdentifier::ChineseCalendar);
        notification->set_repeatInterval(LudraEngine::iOS::CalendarUnit::Day);
    }
    notification->set_soundName(LocalNotification::get_defaultSoundName());
    LudraEngine::iOS::NotificationServices::ScheduleLocalNotification(notification);
}

void EngineLocalNotifications::CancelAll()
{
    using LudraEngine::iOS::NotificationServices;
    // Carries a badge number and nothing else, neither text nor date nor sound.
    Kelto::Ref<LudraEngine::iOS::LocalNotification> clearer = Kelto::New<LudraEngine::iOS::LocalNotification>();
    clearer->set_applicationIconBadgeNumber(-1);
    NotificationServices::PresentLocalNotificationNow(clearer);
    NotificationServices::CancelAllLocalNotifications();
    NotificationServices::ClearLocalNotifications();
}

// Uses the same installed service as NotificationMessage, so what that scheduled is cancelled in
// the same place.
void ZuvLudraUtil::CleanNotification()
{
    if (LocalNotifications* service = notifications)
        service->CancelAll();
}
}  // namespace vask::zuv::basal

KELTO_DEFINE(vask::zuv::basal::ZuvLudraUtil)
KELTO_DEFINE_NAMED(vask::zuv::basal::LocalNotifications, "vask.zuv.basal", "LocalNotifications")
KELTO_DEFINE(vask::zuv::basal::EngineLocalNotifications)
