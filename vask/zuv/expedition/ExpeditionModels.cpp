/*
 * Gives the expedition's level rows their map position and their pass awards. Both row types pair
 * aliases with amounts through one template and keep the finished list in the row, so later
 * requests return the same list. A chain level first overwrites its first amount with the result
 * of a Lua function chosen by the row's id and called with the player's level at that moment. The
 * Lua object behind that call is made on first use and shared by the chain rows.
 */
#include "vask/zuv/expedition/ExpeditionModels.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/core/lua/LuaBinding.h"
#include "vask/zuv/expedition/ZuvExpeditionLiterals.h"

namespace vask::zuv::expedition
{
namespace L = LudraLiterals;
using basal::domain::Award;
using basal::domain::DomainHost;

namespace
{
template <class Row>
typename Row::Awards* MadeAwards(Row* row)
{
    auto* awards = Kelto::New<typename Row::Awards>();
    auto* aliases = static_cast<typename Row::Texts*>(row->GainAwardAliasList);
    auto* numbers = static_cast<typename Row::Numbers*>(row->GainAwardNumList);
    // A row lacking either list gets an empty list, not null, so callers can loop over it
    // untested.
    if (aliases == nullptr || numbers == nullptr)
        return awards;
    for (int32_t i = 0, n = aliases->get_Count(); i < n && i < numbers->get_Count(); ++i)
        awards->Add(Kelto::New<Award>(aliases->get_Item(i), numbers->get_Item(i)));
    return awards;
}
}  // namespace

LudraEngine::Vector2 ExpeditionLevelsModel::GetPosition()
{
    return LudraEngine::Vector2(static_cast<float>(PosX), static_cast<float>(PosY));
}

vask::core::LuaObject* ExpeditionLevelsModel::GetLua()
{
    // The member is static: whoever unloads the Lua classes must also null it, or the old object
    // stays in use.
    if (lua == nullptr)
        lua = vask::core::LuaObject::NewObject(vask::core::LuaClass::LoadClass(Kelto::Str(L::kExpeditionCoinRulesClass)));
    return lua;
}

int32_t ExpeditionLevelsModel::GetCoinNum(int32_t level)
{
    auto* args = Kelto::Array<System::Object*>::New(1);
    args->Elements()[0] = Kelto::Box(level);
    // The row's id is part of the function name, so row 1074000001 calls the prefix followed by
    // 1074000001.
    const std::string function = std::string(L::kExpeditionCoinPrefix) + std::to_string(ItemID);
    try
    {
        // GetLua runs inside the try, so a LuaException from loading the class gives 0 as well.
        return GetLua()->CallFunc<int32_t>(Kelto::Str(function), args);
    }
    catch (const Kelto::ScriptThrow& e)
    {
        // A rule that fails has been logged by the binding; one whose number
        // does not fit 32 bits is logged here.
        if (dynamic_cast<System::OverflowException*>(e.Get()) != nullptr)
            LudraEngine::Debug::LogError(Kelto::Str("expedition: the coin rule " + function + " gave " + e.what()));
        else if (dynamic_cast<vask::core::LuaException*>(e.Get()) == nullptr)
            throw;
    }
    return 0;
}

ExpeditionLevelsModel::Awards* ExpeditionLevelsModel::GetAwardList()
{
    if (awardList != nullptr)
        return awardList;
    // This must come before MadeAwards, which copies the amounts into awards. An empty list has no
    // index 0 to write and is left alone.
    if (GainAwardNumList != nullptr && GainAwardNumList->get_Count() > 0)
        GainAwardNumList->set_Item(0, GetCoinNum(DomainHost::GetPlayerLevel()));
    awardList = MadeAwards(this);
    return awardList;
}

ExpeditionChallangeLevelsModel::Awards* ExpeditionChallangeLevelsModel::GetAwardList()
{
    // The amounts are used as the table gives them; no coin rule is asked.
    if (awardList == nullptr)
        awardList = MadeAwards(this);
    return awardList;
}
}  // namespace vask::zuv::expedition

KELTO_DEFINE(vask::zuv::expedition::ExpeditionLevelsModel)
KELTO_DEFINE(vask::zuv::expedition::ExpeditionChallangeLevelsModel)
KELTO_DEFINE_NAMED(vask::zuv::expedition::ExpLevelsAwardModel, "vask.zuv.domain", "ExpLevelsAwardModel")
