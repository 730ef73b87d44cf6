// The battle stage's model fixtures: the stage's configuration rows
// (Tests/fixtures/stage/config over the battle's, whose growth rows and rules
// they use) registered where the stage reads them, the context's event set
// and tunable values, and battle descriptions built as the server sends them.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "Tests/vask/zuv/BattleConfigTestSupport.h"
#include "vask/dto/BattlefieldDTO.h"
#include "vask/dto/BattleFormationDTO.h"
#include "vask/dto/BattlerDTO.h"
#include "vask/dto/BattleSkillDTO.h"
#include "vask/dto/BattleTeamDTO.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/rows/ZuvFighterModel.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/battle/BattlefieldModel.h"
#include "vask/zuv/battle/BattleTables.h"
#include "vask/zuv/battle/skill/BuffModel.h"
#include "vask/zuv/battle/skill/EffectModel.h"
#include "vask/zuv/battle/skill/ZuvSkillModel.h"
#include "vask/zuv/battlestage/ZuvBattlestageLiterals.h"
#include "vask/zuv/context/Zuv.h"

namespace stagetest
{
namespace L = LudraLiterals;
using vask::zuv::basal::domain::DomainUtil;

// Root of the stage's own JSON tables. LoadStageConfig loads the whole folder through it and
// StageTable reads single files from it, so both stay on the same rows.
inline std::string StageConfigFolder()
{
    // LUDRA_TEST_FIXTURES has to come from the build. Wrapping it in std::string first is what
    // lets the + join the rest of the path.
    return std::string(LUDRA_TEST_FIXTURES) + "/stage/config";
}

// Item ids of the fixture's rows.
inline constexpr int32_t kGeneral = 1013100001;  // strike (NORMAL, 0), blast (50), mend (30)
inline constexpr int32_t kLord = 1021100001;     // strike, blast
inline constexpr int32_t kBoss = 1028100001;     // strike; shows the boss bars
inline constexpr int32_t kImp = 1028100002;      // strike
inline constexpr int32_t kTotem = 1058100001;
inline constexpr int32_t kStrike = 1015100001;
inline constexpr int32_t kBlast = 1015100002;
inline constexpr int32_t kMend = 1015100003;
inline constexpr int32_t kWard = 1016100001;  // fx_mend; added in ATTACK_START after 30 ms, held 400 ms
inline constexpr int32_t kGlow = 1016100002;  // fx_mend, fx_strike up to level 1; added at the round's end

// Parses one table, named without folder or extension, straight into a package of typed rows. It
// serves the tables whose owners are built directly from their rows, while the item tables go
// through DomainUtil.
template <class T>
vask::zuv::basal::domain::ModelPackage<T>* StageTable(const char* name)
{
    const std::string text = vask::zuv::testing::ReadFixture(StageConfigFolder() + "/" + name + ".json");
    return vask::zuv::util::JsonUtil::ToObject<vask::zuv::basal::domain::ModelPackage<T>>(Kelto::Str(text));
}

// Registers the rows and sets the context's events and values (cell 100 by
// 80, centre distance 50, no slant, the origin's height 1).
inline void LoadStageConfig(vask::zuv::testing::DomainTestHost& host)
{
    using namespace vask::zuv;
    // The item owner goes in ahead of the AddItemModelsByText calls below, which bring the item
    // rows.
    host.Register(Kelto::New<basal::domain::ItemModelOwner>());
    vask::zuv::testing::LoadBattleConfig(host);
    // Same loader, second pass: the stage's folder comes after the battle's defaults, so its rows
    // are laid over them.
    vask::zuv::testing::LoadBattleConfig(host, StageConfigFolder());
    DomainUtil::AddItemModelsByText<fighter::GrowthModel>(Kelto::Str(L::kGrowthTableName));
    DomainUtil::AddItemModelsByText<skill::ZuvSkillModel>(Kelto::Str(battle::tables::Skill()));
    DomainUtil::AddItemModelsByText<skill::ZuvBuffModel>(Kelto::Str(battle::tables::Buff()));
    DomainUtil::AddItemModelsByText<fighter::GeneralModel>(Kelto::Str(L::kGeneralTableName));
    DomainUtil::AddItemModelsByText<fighter::LordModel>(Kelto::Str(L::kLordTableName));
    DomainUtil::AddItemModelsByText<fighter::MonsterModel>(Kelto::Str(L::kMonsterTableName));
    DomainUtil::AddItemModelsByText<fighter::TotemModel>(Kelto::Str(L::kTotemTableName));
    // This owner takes the bare row list out of the package, whereas the effect owner below is
    // created from the package itself.
    host.Register(Kelto::New<battle::BattlefieldModelOwner>(
        StageTable<battle::ZuvBattlefieldModel>(battle::tables::Battlefield())->get_ModelList()));
    host.Register(skill::EffectModelOwner::Create(StageTable<skill::ZuvEffectModel>(battle::tables::Effect())));
    // Each load makes a fresh event set, so handlers added to an earlier one are not on it.
    // Subscribe after this call.
    Zuv::events = Kelto::New<ZuvEvents>();
    auto* values = Kelto::New<basal::Properties>();
    for (auto [key, text] : std::vector<std::pair<const char*, const char*>>{{L::kStageOriginYKey, "1"},
                                                                             {L::kStageCellWidthKey, "100"},
                                                                             {L::kStageCellHeightKey, "80"},
                                                                             {L::kStageCenterDistanceKey, "50"},
                                                                             {L::kStageAngleKey, "0"}})
        values->SetText(Kelto::Str(key), Kelto::Str(text));
    // Published only once all five values are set, so the context does not hold a half-filled set.
    Zuv::valueProperties = values;
}

// Clears just the two context statics that LoadStageConfig set. The rows registered with the host
// are left to the host.
inline void UnloadStageConfig()
{
    vask::zuv::Zuv::events = nullptr;
    vask::zuv::Zuv::valueProperties = nullptr;
}

// The quality each fixture row lists its figure under.
inline int32_t RowQuality(int32_t itemID)
{
    // The lord gives 1, the general 4, and any other id 2, which covers the boss, the imp and the
    // totem. A new fixture row listed under another quality needs its own case here, since Battler
    // copies the result into the description.
    return itemID == kLord ? 1 : itemID == kGeneral ? 4 : 2;
}

// Kept a plain aggregate so that a skill list can be written as {{kStrike, 1}, {kBlast, 2}}; the
// order of the fields is therefore part of its use.
struct SkillLevel
{
    int32_t itemID;
    int32_t level;
};

// One fighter at full health and level 1. The index is taken as given and is not checked against
// the other fighters of the formation.
inline dto::BattlerDTO* Battler(int32_t itemID, int32_t fighterType, int32_t index, int32_t hp,
                                std::initializer_list<SkillLevel> skills = {}, int32_t mp = 0)
{
    auto* b = Kelto::New<dto::BattlerDTO>();
    b->set_itemID(itemID);
    b->set_fighterType(fighterType);
    b->set_index(index);
    // The name follows the index alone, so it is not unique in a battle: in StandardField the
    // lord, the boss and the second wave's imp are all "b0".
    b->set_name(Kelto::Str("b" + std::to_string(index)));
    b->set_hp(hp);
    b->set_maxHP(hp);
    b->set_mp(mp);
    // The maximum is fixed, so an mp of 60, as the general has, means 60 out of 100. Nothing here
    // clamps a larger value.
    b->set_maxMP(100);
    b->set_level(1);
    b->set_quality(RowQuality(itemID));
    // Made even when no skills are passed, so a fighter such as StandardField's totem carries an
    // empty list, not null.
    auto* list = Kelto::New<System::Collections::Generic::List<dto::BattleSkillDTO*>>();
    for (SkillLevel s : skills)
    {
        auto* skill = Kelto::New<dto::BattleSkillDTO>();
        skill->set_itemID(s.itemID);
        skill->set_level(s.level);
        list->Add(skill);
    }
    b->set_skillList(list);
    return b;
}

// One wave of a team. The totem travels in its own field, outside the battler list, and stays null
// when left out.
inline dto::BattleFormationDTO* Formation(std::initializer_list<dto::BattlerDTO*> battlers,
                                          dto::BattlerDTO* totem = nullptr)
{
    auto* f = Kelto::New<dto::BattleFormationDTO>();
    auto* list = Kelto::New<System::Collections::Generic::List<dto::BattlerDTO*>>();
    for (dto::BattlerDTO* b : battlers)
        list->Add(b);
    f->set_battlerList(list);
    f->set_totem(totem);
    return f;
}

// The order of the formations is the order of the waves. In these fixtures camp 1 attacks and camp
// 0 defends.
inline dto::BattleTeamDTO* Team(int32_t camp, std::initializer_list<dto::BattleFormationDTO*> formations)
{
    auto* t = Kelto::New<dto::BattleTeamDTO>();
    t->set_camp(camp);
    auto* list = Kelto::New<System::Collections::Generic::List<dto::BattleFormationDTO*>>();
    for (dto::BattleFormationDTO* f : formations)
        list->Add(f);
    t->set_formationList(list);
    return t;
}

// Every description gets the same battlefieldID, 77, so two fields built in one test cannot be
// told apart by it.
inline dto::BattlefieldDTO* Field(int32_t profileID, std::initializer_list<dto::BattleTeamDTO*> teams,
                                  int32_t battleType = 1)
{
    auto* d = Kelto::New<dto::BattlefieldDTO>();
    d->set_battlefieldID(77);
    d->set_battleType(battleType);
    d->set_profileID(profileID);
    auto* list = Kelto::New<System::Collections::Generic::List<dto::BattleTeamDTO*>>();
    for (dto::BattleTeamDTO* t : teams)
        list->Add(t);
    d->set_battleTeamList(list);
    return d;
}

// Attack: the lord (0) and the general (1). Defence: a boss (0), an imp (3)
// and a totem in wave 1, an imp (0) in wave 2.
inline dto::BattlefieldDTO* StandardField(int32_t profileID = 1, int32_t battleType = 1)
{
    // The fighterType arguments are 1 for the lord, 2 for the general, 3 for the totem and 4 for
    // the boss and imps. The boss and first imp take indices 0 and 3, the totem 4, so indices need
    // not be consecutive.
    return Field(
        profileID,
        {Team(1, {Formation({Battler(kLord, 1, 0, 1000, {{kStrike, 1}}),
                             Battler(kGeneral, 2, 1, 800, {{kStrike, 1}, {kBlast, 2}}, 60)})}),
         Team(0, {Formation({Battler(kBoss, 4, 0, 3000, {{kStrike, 1}}), Battler(kImp, 4, 3, 500, {{kStrike, 1}})},
                            Battler(kTotem, 3, 4, 100)),
                  Formation({Battler(kImp, 4, 0, 500, {{kStrike, 1}})})})},
        battleType);
}
}  // namespace stagetest
