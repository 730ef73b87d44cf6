/*
 * Turns the server's level messages into level records and applies two kinds of change from an
 * alteration message to the registered owner. Both builders go through the Fill template, with
 * SetRemainTime overloads covering the one step in which the two kinds of level differ there.
 * InstallAlterSteps must have run before DTOHandler can reach the two Apply steps; each then looks
 * up the owner for itself and writes through its Update methods. The challenge step ends by firing
 * OnHasNewMystical, while the team step fires no event itself.
 */
#include "vask/zuv/expedition/ExpeditionSync.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/dto/AwardListDTO.h"
#include "vask/dto/ExpeditionChallangeLevelsDTO.h"
#include "vask/dto/ExpeditionLevelsDTO.h"
#include "vask/dto/TeamInfoDTO.h"
#include "vask/dto/WithAlterDTO.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/rows/FormationRecords.h"
#include "vask/zuv/basal/server/DTOHandler.h"
#include "vask/zuv/expedition/ExpeditionEvents.h"
#include "vask/zuv/expedition/ExpeditionOwner.h"

namespace vask::zuv::expedition
{
using basal::domain::DomainUtil;
using fighter::FormationRecords;

namespace
{
// Gives null for a null message or one of another type, which both steps treat as nothing to do.
dto::WithAlterDTO* Block(System::Object* message)
{
    return dynamic_cast<dto::WithAlterDTO*>(message);
}

// The number is checked before the cast because a cast alone would accept any value. Both ends
// count as known; 42, for example, lies past AWARDED, so it is logged and becomes LOCK. The id
// serves the log only.
campaign::LevelsState StateOf(int32_t state, int64_t id)
{
    using campaign::LevelsState;
    if (state >= static_cast<int32_t>(LevelsState::LOCK) && state <= static_cast<int32_t>(LevelsState::AWARDED))
        return static_cast<LevelsState>(state);
    LudraEngine::Debug::LogWarning(Kelto::Str("expedition: level " + std::to_string(id) + " has the unknown state " +
                                              std::to_string(state) + "; it is read as locked"));
    return LevelsState::LOCK;
}

// Chain levels have no remaining time. This empty overload lets Fill make the same call for both
// kinds, chosen at compile time.
void SetRemainTime(ExpeditionLevelInfo*, dto::ExpeditionLevelsDTO*) {}
// A challenge level's count-down starts while the record is being filled,
// after its node and before its state.
void SetRemainTime(ExpeditionChallangeLevelInfo* info, dto::ExpeditionChallangeLevelsDTO* message)
{
    info->SetRemainTime(message->get_remainTime());
}

// Returns the record it was given, filled or not. Without a guard even the message's ID and node
// are not copied, so the record keeps team 0, and the owner, which stores by team, holds at most
// one such level per map.
template <class Info, class Message>
Info* Fill(Info* info, Message* message)
{
    dto::TeamInfoDTO* guard = message->get_guard();
    if (guard == nullptr)
        return info;
    info->TeamID = guard->get_id();
    info->ID = message->get_ID();
    info->ItemID = message->get_itemID();
    info->Node = message->get_node();
    SetRemainTime(info, message);
    info->State = StateOf(message->get_state(), message->get_ID());
    // A missing name keeps the record's default instead of overwriting it with null.
    if (System::String* name = guard->get_name())
        info->GuadeName = name;
    info->GuadePlayerID = guard->get_playerID();
    info->GuadeHead = guard->get_head();
    info->GuadeLevel = guard->get_level();
    if (fighter::FighterFormation* formation = FormationRecords::SetTeamFormation(guard))
        info->Formation = formation;
    return info;
}
}  // namespace

// The message must not be null; ApplyChallangeLevels skips null entries before it calls this.
ExpeditionChallangeLevelInfo* ExpeditionSync::SetExpeditionChallangeLevelsInfo(dto::ExpeditionChallangeLevelsDTO* message)
{
    return Fill(Kelto::New<ExpeditionChallangeLevelInfo>(), Kelto::NotNull(message));
}

ExpeditionLevelInfo* ExpeditionSync::SetExpeditionLevelsInfo(dto::ExpeditionLevelsDTO* message)
{
    ExpeditionLevelInfo* info = Fill(Kelto::New<ExpeditionLevelInfo>(), Kelto::NotNull(message));
    // Read outside Fill, so a level without a guard still gets its award.
    if (dto::AwardListDTO* award = message->get_award())
        info->PassAward = basal::domain::AwardList::Create(award);
    return info;
}

// The steps are static and look up the owner on each message, so they may be installed before an
// owner is registered.
void ExpeditionSync::InstallAlterSteps()
{
    main::DTOHandler::SetStep(kChallangeLevelsStep, main::DTOHandler::Step::FromLambda(&ApplyChallangeLevels));
    main::DTOHandler::SetStep(kTeamStatusStep, main::DTOHandler::Step::FromLambda(&ApplyTeamStatus));
}

// A missing list ends the step silently, but an empty one still fires the event.
void ExpeditionSync::ApplyChallangeLevels(System::Object* message)
{
    dto::WithAlterDTO* block = Block(message);
    auto* levels = block != nullptr ? block->get__expeditionChallangeLevels() : nullptr;
    auto* owner = DomainUtil::GD<ExpeditionOwner>();
    if (levels == nullptr || owner == nullptr)
        return;
    for (int32_t i = 0, n = levels->get_Count(); i < n; ++i)
        if (dto::ExpeditionChallangeLevelsDTO* level = levels->get_Item(i))
            owner->UpdateExpeditionChallangeLevel(SetExpeditionChallangeLevelsInfo(level));
    // Fired after the loop, so listeners find the whole list already stored.
    ExpeditionEventsEx::GetExpeditionEvents(owner)->OnHasNewMystical->Trigger(owner, nullptr);
}

void ExpeditionSync::ApplyTeamStatus(System::Object* message)
{
    dto::WithAlterDTO* block = Block(message);
    dto::TeamInfoDTO* team = block != nullptr ? block->get__expeditionTeamStatusAlter() : nullptr;
    auto* owner = DomainUtil::GD<ExpeditionOwner>();
    if (team == nullptr || owner == nullptr)
        return;
    // A team without formations leaves the guards as they were.
    fighter::FighterFormation* formation = FormationRecords::SetTeamFormation(team);
    if (formation == nullptr)
        return;
    const int64_t id = team->get_id();
    // The two checks are independent because one team id may be in both maps, and then both levels
    // must be updated.
    if (owner->HasChallangeLevel(id))
    {
        ExpeditionChallangeLevelInfo* level = owner->GetExpeditionChallangeLevelsInfo(id);
        level->Formation = formation;
        owner->UpdateExpeditionChallangeLevel(level);
    }
    if (owner->HasExpeditionLevel(id))
    {
        ExpeditionLevelInfo* level = owner->GetExpeditionLevelInfo(id);
        // Built a second time on purpose: the challenge level may already hold the first
        // formation, and sharing it would let a change to one level show in the other.
        level->Formation = FormationRecords::SetTeamFormation(team);
        owner->UpdateExpeditionLevel(level);
    }
}
}  // namespace vask::zuv::expedition

KELTO_DEFINE(vask::zuv::expedition::ExpeditionSync)
