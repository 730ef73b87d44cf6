/*
 * Turns a settlement reply into a result object: Create copies the plain fields, converts the
 * numeric ones to enums by cast, and passes each award through AddAward, which sorts it into one
 * of two lists. GetExpAward then searches the experience list alone.
 */
#include "vask/zuv/battlestage/battle/BattleResult.h"

#include "vask/dto/AwardDTO.h"
#include "vask/dto/BattleResultDTO.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/FuncSys.h"

namespace vask::zuv::battle
{
void BattleResult::Ctor()
{
    // Both lists exist from the start, so a reply without an award list leaves them empty, not
    // null.
    otherAwardList = Kelto::New<Awards>();
    expAwardList = Kelto::New<Awards>();
}

BattleResult* BattleResult::Create(dto::BattleResultDTO* dto)
{
    Kelto::NotNull(dto);
    auto* result = Kelto::New<BattleResult>();
    result->BattlefieldID = dto->get_battlefieldID();
    result->TimeOut = dto->get_timeout();
    result->Type = static_cast<BattleType>(dto->get_battleType());
    result->Mark = static_cast<basal::domain::BattleMark>(dto->get_mark());
    result->WinCamp = static_cast<Camp>(dto->get_winCamp());
    if (auto* awards = dto->get_awardList())
        for (int32_t i = 0, n = awards->get_Count(); i < n; ++i)
            result->AddAward(Kelto::New<basal::domain::Award>(awards->get_Item(i)));
    return result;
}

void BattleResult::AddAward(basal::domain::Award* award)
{
    (Kelto::NotNull(award)->IsExp() ? expAwardList : otherAwardList)->Add(award);
}

basal::domain::Award* BattleResult::GetExpAward(basal::domain::ExpType type)
{
    for (int32_t i = 0; i < expAwardList->get_Count(); ++i)
    {
        basal::domain::Award* award = expAwardList->get_Item(i);
        // A missing model or one of another class casts to null and is skipped.
        auto* model = dynamic_cast<basal::domain::ExpModel*>(award->GetModel());
        if (model != nullptr && model->GetExpType() == type)
            return award;
    }
    return nullptr;
}
}  // namespace vask::zuv::battle

KELTO_DEFINE(vask::zuv::battle::BattleResult)
