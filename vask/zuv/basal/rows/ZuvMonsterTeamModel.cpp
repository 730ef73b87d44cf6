/*
 * Keeps an enemy team's waves and music triggers and works out its last monsters and its award
 * preview from them. The setters build a new list completely before they store it. Gender, battle
 * type and monster aliases stay texts and are resolved at each call, so the monster rows have to
 * be registered by the time GetLastMonsterList runs, not when the team is loaded.
 */
#include "vask/zuv/basal/rows/ZuvMonsterTeamModel.h"

#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/rows/ZuvFighterModel.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::module::fighter
{
namespace
{
bool IsEmptyPosition(System::String* alias)
{
    return alias != nullptr && alias->ToUTF8() == LudraLiterals::kMonsterTeamEmptyPosition;
}

bool HasMonster(MonsterTeamModel::Texts* wave)
{
    // A null wave counts as one without positions, and a single alias other than the marker is
    // enough.
    for (int32_t i = 0, n = wave != nullptr ? wave->get_Count() : 0; i < n; ++i)
        if (!IsEmptyPosition(wave->get_Item(i)))
            return true;
    return false;
}
}  // namespace

void ZuvMonsterTeamModel::Ctor()
{
    // The getter and HasBGMTrigger use this list without a null check, so it starts empty, and the
    // setter stores an empty list for null.
    bgmTriggers = Kelto::New<Numbers>();
}

void ZuvMonsterTeamModel::set_MonsterList(Waves* value)
{
    if (value == nullptr)
    {
        monsterList = nullptr;
        return;
    }
    auto* copy = Kelto::New<Waves>();
    for (int32_t i = 0, n = value->get_Count(); i < n; ++i)
    {
        Texts* wave = value->get_Item(i);
        auto* waveCopy = wave != nullptr ? Kelto::New<Texts>() : nullptr;
        for (int32_t j = 0, m = wave != nullptr ? wave->get_Count() : 0; j < m; ++j)
            waveCopy->Add(wave->get_Item(j));
        // A null wave stays in its place as null, so the later waves keep their numbers.
        copy->Add(waveCopy);
    }
    monsterList = copy;
}

MonsterTeamModel::Numbers* ZuvMonsterTeamModel::get_BGMTriggerList()
{
    auto* values = Kelto::New<Numbers>();
    for (int32_t i = 0, n = bgmTriggers->get_Count(); i < n; ++i)
        values->Add(bgmTriggers->get_Item(i));
    return values;
}

void ZuvMonsterTeamModel::set_BGMTriggerList(Numbers* value)
{
    // The waves 3, 1, 3 are kept as 3, 1.
    auto* distinct = Kelto::New<Numbers>();
    for (int32_t i = 0, n = value != nullptr ? value->get_Count() : 0; i < n; ++i)
        if (!distinct->Contains(value->get_Item(i)))
            distinct->Add(value->get_Item(i));
    bgmTriggers = distinct;
}

basal::domain::Gender ZuvMonsterTeamModel::get_Gender()
{
    return util::Enums::ToEnum<basal::domain::Gender>(Gender);
}

battle::BattleType ZuvMonsterTeamModel::get_BattleType()
{
    return util::Enums::ToEnum<battle::BattleType>(BattleType);
}

MonsterTeamModel::Monsters* ZuvMonsterTeamModel::GetLastMonsterList()
{
    auto* monsters = Kelto::New<Monsters>();
    // With the waves {wolf}, {--, bear} and {--, --} the last is skipped and the answer is {null,
    // bear}.
    for (int32_t w = monsterList != nullptr ? monsterList->get_Count() - 1 : -1; w >= 0; --w)
    {
        Texts* wave = monsterList->get_Item(w);
        if (!HasMonster(wave))
            continue;
        // HasMonster is false for a null wave, so this one can be read unchecked.
        for (int32_t i = 0, n = wave->get_Count(); i < n; ++i)
        {
            System::String* alias = wave->get_Item(i);
            monsters->Add(IsEmptyPosition(alias)
                              ? nullptr
                              : basal::domain::DomainUtil::GetModel<zuv::fighter::MonsterModel>(alias));
        }
        break;
    }
    return monsters;
}

bool ZuvMonsterTeamModel::HasBGMTrigger(int32_t wave)
{
    return bgmTriggers->Contains(wave);
}
MonsterTeamModel::Awards* ZuvMonsterTeamModel::GetPreviewAwardList()
{
    auto* awards = Kelto::New<Awards>();
    for (int32_t i = 0, n = PreviewAwardList != nullptr ? PreviewAwardList->get_Count() : 0; i < n; ++i)
        awards->Add(Kelto::New<basal::domain::Award>(PreviewAwardList->get_Item(i), int32_t{0}));
    return awards;
}
}  // namespace vask::zuv::module::fighter

KELTO_DEFINE(vask::zuv::module::fighter::MonsterTeamModel)
KELTO_DEFINE(vask::zuv::module::fighter::ZuvMonsterTeamModel)
