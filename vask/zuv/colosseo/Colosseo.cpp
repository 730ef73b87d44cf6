#include "vask/zuv/colosseo/Colosseo.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "vask/zuv/basal/CommonUtil.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ModelPackage.h"
#include "vask/zuv/basal/rows/FighterFormation.h"
#include "vask/zuv/colosseo/ZuvColosseoLiterals.h"
#include "vask/zuv/core/lua/LuaBinding.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/formation/Formation.h"
#include "vask/zuv/formation/FormationOwner.h"
#include "vask/zuv/util/JsonUtil.h"
#include "vask/zuv/ZuvClock.h"

namespace vask::zuv::colosseo
{
namespace L = LudraLiterals;
using basal::domain::Award;
using basal::domain::AwardPack;
using basal::domain::DomainHost;

namespace
{
// An insertion sort in place: the lists hold a few dozen entries, and
// entries that compare equal keep their order.
template <class List, class Before>
void SortInPlace(List* list, Before before)
{
    for (int32_t i = 1, n = list->get_Count(); i < n; ++i)
    {
        auto* moving = list->get_Item(i);
        int32_t j = i;
        for (; j > 0 && before(moving, list->get_Item(j - 1)); --j)
            list->set_Item(j, list->get_Item(j - 1));
        list->set_Item(j, moving);
    }
}
}  // namespace

int32_t ColosseoRankPlayer::get_DiamondAward()
{
    basal::domain::AwardList* awards = AwardList;
    Award* first = awards != nullptr ? awards->GetFirstAward() : nullptr;
    return first != nullptr ? first->get_Num() : 0;
}

bool Colosseo::AddPlayer(ColosseoPlayer* player)
{
    if (playerList->get_Count() >= kMaxPlayers)
    {
        if (playerList->get_Count() == kMaxPlayers)
            LudraEngine::Debug::LogWarning(Kelto::Str("arena: more opponents than " + std::to_string(kMaxPlayers) +
                                                      " in one reply; the rest are dropped"));
        return false;
    }
    playerList->Add(Kelto::NotNull(player));
    return true;
}

Colosseo::Players* Colosseo::GetPlayerList()
{
    SortInPlace(playerList.Get(), [](ColosseoPlayer* a, ColosseoPlayer* b) { return a->Rank < b->Rank; });
    return playerList;
}

int64_t Colosseo::GetCD()
{
    return basal::CommonUtil::GetIntervalSeconds(CDEndTime);
}

formation::FormationImpl* Colosseo::get_Formation()
{
    auto* formations = basal::domain::DomainUtil::GD<formation::FormationOwner>();
    const auto defence = static_cast<int32_t>(fighter::FormationID::COLOSSEO_DEF);
    return formations != nullptr && formations->HasFormation(defence) ? formations->GetFormation(defence) : nullptr;
}

int32_t Colosseo::get_Power()
{
    formation::FormationImpl* defence = get_Formation();
    return defence != nullptr ? defence->Power() : 0;
}

void ColosseoRankInfo::Ctor()
{
    lastLuckyPlayerList = Kelto::New<Players>();
    nowLuckyPlayerList = Kelto::New<Players>();
}

ColosseoRecordOwner::Records* ColosseoRecordOwner::GetRecordList()
{
    SortInPlace(recordList.Get(), [](ColosseoRecord* a, ColosseoRecord* b) { return a->Time > b->Time; });
    return recordList;
}

bool ColosseoRecordOwner::HasNewRecord()
{
    for (int32_t i = 0; i < recordList->get_Count(); ++i)
    {
        ColosseoRecord* record = recordList->get_Item(i);
        if (record->Time > LastOpenTime && record->get_IsDownRank())
            return true;
    }
    return false;
}

vask::core::LuaObject* ColosseoRankAwardModel::GetLua()
{
    if (lua == nullptr)
        lua = vask::core::LuaObject::NewObject(vask::core::LuaClass::LoadClass(Kelto::Str(L::kColosseoAwardRulesClass)));
    return lua;
}

AwardPack* ColosseoRankAwardModel::GetAwardPack()
{
    auto* awards = Kelto::New<AwardPack::List>();
    Aliases* aliases = AwardAliasList;
    const int32_t count = aliases != nullptr ? aliases->get_Count() : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        auto* args = Kelto::Array<System::Object*>::New(1);
        args->Elements()[0] = Kelto::Box(DomainHost::GetPlayerLevel());
        const std::string function =
            std::string(L::kColosseoAwardPrefix) + std::to_string(MinRank) + L::kColosseoAwardSeparator + std::to_string(i);
        int32_t amount = 0;
        try
        {
            amount = GetLua()->CallFunc<int32_t>(Kelto::Str(function), args);
        }
        catch (const Kelto::ScriptThrow& e)
        {
            // A rule that fails has been logged by the binding; one whose
            // number does not fit 32 bits is logged here. Either gives nothing.
            if (dynamic_cast<System::OverflowException*>(e.Get()) != nullptr)
                LudraEngine::Debug::LogError(Kelto::Str("arena: the award rule " + function + " gave " + e.what()));
            else if (dynamic_cast<vask::core::LuaException*>(e.Get()) == nullptr)
                throw;
        }
        awards->Add(Kelto::New<Award>(aliases->get_Item(i), amount));
    }
    return Kelto::New<AwardPack>(awards);
}

void ColosseoRankAwardModelOwner::InitModel()
{
    vask::core::ArraySegment table = DomainHost::GetConfigBytes(Kelto::Str(L::kColosseoRankAwardTableName));
    auto* package = util::JsonUtil::ToObject<basal::domain::ModelPackage<ColosseoRankAwardModel>>(table.array);
    auto* rows = Kelto::NotNull(Kelto::NotNull(package)->get_ModelList());
    const int32_t count = rows->get_Count();
    if (count > kMaxRows)
        LudraEngine::Debug::LogWarning(Kelto::Str("arena: the rank award table has " + std::to_string(count) +
                                                  " rows; the first " + std::to_string(kMaxRows) + " are read"));
    for (int32_t i = 0; i < count && i < kMaxRows; ++i)
        modelList->Add(Kelto::NotNull(rows->get_Item(i)));
}

ColosseoRankAwardModel* ColosseoRankAwardModelOwner::GetModelByRank(int32_t rank)
{
    const int32_t count = modelList->get_Count();
    for (int32_t i = 0; i < count; ++i)
    {
        ColosseoRankAwardModel* row = modelList->get_Item(i);
        if (row->MinRank >= rank)
            return row;
    }
    return count > 0 ? modelList->get_Item(count - 1) : nullptr;
}
}  // namespace vask::zuv::colosseo

KELTO_DEFINE(vask::zuv::colosseo::ColosseoPlayer)
KELTO_DEFINE(vask::zuv::colosseo::ColosseoRankPlayer)
KELTO_DEFINE(vask::zuv::colosseo::ColosseoRecord)
KELTO_DEFINE(vask::zuv::colosseo::Colosseo)
KELTO_DEFINE(vask::zuv::colosseo::ColosseoRankInfo)
KELTO_DEFINE(vask::zuv::colosseo::ColosseoRecordOwner)
KELTO_DEFINE(vask::zuv::colosseo::ColosseoRankAwardModel)
KELTO_DEFINE(vask::zuv::colosseo::ColosseoRankAwardModelOwner)

::vask::zuv::colosseo::Colosseo* vask::zuv::basal::domain::DomainUtil::get_Colosseo()
{
    return GD<::vask::zuv::colosseo::Colosseo>();
}
::vask::zuv::colosseo::ColosseoRecordOwner* vask::zuv::basal::domain::DomainUtil::get_ColosseoRecordOwner()
{
    return GD<::vask::zuv::colosseo::ColosseoRecordOwner>();
}
