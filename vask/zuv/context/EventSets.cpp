/*
 * Makes the shared event sets for SDK, scene and menu notices, and carries out the entries of a
 * player's menu. Each set is one object created on first request and kept in a static field, so
 * those who listen and those who raise meet on the same events. Menu operations end in two
 * delegates, joinUnion and secretChat, which stay null until something sets them; an operation
 * without its delegate logs a warning and does nothing more.
 */
#include "vask/zuv/context/EventSets.h"

#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv
{
void VaskSDKEvents::Ctor()
{
    onInitSuccess = Kelto::New<StringEvent>(Kelto::Str("VaskSDKEvents.onInitSuccess"));
    onLoginSuccess = Kelto::New<StringEvent>(Kelto::Str("VaskSDKEvents.onLoginSuccess"));
    onLogoutSucceed = Kelto::New<StringEvent>(Kelto::Str("VaskSDKEvents.onLogoutSucceed"));
}

// Later calls return the object made by the first, so handlers added through one call are still
// there for the next. Replacing the instance would drop them.
VaskSDKEvents* VaskSDKEvents::get_Instance()
{
    if (instance == nullptr)
        instance = Kelto::New<VaskSDKEvents>();
    return instance;
}

SceneChangeArgs* SceneChangeArgs::Create(System::String* name)
{
    auto* args = Kelto::New<SceneChangeArgs>();
    args->SceneName = name;
    return args;
}

SceneChangedArgs* SceneChangedArgs::Create(System::String* name)
{
    auto* args = Kelto::New<SceneChangedArgs>();
    args->SceneName = name;
    return args;
}

void SceneEvents::Ctor()
{
    onSceneChange = Kelto::New<ChangeEvent>(Kelto::Str("SceneEvents.onSceneChange"));
    onSceneChanged = Kelto::New<ChangedEvent>(Kelto::Str("SceneEvents.onSceneChanged"));
}

// The argument is not read: any context, null included, gets the same set.
SceneEvents* SceneEventsEx::GetSceneEvents(System::Object*)
{
    if (SceneEvents::instance == nullptr)
        SceneEvents::instance = Kelto::New<SceneEvents>();
    return SceneEvents::instance;
}

MenuEventArgs* MenuEventArgs::Create(MenuType type)
{
    auto* args = Kelto::New<MenuEventArgs>();
    args->Type = type;
    return args;
}

void MenuEvents::Ctor()
{
    OnClickMenu = Kelto::New<ClickEvent>(Kelto::Str("MenuEvents.OnClickMenu"));
    OnHideMenu = Kelto::New<HideEvent>(Kelto::Str("MenuEvents.OnHideMenu"));
}

MenuEvents* MenuEventsEx::GetMenuEvents(System::Object*)
{
    if (MenuEvents::instance == nullptr)
        MenuEvents::instance = Kelto::New<MenuEvents>();
    return MenuEvents::instance;
}

// The switch has no default, so a value outside the two entries reaches the raise below it.
// DoOperation relies on this throw to reject unknown types.
System::String* MenuTypes::GetName(MenuType type)
{
    switch (type)
    {
        case MenuType::SECRET_CHAT:
            return Kelto::Str("Whisper");
        case MenuType::JOIN_UNION:
            return Kelto::Str("Join guild");
    }
    Kelto::Raise<System::ArgumentException>("No menu entry of type " + std::to_string(static_cast<int32_t>(type)));
}

namespace
{
// The guild id a menu entry is given: a number, as the rows hold it.
int64_t GuildIDOf(System::Object* parameter)
{
    // The boxed class must match exactly. A boxed int32_t 42 is widened to the int64_t 42, while
    // null, text or a number of another type raises.
    if (parameter != nullptr && parameter->GetKeltoClass() == Kelto::ClassOf<int64_t>())
        return *Kelto::Unbox<int64_t>(parameter);
    if (parameter != nullptr && parameter->GetKeltoClass() == Kelto::ClassOf<int32_t>())
        return *Kelto::Unbox<int32_t>(parameter);
    Kelto::Raise<System::ArgumentException>("The guild entry of a menu takes the guild's id as a number");
}
}  // namespace

// JOIN_UNION is handled in its own branch, which returns; whatever else GetName accepts falls
// through to the whisper steps. A new menu type therefore needs a branch here as well as a name
// there, or it would start a whisper.
void MenuTypes::DoOperation(MenuType type, System::Object* parameter)
{
    GetName(type);  // an entry of the menu at all
    if (type == MenuType::JOIN_UNION)
    {
        // Read before the delegate is tested, so a wrong parameter raises even when no guild
        // module is configured.
        const int64_t guild = GuildIDOf(parameter);
        if (joinUnion == nullptr)
        {
            LudraEngine::Debug::LogWarning(Kelto::Str("No guild can be applied to: the guild module is not configured"));
            return;
        }
        joinUnion->Invoke(guild);
        return;
    }
    // Null or anything but a string gives a null name here. It raises nothing, unlike the guild
    // id, and goes on to secretChat as null.
    auto* name = dynamic_cast<System::String*>(parameter);
    using basal::domain::DomainHost;
    // The player's name is fetched only once HasPlayerName has confirmed there is one. This test
    // comes before the ranking is closed, so a refused whisper to oneself leaves that view open.
    if (DomainHost::HasPlayerName() && System::String::Equals(DomainHost::GetPlayerName(), name))
    {
        basal::ZuvLudraUtil::ShowLabelTip(Kelto::Str("You cannot whisper to yourself"));
        return;
    }
    basal::ViewManager* views = Zuv::get_ViewManager();
    // A whisper from the arena's ranking leaves the ranking for the chat.
    System::String* rank = Kelto::Str(basal::ViewKeys::COLOSSEO_RANK_VIEW);
    // Without a view manager there is nothing to close, and the whisper still goes ahead.
    if (views != nullptr && views->IsOpened(rank))
        views->CloseView(rank);
    if (secretChat == nullptr)
    {
        LudraEngine::Debug::LogWarning(Kelto::Str("No private conversation can start: the chat module is not configured"));
        return;
    }
    secretChat->Invoke(name);
}

// Named, so that tables can give menu entries by member name.
KELTO_DEFINE_ENUM_MEMBERS(MenuType, ::Kelto::kGameAssembly, "vask.zuv", "MenuType",
                          Kelto::Member("SECRET_CHAT", MenuType::SECRET_CHAT), Kelto::Member("JOIN_UNION", MenuType::JOIN_UNION))
}  // namespace vask::zuv

using namespace vask::zuv;

KELTO_DEFINE_NAMED(VaskSDKEvents, "vask.zuv", "VaskSDKEvents")
KELTO_DEFINE_NAMED(SceneChangeArgs, "vask.zuv", "SceneChangeArgs")
KELTO_DEFINE_NAMED(SceneChangedArgs, "vask.zuv", "SceneChangedArgs")
KELTO_DEFINE_NAMED(SceneEvents, "vask.zuv", "SceneEvents")
KELTO_DEFINE_NAMED(SceneEventsEx, "vask.zuv", "SceneEventsEx")
KELTO_DEFINE_NAMED(MenuEventArgs, "vask.zuv", "MenuEventArgs")
KELTO_DEFINE_NAMED(MenuEvents, "vask.zuv", "MenuEvents")
KELTO_DEFINE_NAMED(MenuEventsEx, "vask.zuv", "MenuEventsEx")
KELTO_DEFINE_NAMED(MenuTypes, "vask.zuv", "MenuTypes")
