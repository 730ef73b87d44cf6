/*
 * Carries out the operation of a guide step, chosen by its type. Two maps, built together on first
 * use and shared by the static methods, hold an action and a sound flag for each type. Some
 * actions do the work here through views, services and close events; the rest only raise
 * onGuideOperate and leave the work to whoever listens. Arguments arrive as a list of texts that
 * each action reads by position. Starting a battle takes two stages, a request and its callback,
 * with a loading display between them.
 */
#include "vask/zuv/guide/ZuvOperation.h"

#include "Runtime/Kelto/System/Number.h"
#include "vask/zuv/basal/Attr.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/rows/CampaignEnums.h"
#include "vask/zuv/basal/rows/FighterModel.h"
#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/basal/shared/ConfirmBoxManager.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/battle/LocalBattleService.h"
#include "vask/zuv/common/hosts/ZuvUI.h"
#include "vask/zuv/common/ZuvTab.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/fighter/module/FighterUpgradeManager.h"
#include "vask/zuv/fighter/module/ZuvFighterLiterals.h"
#include "vask/zuv/formation/FormationEvents.h"
#include "vask/zuv/formation/FormationIDS.h"
#include "vask/zuv/formation/FormationOwner.h"
#include "vask/zuv/formation/ZuvFormationLiterals.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/shop/ShopTypes.h"
#include "vask/zuv/treasurebox/TreasureBox.h"
#include "vask/zuv/trial/Trial.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::basal
{
namespace L = LudraLiterals;
using domain::DomainUtil;
using T = ZuvOperationType;
using Params = ZuvOperation::Params;

namespace
{
// The list is checked only when an argument is read, so operations without arguments can be run
// with a null list.
System::String* Arg(Params* param, int32_t index)
{
    return Kelto::NotNull(param)->get_Item(index);
}
int32_t Decimal(Params* param, int32_t index)
{
    return System::Int32::Parse(Arg(param, index));
}
// Arguments name enum values by their text; the caller picks the enum, as the text alone does not
// tell which one is meant.
template <class E>
E Named(Params* param, int32_t index)
{
    return util::Enums::ToEnum<E>(Arg(param, index));
}
ViewManager* OperationViews()
{
    return Kelto::NotNull(Zuv::get_ViewManager());
}
// The screens carry these out themselves.
void RaiseGuideEvent(ZuvOperationType type, Params* param)
{
    MainEvents::get_INS()->onGuideOperate->Trigger(Zuv::get_GuideManager(), GuideOperateArgs::Create(type, param));
}
// Both upgrade operations, star and quality, act on the lord, so their steps need no fighter id
// among the arguments.
int64_t LordID()
{
    return Kelto::NotNull(Kelto::NotNull(DomainUtil::get_Player())->GetLord())->get_ID();
}
// Looked up when an action runs and not when the maps are built, so the maps do not hold on to a
// service.
template <class S>
S* ServiceOf()
{
    return Kelto::NotNull(Zuv::GetService<S>());
}
}  // namespace

void ZuvOperation::EnsureMaps()
{
    // One test covers both maps, because they are assigned together at the very end.
    if (operationMap != nullptr)
        return;
    auto* operations = Kelto::New<OperationMap>();
    auto* music = Kelto::New<MusicMap>();
    // The one place that fills the maps, so a type cannot get an action without a sound flag.
    auto add = [&](ZuvOperationType type, bool sound, auto action) {
        operations->Add(type, Operation::FromLambda(action));
        music->Add(type, ED1<bool>::N(sound));
    };
    // Handed to the screens, with or without the step's sound.
    auto screen = [&](ZuvOperationType type, bool sound) {
        // The type is captured by value: the action receives only the arguments, and it outlives
        // this call.
        add(type, sound, [type](Params* param) { RaiseGuideEvent(type, param); });
    };

    add(T::OPEN_VIEW, true, [](Params* p) { OperationViews()->OpenView(Arg(p, 0), nullptr); });
    add(T::CLOSE_VIEW, true, [](Params* p) { OperationViews()->CloseView(Arg(p, 0)); });
    screen(T::OPEN_MENU, false);
    // Reads the box type by name from the first argument and opens the box as a free one.
    add(T::OPEN_TREASURE_BOX, true, [](Params* p) { OpenTreasureBox(Named<treasurebox::TreasureBoxType>(p, 0), true); });
    screen(T::UPGRADE_SKILL, false);
    // Two arguments in fixed order: the campaign type's name, then the level's id as a decimal
    // number.
    add(T::CHOOSE_CAMPAIGN, true, [](Params* p) { ChooseCampaign(Arg(p, 0), Decimal(p, 1)); });
    add(T::CHANLLENGE_CAMPAIGN, true, [](Params* p) { ChanllengnCampaign(Decimal(p, 0)); });
    add(T::START_BATTLE, true, [](Params*) { StartBattle(); });
    add(T::EXIT_BATTLE, true, [](Params*) { ServiceOf<battle::LocalBattleService>()->Close(); });
    screen(T::CHOOSE_EQUIP, false);
    screen(T::PUT_ON_EQUIP, false);
    add(T::UPGRADE_STAR, true, [](Params*) { ServiceOf<server::FighterService>()->UpgradeStar(LordID(), nullptr); });
    add(T::OPEN_BUY_COIN_VIEW, true, [](Params*) { OpenBuyCoinBox(); });
    screen(T::BUY_COIN, false);
    add(T::UPGRADE_QUALITY, true, [](Params*) { ServiceOf<server::FighterService>()->UpgradeQuality(LordID(), nullptr); });
    add(T::CLOSE_UPGRADE_VIEW, false, [](Params*) {
        // The same event serves CLOSE_POP_BOX_VIEW further down; the two differ in the number they
        // pass, 100 here and 1 there.
        MainEvents::get_INS()->onRequestPopBoxClose->Trigger(Zuv::get_GuideManager(), RequestPopBoxCloseArgs::Create(100));
    });
    screen(T::PUT_ON_FORMATION, false);
    add(T::GET_MISSION_AWARD, true, [](Params* p) { ServiceOf<server::MissionService>()->ReceiveMissionReward(Decimal(p, 0), nullptr); });
    screen(T::OPEN_SIGN_VIEW, false);
    screen(T::GET_SIGN_AWARD, false);
    // The first argument names the tab group and the second is a number within it, so a list of a
    // group name and "2" selects tab 2 of that group.
    add(T::OPEN_TAB, true, [](Params* p) {
        const common::ZuvTabType group = Named<common::ZuvTabType>(p, 0);
        main::ZuvTabManager::Get()->SelectTab(group, Decimal(p, 1));
    });
    // The shop type travels boxed, as the view's opening argument; the trial and exchange views
    // are opened the same way.
    add(T::OPEN_SHOP_VIEW, true, [](Params* p) { OperationViews()->OpenView(Kelto::Str(ViewKeys::SHOP_VIEW), Kelto::Box(Named<shop::ShopType>(p, 0))); });
    add(T::OPEN_TRIAL_VIEW, true,
        [](Params* p) { OperationViews()->OpenView(Kelto::Str(ViewKeys::TRIAL_VIEW), Kelto::Box(Named<trial::TrialClassify>(p, 0))); });
    screen(T::CHOOSE_TRAIL, false);
    screen(T::CHOOSE_CAMPAIGN_TYPE, false);
    screen(T::CHANLLENGE_TOTEM_SECRET, false);
    screen(T::USE_SKILL, false);
    screen(T::CLOSE_MISSION_AWARD_UI, false);
    add(T::OPEN_EXCHANGE_VIEW, true,
        [](Params* p) { OperationViews()->OpenView(Kelto::Str(ViewKeys::EXCHANGE_VIEW), Kelto::Box(Named<shop::ShopType>(p, 0))); });
    // Handed to the screens but with the step's sound, like CLOSE_CALL_FIGHTER_VIEW below; the
    // other handed-over types are silent.
    screen(T::DO_MISSION, true);
    screen(T::ONE_KEY_PUT_ON_EQUIP, false);
    add(T::CLOSE_POP_BOX_VIEW, true, [](Params*) {
        MainEvents::get_INS()->onRequestPopBoxClose->Trigger(Zuv::get_GuideManager(), RequestPopBoxCloseArgs::Create(1));
    });
    add(T::CLOSE_ALL_UI, false, [](Params*) { OperationViews()->CloseAllPanels(); });
    add(T::CLOSE_CONFIRM_VIEW, false, [](Params*) {
        MainEvents::get_INS()->onRequestConfirmBoxClose->Trigger(Zuv::get_GuideManager(), Kelto::New<vask::core::EventArgs>());
    });
    add(T::CALL_FIGHTER, true, [](Params* p) {
        auto* owner = Kelto::NotNull(DomainUtil::get_FighterOwner());
        // The first argument names the item type to choose from. The first fighter in the list is
        // recruited; with a null or empty list nothing is requested.
        fighter::FighterOwner::Models* uncalled = owner->GetUnCallFighterList(Named<domain::ZuvItemType>(p, 0));
        if (uncalled == nullptr || uncalled->get_Count() == 0)
            return;
        ServiceOf<server::FighterService>()->Recruit(Kelto::NotNull(uncalled->get_Item(0))->get_ItemID(), nullptr);
    });
    add(T::UPGRADE_FIVE_LEVEL, false, [](Params*) { fighter::FighterUpgradeManager::GetInstance()->UpgradeFiveLevel(); });
    screen(T::CLOSE_CALL_FIGHTER_VIEW, true);
    screen(T::MOD_UP_CAMPAIGN, false);
    screen(T::NEXT_MAP, false);
    screen(T::SWITCH_BATTLE_SPEED, false);
    screen(T::CHANLLENGE_COLOSSEO, false);
    screen(T::AUTO_FIGHT, false);
    screen(T::UPGRADE_POWER, false);
    // Assigned only when both are complete, so the test at the top cannot take half-filled maps
    // for finished ones.
    operationMap = operations;
    playMusicMap = music;
}

// The action runs before this returns, so events it raises come ahead of whatever the caller does
// next. Answers to service requests may still arrive later.
void ZuvOperation::DoGuideOpertion(ZuvOperationType self, Params* param)
{
    EnsureMaps();
    operationMap->get_Item(self)->Invoke(param);
}

// Answers from the flag alone and does not run the operation. It may be asked first, since it
// builds the maps as well.
bool ZuvOperation::NeedMusic(ZuvOperationType self)
{
    EnsureMaps();
    return playMusicMap->get_Item(self)->V1;
}

void ZuvOperation::OpenTreasureBox(treasurebox::TreasureBoxType type, bool free)
{
    // Noted on the owner before the request goes out, so the type is already there when the answer
    // comes.
    Kelto::NotNull(DomainUtil::get_TreasureBoxOwner())->OpenBoxType = type;
    ServiceOf<server::TreasureBoxService>()->OpenBox(static_cast<int32_t>(type), free, nullptr);
}

void ZuvOperation::ChooseCampaign(System::String* type, int32_t itemID)
{
    util::Enums::ToEnum<campaign::CampaignType>(type);
    // The view is given the level's row from the tables, not its id.
    OperationViews()->OpenView(Kelto::Str(ViewKeys::CHALLENGE_VIEW), DomainUtil::GetModel<campaign::ZuvCampaignLevelsModel>(itemID));
}

void ZuvOperation::OpenBuyCoinBox()
{
    // The box takes its parameters as an array; here the single entry says that coins are to be
    // bought.
    auto* params = main::ConfirmBoxManager::Params::New(1);
    (*params)[0] = Kelto::Box(domain::ResourcesType::COIN);
    main::ConfirmBoxManager::GetInstance()->OpenConfirmBox(main::ConfirmBoxType::BUY_RES_BOX, params);
}

void ZuvOperation::ChanllengnCampaign(int32_t itemID)
{
    // The same bag the level challenge panel opens the formation with.
    auto* bag = Kelto::New<Attr>();
    bag->Set(Kelto::Str(L::kCampaignLevelKey), Kelto::Box(itemID));
    // Cast to a plain integer before boxing, so the bag holds an int32 like the level id beside it
    // and not a boxed enum.
    bag->Set(Kelto::Str(L::kFormationKindKey), Kelto::Box(static_cast<int32_t>(fighter::FormationID::CAMPAIGN)));
    Kelto::NotNull(DomainUtil::get_FormationOwner())->OpenFormation(bag);
}

void ZuvOperation::StartBattle()
{
    // Needs a current formation: its id and the owner's stored parameters make up the request.
    auto* owner = Kelto::NotNull(DomainUtil::get_FormationOwner());
    formation::FormationIDS::RequestBattle(Kelto::NotNull(owner->GetCurFormation())->GetFormationID(), owner->GetParam(),
                                           formation::FormationIDS::Callback::Bind<&ZuvOperation::RequestBattleCallback>());
    // The callback hides the loading by this same tag, so the two must stay alike.
    OperationViews()->ShowLoading(Kelto::Str(L::kStageLoadingTag));
    // Sound is optional here: without an audio manager the battle is requested all the same.
    if (Zuv::AudioManager != nullptr)
        Zuv::AudioManager->StopAllAudio();
}

void ZuvOperation::RequestBattleCallback(ZuvResponse* response)
{
    // A null response counts as a failure. Failure takes the loading away so the player can go on;
    // success leaves it up and announces the completed formation.
    if (response != nullptr && response->get_Succeed())
    {
        auto* owner = DomainUtil::get_FormationOwner();
        formation::FormationEvents::get_INS()->onFormationCompleted->Trigger(owner, nullptr);
    }
    else
        OperationViews()->HideLoading(Kelto::Str(L::kStageLoadingTag));
}
}  // namespace vask::zuv::basal

KELTO_DEFINE(vask::zuv::basal::ZuvOperation)
