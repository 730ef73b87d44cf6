#include "vask/zuv/fighter/module/FighterConfig.h"

#include "Runtime/Literals/LiteralRegistry.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/server/ZuvServer.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/battlestage/BattleResultScreens.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/model/GrowthModel.h"
#include "vask/zuv/fighter/model/ZuvFighterModel.h"
#include "vask/zuv/fighter/model/ZuvMonsterTeamModel.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/module/FighterEventHandler.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/fighter/module/FighterSOHandler.h"
#include "vask/zuv/main/shared/AudioManager.h"
#include "vask/zuv/package/GoodsModel.h"

namespace vask::zuv::fighter
{
namespace L = LudraLiterals;
using basal::domain::DomainUtil;

System::String* FighterAssetBundleName::get_BASIC()
{
    return Kelto::Str(L::kFighterBundle);
}

System::String* FighterAssetBundleName::get_Icon()
{
    return Kelto::Str(L::kFighterIconBundle);
}

void FighterConfig::LoadDomains(DomainPhase::Registration* registration)
{
    DomainUtil::AddItemModelsByText<GrowthModel>(Kelto::Str(L::kGrowthTableName));
    DomainUtil::AddItemModelsByText<DramaFighterModel>(Kelto::Str(L::kDramaFighterTableName));
    DomainUtil::AddItemModelsByText<GeneralModel>(Kelto::Str(L::kGeneralTableName));
    DomainUtil::AddItemModelsByText<LordModel>(Kelto::Str(L::kLordTableName));
    DomainUtil::AddItemModelsByText<TotemModel>(Kelto::Str(L::kTotemTableName));
    DomainUtil::AddItemModelsByText<MonsterModel>(Kelto::Str(L::kMonsterTableName));
    DomainUtil::AddItemModelsByText<module::fighter::ZuvMonsterTeamModel>(Kelto::Str(L::kMonsterTeamTableName));
    DomainPhase::Register(registration, Kelto::New<FighterOwner>());
}

namespace
{
// The victory screen stands below the roster and asks it through these.
battlestage::ResultFighter* ResultFighterOf(int32_t itemID)
{
    FighterOwner* roster = DomainUtil::GD<FighterOwner>();
    if (roster == nullptr || !roster->HasFighter(itemID))
        return nullptr;
    Fighter* fighter = roster->GetFighter(itemID);
    auto* shown = Kelto::New<battlestage::ResultFighter>();
    shown->Level = fighter->get_Level();
    shown->OldLevel = fighter->get_OldLevel();
    shown->TopLevel = fighter->get_TopLevel();
    shown->Star = fighter->get_Star();
    shown->Quality = fighter->get_Quality();
    shown->Exp = fighter->get_Exp();
    shown->OldExp = fighter->get_OldExp();
    shown->MaxExp = fighter->get_MaxExp();
    shown->Model = fighter->get_Model();
    return shown;
}

// 1 when one of the listed fighters the player owns can wear the goods, 0
// when the player owns listed ones but none can, -1 when the player owns none.
int32_t WearableByRoster(basal::domain::Award* award)
{
    FighterOwner* roster = DomainUtil::GD<FighterOwner>();
    auto* goods = dynamic_cast<package::GoodsModel*>(Kelto::NotNull(award)->GetModel());
    if (roster == nullptr || goods == nullptr)
        return -1;
    int32_t answer = -1;
    package::GoodsModel::Texts* aliases = goods->GetFighterAliasHashList();
    for (int32_t i = 0; aliases != nullptr && i < aliases->get_Count(); ++i)
    {
        basal::domain::ItemModel* row = nullptr;
        basal::domain::ItemModelOwner* registry = Kelto::NotNull(DomainUtil::get_ItemModelOwner());
        if (!registry->TryGetModel(aliases->get_Item(i), row) || row == nullptr || !roster->HasFighter(row->get_ItemID()))
            continue;
        if (roster->GetFighter(row->get_ItemID())->EquipSatisfy(award->get_ItemID()))
            return 1;
        answer = 0;
    }
    return answer;
}
}  // namespace

void FighterConfig::ConfigEventHandler()
{
    Config::ConfigEventHandler();
    Zuv::AddEventHandler(Kelto::New<FighterEventHandler>());
    battlestage::ResultFighter::lookup = battlestage::ResultFighter::Lookup::FromLambda(&ResultFighterOf);
    battlestage::BattleAwardItemController::wearCheck =
        battlestage::BattleAwardItemController::WearCheck::FromLambda(&WearableByRoster);
}

basal::Config::Steps* FighterConfig::ConfigDomainAsync()
{
    Config::ConfigDomainAsync();
    return DomainPhase::Run(DomainPhase::Loader::FromLambda(&LoadDomains));
}

void FighterConfig::ConfigSOHandler()
{
    Config::ConfigSOHandler();
    Kelto::NotNull(Zuv::get_Server())->AddSOHandler(Kelto::New<FighterSOHandler>());
}

basal::Config::Steps* FighterConfig::ConfigViewAsync()
{
    Config::ConfigViewAsync();
    return RegisterViews(Zuv::get_ViewManager());
}

Kelto::Enumerator FighterConfig::RegisterViews(basal::ViewManager* views)
{
    using basal::ViewKeys;
    Kelto::Ref<basal::ViewManager> manager = Kelto::NotNull(views);
    manager->Register(Kelto::New<basal::View>(
        Kelto::Str(ViewKeys::FIGHTER_RECEIVE_VIEW),
        Kelto::New<basal::PrefabViewRootLoader>(FighterAssetBundleName::get_BASIC(), Kelto::Str(L::kFighterReceivePrefab)),
        basal::ViewType::BOX));
    co_yield nullptr;
    manager->Register(Kelto::New<basal::View>(
        Kelto::Str(ViewKeys::GENERAL_VIEW),
        Kelto::New<basal::PrefabViewRootLoader>(FighterAssetBundleName::get_BASIC(), Kelto::Str(L::kFighterGeneralPrefab))));
    co_yield nullptr;
    manager->Register(Kelto::New<basal::View>(
        Kelto::Str(ViewKeys::TOTEM_VIEW),
        Kelto::New<basal::PrefabViewRootLoader>(FighterAssetBundleName::get_BASIC(), Kelto::Str(L::kFighterTotemPrefab))));
}

void FighterAudioUtil::PlaySelectAudio(Fighter* fighter)
{
    System::String* name = Kelto::NotNull(fighter)->GetFighterAudioName();
    if (System::String::IsNullOrEmpty(name) || Zuv::AudioManager == nullptr)
        return;
    Zuv::AudioManager->PlayAudio(name, true);
}
}  // namespace vask::zuv::fighter

KELTO_DEFINE(vask::zuv::fighter::FighterAssetBundleName)
KELTO_DEFINE(vask::zuv::fighter::FighterConfig)
KELTO_DEFINE(vask::zuv::fighter::FighterAudioUtil)
