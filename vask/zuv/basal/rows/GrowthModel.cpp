/*
 * Answers experience and level limits by calling functions of one Lua object, made on the first
 * call and shared by all growth rows. Each row picks its functions by name, a fixed prefix
 * followed by its ItemID.
 */
#include "vask/zuv/basal/rows/GrowthModel.h"

#include <string>

#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/core/lua/LuaBinding.h"

namespace vask::zuv::fighter
{
namespace
{
core::LuaTable::Args* OneArgument(int32_t value)
{
    auto* args = core::LuaTable::Args::New(1);
    (*args)[0] = Kelto::Box(value);
    return args;
}
}  // namespace

core::LuaObject* GrowthModel::GetLua()
{
    if (lua == nullptr)
        lua = core::LuaObject::NewObject(core::LuaClass::LoadClass(Kelto::Str(LudraLiterals::kLuaGrowthRuleClass)));
    return lua;
}

int64_t GrowthModel::GetMaxExp(int32_t level)
{
    // For ItemID 7 the name is the prefix followed by "7". It is kept after the first call, so
    // ItemID must be set before then.
    if (maxExpFunc == nullptr)
        maxExpFunc = Kelto::Str(LudraLiterals::kLuaGrowthMaxExpPrefix + std::to_string(ItemID));
    return GetLua()->CallFunc<int64_t>(maxExpFunc, OneArgument(level));
}

int32_t GrowthModel::GetTopLevel(int32_t playerLevel)
{
    if (topLevelFunc == nullptr)
        topLevelFunc = Kelto::Str(LudraLiterals::kLuaGrowthTopLevelPrefix + std::to_string(ItemID));
    return GetLua()->CallFunc<int32_t>(topLevelFunc, OneArgument(playerLevel));
}
}  // namespace vask::zuv::fighter

KELTO_DEFINE(vask::zuv::fighter::GrowthModel)
