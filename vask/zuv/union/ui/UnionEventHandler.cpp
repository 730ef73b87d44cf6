/*
 * Connects the guild screens to view and city events: AfterAdded subscribes the handlers and fills
 * the MenuTypes::joinUnion slot. Opening a screen takes two steps, since a click only asks the
 * view manager for a key, and work on the screen waits until ViewOpenedHandler sees that key.
 * Opening or waking the guild view sends a request whose reply lands in GetUnionCallback. Joining
 * is a separate static path, from JoinUnion's local checks through the server to
 * ApplyUnionHandler, and keeps no state on the handler.
 */
#include "vask/zuv/union/ui/UnionEventHandler.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/FuncSys.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/EventSets.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/modules/manor/ManorTypes.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/union/ui/UnionScreens.h"
#include "vask/zuv/union/ui/ZuvUnionUiLiterals.h"

namespace vask::zuv::union_
{
namespace L = LudraLiterals;
using basal::ViewKeys;

namespace
{
void AskForTheGuild(UnionEventHandler* handler)
{
    Kelto::NotNull(Zuv::GetService<server::UnionService>())
        ->GetUnion(server::ResponseCallback::Bind<&UnionEventHandler::GetUnionCallback>(handler));
}

void Open(const char* key)
{
    Kelto::NotNull(Zuv::get_ViewManager())->OpenView(Kelto::Str(key), nullptr);
}

// Compares key text, not pointers, so a managed string can match the constant. A null view or a
// view with no key matches nothing, which lets WakeUpedHandler pass Sender on without checking it.
bool Is(basal::View* view, const char* key)
{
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
    // The slot's lambda captures nothing and calls a static method, so callers need no pointer to
    // this handler.
    MenuTypes::joinUnion = MenuTypes::JoinUnion::FromLambda([](int64_t unionID) { JoinUnion(unionID); });
}

void UnionEventHandler::JoinUnion(int64_t unionID)
{
    basal::domain::FuncSysOwner* features = basal::domain::DomainUtil::GD<basal::domain::FuncSysOwner>();
    basal::domain::FuncSysModel* rule =
        features != nullptr ? features->GetFuncSysModel(basal::domain::ZuvFuncSys::UNION) : nullptr;
    // A missing feature owner or rule gives level 0, so the check below then turns nobody away at
    // level 0 or above. With an open level of 10, a level 9 player gets the tip and a level 10
    // player goes on.
    const int32_t open = rule != nullptr ? rule->get_OpenLevel() : 0;
    if (basal::domain::DomainHost::GetPlayerLevel() < open)
        return basal::ZuvLudraUtil::ShowLabelTip(Kelto::Str(L::kUnionMenuLevelTip));
    if (Kelto::NotNull(basal::domain::DomainUtil::GD<player::Player>())->HasUnion())
        return basal::ZuvLudraUtil::ShowLabelTip(Kelto::Str(L::kUnionMenuInUnionTip));
    Kelto::NotNull(Zuv::GetService<server::UnionService>())
        ->Apply(unionID, server::ResponseCallback::Bind<&UnionEventHandler::ApplyUnionHandler>());
}

void UnionEventHandler::ApplyUnionHandler(basal::ZuvResponse* response)
{
    if (response != nullptr && response->get_Succeed())
        basal::ZuvLudraUtil::ShowLabelTip(Kelto::Str(L::kUnionMenuAppliedTip));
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
    case manor::ManorMenuType::UNION_FEAST:
        // Null stands in for the callback, so nothing here reacts to the feast's reply.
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
    LudraEngine::GameObject* root = view->get_ViewRoot();
    if (Is(view, ViewKeys::UNION_VIEW))
    {
        // A missing root skips only the placing. The guild is still asked for, and
        // GetUnionCallback checks the root again for itself.
        if (root != nullptr)
            basal::ZuvLudraUtil::AddChildAndReset(root, nullptr);
        AskForTheGuild(this);
    }
    if (Is(view, ViewKeys::UNION_MEMBER_CHECK_VIEW) && root != nullptr)
    {
        // The member to show travels as the open call's Param and is handed to the card before the
        // box is placed.
        if (auto* card = root->GetComponent<UnionCheckMemberInfoPanelController>())
            card->set_UnionMemberInfo(Kelto::Cast<UnionMemberInfo>(Kelto::NotNull(info->Args)->Param.Get()));
        basal::ZuvLudraUtil::AddBoxPanel(root);
    }
    if (Is(view, ViewKeys::UNION_CREATE_VIEW) && root != nullptr)
        basal::ZuvLudraUtil::AddBoxPanel(root);
    if (Is(view, ViewKeys::UNION_WAR_VIEW))
    {
        if (root != nullptr)
            basal::ZuvLudraUtil::AddChildAndReset(root, nullptr);
        Kelto::NotNull(Zuv::GetService<server::UnionWarService>())->EnterUnionWar(nullptr);
    }
}

void UnionEventHandler::WakeUpedHandler(WakeInfo* info)
{
    if (Is(Kelto::NotNull(info)->Sender, ViewKeys::UNION_VIEW))
        AskForTheGuild(this);
}

void UnionEventHandler::GetUnionCallback(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed())
        return;
    // The reply can arrive after the guild view has closed, so the view is looked up now and its
    // root is used only in the OPENED state. Otherwise the panel stays null and the reply changes
    // nothing on screen.
    basal::View* view = Kelto::NotNull(Zuv::get_ViewManager())->GetView(Kelto::Str(ViewKeys::UNION_VIEW));
    LudraEngine::GameObject* root = view != nullptr && view->get_State() == basal::ViewState::OPENED ? view->get_ViewRoot() : nullptr;
    if (auto* panel = root != nullptr ? root->GetComponent<UnionPanelController>() : nullptr)
        panel->ShowPanel(Kelto::NotNull(basal::domain::DomainUtil::GD<player::Player>())->HasUnion());
}
}  // namespace vask::zuv::union_

KELTO_DEFINE_NAMED(vask::zuv::union_::UnionEventHandler, "vask.zuv.union", "UnionEventHandler")
