// What the server's settlement reply says of a battle, as the result
// screens show it: the grade, the winner, a time-out, and the awards split
// into experience and the rest.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/BattleType.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/battle/BattleEnums.h"

namespace dto
{
class BattleResultDTO;
}

namespace vask::zuv::basal::domain
{
class Award;
enum class ExpType : int32_t;
}

namespace vask::zuv::battle
{
class BattleResult : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Awards = System::Collections::Generic::List<basal::domain::Award*>;

    void Ctor();
    KELTO_METHOD_DECL(static BattleResult*, Create, (dto::BattleResultDTO * dto));
    // Experience goes to the experience list, everything else to the other.
    KELTO_METHOD_DECL(void, AddAward, (basal::domain::Award * award));
    KELTO_PROPERTY_GET_DECL(Awards*, OtherAwardList, { return otherAwardList; })
    KELTO_PROPERTY_GET_DECL(Awards*, ExpAwardList, { return expAwardList; })
    KELTO_METHOD_DECL(bool, IsWin, ()) { return basal::domain::BattleMarks::IsWin(Mark); }
    // The first experience award of the kind; none without one (an award
    // whose row is missing or is no experience row is passed over).
    KELTO_METHOD_DECL(basal::domain::Award*, GetExpAward, (basal::domain::ExpType type));

    KELTO_MEMBER(Awards*, otherAwardList);
    KELTO_MEMBER(Awards*, expAwardList);
    KELTO_MEMBER(int64_t, BattlefieldID);
    KELTO_MEMBER(BattleType, Type);
    KELTO_MEMBER(Camp, WinCamp);
    KELTO_MEMBER(basal::domain::BattleMark, Mark);
    KELTO_MEMBER(bool, TimeOut);
};
}  // namespace vask::zuv::battle
