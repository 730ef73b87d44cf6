#include "vask/zuv/campaign/ui/CampaignEventHandler.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/campaign/model/ZuvCampaignLevelsModel.h"
#include "vask/zuv/campaign/module/CampaignState.h"
#include "vask/zuv/campaign/module/CampaignSync.h"
#include "vask/zuv/campaign/ui/ChallengePanelController.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv::campaign
{
using basal::ViewKeys;
using basal::domain::DomainUtil;

namespace
{
bool Is(basal::View* view, const char* key)
{
    return view != nullptr && view->get_Key()->ToUTF8() == key;
}

CampaignOwner* Owner()
{
    return Kelto::NotNull(DomainUtil::GD<CampaignOwner>());
}
}  // namespace

void CampaignEventHandler::AfterAdded()
{
    ZuvEventHandler::AfterAdded();
    manor::ManorEvents::get_INS()->onBuildingClick->Add(
        manor::ManorEvents::E<manor::BuildingClickArgs*>::Handler::Bind<&CampaignEventHandler::OnBuildingClickHandler>(this));
    auto* views = basal::ViewEvents::get_Instance();
    views->onOpened->Add(basal::ViewEvents::ArgsEvent::Handler::Bind<&CampaignEventHandler::ViewOpenedHandler>(this));
    views->onSleep->Add(basal::ViewEvents::SleepEvent::Handler::Bind<&CampaignEventHandler::SleepHandler>(this));
    views->onWakeUped->Add(basal::ViewEvents::WakeEvent::Handler::Bind<&CampaignEventHandler::WakeUpedHandler>(this));
    CampaignEvents::get_INS()->onOpenCampaignByShortcut->Add(
        CampaignEvents::E<ShortcutOpenCampaignArgs*>::Handler::Bind<&CampaignEventHandler::OnOpenCampaignByShortcutHandler>(this));
}

void CampaignEventHandler::OnBuildingClickHandler(BuildingEvent* info)
{
    if (Kelto::NotNull(Kelto::NotNull(Kelto::NotNull(info)->Args)->get_Info())->GetID() != kCampaignBuilding)
        return;
    if (const int32_t placed = CampaignSync::PlaceOnHighestChapter())
        Owner()->CurrShortcutItemID = placed;
    Owner()->IsSelectShowSign = false;
    Kelto::NotNull(Zuv::get_ViewManager())->OpenView(Kelto::Str(ViewKeys::CAMPAIGN_VIEW), nullptr);
}

void CampaignEventHandler::OnOpenCampaignByShortcutHandler(ShortcutInfo* info)
{
    ShortcutOpenCampaignArgs* args = Kelto::NotNull(Kelto::NotNull(info)->Args);
    const int32_t itemID = args->GetItemID();
    CampaignOwner* owner = Owner();
    owner->CampaignParam = Kelto::New<CampaignParam>(itemID, args->GetChapter(), args->GetCampaginType());
    owner->CurrShortcutItemID = itemID;
    owner->IsSelectShowSign = true;
    Kelto::NotNull(Zuv::get_ViewManager())
        ->OpenView(Kelto::Str(ViewKeys::CHALLENGE_VIEW), DomainUtil::GetModel<ZuvCampaignLevelsModel>(itemID));
}

void CampaignEventHandler::ViewOpenedHandler(ViewInfo* info)
{
    basal::View* view = Kelto::NotNull(info)->Sender;
    if (!Is(view, ViewKeys::CAMPAIGN_VIEW) && !Is(view, ViewKeys::CHALLENGE_VIEW))
        return;
    LudraEngine::GameObject* root = view->get_ViewRoot();
    if (root == nullptr)
        return;
    basal::ZuvLudraUtil::AddChildAndReset(root, basal::ZuvLudraUtil::GetDefaultUIContainer());
    if (!Is(view, ViewKeys::CHALLENGE_VIEW))
        return;
    if (auto* panel = root->GetComponentInChildren<ChallengePanelController>())
        panel->set_Model(info->Args != nullptr ? info->Args->Param.Get() : nullptr);
}

void CampaignEventHandler::SleepHandler(SleepInfo* info)
{
    if (Is(Kelto::NotNull(info)->Sender, ViewKeys::CAMPAIGN_VIEW) && info->Args != nullptr)
        info->Args->SetData(Owner()->CampaignParam);
}

void CampaignEventHandler::WakeUpedHandler(WakeInfo* info)
{
    if (!Is(Kelto::NotNull(info)->Sender, ViewKeys::CAMPAIGN_VIEW) || info->Args == nullptr)
        return;
    if (auto* kept = info->Args->GetData<CampaignParam>())
    {
        Owner()->CampaignParam = kept;
        Owner()->CurrShortcutItemID = kept->get_CurrItemID();
    }
}
}  // namespace vask::zuv::campaign

KELTO_DEFINE(vask::zuv::campaign::CampaignEventHandler)
