#include "vask/zuv/colosseo/ColosseoController.h"

#include <string>

#include "LudraEngine/Animator.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Material.h"
#include "LudraEngine/Mesh.h"
#include "LudraEngine/Random.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/YieldInstructions.h"
#include "Runtime/Kelto/System/Number.h"
#include "vask/dto/TeamInfoDTO.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/text/WexoText.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/Attr.h"
#include "vask/zuv/basal/Callbacks.h"
#include "vask/zuv/basal/CommonUtil.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/FuncSys.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/domain/ZuvDomainLiterals.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/rows/FormationRecords.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/ConfirmBoxManager.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/battlestage/BattleStageUtil.h"
#include "vask/zuv/colosseo/Colosseo.h"
#include "vask/zuv/colosseo/ZuvColosseoLiterals.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/contentTip/ContentTip.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/module/FighterAvatarManager.h"
#include "vask/zuv/fighter/module/ZuvFighterLiterals.h"
#include "vask/zuv/formation/Formation.h"
#include "vask/zuv/formation/FormationEvents.h"
#include "vask/zuv/formation/FormationOwner.h"
#include "vask/zuv/formation/ZuvFormationLiterals.h"
#include "vask/zuv/main/commonicon/AwardItemList.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/player/module/PlayerHeadController.h"
#include "vask/zuv/shop/ShopTypes.h"
#include "vask/zuv/ZuvClock.h"

namespace vask::zuv::colosseo
{
namespace
{
namespace L = LudraLiterals;
using basal::ViewKeys;
using basal::ZuvLudraUtil;
using basal::domain::DomainUtil;
using basal::domain::ResourcesType;
using basal::domain::ZuvColor;
using LudraEngine::GameObject;
using main::ZuvAudioName;
using Click = common::ClickHandler;
using common::PlaySound;
using common::SetOnClick;
using common::SetShown;
using Effect = vask::widgets::UILabel::Effect;
using battlestage::AvatarState;
using AvatarLoaded = basal::CallbackNoState<GameObject*>;

// The figure is drawn over the screen's widgets, on the interface's layer.
constexpr int32_t kAvatarQueueAbovePanel = 5;
constexpr int32_t kInterfaceLayer = 5;
// Figures are made in world units; the interface counts in pixels.
constexpr float kAvatarScale = 100;
constexpr int32_t kCelebrate = 2;
constexpr int32_t kReady = 3;

// The screens that open over the main screen, which hide the avatar.
constexpr const char* kSubViews[] = {ViewKeys::COLOSSEO_RANK_PLAYER_VIEW, ViewKeys::COLOSSEO_RANK_VIEW,
                                     ViewKeys::COLOSSEO_RECORD_VIEW,      ViewKeys::COLOSSEO_RULE_VIEW,
                                     ViewKeys::FORMATION_VIEW,            ViewKeys::EXCHANGE_VIEW};

void Write(GameObject* label, System::String* text)
{
    if (label != nullptr)
        ZuvLudraUtil::SetLabelText(label, text, Effect::Shadow);
}

void Write(GameObject* label, System::String* text, ZuvColor color)
{
    if (label != nullptr)
        ZuvLudraUtil::SetLabelText(label, text, color, Effect::Shadow);
}

System::String* Number(int64_t value)
{
    return Kelto::Str(std::to_string(value));
}

// The caption, then the number in the toolkit's colour markup.
System::String* RankText(const char* caption, int32_t rank)
{
    return System::String::Concat(Kelto::Str(caption), ZuvLudraUtil::GetAndSetColorStr(Number(rank), ZuvColor::YELLOW));
}

Colosseo* Arena()
{
    return DomainUtil::GD<Colosseo>();
}

// The arena defence formation's power; 0 without one.
int32_t DefencePower()
{
    Colosseo* arena = Arena();
    return arena != nullptr ? arena->get_Power() : 0;
}

int64_t CD()
{
    Colosseo* arena = Arena();
    return arena != nullptr ? arena->GetCD() : 0;
}

int32_t Amount(ResourcesType type)
{
    basal::domain::ResourceOwner* resources = DomainUtil::get_ResourceOwner();
    return resources != nullptr ? resources->GetResourceNum(type) : 0;
}

void OpenView(const char* key, System::Object* param = nullptr)
{
    Kelto::NotNull(Zuv::get_ViewManager())->OpenView(Kelto::Str(key), param);
}

bool IsOpened(const char* key)
{
    basal::View* view = Kelto::NotNull(Zuv::get_ViewManager())->GetView(Kelto::Str(key));
    return view != nullptr && view->get_State() == basal::ViewState::OPENED;
}

void OpenBuyBox(ResourcesType type)
{
    auto* params = Kelto::Array<System::Object*>::New(1);
    (*params)[0] = Kelto::Box(type);
    main::ConfirmBoxManager::GetInstance()->OpenConfirmBox(main::ConfirmBoxType::BUY_RES_BOX, params);
}

void OpenFormation(basal::Attr* bag)
{
    Kelto::NotNull(DomainUtil::GD<formation::FormationOwner>())->OpenFormation(bag);
}

server::ColosseoService* Service()
{
    return Kelto::NotNull(Zuv::GetService<server::ColosseoService>());
}

// The name the screen's figure is kept under among the screens' figures.
System::String* AvatarKey()
{
    return Kelto::Str(L::kColosseoBundle);
}

void GiveBack(GameObject* obj)
{
    if (!LudraEngine::Object::op_Implicit(obj))
        return;
    if (basal::AssetStorage* storage = Zuv::get_AS())
        storage->Back(obj);
    else
        LudraEngine::Object::Destroy(obj);
}

// The screen's figure is let go with the screen; without a storage (the
// game shutting down) there is nothing to give it back to.
void DisposeAvatar()
{
    if (Zuv::get_AS() != nullptr)
        fighter::FighterAvatarManager::GetIns()->DisposeAvatar(AvatarKey());
}

void Trigger(GameObject* figure, AvatarState state)
{
    if (auto* animator = figure->GetComponentInChildren<LudraEngine::Animator>())
        animator->SetTrigger(battlestage::AvatarTriggers::GetTriggerName(state));
}
}  // namespace

void ColosseoController::Ctor()
{
    playerList = Kelto::New<ObjectList>();
    avatarStateList = Kelto::New<AvatarStates>();
    for (AvatarState state : {AvatarState::ATTACK_1, AvatarState::ATTACK_2, AvatarState::CELEBRATE, AvatarState::READY})
        avatarStateList->Add(state);
}

void ColosseoController::Listen(bool on)
{
    auto* change = ColosseoEventsEx::E::Handler::Bind<&ColosseoController::ColosseoChangeHandler>(this);
    auto* finish = ColosseoEventsEx::E::Handler::Bind<&ColosseoController::ChallengeCDFinishHandler>(this);
    auto* rank = ColosseoEventsEx::RankE::Handler::Bind<&ColosseoController::ColosseoRankChangeHandler>(this);
    auto* resource = MainEvents::E<ResourceChangedArgs*>::Handler::Bind<&ColosseoController::ResourceChangedHandler>(this);
    auto* closed = basal::ViewEvents::ArgsEvent::Handler::Bind<&ColosseoController::ViewClosedHandler>(this);
    auto* formed = formation::FormationEvents::E::Handler::Bind<&ColosseoController::FormationCompletedHandler>(this);
    auto* tip = contentTip::ContentTipEvents::E::Handler::Bind<&ColosseoController::ContentTipHandler>(this);
    if (on)
    {
        ColosseoEventsEx::GetOnColosseoChange()->Add(change);
        ColosseoEventsEx::GetOnChallengeCDFinish()->Add(finish);
        ColosseoEventsEx::GetOnColosseoRankChange()->Add(rank);
        MainEvents::get_INS()->onResourceChanged->Add(resource);
        basal::ViewEvents::get_Instance()->onClosed->Add(closed);
        formation::FormationEvents::get_INS()->onFormationCompleted->Add(formed);
        contentTip::ContentTipEvents::get_INS()->onContentTip->Add(tip);
        return;
    }
    ColosseoEventsEx::GetOnColosseoChange()->Remove(change);
    ColosseoEventsEx::GetOnChallengeCDFinish()->Remove(finish);
    ColosseoEventsEx::GetOnColosseoRankChange()->Remove(rank);
    MainEvents::get_INS()->onResourceChanged->Remove(resource);
    basal::ViewEvents::get_Instance()->onClosed->Remove(closed);
    formation::FormationEvents::get_INS()->onFormationCompleted->Remove(formed);
    contentTip::ContentTipEvents::get_INS()->onContentTip->Remove(tip);
}

void ColosseoController::OnEnable()
{
    UpdateCoin();
    UpdateDiamond();
    IsChange = true;
    SetShown(avatarContainer, true);
    Listen(true);
    SetOnClick(closeBtn, Click::Bind<&ColosseoController::ClickCloseHandler>(this));
    SetOnClick(ruleBtn, Click::Bind<&ColosseoController::ClickRuleHandler>(this));
    SetOnClick(rankBtn, Click::Bind<&ColosseoController::ClickRankHandler>(this));
    SetOnClick(fightRecordBtn, Click::Bind<&ColosseoController::ClickRecordHandler>(this));
    SetOnClick(exchangeBtn, Click::Bind<&ColosseoController::ClickExchangeHandler>(this));
    SetOnClick(formationBtn, Click::Bind<&ColosseoController::ClickFormationHandler>(this));
    SetOnClick(changePlayerBtn, Click::Bind<&ColosseoController::ClickChangePlayerBtnHandler>(this));
    SetOnClick(clearCDBtn, Click::Bind<&ColosseoController::ClickClearCDHandler>(this));
    SetOnClick(buyBtn, Click::Bind<&ColosseoController::ClickBuyHandler>(this));
    SetOnClick(buyCoin, Click::Bind<&ColosseoController::ClickBuyCoinHandler>(this));
    SetOnClick(avatarContainer, Click::Bind<&ColosseoController::AvatarClickHandler>(this));
    UpdateCD();
    UpdateMyself();
}

void ColosseoController::OnDisable()
{
    if (cdRoutine != nullptr)
        StopCoroutine(cdRoutine.Get());
    cdRoutine = nullptr;
    DisposeAvatar();
    avatar = nullptr;
    SetShown(avatarContainer, false);
    Listen(false);
}

void ColosseoController::UpdateMyself()
{
    auto* me = DomainUtil::GD<player::Player>();
    fighter::Fighter* lord = me != nullptr ? me->GetLord() : nullptr;
    System::String* figure = lord != nullptr ? lord->get_AvatarID() : nullptr;
    basal::AssetStorage* storage = Zuv::get_AS();
    if (figure == nullptr || storage == nullptr)
        return;
    storage->Load<GameObject>(Kelto::Str(L::kStageAvatarBundlePrefix + figure->ToUTF8()), figure,
                              Kelto::New<AvatarLoaded>(AvatarLoaded::One::Bind<&ColosseoController::LoadAvatarCallback>(this)));
}

void ColosseoController::LoadAvatarCallback(GameObject* loaded)
{
    // A figure that arrives after the screen has gone is not shown.
    if (!get_isActiveAndEnabled())
        return GiveBack(loaded);
    DisposeAvatar();
    avatar = loaded;
    System::String* shadow = battlestage::BattleStageAssetBundleName::AVATAR_SHADOW();
    Kelto::NotNull(Zuv::get_AS())
        ->Load<GameObject>(shadow, shadow,
                           Kelto::New<AvatarLoaded>(AvatarLoaded::One::Bind<&ColosseoController::LoadShadowCallback>(this)));
}

void ColosseoController::LoadShadowCallback(GameObject* shadow)
{
    GameObject* figure = avatar;
    if (figure == nullptr || !LudraEngine::Object::op_Implicit(figure))
        return GiveBack(shadow);
    LudraEngine::Transform* placed = figure->get_transform();
    // At the figure's feet, wherever the figure stands in its prefab.
    ZuvLudraUtil::AddChild(figure, shadow, LudraEngine::Vector3(0, -placed->get_localPosition().y, 0));
    // Its prefab's scale, not what the interface's own scale makes of it
    // once it stands among the widgets.
    const LudraEngine::Vector3 prefabScale = placed->get_localScale();
    ZuvLudraUtil::AddChild(avatarContainer, figure, LudraEngine::Vector3(0, 0, 0));
    placed->set_localScale(prefabScale * kAvatarScale);
    auto* panel = GetComponent<vask::widgets::UIPanel>();
    const int32_t queue = (panel != nullptr ? panel->startingRenderQueue : 0) + kAvatarQueueAbovePanel;
    Kelto::Array<LudraEngine::Renderer*>* renderers = figure->GetComponentsInChildren<LudraEngine::Renderer>(true);
    for (int32_t i = 0; i < renderers->get_Length(); ++i)
    {
        LudraEngine::Renderer* renderer = (*renderers)[i];
        if (LudraEngine::Material* material = renderer->get_sharedMaterial())
            material->set_renderQueue(queue);
        renderer->get_gameObject()->set_layer(kInterfaceLayer);
    }
    fighter::FighterAvatarManager::GetIns()->AddAvatar(AvatarKey(), figure);
}

void ColosseoController::AvatarClickHandler(GameObject*)
{
    if (avatar == nullptr)
        return;
    // Of the actions, the last is the pose they return to: never drawn.
    curIndex = LudraEngine::Random::Range(0, avatarStateList->get_Count() - 1);
    Trigger(avatar.Get(), avatarStateList->get_Item(curIndex));
    if (curIndex != kCelebrate)
        return;
    if (animeID != 0)
        Zuv::StopFiber(animeID);
    animeID = Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(DoAnime()));
}

Kelto::Enumerator ColosseoController::DoAnime()
{
    Kelto::Ref<ColosseoController> self = this;
    co_yield Kelto::New<LudraEngine::WaitForSeconds>(1.0f);
    self->curIndex = kReady;
    GameObject* figure = self->avatar;
    if (figure != nullptr && LudraEngine::Object::op_Implicit(figure))
        Trigger(figure, self->avatarStateList->get_Item(kReady));
}

void ColosseoController::ShowRankAward(int32_t rank)
{
    auto* list = awardList != nullptr ? awardList->GetComponent<main::AwardItemListController>() : nullptr;
    auto* awards = basal::domain::DomainUtil::GD<ColosseoRankAwardModelOwner>();
    if (list == nullptr || awards == nullptr)
        return;
    if (ColosseoRankAwardModel* row = awards->GetModelByRank(rank))
        list->set_AwardPack(row->GetAwardPack());
}

void ColosseoController::Update()
{
    if (!IsChange)
        return;
    IsChange = false;
    Colosseo* arena = Arena();
    if (arena == nullptr)
        return;
    Write(myRank, RankText(L::kColosseoMyRankCaption, arena->MyRank));
    Write(highRank, RankText(L::kColosseoHighRankCaption, arena->HighRank));
    Write(power, Number(DefencePower()));
    ShowRankAward(arena->MyRank);
    Colosseo::Players* players = arena->GetPlayerList();
    if (playerIns != nullptr)
    {
        playerList = ZuvLudraUtil::GetShowGameObjectList(playerIns, players->get_Count(), playerList, playerGrid, false);
        for (int32_t i = 0; i < players->get_Count(); ++i)
        {
            auto* row = playerList->get_Item(i)->GetComponent<ColosseoPlayerController>();
            if (row == nullptr)
                continue;
            row->set_ColosseoPlayer(players->get_Item(i));
            row->Index = i;
        }
    }
    if (playerGrid != nullptr)
        if (auto* grid = playerGrid->GetComponent<vask::widgets::UIGrid>())
            grid->Reposition();
    UpdateResource();
    UpdateCD();
    UpdateRedPoint();
}

void ColosseoController::UpdateResource()
{
    basal::domain::ResourceOwner* resources = DomainUtil::get_ResourceOwner();
    basal::domain::Resource* attempts =
        resources != nullptr ? resources->GetResourceByType(ResourcesType::COLOSSEO_CHALLENGE_TIME) : nullptr;
    const int32_t left = attempts != nullptr ? attempts->get_Number() : 0;
    const int32_t most = attempts != nullptr ? attempts->get_MaxNumber() : 0;
    SetShown(leftTimeContainer, CD() == 0);
    Write(leftTime, Kelto::Str(std::to_string(left) + L::kBoxCountSeparator + std::to_string(most)));
    SetShown(buyBtn, left == 0);
}

void ColosseoController::UpdateCoin()
{
    Write(coinLabel, Number(Amount(ResourcesType::COIN)), ZuvColor::YELLOW);
}

void ColosseoController::UpdateDiamond()
{
    Write(diamondLabel, Number(Amount(ResourcesType::DIAMOND)), ZuvColor::BLUE);
}

void ColosseoController::UpdateCD()
{
    const int64_t left = CD();
    SetShown(cdContainer, left > 0);
    if (left <= 0)
        return;
    Write(cdLabel, basal::CommonUtil::GetTimeTextByFormat_2(left * 1000));
    // One count-down for the screen, however often the display is redrawn.
    if (cdRoutine == nullptr && get_isActiveAndEnabled())
    {
        cdRoutine = CDTimeCount().Get();
        StartCoroutine(cdRoutine.Get());
    }
}

Kelto::Enumerator ColosseoController::CDTimeCount()
{
    while (true)
    {
        co_yield Kelto::New<LudraEngine::WaitForSeconds>(1.0f);
        const bool over = CD() == 0;
        SetShown(cdContainer, !over);
        if (over)
            break;
        Write(cdLabel, basal::CommonUtil::GetTimeTextByFormat_2(CD() * 1000));
    }
    cdRoutine = nullptr;
    UpdateResource();
}

void ColosseoController::UpdateRedPoint()
{
    auto* records = DomainUtil::GD<ColosseoRecordOwner>();
    SetShown(recordRedPoint, records != nullptr && records->HasNewRecord());
}

void ColosseoController::ColosseoChangeHandler(PlainInfo*)
{
    IsChange = true;
}

void ColosseoController::ChallengeCDFinishHandler(PlainInfo*)
{
    UpdateCD();
    UpdateResource();
}

void ColosseoController::ColosseoRankChangeHandler(RankInfo*)
{
    Service()->Enter(nullptr);
}

void ColosseoController::ResourceChangedHandler(ResourceInfo* info)
{
    UpdateResource();
    ResourceChangedArgs* args = Kelto::NotNull(info)->Args;
    if (args == nullptr)
        return;
    if (args->GetResourcesType() == ResourcesType::COIN)
        UpdateCoin();
    else if (args->GetResourcesType() == ResourcesType::DIAMOND)
        UpdateDiamond();
}

void ColosseoController::ViewClosedHandler(ViewInfo* info)
{
    basal::View* closed = Kelto::NotNull(info)->Sender;
    if (closed == nullptr || !IsOpened(ViewKeys::COLOSSEO_VIEW))
        return;
    const std::string key = closed->get_Key()->ToUTF8();
    bool over = false;
    for (const char* sub : kSubViews)
        over = over || key == sub;
    if (!over)
        return;
    for (const char* sub : kSubViews)
        if (IsOpened(sub))
            return;
    SetShown(avatarContainer, true);
}

void ColosseoController::FormationCompletedHandler(FormationInfo*)
{
    Write(power, Number(DefencePower()));
}

void ColosseoController::ContentTipHandler(TipInfo* info)
{
    contentTip::ContentTipEventArgs* args = Kelto::NotNull(info)->Args;
    if (args != nullptr && args->Type == contentTip::ContentTipType::COLOSSEO)
        UpdateRedPoint();
}

void ColosseoController::ClickCloseHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_RETURN());
    Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(ViewKeys::COLOSSEO_VIEW));
}

void ColosseoController::ClickRuleHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_OPENUI());
    OpenView(ViewKeys::COLOSSEO_RULE_VIEW);
}

void ColosseoController::ClickRankHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_OPENUI());
    OpenView(ViewKeys::COLOSSEO_RANK_VIEW);
}

void ColosseoController::ClickRecordHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_OPENUI());
    OpenView(ViewKeys::COLOSSEO_RECORD_VIEW);
}

void ColosseoController::ClickExchangeHandler(GameObject*)
{
    basal::domain::FuncSysOwner* features = DomainUtil::get_FuncSysOwner();
    if (features == nullptr || !features->IsOpen(basal::domain::ZuvFuncSys::EXCHANGE))
        return;
    PlaySound(ZuvAudioName::COMMON_OPENUI());
    OpenView(ViewKeys::EXCHANGE_VIEW, Kelto::Box(shop::ShopType::COLOSSEO));
}

void ColosseoController::ClickFormationHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_OPENUI());
    auto* bag = Kelto::New<basal::Attr>();
    bag->Set(Kelto::Str(L::kFormationKindKey), Kelto::Box(static_cast<int32_t>(fighter::FormationID::COLOSSEO_DEF)));
    OpenFormation(bag);
}

void ColosseoController::ClickChangePlayerBtnHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_CLICK());
    const int64_t now = ZuvClock::GetServerTime();
    if (now - refreshTime <= 500)
        return;
    refreshTime = now;
    Service()->RefreshOpponent(nullptr);
}

void ColosseoController::ClickClearCDHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_CLICK());
    auto* params = Kelto::Array<System::Object*>::New(2);
    (*params)[0] = Kelto::Str(L::kColosseoClearCDQuestion);
    (*params)[1] = Kelto::Delegate<void()>::Bind<&ColosseoController::SendSeckillCD>(this);
    main::ConfirmBoxManager::GetInstance()->OpenConfirmBox(main::ConfirmBoxType::DEFAULT_BOX, params);
}

void ColosseoController::SendSeckillCD()
{
    Service()->SeckillCD(nullptr);
}

void ColosseoController::ClickBuyHandler(GameObject*)
{
    OpenBuyBox(ResourcesType::COLOSSEO_CHALLENGE_TIME);
}

void ColosseoController::ClickBuyCoinHandler(GameObject*)
{
    OpenBuyBox(ResourcesType::COIN);
}

void ColosseoPlayerController::Start()
{
    SetOnClick(challengeBtn, Click::Bind<&ColosseoPlayerController::ChallengeHandler>(this));
    SetOnClick(clickPanel, Click::Bind<&ColosseoPlayerController::ClickHandler>(this));
    MainEvents::get_INS()->onGuideOperate->Add(
        MainEvents::E<GuideOperateArgs*>::Handler::Bind<&ColosseoPlayerController::GuideOperateHandler>(this));
}

void ColosseoPlayerController::set_ColosseoPlayer(ColosseoPlayer* value)
{
    player = value;
    IsChange = true;
}

void ColosseoPlayerController::Update()
{
    if (!IsChange)
        return;
    IsChange = false;
    if (player == nullptr)
        return;
    // Another player's name, shown as typed.
    Write(name, vask::widgets::WexoText::EscapeSymbols(player->get_Name()));
    Write(rank, Number(player->Rank));
    Write(power, Number(player->get_Power()));
    Write(level, Number(player->get_Level()));
    if (head != nullptr)
        if (auto* portrait = head->GetComponent<player::PlayerHeadController>())
            portrait->SetIcon(player->GetHeadID(), true);
}

void ColosseoPlayerController::ChallengeHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_CLICK());
    if (CD() > 0)
    {
        MainEvents::get_INS()->onRequestTipBoxOpen->Trigger(this, TipBoxArgs::Create(Kelto::Str(L::kColosseoCDTip), 1.5f));
        return;
    }
    if (Amount(ResourcesType::COLOSSEO_CHALLENGE_TIME) < 1)
        return OpenBuyBox(ResourcesType::COLOSSEO_CHALLENGE_TIME);
    if (player == nullptr)
        return;
    auto* bag = Kelto::New<basal::Attr>();
    bag->Set(Kelto::Str(L::kColosseoTargetKey), Kelto::Box(player->ID));
    bag->Set(Kelto::Str(L::kColosseoPlayerKey), Kelto::Box(player->PlayerID));
    bag->Set(Kelto::Str(L::kFormationKindKey), Kelto::Box(static_cast<int32_t>(fighter::FormationID::COLOSSEO_ATK)));
    OpenFormation(bag);
}

void ColosseoPlayerController::ClickHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_CLICK());
    if (player == nullptr)
        return;
    Kelto::NotNull(Zuv::GetService<server::FormationService>())
        ->GetColosseoTeamInfo(player->ID,
                              server::ResponseCallback::Bind<&ColosseoPlayerController::GetPlayerFormationHandler>(this));
}

void ColosseoPlayerController::GetPlayerFormationHandler(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed() || player == nullptr)
        return;
    if (auto* team = response->GetDTO<dto::TeamInfoDTO>())
        if (fighter::FighterFormation* formation = fighter::FormationRecords::SetTeamFormation(team))
            player->Formation = formation;
    OpenView(ViewKeys::COLOSSEO_RANK_PLAYER_VIEW, player.Get());
}

void ColosseoPlayerController::GuideOperateHandler(GuideInfo* info)
{
    GuideOperateArgs* args = Kelto::NotNull(info)->Args;
    if (args == nullptr || args->get_Type() != basal::ZuvOperationType::CHANLLENGE_COLOSSEO)
        return;
    GuideOperateArgs::ParamList* params = args->get_Param();
    if (params == nullptr || params->get_Count() == 0 || params->get_Item(0) == nullptr)
        return;
    int32_t index = 0;
    if (System::Int32::TryParse(params->get_Item(0), index) && index == Index)
        ChallengeHandler(nullptr);
}
}  // namespace vask::zuv::colosseo

KELTO_DEFINE(vask::zuv::colosseo::ColosseoController)
KELTO_DEFINE(vask::zuv::colosseo::ColosseoPlayerController)
