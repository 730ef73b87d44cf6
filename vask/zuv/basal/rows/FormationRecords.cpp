/*
 * Copies server records into snapshot objects that hold no reference to the record.
 * SetTeamFormation picks a team's first formation and passes it to SetFormation, which converts
 * each fighter through SetFighterInfo.
 */
#include "vask/zuv/basal/rows/FormationRecords.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "vask/dto/FighterInfoDTO.h"
#include "vask/dto/FormationInfoDTO.h"
#include "vask/dto/TeamInfoDTO.h"
#include "vask/zuv/basal/rows/FighterFormation.h"

namespace vask::zuv::fighter
{
FighterInfo* FormationRecords::SetFighterInfo(dto::FighterInfoDTO* record)
{
    Kelto::NotNull(record);
    auto* info = Kelto::New<FighterInfo>();
    info->ID = record->get_id();
    info->Index = record->get_index();
    info->ItemID = record->get_itemID();
    info->Level = record->get_level();
    info->Star = record->get_star();
    // The server's numbers are cast without a range check, so a value that no member names is kept
    // as it came.
    info->FighterType = static_cast<basal::domain::FighterType>(record->get_fighterType());
    info->FighterQuality = static_cast<basal::domain::FighterQuality>(record->get_qualityID());
    info->HP = record->get_HP();
    info->MP = record->get_MP();
    info->MaxHP = record->get_maxHP();
    info->MaxMP = record->get_maxMP();
    return info;
}

FighterFormation* FormationRecords::SetFormation(dto::FormationInfoDTO* record)
{
    // An absent record still gives an object with an empty list, whereas SetTeamFormation answers
    // null for an absent team; its callers must check for that.
    auto* formation = Kelto::New<FighterFormation>();
    if (record == nullptr)
        return formation;
    formation->FormationItemID = record->get_itemID();
    formation->Power = record->get_power();
    // Skipped null records leave no gap: records A, null, B give a list of two, with B at position
    // 1. A fighter's place in the team is therefore its Index, not its list position.
    if (auto* fighters = record->get_indexList())
        for (int32_t i = 0, n = fighters->get_Count(); i < n; ++i)
            if (dto::FighterInfoDTO* fighter = fighters->get_Item(i))
                formation->SetFighter(SetFighterInfo(fighter));
    if (dto::FighterInfoDTO* totem = record->get_totem())
    {
        // Totem and the last list entry are one object, so a change through either shows in both,
        // and the list's count includes the totem.
        formation->Totem = SetFighterInfo(totem);
        formation->SetFighter(formation->Totem);
    }
    return formation;
}

FighterFormation* FormationRecords::SetTeamFormation(dto::TeamInfoDTO* team)
{
    if (team == nullptr)
        return nullptr;
    auto* formations = team->get_formations();
    if (formations == nullptr || formations->get_Count() < 1)
    {
        // A team the server names without a lineup shows none; the log says
        // whose, since a missing lineup is the server's fault, not the player's.
        LudraEngine::Debug::LogWarning(
            Kelto::Str("formations: team " + std::to_string(team->get_id()) + " came without a lineup; none shown"));
        return nullptr;
    }
    // Further formations of the team are not read.
    return SetFormation(formations->get_Item(0));
}
}  // namespace vask::zuv::fighter

KELTO_DEFINE(vask::zuv::fighter::FormationRecords)
