/*
 * Gives the enums their member names, reads and writes the experience and function rows through
 * ModelBinary, and decides whether a game function is open to the player. FuncSysOwner keeps two
 * maps keyed by function: an open flag and the rule row with its opening level. AddRegisteredRules
 * fills both from the item registry, passing false for each flag, and OpenFuncSyses then passes
 * true for the listed ids. The rules therefore belong before the ids, and the registry must hold
 * its function rows before either. IsOpen combines both maps with the player's level from
 * DomainHost.
 */
#include "vask/zuv/basal/domain/FuncSys.h"

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"
#include "Runtime/Kelto/System/CorlibClasses.h"
#include "vask/zuv/basal/Strings.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ModelPackage.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::basal::domain
{
using Kelto::Member;

KELTO_DEFINE_ENUM_MEMBERS(ExpType, ::Kelto::kGameAssembly, "vask.zuv.basal.domain", "ExpType", Member("FIGHTER", ExpType::FIGHTER),
                          Member("WARE_STAR", ExpType::WARE_STAR), Member("WARE_MAGIC", ExpType::WARE_MAGIC),
                          Member("LORD", ExpType::LORD), Member("GENERAL", ExpType::GENERAL), Member("TOTEM", ExpType::TOTEM))
KELTO_DEFINE_ENUM_MEMBERS(
    ZuvFuncSys, ::Kelto::kGameAssembly, "vask.zuv.basal.domain", "ZuvFuncSys", Member("GAME_SYS", ZuvFuncSys::GAME_SYS),
    Member("RESOURCES", ZuvFuncSys::RESOURCES), Member("GOODS", ZuvFuncSys::GOODS), Member("FIGHTER", ZuvFuncSys::FIGHTER),
    Member("TOTEM", ZuvFuncSys::TOTEM), Member("CAMPAIGN", ZuvFuncSys::CAMPAIGN), Member("TREASURE_BOX", ZuvFuncSys::TREASURE_BOX),
    Member("SHOP", ZuvFuncSys::SHOP), Member("COLOSSEO", ZuvFuncSys::COLOSSEO), Member("BATTLE", ZuvFuncSys::BATTLE),
    Member("WARE", ZuvFuncSys::WARE), Member("RANK", ZuvFuncSys::RANK), Member("TOTEM_SECRET", ZuvFuncSys::TOTEM_SECRET),
    Member("UNION", ZuvFuncSys::UNION), Member("EXPEDITION", ZuvFuncSys::EXPEDITION), Member("PLAYER", ZuvFuncSys::PLAYER),
    Member("SIGN", ZuvFuncSys::SIGN), Member("DAILY_HUNTING", ZuvFuncSys::DAILY_HUNTING),
    Member("DAILY_EXPERIENCE", ZuvFuncSys::DAILY_EXPERIENCE), Member("EXCHANGE", ZuvFuncSys::EXCHANGE),
    Member("MAIL", ZuvFuncSys::MAIL), Member("HAND_BOOK", ZuvFuncSys::HAND_BOOK), Member("CHAT", ZuvFuncSys::CHAT),
    Member("VIP", ZuvFuncSys::VIP), Member("CARD", ZuvFuncSys::CARD), Member("FUND", ZuvFuncSys::FUND),
    Member("DAILY_MISSION", ZuvFuncSys::DAILY_MISSION), Member("GOAL_MISSION", ZuvFuncSys::GOAL_MISSION),
    Member("OPEN_GIFT", ZuvFuncSys::OPEN_GIFT), Member("LEVEL_GIFT", ZuvFuncSys::LEVEL_GIFT),
    Member("OS_ACTIVITY", ZuvFuncSys::OS_ACTIVITY))

vask::core::BytesList* ExpModel::Serialize()
{
    return ModelBinary::Serialize(this);
}

void ExpModel::Deserialize(vask::core::ArraySegment& window)
{
    ModelBinary::Deserialize(this, window);
}

// Converts the stored column on each call; nothing is cached, so a row deserialized again gives
// its new type.
ExpType ExpModel::GetExpType()
{
    return util::Enums::ToEnum<domain::ExpType>(expType);
}

vask::core::BytesList* FuncSysModel::Serialize()
{
    return ModelBinary::Serialize(this);
}

void FuncSysModel::Deserialize(vask::core::ArraySegment& window)
{
    ModelBinary::Deserialize(this, window);
}

ZuvFuncSys FuncSysModel::GetZuvFuncSys()
{
    return util::Enums::ToEnum<ZuvFuncSys>(funcSys);
}

// The column is kept as it was read and interpreted as a boolean word on each call.
bool FuncSysModel::HasEffect()
{
    return Strings::ParseBooleanWord(effect);
}

// Creates both maps up front, because the lookups below use them without a null test.
void FuncSysOwner::Ctor()
{
    funcSysMap = Kelto::New<FlagMap>();
    funcSysModelMap = Kelto::New<RuleMap>();
}

void FuncSysOwner::AddRegisteredRules()
{
    ItemModelOwner* registry = Kelto::NotNull(DomainUtil::get_ItemModelOwner());
    // With no function rows registered, both maps stay as they are.
    if (!registry->HasModelList(ZuvItemType::FUNC_SYS))
        return;
    auto* rows = registry->getModelList<FuncSysModel>(ZuvItemType::FUNC_SYS);
    for (int32_t i = 0, n = rows->get_Count(); i < n; ++i)
    {
        FuncSysModel* row = rows->get_Item(i);
        const ZuvFuncSys type = row->GetZuvFuncSys();
        UpdateFuncSysMap(type, false);
        SetFuncSysModelMap(type, row);
    }
}

void FuncSysOwner::OpenFuncSyses(Ids* ids)
{
    // A null list counts as empty, so it opens nothing.
    for (int32_t i = 0, n = ids != nullptr ? ids->get_Count() : 0; i < n; ++i)
        UpdateFuncSysMap(static_cast<ZuvFuncSys>(ids->get_Item(i)), true);
}

FuncSysModel* FuncSysOwner::GetFuncSysModel(ZuvFuncSys type)
{
    FuncSysModel* model = nullptr;
    // When the function has no rule, the lookup finds nothing and the result is null, which IsOpen
    // takes as no level limit.
    funcSysModelMap->TryGetValue(type, model);
    return model;
}

bool FuncSysOwner::IsOpen(ZuvFuncSys type)
{
    bool open = false;
    // A function that was never listed and one whose flag is false are both closed. Returning here
    // also means the player's level is not asked for.
    if (!funcSysMap->TryGetValue(type, open) || !open)
        return false;
    FuncSysModel* rule = GetFuncSysModel(type);
    // The opening level itself is enough: with a rule of 15, level 14 is refused and level 15
    // passes. The level is read only when a rule exists, so only then can GetPlayerLevel raise
    // because no level is installed.
    return rule == nullptr || DomainHost::GetPlayerLevel() >= rule->get_OpenLevel();
}
}  // namespace vask::zuv::basal::domain

KELTO_DEFINE(vask::zuv::basal::domain::ExpModel)
KELTO_DEFINE(vask::zuv::basal::domain::FuncSysModel)
KELTO_DEFINE(vask::zuv::basal::domain::FuncSysOwner)
