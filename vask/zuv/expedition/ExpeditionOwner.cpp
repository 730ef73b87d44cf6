/*
 * Holds the running state of the expedition: the chain levels, the timed challenge levels and the
 * limits on reviving. Updates put level infos into two maps keyed by TeamID, and queries build
 * fresh lists from them, sorted by Node, from which the current and the last level are derived. A
 * level info holds only its state and finds its table row through ItemID when asked. A challenge
 * level also runs a fiber that counts its time down, marks it passed and triggers the change
 * event. The revive queries read the first lord's fight status from the fighter owner.
 */
#include "vask/zuv/expedition/ExpeditionOwner.h"

#include <algorithm>
#include <climits>
#include <string>

#include "LudraEngine/YieldInstructions.h"
#include "Runtime/Kelto/Runtime/KeltoContainers.h"
#include "vask/zuv/basal/CommonUtil.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/expedition/ExpeditionEvents.h"
#include "vask/zuv/expedition/ExpeditionModels.h"
#include "vask/zuv/expedition/ZuvExpeditionLiterals.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/ZuvClock.h"

namespace vask::zuv::expedition
{
using basal::domain::DomainHost;

namespace
{
// Adds one value per fighter in 64 bits, so that large 32-bit values cannot overflow the sum. No
// formation counts as 0, but a null fighter inside one is an error.
template <class Sum>
int64_t Total(fighter::FighterFormation* formation, Sum sum)
{
    int64_t total = 0;
    if (formation == nullptr)
        return total;
    auto* fighters = formation->GetFighterList();
    for (int32_t i = 0, n = fighters->get_Count(); i < n; ++i)
        total += sum(Kelto::NotNull(fighters->get_Item(i)));
    return total;
}

// A new list of the kept records by node, equal nodes in the map's order.
// They are sorted before the list holds them: every store into a script
// array passes the collector's barrier, so the list takes each one once.
// A chain of a few tens of levels is gathered on the stack (whose pointers
// the collector scans) and sorted as keys, its node above its place in the
// map, so equal nodes keep the map's order: the sort reads no record and the
// query asks the heap for nothing but the list.
template <class T, class Map, class Keep>
System::Collections::Generic::List<T*>* SortedByNode(Map* map, Keep keep)
{
    constexpr int32_t kOnStackMost = 64;
    const int32_t stored = map->get_Count();
    if (stored > kOnStackMost)
    {
        Kelto::TracedVector<T*> levels;
        levels.reserve(static_cast<size_t>(stored));
        for (auto entry : *map)
            if (keep(entry.Value))
                levels.push_back(entry.Value);
        // The sort has to be stable to give equal nodes the same order as the key sort used for
        // smaller maps.
        std::stable_sort(levels.begin(), levels.end(),
                         [](T* a, T* b) { return ExpeditionOwner::CompareByNode(a, b) < 0; });
        auto* list = Kelto::New<System::Collections::Generic::List<T*>>(static_cast<int32_t>(levels.size()));
        for (T* level : levels)
            list->Add(level);
        return list;
    }
    T* levels[kOnStackMost];
    uint64_t keys[kOnStackMost];
    int32_t count = 0;
    for (auto entry : *map)
    {
        T* level = Kelto::NotNull(entry.Value.Get());
        if (!keep(level))
            continue;
        // The sign bit flipped: negative nodes order before positive ones.
        const uint32_t node = static_cast<uint32_t>(level->Node) ^ 0x80000000u;
        // Places count kept levels only. A level with Node 3 kept second gets 0x80000003 above and
        // 1 below; Node -1 gets 0x7fffffff above and so sorts before it.
        keys[count] = (static_cast<uint64_t>(node) << 32) | static_cast<uint32_t>(count);
        levels[count++] = level;
    }
    // An unstable sort is enough, as the place in the low half makes every key different.
    std::sort(keys, keys + count);
    auto* list = Kelto::New<System::Collections::Generic::List<T*>>(count);
    // The low 32 bits of a key are the level's index in the stack array.
    for (int32_t i = 0; i < count; ++i)
        list->Add(levels[keys[i] & 0xffffffffu]);
    return list;
}
}  // namespace

int64_t ExpeditionLevelInfo::GetCurrFighterFormationHP()
{
    return Total(Formation, [](fighter::FighterInfo* f) { return f->HP; });
}

int64_t ExpeditionLevelInfo::GetFighterFormationMaxHP()
{
    return Total(Formation, [](fighter::FighterInfo* f) { return f->MaxHP; });
}

int64_t ExpeditionLevelInfo::GetCurrFighterFormaitonMP()
{
    return Total(Formation, [](fighter::FighterInfo* f) { return f->MP; });
}

int64_t ExpeditionLevelInfo::GetFighterFormationMaxMP()
{
    return Total(Formation, [](fighter::FighterInfo* f) { return f->MaxMP; });
}

// Returns the first award that is a resource, in list order. The result is null without a pass
// award, without a list, or when no award in it is a resource.
basal::domain::Award* ExpeditionLevelInfo::GetResAward()
{
    if (PassAward == nullptr)
        return nullptr;
    auto* awards = PassAward->GetAwardList();
    for (int32_t i = 0, n = awards != nullptr ? awards->get_Count() : 0; i < n; ++i)
        if (awards->get_Item(i)->IsResource())
            return awards->get_Item(i);
    return nullptr;
}

// Looked up by ItemID on every call and not kept, so a changed ItemID takes effect at once.
ExpeditionLevelsModel* ExpeditionLevelInfo::GetExpeditionLevelsModel()
{
    return basal::domain::DomainUtil::GetModel<ExpeditionLevelsModel>(ItemID);
}

// Needs a row for ItemID in the loaded table, as the lookup's result is dereferenced directly;
// GetPosition has the same precondition.
System::String* ExpeditionLevelInfo::GetName()
{
    return GetExpeditionLevelsModel()->Name;
}

LudraEngine::Vector2 ExpeditionLevelInfo::GetPosition()
{
    return GetExpeditionLevelsModel()->GetPosition();
}

// Also sets TimeColor as a side effect, so ask for the text before reading the colour. With no
// time left the colour is not touched.
System::String* ExpeditionChallangeLevelInfo::GetRemainTimeDesc()
{
    if (remainTime <= 0)
        return System::String::Empty();
    TimeColor = basal::domain::ZuvColor::RED;
    return Kelto::Str(std::string(LudraLiterals::kExpeditionRemainTimePrefix) +
                      basal::CommonUtil::GetTimeTextByFormat_1(remainTime)->ToUTF8());
}

ExpeditionChallangeLevelsModel* ExpeditionChallangeLevelInfo::GetChallangeLevelsModel()
{
    return basal::domain::DomainUtil::GetModel<ExpeditionChallangeLevelsModel>(ItemID);
}

ExpeditionChallangeLevelInfo::Awards* ExpeditionChallangeLevelInfo::GetChallangeLevelsInfoAwardList()
{
    return GetChallangeLevelsModel()->GetAwardList();
}

void ExpeditionChallangeLevelInfo::Ctor()
{
    ExpeditionLevelInfo::Ctor();
    // CountDown measures its first step from here. A lastTime of 0 would make that step subtract
    // the whole clock reading.
    lastTime = ZuvClock::GetRealTime();
}

// Takes milliseconds. Zero or less starts nothing, but a countdown already running sees the new
// value when it next resumes, leaves its loop and marks the level passed.
void ExpeditionChallangeLevelInfo::SetRemainTime(int64_t time)
{
    remainTime = time;
    if (time <= 0)
        return;
    // The old fiber ends first; two of them would both subtract from the same remainTime.
    StopCoroutine();
    coroutineID = DomainHost::StartFiber(CountDown().GetEnumeratorObject());
}

void ExpeditionChallangeLevelInfo::StopCoroutine()
{
    // An id of 0 stands for no fiber, which makes repeated calls harmless.
    if (coroutineID == 0)
        return;
    const uint32_t running = coroutineID;
    // Cleared before the fiber is ended, so a call that comes back here meanwhile finds nothing
    // left to stop.
    coroutineID = 0;
    DomainHost::EndFiber(running);
}

Kelto::Enumerator ExpeditionChallangeLevelInfo::CountDown()
{
    // Lives in the coroutine's frame, so the level stays referenced while the fiber waits between
    // steps.
    Kelto::Ref<ExpeditionChallangeLevelInfo> self = this;
    while (self->remainTime > 0)
    {
        const float now = ZuvClock::GetRealTime();
        // Whole seconds, truncated toward zero; the fraction is not carried.
        const auto seconds = static_cast<int64_t>(now - self->lastTime);
        self->lastTime = now;
        // Seconds to milliseconds: a gap of 2.7 s takes 2000 off.
        self->remainTime -= seconds * 1000;
        co_yield DomainHost::OneSecond();
    }
    // The last step can go below zero, for example 500 left less 1000, so the value is set back to
    // 0 before listeners read it.
    self->remainTime = 0;
    self->State = LevelsState::PASS;
    // Triggered after remainTime and State are set, so a listener that reads the level sees it
    // already passed.
    ExpeditionEvents::get_INS()->OnChangedExpeditionInfo->Trigger(self.Get(), nullptr);
}

// The queries use both maps without a null test, so they must exist before anything else is
// called.
void ExpeditionOwner::Ctor()
{
    expeditionLevelsMap = Kelto::New<LevelMap>();
    expeditionChallangeLevelMap = Kelto::New<ChallangeMap>();
}

void ExpeditionOwner::UpdateExpeditionLevel(ExpeditionLevelInfo* expeditionLevelInfo)
{
    Kelto::NotNull(expeditionLevelInfo);
    // The limit applies to new levels only. With kMaxLevels stored, a known TeamID is still
    // replaced, while an unknown one is dropped without an error.
    if (!HasExpeditionLevel(expeditionLevelInfo->TeamID) && expeditionLevelsMap->get_Count() >= kMaxLevels)
        return;
    expeditionLevelsMap->set_Item(expeditionLevelInfo->TeamID, expeditionLevelInfo);
}

void ExpeditionOwner::UpdateExpeditionChallangeLevel(ExpeditionChallangeLevelInfo* expeditionChallangeLevel)
{
    Kelto::NotNull(expeditionChallangeLevel);
    // The same limit as for the chain, counted separately for this map.
    if (!HasChallangeLevel(expeditionChallangeLevel->TeamID) && expeditionChallangeLevelMap->get_Count() >= kMaxLevels)
        return;
    expeditionChallangeLevelMap->set_Item(expeditionChallangeLevel->TeamID, expeditionChallangeLevel);
}

bool ExpeditionOwner::HasChallangeLevel(int64_t id)
{
    return expeditionChallangeLevelMap->ContainsKey(id);
}

ExpeditionLevelInfo* ExpeditionOwner::GetExpeditionLevelInfo(int64_t id)
{
    return expeditionLevelsMap->get_Item(id);
}

ExpeditionChallangeLevelInfo* ExpeditionOwner::GetExpeditionChallangeLevelsInfo(int64_t id)
{
    return expeditionChallangeLevelMap->get_Item(id);
}

int32_t ExpeditionOwner::CompareByNode(ExpeditionLevelInfo* a, ExpeditionLevelInfo* b)
{
    // Compared, not subtracted: nodes from the server may lie far apart.
    const int32_t left = Kelto::NotNull(a)->Node;
    const int32_t right = Kelto::NotNull(b)->Node;
    // Gives -1 for nodes 3 and 7, 1 for 7 and 3, and 0 for equal ones. SortedByNode calls this for
    // larger maps only, so a change of order here has to be made in its keys too.
    return (left > right) - (left < right);
}

// Sorts again on every call and returns a new list, so callers may change the list without
// touching the map. Keep the result when looping.
ExpeditionOwner::Levels* ExpeditionOwner::GetExpeditionLevelList()
{
    return SortedByNode<ExpeditionLevelInfo>(expeditionLevelsMap.Get(), [](ExpeditionLevelInfo*) { return true; });
}

// The current level is the one before the first locked level, or the last one if none is locked:
// open, open, locked gives the second. A locked level at the front has nothing before it and is
// passed over, so two locked levels give the first. An empty chain or a single locked level gives
// null.
ExpeditionLevelInfo* ExpeditionOwner::GetCurrentChallangeLevelsInfo()
{
    Levels* levels = GetExpeditionLevelList();
    const int32_t n = levels->get_Count();
    for (int32_t i = 0; i < n; ++i)
    {
        if (levels->get_Item(i)->IsLock())
        {
            if (i >= 1)
                return levels->get_Item(i - 1);
            continue;
        }
        if (i == n - 1)
            return levels->get_Item(i);
    }
    return nullptr;
}

// Compares a node number with a count, so the answer relies on the last level's Node being equal
// to that count. It needs a current level; an empty chain is an error here, not false.
bool ExpeditionOwner::IsFinalLevel()
{
    ExpeditionLevelInfo* current = Kelto::NotNull(GetCurrentChallangeLevelsInfo());
    return current->Node == GetExpeditionCount();
}

// Looks at the level with the highest node only; the states of the earlier ones are not checked.
// An empty chain gives false.
bool ExpeditionOwner::IsAllPass()
{
    ExpeditionLevelInfo* last = GetFinalShowLevels();
    return last != nullptr && last->IsAwarded();
}

ExpeditionLevelInfo* ExpeditionOwner::GetFinalShowLevels()
{
    Levels* levels = GetExpeditionLevelList();
    return levels->get_Count() > 0 ? levels->get_Item(levels->get_Count() - 1) : nullptr;
}

bool ExpeditionOwner::CanMove()
{
    Levels* levels = GetExpeditionLevelList();
    // The first normal level in node order decides and later ones are not looked at: Node 4 gives
    // true, Node 3 false.
    for (int32_t i = 0, n = levels->get_Count(); i < n; ++i)
        if (levels->get_Item(i)->IsNormal())
            return levels->get_Item(i)->Node > 3;
    return false;
}

// Passed and awarded levels are left out, so the list can be empty while the map is not.
ExpeditionOwner::ChallangeLevels* ExpeditionOwner::GetExpeditionChallangeLevelList()
{
    return SortedByNode<ExpeditionChallangeLevelInfo>(
        expeditionChallangeLevelMap.Get(), [](ExpeditionChallangeLevelInfo* l) { return !l->IsPass() && !l->IsAwarded(); });
}

bool ExpeditionOwner::HasChallangeLevel()
{
    for (auto entry : *expeditionChallangeLevelMap)
        if (!entry.Value->IsPass())
            return true;
    return false;
}

ExpeditionChallangeLevelInfo* ExpeditionOwner::GetCurExpeditionChallangeLevelsInfo()
{
    // The guard id is used as the map's key, so it has to hold a TeamID.
    return GetExpeditionChallangeLevelsInfo(CurExpChallangeLevelsGuardID);
}

bool ExpeditionOwner::LordStatus(bool& dead, int32_t& deadTime)
{
    // Both outputs are set before any early return, because CanChallenge reads them without
    // looking at the result.
    dead = false;
    deadTime = 0;
    auto* roster = basal::domain::DomainUtil::GD<fighter::FighterOwner>();
    if (roster == nullptr)
        return false;
    auto* lords = roster->GetFighterList(basal::domain::FighterType::LORD);
    // The order matters: the count guards the access to the first lord, and the status is
    // dereferenced below only once the lord is known to have one for this formation.
    if (lords->get_Count() < 1 || !lords->get_Item(0)->HasFightStatus(fighter::FormationID::EXPEDITION))
        return false;
    fighter::FightStatus* status = lords->get_Item(0)->GetFightStatus(fighter::FormationID::EXPEDITION);
    dead = status->Dead;
    deadTime = status->DeadTime;
    return true;
}

// What is left of maxRevive after the deaths counted: 5 with a deadTime of 2 gives 3, and with 7
// gives 0, not -2. Without a lord status maxRevive is returned as it is, not clamped.
int32_t ExpeditionOwner::get_MaxRevive()
{
    bool dead = false;
    int32_t deadTime = 0;
    if (!LordStatus(dead, deadTime))
        return maxRevive;
    // In 64 bits: the server's counts may be any 32-bit values.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{maxRevive} - deadTime, 0, INT32_MAX));
}

bool ExpeditionOwner::CanChallenge()
{
    bool dead = false;
    int32_t deadTime = 0;
    // The result is not needed: without a status the lord counts as alive with a deadTime of 0.
    LordStatus(dead, deadTime);
    // Widened before the subtraction, as the smallest 32-bit deadTime less 1 would overflow.
    return !dead && int64_t{deadTime} - 1 != maxRevive;
}
}  // namespace vask::zuv::expedition

KELTO_DEFINE(vask::zuv::expedition::ExpeditionLevelInfo)
KELTO_DEFINE(vask::zuv::expedition::ExpeditionChallangeLevelInfo)
KELTO_DEFINE(vask::zuv::expedition::ExpeditionOwner)

::vask::zuv::expedition::ExpeditionOwner* vask::zuv::basal::domain::DomainUtil::get_ExpeditionOwner()
{
    // Asked for on each call; no pointer to the owner is kept here.
    return GD<::vask::zuv::expedition::ExpeditionOwner>();
}
