// What the level challenge panel's buttons do for one level, apart from
// its widgets: the challenge opens the formation screen for the campaign
// with the level in the bag; buying asks to confirm the server's price while
// purchases are left, else shows the used-up box; a mop-up checks the
// player's level, the challenges left, the energy, the VIP level (several
// at once only) and the sweep cards, asking to pay diamonds for the missing
// cards. Every refusal is a 1.5-second tip and sends nothing.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "Runtime/Kelto/System/Object.h"

namespace vask::zuv::basal
{
class ZuvResponse;
}
namespace vask::zuv::basal::domain
{
class Award;
}

namespace vask::zuv::campaign
{
class CampaignLevelInfo;
class CampaignOwner;
class ZuvCampaignLevelsModel;

class LevelChallenge : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Callback = Kelto::Delegate<void(basal::ZuvResponse*)>;
    using Awards = System::Collections::Generic::List<basal::domain::Award*>;

    void Ctor(ZuvCampaignLevelsModel* level) { row = level; }

    // None for a level the owner does not hold.
    KELTO_METHOD_DECL(CampaignLevelInfo*, GetLevel, ());
    KELTO_METHOD_DECL(static int32_t, GetSweepCardNum, ());
    KELTO_METHOD_DECL(static int32_t, GetEnergyNum, ());

    KELTO_METHOD_DECL(void, Challenge, ());
    // The purchase goes out on the box's confirmation; the callback gets its reply.
    KELTO_METHOD_DECL(void, BuyTimes, (Callback * bought));
    KELTO_METHOD_DECL(void, Sweep, (int32_t count, Callback* mopped));
    // The mop-up result screen's repeat: the same checks, but too little
    // energy opens the buy box alone, and the VIP refusal's tip is a fixed
    // text that names no level.
    KELTO_METHOD_DECL(void, SweepAgain, (int32_t count, Callback* mopped));
    KELTO_METHOD_DECL(bool, IsSatisfyEnergy, ());

    // The enemy's preview awards as the panel shows them, icons without
    // amounts: soul stones first as listed, then the other goods by falling
    // quality, then everything else (equipment and the rest) as listed. An
    // award of an item the registry lacks is left out.
    KELTO_METHOD_DECL(static Awards*, CheckCampare, (Awards * list));
    // Above zero when b's goods quality is above a's.
    KELTO_METHOD_DECL(static int32_t, Campare, (basal::domain::Award * a, basal::domain::Award* b));

    KELTO_MEMBER(ZuvCampaignLevelsModel*, row);
    KELTO_MEMBER(int32_t, Count);
    KELTO_MEMBER(Callback*, onBought, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Callback*, onMopped, .Flags(Kelto::kFieldPrivate));

private:
    static CampaignOwner* Owner();
    void LackOfEnergy();
    // Whether a mop-up of count is refused (its tip or box shown); the
    // repeat's refusals are the result screen's.
    bool Refuses(int32_t count, bool again);
    void JudgeSweepCard();
    void SendBuy();
    void SendMopUp();
};
}  // namespace vask::zuv::campaign
