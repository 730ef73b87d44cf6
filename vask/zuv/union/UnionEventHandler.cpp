/*
 * Turns clicks and view events into guild actions. AfterAdded subscribes the handlers; a click on
 * the guild building or a menu entry then opens a view or sends a request. Opening a view comes
 * back through ViewOpenedHandler, which dresses the view and asks the server for its data, so the
 * click handlers need not fetch anything for the views they open.
 */
#include "vask/zuv/union/UnionEventHandler.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/manor/ManorTypes.h"

namespace vask::zuv::union_
{
using basal::ViewKeys;

namespace
{
// The guild panel shows what the reply stored; the panel itself comes with
// the guild's screens.
void AskForTheGuild()
{
    Kelto::NotNull(Zuv::GetService<server::UnionService>())->GetUnion(nullptr);
}

void Open(const char* key)
{
    Kelto::NotNull(Zuv::get_ViewManager())->OpenView(Kelto::Str(key), nullptr);
}

bool Is(basal::View* view, const char* key)
{
    // Compares the text of the key, not the pointers, and answers false for a missing view or key,
    // so a Sender can be passed in unchecked.
    return view != nullptr && view->get_Key() != nullptr && view->get_Key()->ToUTF8() == key;
}
}  // namespace

void UnionEventHandler::AfterAdded()
{
    ZuvEventHandler::AfterAdded();
    basal::ViewEvents* views = basal::ViewEvents::get_Instance();
    views->onOpened->Add(basal::ViewEvents::ArgsEvent::Handler::Bind<&UnionEventHandler::ViewOpenedHandler>(this));
    views->onWakeUped->Add(basal::ViewEvents::WakeEvent::Handler::Bind<&UnionEventHandler::WakeUpedHandler>(this));
    manor::ManorEvents* city = manor::ManorEvents::get_INS();
    city->onBuildingClick->Add(
        manor::ManorEvents::E<manor::BuildingClickArgs*>::Handler::Bind<&UnionEventHandler::OnBuildingClickHandler>(this));
    city->onManorMenuClick->Add(
        manor::ManorEvents::E<manor::ManorMenuArgs*>::Handler::Bind<&UnionEventHandler::ManorMenuHandler>(this));
}

void UnionEventHandler::OnBuildingClickHandler(BuildingEvent* info)
{
    manor::BuildingInfo* building = Kelto::NotNull(Kelto::NotNull(Kelto::NotNull(info)->Args)->get_Info());
    if (building->GetBuildingType() == manor::BuildingType::UNION)
        Open(ViewKeys::UNION_VIEW);
}

void UnionEventHandler::ManorMenuHandler(MenuEvent* info)
{
    manor::ManorMenuInfo* entry = Kelto::NotNull(Kelto::NotNull(Kelto::NotNull(info)->Args)->get_Info());
    switch (entry->GetManorMenuType())
    {
    // The feast sends its request straight away and opens no view. The war entry only opens its
    // view, and the request to enter follows from ViewOpenedHandler.
    case manor::ManorMenuType::UNION_FEAST:
        Kelto::NotNull(Zuv::GetService<server::UnionService>())->Feasting(nullptr);
        break;
    case manor::ManorMenuType::UNION_WAR:
        Open(ViewKeys::UNION_WAR_VIEW);
        break;
    default:
        break;
    }
}

void UnionEventHandler::ViewOpenedHandler(ViewInfo* info)
{
    basal::View* view = Kelto::NotNull(info)->Sender;
    if (view == nullptr)
        return;
    // The root may be null: then only the steps that touch it are skipped, and the server requests
    // still go out.
    LudraEngine::GameObject* root = view->get_ViewRoot();
    if (Is(view, ViewKeys::UNION_VIEW))
    {
        if (root != nullptr)
            basal::ZuvLudraUtil::AddChildAndReset(root, nullptr);
        AskForTheGuild();
    }
    // The member box's panel comes with the guild's screens; until then the
    // box shows as it is.
    if ((Is(view, ViewKeys::UNION_MEMBER_CHECK_VIEW) || Is(view, ViewKeys::UNION_CREATE_VIEW)) && root != nullptr)
        basal::ZuvLudraUtil::AddBoxPanel(root);
    if (Is(view, ViewKeys::UNION_WAR_VIEW))
    {
        if (root != nullptr)
            basal::ZuvLudraUtil::AddChildAndReset(root, nullptr);
        // Sent on opening rather than on the menu click, so the request does not depend on which
        // way the view was opened.
        Kelto::NotNull(Zuv::GetService<server::UnionWarService>())->EnterUnionWar(nullptr);
    }
}

void UnionEventHandler::WakeUpedHandler(WakeInfo* info)
{
    // Waking refreshes the guild view alone; the war view does not send its enter request again
    // here.
    if (Is(Kelto::NotNull(info)->Sender, ViewKeys::UNION_VIEW))
        AskForTheGuild();
}
}  // namespace vask::zuv::union_

KELTO_DEFINE_NAMED(vask::zuv::union_::UnionEventHandler, "vask.zuv.union", "UnionEventHandler")
