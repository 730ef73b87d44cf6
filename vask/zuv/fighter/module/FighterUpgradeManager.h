// Batched upgrades of the fighter screens: experience goods fed to the
// selected fighter and skill levels raised on it are tapped many times in a
// row. Every tap changes the local state at once and restarts a fiber that
// sends one request 0.5 s (game time) after the last tap; while a request is
// on its way taps are ignored. The reply brings the authoritative fighter.
// Each manager is idle, collecting (a batch and a fiber) or waiting (sent,
// until its callback). Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Collections/Generic/SortedList.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "vask/zuv/basal/domain/Vocabularies.h"

namespace vask::zuv::basal
{
class ZuvResponse;
}
namespace vask::zuv::package
{
class Goods;
}
namespace vask::zuv::skill
{
class SimpleSkill;
}

namespace vask::zuv::fighter
{
class FighterImpl;

class FighterUpgradeManager : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using AbilityTypes = System::Collections::Generic::List<basal::domain::FightAbility>;
    // Goods item id to the pieces eaten since the last request, in id order.
    using CountMap = System::Collections::Generic::SortedList<int32_t, int32_t>;

    // The abilities the fighter screens show, in their order.
    KELTO_METHOD_DECL(static AbilityTypes*, get_ABILITY_TYPE_LIST, ());
    KELTO_METHOD_DECL(static FighterUpgradeManager*, GetInstance, ());

    void Ctor();
    // One piece of the goods eaten by the selected fighter; a stack that is
    // empty sends the batch instead.
    KELTO_METHOD_DECL(void, UseExpGoods, (package::Goods * goods));
    // As many experience goods as one more level needs.
    KELTO_METHOD_DECL(void, UpgradeOneLevel, ());
    // Up to five levels, never past the top level, whose bar it then fills.
    KELTO_METHOD_DECL(void, UpgradeFiveLevel, ());
    // Sends the batch now; nothing when it is empty.
    KELTO_METHOD_DECL(void, RequestUpgrade, ());
    // The request's end, answered or not: taps count again.
    KELTO_METHOD_DECL(void, RequestCallback, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(Kelto::Enumerator, DoUseExp, ());

    KELTO_STATIC_MEMBER(AbilityTypes*, ABILITY_TYPE_LIST);
    KELTO_STATIC_MEMBER(FighterUpgradeManager*, INS);
    KELTO_MEMBER(CountMap*, expMap, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(uint32_t, coroutineID, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(bool, locked, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(FighterImpl*, fighter, .Flags(Kelto::kFieldPrivate));

private:
    // The common checks of the three taps: the selected fighter to feed, or
    // none (with its tip shown) when it cannot eat.
    FighterImpl* FighterToFeed(bool sendAtCap);
    void EatExp(FighterImpl* target, package::Goods* goods);
    bool Upgrade(FighterImpl* target);
    void RestartDelay();
};

class UpgradeSkillManager : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Action = Kelto::Delegate<void()>;
    using CountMap = System::Collections::Generic::SortedList<int32_t, int32_t>;

    KELTO_METHOD_DECL(static UpgradeSkillManager*, GetInstance, ());

    void Ctor();
    // One level more for the selected fighter's skill, paid locally with a
    // skill point and its coins; short of coins a tip, short of points the
    // purchase box, and in both cases the batch goes at once.
    KELTO_METHOD_DECL(void, UpgradeSkill, (skill::SimpleSkill * skill, Action* action));
    // Sends the batch now; nothing when it is empty.
    KELTO_METHOD_DECL(void, RequestUpgradeSkill, ());
    KELTO_METHOD_DECL(void, RequestCallback, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(Kelto::Enumerator, DoUpgradeSkill, ());
    // Opens the coin purchase box.
    KELTO_METHOD_DECL(static void, BuyCoinCallback, ());

    KELTO_STATIC_MEMBER(UpgradeSkillManager*, INS);
    KELTO_MEMBER(CountMap*, skillMap, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(uint32_t, coroutineID, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(bool, locked, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Action*, action, .Flags(Kelto::kFieldPrivate));
};
}  // namespace vask::zuv::fighter
