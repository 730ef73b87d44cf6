#include "vask/zuv/campaign/ui/CampaignEventHandler.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/BattleType.h"
#include "vask/zuv/basal/Callbacks.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/battlestage/BattleStage.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/campaign/module/CampaignState.h"
#include "vask/zuv/campaign/module/CampaignSync.h"
#include "vask/zuv/campaign/ui/CampaignBoxPanel.h"
#include "vask/zuv/campaign/ui/CampaignConfig.h"
#include "vask/zuv/campaign/ui/CampaignDetailsPanel.h"
#include "vask/zuv/campaign/ui/CampaignMapScreen.h"
#include "vask/zuv/campaign/ui/CampaignMopUpPanel.h"
#include "vask/zuv/campaign/ui/CampaignRankingPanel.h"
#include "vask/zuv/campaign/ui/CampaignZuvAwardPanel.h"
#include "vask/zuv/campaign/ui/ChallengePanelController.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/shop/ShopTypes.h"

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
    battlestage::BattleStageEvents::get_Instance()->onStageClosed->Add(
        battlestage::BattleStageEvents::StageEvent::Handler::Bind<&CampaignEventHandler::OnBattleStageClosedHandler>(this));
    CampaignEvents::get_INS()->onOpenCampaignZuvAwardPanel->Add(
        CampaignEvents::Plain::Handler::Bind<&CampaignEventHandler::OnOpenCampaignZuvAwardPanelHanler>(this));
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
    using basal::ZuvLudraUtil;
    basal::View* view = Kelto::NotNull(info)->Sender;
    if (view == nullptr)
        return;
    const std::string key = view->get_Key()->ToUTF8();
    System::Object* param = info->Args != nullptr ? info->Args->Param.Get() : nullptr;
    // The ranking's rows come with the ranking module's change event, asked
    // for whatever its view's root holds.
    const CampaignType rankType = param != nullptr && param->GetKeltoClass() == Kelto::ClassOf<CampaignType>()
                                      ? *Kelto::Unbox<CampaignType>(param)
                                      : CampaignType::NORMAL;
    if (key == ViewKeys::CAMPAIGN_RANKING_VIEW)
        Kelto::NotNull(Zuv::GetService<server::RankService>())
            ->GetRanklist(static_cast<int32_t>(CampaignRankingPanelController::RankTypeOf(rankType)), 1, kRankPageSize, nullptr);
    LudraEngine::GameObject* root = view->get_ViewRoot();
    if (root == nullptr)
        return;
    if (key == ViewKeys::CAMPAIGN_VIEW || key == ViewKeys::CHALLENGE_VIEW)
    {
        ZuvLudraUtil::AddChildAndReset(root, ZuvLudraUtil::GetDefaultUIContainer());
        if (key == ViewKeys::CAMPAIGN_VIEW)
            if (auto* map = root->GetComponentInChildren<CampaignPanelController>())
                map->isChanged = true;
        // The root hands the level to the challenge and the details panels.
        if (key == ViewKeys::CHALLENGE_VIEW)
        {
            if (auto* box = root->GetComponentInChildren<ChallengeBoxPanelController>())
                box->set_Model(param);
            else if (auto* panel = root->GetComponentInChildren<ChallengePanelController>())
                panel->set_Model(param);
        }
    }
    else if (key == ViewKeys::CAMPAIGN_RANKING_VIEW)
    {
        ZuvLudraUtil::AddBoxPanel(root);
        if (auto* panel = root->GetComponentInChildren<CampaignRankingPanelController>())
        {
            panel->CampaignType = rankType;
            panel->ShowOwnStarNum();
        }
    }
    else if (key == ViewKeys::CAMPAIGN_BOX_VIEW)
    {
        ZuvLudraUtil::AddBoxPanel(root);
        if (auto* panel = root->GetComponentInChildren<CampaignBoxPanelController>())
            panel->set_CampaignChapter(Owner()->GetCurrCampaignChapter());
    }
    else if (key == ViewKeys::CAMPAIGN_MOP_UP_VIEW)
    {
        ZuvLudraUtil::AddBoxPanel(root);
        const int32_t itemID = param != nullptr && param->GetKeltoClass() == Kelto::ClassOf<int32_t>() ? *Kelto::Unbox<int32_t>(param) : 0;
        auto* row = DomainUtil::HasModel(itemID) ? DomainUtil::GetModel<ZuvCampaignLevelsModel>(itemID) : nullptr;
        if (row == nullptr)
            LudraEngine::Debug::LogWarning(Kelto::Str("campaign: the mop-up view names no level row " + std::to_string(itemID)));
        if (auto* panel = root->GetComponentInChildren<CampaignMopUpPanelController>())
        {
            panel->set_CampaignMopUpAwardInfo(DomainUtil::GD<CampaignMopUpAwardInfo>());
            panel->SetCampaginLevelInfo(
                row != nullptr ? Owner()->GetCampaignLevelInfo(row->GetCampaignType(), row->get_Chapter(), itemID) : nullptr);
        }
    }
    else if (key == ViewKeys::CAMPAIGN_MYSTICAL_SHOP_TIP_VIEW || key == ViewKeys::CAMPAIGN_BLACK_MARKET_SHOP_TIP_VIEW)
    {
        ZuvLudraUtil::AddChildAndReset(root, ZuvLudraUtil::GetDefaultUIContainer());
        const int32_t shop = param != nullptr && param->GetKeltoClass() == Kelto::ClassOf<int32_t>() ? *Kelto::Unbox<int32_t>(param) : 0;
        if (auto* tip = root->GetComponentInChildren<CampaignShopTipController>())
            tip->set_ShopType(static_cast<shop::ShopType>(shop));
    }
}

void CampaignEventHandler::SleepHandler(SleepInfo* info)
{
    if (Is(Kelto::NotNull(info)->Sender, ViewKeys::CAMPAIGN_VIEW) && info->Args != nullptr)
        info->Args->SetData(Owner()->CampaignParam);
}

void CampaignEventHandler::WakeUpedHandler(WakeInfo* info)
{
    basal::View* view = Kelto::NotNull(info)->Sender;
    if (Is(view, ViewKeys::CAMPAIGN_MOP_UP_VIEW))
    {
        LudraEngine::GameObject* root = view->get_ViewRoot();
        if (auto* panel = root != nullptr ? root->GetComponentInChildren<CampaignMopUpPanelController>() : nullptr)
            panel->SetAwardData();
        return;
    }
    if (!Is(view, ViewKeys::CAMPAIGN_VIEW) || info->Args == nullptr)
        return;
    if (auto* kept = info->Args->GetData<CampaignParam>())
    {
        Owner()->CampaignParam = kept;
        Owner()->CurrShortcutItemID = kept->get_CurrItemID();
    }
}

void CampaignEventHandler::StopWaiting()
{
    if (coroutineID != 0)
        Zuv::StopFiber(coroutineID);
    coroutineID = 0;
}

void CampaignEventHandler::OnOpenCampaignZuvAwardPanelHanler(CampaignEvents::Plain::Info*)
{
    isShowZuvAward = true;
    StopWaiting();
    coroutineID = Zuv::RunFiber(MopUpOpenZuvView().Get());
}

Kelto::Enumerator CampaignEventHandler::MopUpOpenZuvView()
{
    Kelto::Ref<CampaignEventHandler> self = this;
    for (;;)
    {
        basal::ViewManager* views = Zuv::get_ViewManager();
        basal::View* mopUp = views != nullptr ? views->GetView(Kelto::Str(ViewKeys::CAMPAIGN_MOP_UP_VIEW)) : nullptr;
        if (mopUp != nullptr && mopUp->get_State() == basal::ViewState::OPENED)
            break;
        co_yield nullptr;
    }
    self->coroutineID = 0;
    if (!self->isShowZuvAward)
        co_return;
    self->isShowZuvAward = false;
    self->LoadZuvAwardPanel();
}

void CampaignEventHandler::OnBattleStageClosedHandler(battlestage::BattleStageEvents::StageEvent::Info* info)
{
    auto* stage = Kelto::Cast<battlestage::BattleStage>(Kelto::NotNull(info)->Sender.Get());
    battlestage::StageBattlefield* field = stage != nullptr ? stage->get_Battlefield() : nullptr;
    if (field == nullptr || !isShowZuvAward)
        return;
    const battle::BattleType type = field->get_Type();
    if (type != battle::BattleType::NORMAL_CAMP && type != battle::BattleType::ELITE_CAMP)
        return;
    isShowZuvAward = false;
    StopWaiting();
    coroutineID = Zuv::RunFiber(NormalOpenZuvView().Get());
}

Kelto::Enumerator CampaignEventHandler::NormalOpenZuvView()
{
    Kelto::Ref<CampaignEventHandler> self = this;
    co_yield nullptr;
    self->coroutineID = 0;
    self->LoadZuvAwardPanel();
}

void CampaignEventHandler::LoadZuvAwardPanel()
{
    using Loaded = basal::CallbackNoState<LudraEngine::GameObject*>;
    System::String* bundle = CampaignAssetBundleName::get_CAMPAIGN_ZUV_AWARD_PANEL();
    Kelto::NotNull(Zuv::get_AS())
        ->Load<LudraEngine::GameObject>(bundle, bundle,
                                        Kelto::New<Loaded>(Loaded::One::Bind<&CampaignEventHandler::LoadCallback>(this)));
}

void CampaignEventHandler::LoadCallback(LudraEngine::GameObject* obj)
{
    if (obj == nullptr)
        return;
    if (auto* panel = obj->GetComponentInChildren<CampaignZuvAwardPanelController>())
    {
        auto* bonus = DomainUtil::GD<CampaignZuvAward>();
        panel->awardList = bonus != nullptr ? bonus->GetAwardList() : nullptr;
        panel->isChanged = true;
    }
    MainEvents::get_INS()->onRequestPopBoxOpen->Trigger(this, RequestPopBoxOpenArgs::Create(CampaignZuvAwardPanelController::kPopBoxID, obj));
    common::PlaySound(main::ZuvAudioName::COMMON_WINDFALL());
}
}  // namespace vask::zuv::campaign

KELTO_DEFINE(vask::zuv::campaign::CampaignEventHandler)
