/*
 * Runs one battle between an attacking and a defending team. NextBattle brings in the next
 * formation of a side whose current one fell, Start opens round 1, and each Fight plays one wheel,
 * a run of turns by battlers of one camp, until it reports the battle's end; then NextBattle may
 * be called again. OrderQueue sorts the live battlers once a round and queueHead walks them, so
 * the round is over when it reaches the queue's count. The sweeps and the live check remember
 * BattleUtil's change count and do their work again when it has moved. Listeners are told of the
 * steps through Dispatch.
 */
#include "vask/zuv/battle/ZuvBattlefield.h"

#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"
#include "Runtime/Kelto/Runtime/KeltoRefill.h"
#include "vask/zuv/battle/BattleUtil.h"
#include "vask/zuv/battle/EventNames.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::battle
{
KELTO_DEFINE_ENUM_MEMBERS(BattlefieldState, ::Kelto::kGameAssembly, "vask.zuv.battle", "BattlefieldState",
                          Kelto::Member("CREATE", BattlefieldState::CREATE),
                          Kelto::Member("START", BattlefieldState::START), Kelto::Member("END", BattlefieldState::END),
                          Kelto::Member("FINISH", BattlefieldState::FINISH))
KELTO_DEFINE_ENUM_MEMBERS(BattleMark, ::Kelto::kGameAssembly, "vask.zuv.battle", "BattleMark",
                          Kelto::Member("NO_PASS", BattleMark::NO_PASS), Kelto::Member("C", BattleMark::C),
                          Kelto::Member("B", BattleMark::B), Kelto::Member("A", BattleMark::A))
KELTO_DEFINE_ENUM_MEMBERS(BattlefieldEventType, ::Kelto::kGameAssembly, "vask.zuv.battle", "BattlefieldEventType",
                          Kelto::Member("BATTLE_CREATED", BattlefieldEventType::BATTLE_CREATED),
                          Kelto::Member("BATTLE_NEXT", BattlefieldEventType::BATTLE_NEXT),
                          Kelto::Member("BATTLE_START", BattlefieldEventType::BATTLE_START),
                          Kelto::Member("ROUND_START", BattlefieldEventType::ROUND_START),
                          Kelto::Member("WHEEL_START", BattlefieldEventType::WHEEL_START),
                          Kelto::Member("WHEEL_END", BattlefieldEventType::WHEEL_END),
                          Kelto::Member("WILL_ROUND_END", BattlefieldEventType::WILL_ROUND_END),
                          Kelto::Member("ROUND_END", BattlefieldEventType::ROUND_END),
                          Kelto::Member("BATTLE_END", BattlefieldEventType::BATTLE_END),
                          Kelto::Member("BATTLE_FINISH", BattlefieldEventType::BATTLE_FINISH))

WheelReport* ZuvBattlefield::Report(bool roundEnd, bool battleEnd)
{
    if (wheelReports == nullptr)
        wheelReports = Kelto::Array<WheelReport*>::New(4);
    // Two flags make four slots: round end alone is 2, battle end alone 1, both 3. Each report is
    // made once and handed out again, so a caller must not alter it.
    const int32_t at = (roundEnd ? 2 : 0) + (battleEnd ? 1 : 0);
    WheelReport* report = (*wheelReports)[at];
    if (report == nullptr)
    {
        report = WheelReport::Create(roundEnd, battleEnd);
        (*wheelReports)[at] = report;
    }
    return report;
}

WheelReport* WheelReport::Create(bool roundEnd, bool battleEnd)
{
    auto* report = Kelto::New<WheelReport>();
    report->roundEnd = roundEnd;
    report->battleEnd = battleEnd;
    return report;
}

void ZuvBattlefield::Ctor()
{
    // Makes the first Fight order the queue before anyone acts. The event slots start empty, and
    // GetEvent fills them on demand.
    newRound = true;
    state = BattlefieldState::CREATE;
    eventMap = Kelto::Array<FieldEvent*>::New(kBattlefieldEventTypeCount);
    actionOrderQueue = Kelto::New<Battlers>();
    lastActivatedTeamList = Kelto::New<Teams>();
}

ZuvBattlefield::FieldEvent* ZuvBattlefield::GetEvent(BattlefieldEventType type)
{
    const int32_t at = static_cast<int32_t>(type);
    if (at < 0 || at >= kBattlefieldEventTypeCount)
        Kelto::Raise<System::ArgumentOutOfRangeException>("No battlefield event of number " + std::to_string(at));
    // A disposed field dropped its map: a listener that still asks (one
    // removing itself late) gets an empty event.
    if (eventMap == nullptr)
        eventMap = Kelto::Array<FieldEvent*>::New(kBattlefieldEventTypeCount);
    FieldEvent* event = (*eventMap)[at];
    if (event == nullptr)
    {
        event = FieldEvent::NewOwned(EventName<BattlefieldEventType, kBattlefieldEventTypeCount>(type));
        (*eventMap)[at] = event;
    }
    return event;
}

bool ZuvBattlefield::Heard(BattlefieldEventType type)
{
    // Read as unsigned, a negative number becomes a huge one, so a single comparison refuses both
    // ends. Unlike GetEvent this neither raises nor creates an event.
    const auto at = static_cast<uint32_t>(type);
    if (at >= static_cast<uint32_t>(kBattlefieldEventTypeCount))
        return false;
    FieldEvent* event = eventMap != nullptr ? (*eventMap)[static_cast<int32_t>(at)] : nullptr;
    return event != nullptr && !event->get_IsEmpty();
}

void ZuvBattlefield::SetTap(FieldTap* listener, uint32_t types)
{
    // A listener without types, or types without a listener, clears both, so the two fields are
    // never half set.
    if (listener == nullptr || types == 0)
    {
        listener = nullptr;
        types = 0;
    }
    if (tap != listener)
        tap = listener;
    static_assert(kBattlefieldEventTypeCount < 32, "a bit per event");
    // Bits past the last event are dropped: for a count of 10 the mask is 1024 - 1 = 1023. The
    // shift needs a count below 32, which the assertion above guards.
    tappedEvents = types & ((uint32_t(1) << kBattlefieldEventTypeCount) - 1);
}

bool ZuvBattlefield::SidesLive()
{
    // Asked after every action and wheel: found again only when a battler
    // fell or came back, or the formations or their battlers changed.
    const uint32_t changes = BattleUtil::get_SweepChanges();
    if (!sidesKnown || changes != sidesChanges)
    {
        // Both formations must be on the field by now, as NotNull guards. The defender's is not
        // looked at when the attacker's has fallen.
        sidesLive = Kelto::NotNull(currAttackFormation)->get_Live() && Kelto::NotNull(currDefendFormation)->get_Live();
        sidesChanges = changes;
        sidesKnown = true;
    }
    return sidesLive;
}

bool ZuvBattlefield::get_IsBattleEnd()
{
    // Looks at the two formations on the field, where IsBattleFinished looks at the whole teams.
    // The round number rises after a round is played, so the round numbered MAX_ROUND itself is
    // not fought.
    return round >= BattleUtil::MAX_ROUND || !SidesLive();
}

bool ZuvBattlefield::IsBattleFinished()
{
    return round >= BattleUtil::MAX_ROUND || !attackTeam->get_Live() || !defendTeam->get_Live();
}

bool ZuvBattlefield::IsRoundEnd()
{
    // The queue is not shortened from the front as battlers act, so it is used up when queueHead
    // equals its count.
    return actionOrderQueue->get_Count() == queueHead || round >= BattleUtil::MAX_ROUND || !SidesLive();
}

bool ZuvBattlefield::get_AllSkillSelected()
{
    return Kelto::NotNull(currAttackFormation)->get_AllSkillSelected() &&
           Kelto::NotNull(currDefendFormation)->get_AllSkillSelected();
}

bool ZuvBattlefield::IsTimeout()
{
    return attackTeam->get_Live() && defendTeam->get_Live() && round >= BattleUtil::MAX_ROUND;
}

void ZuvBattlefield::Create()
{
    Kelto::NotNull(attackTeam);
    Kelto::NotNull(defendTeam);
    Dispatch(BattlefieldEventType::BATTLE_CREATED);
}

int32_t ZuvBattlefield::PlacedOnField()
{
    // Counts the fallen too, so this is an upper bound on the live battlers, fit for reserving
    // room.
    int32_t placed = 0;
    for (BattleFormation* formation : {currAttackFormation.Get(), currDefendFormation.Get()})
        placed += formation != nullptr ? formation->get_TotalBattlerList()->get_Count() : 0;
    return placed;
}

// Visits the attackers first, then the defenders. Each count is taken before the loop, so the
// callback must not remove battlers from a formation.
template <class Each>
void ZuvBattlefield::ForLiveOnField(Each&& each)
{
    for (BattleFormation* formation : {currAttackFormation.Get(), currDefendFormation.Get()})
    {
        if (formation == nullptr)
            continue;
        BattleFormation::Battlers* all = formation->get_TotalBattlerList();
        for (int32_t i = 0, n = all->get_Count(); i < n; ++i)
            if (all->get_Item(i)->get_Live())
                each(all->get_Item(i));
    }
}

ZuvBattlefield::Battlers* ZuvBattlefield::LiveOnField()
{
    auto* live = Kelto::New<Battlers>(PlacedOnField());
    ForLiveOnField([&](ZuvBattler* each) { live->Add(each); });
    return live;
}

bool ZuvBattlefield::Advance(BattleTeam* team, BattleFormation*& current)
{
    // True means that the side has a live formation in place, not that a new one came. On false,
    // current still points to the fallen formation, so callers must check that it lives.
    if (current != nullptr && current->get_Live())
        return true;
    if (!team->NextFormation())
        return false;
    // The old formation leaves before the new one is added. The battlefield's own field is written
    // after Advance returns, so during OnAdded it still holds the old one.
    if (current != nullptr)
        current->OnRemove(this);
    current = team->get_CurrFormation();
    lastActivatedTeamList->Add(team);
    current->OnAdded(this);
    return true;
}

bool ZuvBattlefield::NextBattle()
{
    if (state == BattlefieldState::START || state == BattlefieldState::FINISH)
        return false;
    if (IsBattleFinished())
    {
        Battlers* live = LiveOnField();
        for (int32_t i = 0, n = live->get_Count(); i < n; ++i)
            live->get_Item(i)->ClearBuff();
        return false;
    }
    // A new list, not a cleared one, so whoever holds the last wave's list keeps it unchanged.
    lastActivatedTeamList = Kelto::New<Teams>();
    BattleFormation* attack = currAttackFormation;
    BattleFormation* defend = currDefendFormation;
    const bool attackAdvanced = Advance(attackTeam, attack);
    currAttackFormation = attack;
    const bool defendAdvanced = Advance(defendTeam, defend);
    currDefendFormation = defend;
    // The formations may have changed without a death, so the change is noted by hand; otherwise
    // SidesLive and the sweeps could go on trusting what they remembered of the last wave.
    BattleUtil::NoteSweepChange();
    if (!attackAdvanced && !defendAdvanced)
        return false;
    // One side may have advanced while the other has nobody left. Such a wave is not counted or
    // announced.
    if (currAttackFormation == nullptr || !currAttackFormation->get_Live() || currDefendFormation == nullptr ||
        !currDefendFormation->get_Live())
        return false;
    ++waveIndex;
    // One snapshot serves both loops, whatever the listeners do in between. Buffs are cleared
    // before the skills are released, so those that the skills place last into the battle.
    Battlers* live = LiveOnField();
    for (int32_t i = 0, n = live->get_Count(); i < n; ++i)
        live->get_Item(i)->ClearBuff();
    Dispatch(BattlefieldEventType::BATTLE_NEXT);
    for (int32_t i = 0, n = live->get_Count(); i < n; ++i)
        live->get_Item(i)->ReleaseRassiveSkill();
    return true;
}

bool ZuvBattlefield::Start()
{
    if (state == BattlefieldState::START || state == BattlefieldState::FINISH)
        return false;
    // The rounds count afresh for each battle, so MAX_ROUND limits one battle and not the whole
    // run of waves.
    round = 1;
    state = BattlefieldState::START;
    Dispatch(BattlefieldEventType::BATTLE_START);
    return true;
}

int32_t ZuvBattlefield::CompareActors(ZuvBattler* a, ZuvBattler* b)
{
    return CompareBySpeeds(a, a->get_AttackSpeed(), b, b->get_AttackSpeed());
}

int32_t ZuvBattlefield::CompareBySpeeds(ZuvBattler* a, int32_t speedA, ZuvBattler* b, int32_t speedB)
{
    // Compared, not subtracted: speeds are the server's and a difference of
    // two far apart wraps to the wrong sign.
    if (speedA != speedB)
        return speedA > speedB ? -1 : 1;
    // Camp decides before place: at equal speed an attacker in column 0 goes ahead of a defender
    // in column 1. Within a camp the higher column goes first, then the lower row. 0 is left for
    // the same camp and place.
    if (a->get_Camp() != b->get_Camp())
        return a->get_Camp() == Camp::ATTACK ? -1 : 1;
    if (a->position.col != b->position.col)
        return a->position.col > b->position.col ? -1 : 1;
    if (a->position.row != b->position.row)
        return a->position.row < b->position.row ? -1 : 1;
    return 0;
}

void ZuvBattlefield::OrderQueue()
{
    actionOrderQueue->Clear();
    queueHead = 0;
    // Noted along with the fresh queue, so Wheel looks for fallen battlers after a later change
    // and not for those left out here.
    queueSweptChanges = BattleUtil::get_SweepChanges();
    // The live battlers in field order on the stack while the two
    // formations' records fit there (a formation places at most 16).
    ZuvBattler* liveOnStack[kSweptOnStack];
    Battlers* many = PlacedOnField() > kSweptOnStack ? LiveOnField() : nullptr;
    int32_t n = many != nullptr ? many->get_Count() : 0;
    if (many == nullptr)
        ForLiveOnField([&](ZuvBattler* each) { liveOnStack[n++] = each; });
    auto live = [&](int32_t i) { return many != nullptr ? many->get_Item(i) : liveOnStack[i]; };
    // Each speed read once, in field order, beside an insertion sort of the
    // battlers' places: the comparator is total, so any sort gives this order.
    int32_t onStack[2 * kSweptOnStack];
    // One block holds both tables, the speeds in its first n places and the order in the next n,
    // as the pointers below split it.
    Kelto::Array<int32_t>* room = n > kSweptOnStack ? Kelto::Array<int32_t>::New(2 * n) : nullptr;
    int32_t* speeds = room != nullptr ? room->Elements() : onStack;
    int32_t* order = speeds + n;
    for (int32_t i = 0; i < n; ++i)
    {
        ZuvBattler* battler = live(i);
        speeds[i] = battler->get_AttackSpeed();
        int32_t at = i;
        // Walks the new battler forward past those it beats. Speeds 50, 80, 60 give the orders 0,
        // then 1 0, then 1 2 0.
        while (at > 0 && CompareBySpeeds(battler, speeds[i], live(order[at - 1]), speeds[order[at - 1]]) < 0)
        {
            order[at] = order[at - 1];
            --at;
        }
        order[at] = i;
    }
    // Into the queue's own array with one report for them all: the queue is
    // kept all battle, so each add was a barrier store into older memory.
    // The battlers stay in their formations' records meanwhile.
    Battlers* queue = actionOrderQueue;
    if (n == 0)
        return;
    // Too small an array has to grow, which Add takes care of. Later rounds with no more battlers
    // than that fill it in place.
    if (queue->get_Capacity() < n)
    {
        for (int32_t i = 0; i < n; ++i)
            queue->Add(live(order[i]));
        return;
    }
    Kelto::RefillElements(queue->ItemArray(), n, [&](int32_t i) { return live(order[i]); });
    // The refill writes the elements alone, so the size is set by hand, and the version is raised
    // as Add would, so that an enumeration under way notices the change.
    queue->_size = n;
    ++queue->_version;
}

void ZuvBattlefield::SweepDead()
{
    // Noted as it begins: whatever its removals set off shows as a change
    // at the next sweep.
    const uint32_t changes = BattleUtil::get_SweepChanges();
    if (deadSwept && changes == deadSweptChanges)
        return;
    deadSweptChanges = changes;
    // Both sides are swept before the results are joined; calling them inside the && would skip
    // the defenders whenever the attackers' sweep returned false.
    const bool attackCleared = currAttackFormation->RemoveDeadBattlers();
    const bool defendCleared = currDefendFormation->RemoveDeadBattlers();
    // If either sweep returns false, the next call sweeps again even though the count has not
    // moved.
    deadSwept = attackCleared && defendCleared;
}

void ZuvBattlefield::SweepAfterAction()
{
    SweepDead();
    // A live battler's buffs become spent only by a death, a buff placed
    // that may be spent, a battler coming back or onto the field: none, and
    // the last sweep left nothing to do.
    const uint32_t changes = BattleUtil::get_SweepChanges();
    if (spentSwept && changes == spentSweptChanges)
        return;
    // Marked before the removals run, so a change they cause moves the count past the noted one
    // and brings another sweep.
    spentSwept = true;
    spentSweptChanges = changes;
    RemoveSpentBuffsOfLive();
}

void ZuvBattlefield::RemoveSpentBuffsOfLive()
{
    // The battlers live after the action first, then each one's spent buffs.
    // A formation places at most 16, so the stack holds them; any past that
    // wait in the kept list.
    ZuvBattler* onStack[kSweptOnStack];
    int32_t count = 0;
    Battlers* past = nullptr;
    for (BattleFormation* formation : {currAttackFormation.Get(), currDefendFormation.Get()})
    {
        if (formation == nullptr)
            continue;
        auto* all = formation->get_TotalBattlerList();
        const int32_t n = all->get_Count();
        // Reads the list's own array, which an empty list need not offer, hence the check on n.
        auto* records = n > 0 ? all->ItemArray()->Elements() : nullptr;
        for (int32_t i = 0; i < n; ++i)
        {
            ZuvBattler* battler = records[i];
            if (!battler->get_Live())
                continue;
            if (count < kSweptOnStack)
            {
                onStack[count++] = battler;
                continue;
            }
            if (past == nullptr)
            {
                if (sweptLive == nullptr)
                    sweptLive = Kelto::New<Battlers>();
                past = sweptLive;
                past->Clear();
            }
            past->Add(battler);
        }
    }
    // Kept out of the walk above, so whatever a removal sets off cannot disturb the array being
    // read there.
    for (int32_t i = 0; i < count; ++i)
        onStack[i]->RemoveSpentBuffs();
    if (past == nullptr)
        return;
    for (int32_t i = 0, n = past->get_Count(); i < n; ++i)
        past->get_Item(i)->RemoveSpentBuffs();
    // The list is kept for the next sweep, but must not hold on to these battlers meanwhile.
    past->Clear();
}

void ZuvBattlefield::Wheel()
{
    if (IsRoundEnd())
        return;
    // Counts the turns in which a skill was used; a battler that cannot act leaves the number as
    // it was. With a queue of two attackers, a defender and an attacker, the wheels take 2, 1 and
    // 1 turns.
    int32_t actionNum = 1;
    const Camp camp = actionOrderQueue->get_Item(queueHead)->get_Camp();
    while (true)
    {
        ZuvBattler* actor = actionOrderQueue->get_Item(queueHead);
        if (actor->get_Camp() != camp)
            return;
        // Moved on before the action, so the actor already counts as done when the fallen are
        // removed and the round's end is tested.
        ++queueHead;
        if (turnResult == nullptr)
            turnResult = Kelto::New<BattlerActionResult>();
        // One result object is reused for each turn, so its fields are reset here, and whoever
        // keeps it sees the next actor's values.
        BattlerActionResult* result = turnResult;
        result->battler = actor;
        result->usedSkill = nullptr;
        actor->StartAction();
        if (actor->CanAction() && actor->UseSkill(actionNum, nullptr, result))
            ++actionNum;
        actor->EndAction();

        SweepAfterAction();
        // The queue holds only the live when the round begins; one falls only
        // through a change the sweeps' count sees.
        const uint32_t changes = BattleUtil::get_SweepChanges();
        if (changes != queueSweptChanges)
        {
            queueSweptChanges = changes;
            // Goes backwards, so a removal does not shift entries still to be visited. It stops at
            // queueHead: taking out those who have acted would move the rest under the head.
            for (int32_t i = actionOrderQueue->get_Count() - 1; i >= queueHead; --i)
                if (!actionOrderQueue->get_Item(i)->get_Live())
                    actionOrderQueue->RemoveAt(i);
        }
        // Must be asked before the loop reads the next actor, since the queue may be used up.
        if (IsRoundEnd())
            return;
    }
}

WheelReport* ZuvBattlefield::Fight()
{
    if (state != BattlefieldState::START)
        return nullptr;
    Dispatch(BattlefieldEventType::WHEEL_START);
    if (newRound)
    {
        newRound = false;
        // Ordered before ROUND_START is sent, so a speed that a listener changes there does not
        // reorder this round.
        OrderQueue();
        Dispatch(BattlefieldEventType::ROUND_START);
        SweepDead();
    }
    Wheel();
    bool roundEnd = false;
    bool battleEnd = false;
    if (IsRoundEnd())
    {
        Dispatch(BattlefieldEventType::WILL_ROUND_END);
        Dispatch(BattlefieldEventType::ROUND_END);
        // Raised after both round events, whose listeners still see the finished round's number,
        // and before the battle's end is tested, which depends on the new one.
        ++round;
        newRound = true;
        SweepDead();
        roundEnd = true;
    }
    Dispatch(BattlefieldEventType::WHEEL_END);
    if (get_IsBattleEnd())
    {
        // Set before the event is sent, so a listener sees the battle as ended; from here Fight
        // returns null until Start is called again.
        state = BattlefieldState::END;
        Dispatch(BattlefieldEventType::BATTLE_END);
        battleEnd = true;
    }
    return Report(roundEnd, battleEnd);
}

void ZuvBattlefield::Finish()
{
    // Records that the battle was cut short while both teams lived and rounds were left. It must
    // be asked while the teams are still held, so before Dispose.
    if (!IsBattleFinished())
        forceFinish = true;
    state = BattlefieldState::FINISH;
    Dispatch(BattlefieldEventType::BATTLE_FINISH);
}

void ZuvBattlefield::Dispose()
{
    // The tap goes first, so it hears nothing of the teardown. The events go before the teams, and
    // a team's listener that removes itself late gets an empty event from GetEvent.
    SetTap(nullptr, 0);
    for (int32_t i = 0; eventMap != nullptr && i < eventMap->m_Length; ++i)
        if ((*eventMap)[i] != nullptr)
            (*eventMap)[i]->Dispose();
    eventMap = nullptr;
    if (attackTeam != nullptr)
        attackTeam->Dispose();
    if (defendTeam != nullptr)
        defendTeam->Dispose();
    // Dropped after their Dispose. The null checks in this method let it run a second time without
    // harm.
    attackTeam = nullptr;
    defendTeam = nullptr;
    currAttackFormation = nullptr;
    currDefendFormation = nullptr;
    if (actionOrderQueue != nullptr)
        actionOrderQueue->Clear();
    actionOrderQueue = nullptr;
    queueHead = 0;
}

BattleMark ZuvBattlefield::Grade()
{
    // The mark is fixed by the first call, so asking while defenders live settles it as NO_PASS
    // for good.
    if (!hasMark)
    {
        if (defendTeam->get_Live())
            mark = BattleMark::NO_PASS;
        else
        {
            int32_t fallen = 0;
            BattleTeam::Formations* formations = attackTeam->get_FormationList();
            for (int32_t i = 0, n = formations->get_Count(); i < n; ++i)
            {
                BattleFormation::Battlers* all = formations->get_Item(i)->get_TotalBattlerList();
                for (int32_t j = 0, m = all->get_Count(); j < m; ++j)
                    if (!all->get_Item(j)->get_Live())
                        ++fallen;
            }
            // Counted over all the attacker's formations, not just the current one: none fallen
            // gives A, one gives B, two or more give C.
            mark = fallen == 0 ? BattleMark::A : fallen == 1 ? BattleMark::B : BattleMark::C;
        }
        hasMark = true;
    }
    return mark;
}
}  // namespace vask::zuv::battle

KELTO_DEFINE(vask::zuv::battle::WheelReport)
KELTO_DEFINE(vask::zuv::battle::FieldTap)
KELTO_DEFINE(vask::zuv::battle::ZuvBattlefield)
