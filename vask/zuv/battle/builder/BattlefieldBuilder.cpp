/*
 * Turns a battle description into a ready battlefield: teams by camp, their formations, and in
 * them the battlers with stats, skills and drop awards. The field's Build walks the lists from the
 * outside in and runs a fresh BattlerBuilder for each battler, which needs its formation and
 * message set before its own Build, as that reads both without a check. Each formation exists
 * before its battlers because they take their id and camp from it. Bad input raises an
 * ArgumentException in the middle of the walk, so the caller gets a whole field or none.
 */
#include "vask/zuv/battle/builder/BattlefieldBuilder.h"

#include <string>

#include "vask/dto/AwardDTO.h"
#include "vask/dto/BattlefieldDTO.h"
#include "vask/dto/BattleFormationDTO.h"
#include "vask/dto/BattlerDTO.h"
#include "vask/dto/BattleSkillDTO.h"
#include "vask/dto/BattleTeamDTO.h"
#include "vask/dto/DropAwardDTO.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/rows/FighterModel.h"
#include "vask/zuv/basal/rows/FighterSkillInfo.h"
#include "vask/zuv/battle/BattleTeam.h"
#include "vask/zuv/battle/BattleUtil.h"
#include "vask/zuv/battle/DropAward.h"
#include "vask/zuv/battle/FighterTypes.h"
#include "vask/zuv/battle/ZuvBattlefield.h"
#include "vask/zuv/battle/ZuvBattler.h"
#include "vask/zuv/battle/ZuvBattleSkill.h"

namespace vask::zuv::battle::builder
{
namespace
{
// The list's count, 0 when absent; past the bound the build is refused.
template <class T>
int32_t Bounded(System::Collections::Generic::List<T>* list, int32_t bound, const char* name)
{
    // An absent list counts as empty here, which suits optional parts such as skills and drops.
    // The bound is checked before the caller's loop starts, so an oversized list is never walked.
    const int32_t n = list != nullptr ? list->get_Count() : 0;
    if (n > bound)
        Kelto::Raise<System::ArgumentException>(std::string("The battle description's ") + name + " holds " +
                                                std::to_string(n) + " entries, more than " + std::to_string(bound));
    return n;
}

// The same for a list the description must carry: an absent one refuses the
// build, and no battle opens from a description missing part of a side.
template <class T>
int32_t Required(System::Collections::Generic::List<T>* list, int32_t bound, const char* name)
{
    // Only absence is refused: a list that is present but empty passes with 0.
    if (list == nullptr)
        Kelto::Raise<System::ArgumentException>(std::string("The battle description carries no ") + name);
    const int32_t n = list->get_Count();
    if (n > bound)
        Kelto::Raise<System::ArgumentException>(std::string("The battle description's ") + name + " holds " +
                                                std::to_string(n) + " entries, more than " + std::to_string(bound));
    return n;
}

ZuvBattler* MakeBattler(BattleFormation* formation, dto::BattlerDTO* message, ZuvBattlefield* field)
{
    return BattlerBuilder::Create()->SetFormation(formation)->SetBattlerDTO(message)->SetBattlefield(field)->Build();
}
}  // namespace

BattlefieldBuilder* BattlefieldBuilder::SetBattlefieldDTO(dto::BattlefieldDTO* message)
{
    battlefieldDTO = Kelto::NotNull(message);
    return this;
}

ZuvBattlefield* BattlefieldBuilder::Build()
{
    auto* field = Kelto::New<ZuvBattlefield>();
    field->battlefieldID = battlefieldDTO->get_battlefieldID();
    field->type = static_cast<BattleType>(battlefieldDTO->get_battleType());
    auto* teams = battlefieldDTO->get_battleTeamList();
    for (int32_t t = 0, nt = Required(teams, kMaxTeams, "team list"); t < nt; ++t)
    {
        dto::BattleTeamDTO* teamMessage = Kelto::NotNull(teams->get_Item(t));
        // Every number other than ATTACK's is read as DEFEND, so an unknown camp is not an error
        // here.
        const Camp camp = teamMessage->get_camp() == static_cast<int32_t>(Camp::ATTACK) ? Camp::ATTACK : Camp::DEFEND;
        auto* team = Kelto::New<BattleTeam>(camp, teamMessage->get_teamID());
        auto* formations = teamMessage->get_formationList();
        for (int32_t f = 0, nf = Required(formations, kMaxFormations, "formation list"); f < nf; ++f)
        {
            dto::BattleFormationDTO* formationMessage = Kelto::NotNull(formations->get_Item(f));
            // Takes two numbers: f, the place in the message's list, and the id from the message,
            // from which the battlers' ids are made.
            auto* formation = Kelto::New<BattleFormation>(camp, f, formationMessage->get_formationID());
            auto* battlers = formationMessage->get_battlerList();
            for (int32_t b = 0, nb = Required(battlers, kMaxBattlers, "battler list"); b < nb; ++b)
                formation->AddBattler(MakeBattler(formation, Kelto::NotNull(battlers->get_Item(b)), field));
            // The totem is optional and joins after the listed battlers. A formation with nothing
            // but a totem must still carry its battler list, even an empty one.
            if (dto::BattlerDTO* totem = formationMessage->get_totem())
                formation->AddBattler(MakeBattler(formation, totem, field));
            team->AddFormation(formation);
        }
        // One slot for each camp: a later team of the same camp takes the place of an earlier one.
        if (camp == Camp::ATTACK)
            field->attackTeam = team;
        else
            field->defendTeam = team;
    }
    return field;
}

BattlerBuilder* BattlerBuilder::SetFormation(BattleFormation* value)
{
    formation = Kelto::NotNull(value);
    return this;
}

BattlerBuilder* BattlerBuilder::SetBattlerDTO(dto::BattlerDTO* value)
{
    message = Kelto::NotNull(value);
    return this;
}

BattlerBuilder* BattlerBuilder::SetBattlefield(ZuvBattlefield* value)
{
    // Stored without a null check, unlike the formation and the message, which Build reads from.
    battlefield = value;
    return this;
}

int32_t BattlerBuilder::Comparator(DropAward* a, DropAward* b)
{
    // Sorts downwards by life: for a at 800 and b at 500 the result is -300, so a comes first.
    return b->get_HP() - a->get_HP();
}

ZuvBattler* BattlerBuilder::Build()
{
    dto::BattlerDTO* m = message;
    const int32_t index = m->get_index();
    // Checked before anything is made, because the index goes into both the battler's id and its
    // place on the grid.
    if (!BattleUtil::HasPosition(index))
        Kelto::Raise<System::ArgumentException>("Battler " + std::to_string(m->get_battlerID()) +
                                                " stands at index " + std::to_string(index) +
                                                ", which has no place on the grid");
    auto* fighterModel = basal::domain::DomainUtil::GetModel<fighter::FighterModel>(m->get_itemID());
    if (fighterModel == nullptr)
        Kelto::Raise<System::ArgumentException>("No fighter row for item " + std::to_string(m->get_itemID()));
    const auto fighterType = static_cast<basal::domain::FighterType>(m->get_fighterType());
    // The factory picks the object by fighter type, so the type is read from the message first and
    // then also stored on the battler.
    ZuvBattler* b = FighterTypes::CreateBattler(fighterType);
    b->fighterType = fighterType;
    b->fighterModel = fighterModel;
    // Formation 101 with index 3 gives 10103. Ids stay distinct between formations as long as the
    // index is below 100. The message's own battler id is kept apart, in sBattlerID.
    b->id = formation->get_ID() * 100 + index;
    b->camp = formation->get_Camp();
    b->itemID = m->get_itemID();
    b->level = m->get_level();
    b->positionIndex = index;
    b->position = BattleUtil::Index2Position(index);
    b->name = m->get_name();
    // A totem's life and cap are fixed at 10000 whatever the message says, while its other values,
    // lowestHP included, still come from the message.
    const bool totem = b->fighterType == basal::domain::FighterType::TOTEM;
    b->hp = totem ? 10000 : m->get_hp();
    b->maxHP = totem ? 10000 : m->get_maxHP();
    b->mp = m->get_mp();
    b->maxMP = m->get_maxMP();
    b->lowestHP = m->get_lowestHP();
    b->attack = m->get_attack();
    b->phyDefend = m->get_phyDefend();
    b->magDefend = m->get_magDefend();
    b->attackSpeed = m->get_attackSpeed();
    b->crit = m->get_crit();
    b->critDamage = m->get_critDamage();
    b->critDamagePct = m->get_critDamagePct();
    b->stab = m->get_stab();
    b->decrit = m->get_decrit();
    b->hit = m->get_hit();
    b->avoid = m->get_avoid();
    b->block = m->get_block();
    b->strike = m->get_strike();
    b->cure = m->get_cure();
    b->beCure = m->get_beCure();
    b->damageIncPct = m->get_damageIncPct();
    b->damageRedPct = m->get_damageRedPct();
    b->damageInc = m->get_damageInc();
    b->damageRed = m->get_damageRed();
    b->hpRevert = m->get_hpRevert();
    b->mpRevert = m->get_mpRevert();
    b->phyDamIncPct = m->get_phyDamIncPct();
    b->magDamIncPct = m->get_magDamIncPct();
    b->phyDamRedPct = m->get_phyDamRedPct();
    b->magDamRedPct = m->get_magDamRedPct();
    b->phyDamInc = m->get_phyDamInc();
    b->magDamInc = m->get_magDamInc();
    b->phyDamRed = m->get_phyDamRed();
    b->magDamRed = m->get_magDamRed();
    b->mpRevertRound = m->get_mpRevertRound();
    b->sBattlerID = m->get_battlerID();
    b->battlefield = battlefield;

    // Skills in the fighter row's order; a later message of an id replaces
    // an earlier one.
    auto* skills = m->get_skillList();
    const int32_t ns = Bounded(skills, BattlefieldBuilder::kMaxSkills, "skill list");
    auto* infos = fighterModel->GetSkillInfoList();
    // The fighter row leads and the message only grants: with a row of A, B, C and a message of C,
    // A the battler gets A, then C. A skill that the row does not list is left out without an
    // error. The inner loop runs to its end on purpose, since stopping at the first match would
    // keep the earlier message.
    for (int32_t i = 0, ni = infos != nullptr ? infos->get_Count() : 0; i < ni; ++i)
    {
        const int32_t itemID = Kelto::NotNull(infos->get_Item(i))->get_ItemID();
        dto::BattleSkillDTO* granted = nullptr;
        for (int32_t j = 0; j < ns; ++j)
            if (Kelto::NotNull(skills->get_Item(j))->get_itemID() == itemID)
                granted = skills->get_Item(j);
        if (granted != nullptr)
            b->skillList->Add(BattleSkillBuilder::Create()->SetBattleSkillDTO(granted)->Build());
    }

    auto* drops = m->get_dropAwardList();
    const int32_t nd = Bounded(drops, BattlefieldBuilder::kMaxDrops, "drop award list");
    // An absent list leaves dropAwardList as the factory made it, while an empty one sets an empty
    // list.
    if (drops != nullptr)
    {
        auto* list = Kelto::New<ZuvBattlerEventArgs::DropAwards>();
        for (int32_t i = 0; i < nd; ++i)
        {
            dto::DropAwardDTO* drop = Kelto::NotNull(drops->get_Item(i));
            auto* awards = Kelto::New<DropAward::Awards>();
            auto* records = drop->get_dropAwardList();
            // Stricter than the list around it: a battler may have no drops, but each drop it has
            // must carry its awards.
            for (int32_t j = 0, nr = Required(records, BattlefieldBuilder::kMaxDrops, "drop's award list"); j < nr; ++j)
                awards->Add(Kelto::New<basal::domain::Award>(Kelto::NotNull(records->get_Item(j))));
            // Insertion keeps equal thresholds in message order.
            DropAward* award = DropAward::Create(drop->get_hp(), awards);
            int32_t at = list->get_Count();
            // Walks back past lower thresholds only. For 500, 800, 500 the 800 moves ahead of the
            // first 500 (500 against 800 gives 300), and the last 500 stops behind the first (0),
            // which leaves 800, 500, 500.
            while (at > 0 && Comparator(list->get_Item(at - 1), award) > 0)
                --at;
            list->Insert(at, award);
        }
        b->dropAwardList = list;
    }
    return b;
}
}  // namespace vask::zuv::battle::builder

KELTO_DEFINE(vask::zuv::battle::builder::BattlefieldBuilder)
KELTO_DEFINE(vask::zuv::battle::builder::BattlerBuilder)
