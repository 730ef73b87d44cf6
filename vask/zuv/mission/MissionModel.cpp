/*
 * Interprets the text fields of a mission row, works out its rewards through Lua, and groups the
 * rows by mission type. A row converts its fields when asked, so a change to the text shows in the
 * next call. MissionModelOwner sorts the registered rows into one list a type on the first request
 * for a type it knows, and answers from those lists afterwards.
 */
#include "vask/zuv/mission/MissionModel.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ModelPackage.h"
#include "vask/zuv/basal/Strings.h"
#include "vask/zuv/core/lua/LuaBinding.h"
#include "vask/zuv/mission/ZuvMissionLiterals.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::mission
{
using basal::domain::Award;
using basal::domain::AwardPack;
using util::Enums;

void MissionModelImpl::Ctor()
{
    AwardAliasList = Kelto::New<Texts>();
    OperationParam = Kelto::New<Texts>();
}

// The text member MissionType hides the enum of the same name inside the class, hence the
// qualified name.
mission::MissionType MissionModelImpl::GetMissionType()
{
    return Enums::ToEnum<mission::MissionType>(MissionType);
}

bool MissionModelImpl::IsAutoAccept()
{
    return basal::Strings::ParseBooleanWord(AutoAccept);
}

bool MissionModelImpl::CanAbandon()
{
    return basal::Strings::ParseBooleanWord(Abandon);
}

bool MissionModelImpl::CanSubmitImmediate()
{
    return basal::Strings::ParseBooleanWord(SubmitImmediate);
}

bool MissionModelImpl::CanFinishImmediate()
{
    return basal::Strings::ParseBooleanWord(FinishImmediate);
}

// Null, empty text and the literal for no operation all mean EMPTY and are caught before the enum
// conversion, which gets real operation names.
MissionOperationType MissionModelImpl::GetMissionOperationType()
{
    if (OperationType == nullptr)
        return MissionOperationType::EMPTY;
    const std::string text = OperationType->ToUTF8();
    if (text.empty() || text == LudraLiterals::kMissionNoOperation)
        return MissionOperationType::EMPTY;
    return Enums::ToEnum<MissionOperationType>(OperationType);
}

MissionSpecialType MissionModelImpl::GetMissionSpecialType()
{
    return Enums::ToEnum<MissionSpecialType>(SpecialType);
}

// Created when a reward is first worked out and then kept by this row, so rows whose rewards
// nobody asks for load nothing.
vask::core::LuaObject* MissionModelImpl::GetLua()
{
    if (lua == nullptr)
        lua = vask::core::LuaObject::NewObject(vask::core::LuaClass::LoadClass(Kelto::Str(LudraLiterals::kMissionRewardRulesClass)));
    return lua;
}

// Builds a new pack on each call, with one award for each alias in the same order. The amounts
// come from Lua and depend on the VIP level at the time of the call, so a pack kept from earlier
// can be out of date.
AwardPack* MissionModelImpl::GetAwardPack()
{
    auto* awards = Kelto::New<AwardPack::List>();
    const int32_t count = AwardAliasList != nullptr ? AwardAliasList->get_Count() : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        auto* args = Kelto::Array<System::Object*>::New(1);
        args->Elements()[0] = Kelto::Box(basal::domain::DomainHost::GetVipLevel());
        // The function name ends in the alias's position counted from 0: the second alias of
        // mission 1031000001 gives the prefix, 1031000001, the separator and 1.
        const std::string function = std::string(LudraLiterals::kMissionRewardPrefix) + std::to_string(ItemID) +
                                     LudraLiterals::kMissionRewardSeparator + std::to_string(i);
        // Remains 0 if the Lua call fails. The award is still added, so award i keeps belonging to
        // alias i.
        int32_t amount = 0;
        try
        {
            amount = GetLua()->CallFunc<int32_t>(Kelto::Str(function), args);
        }
        catch (const Kelto::ScriptThrow& e)
        {
            // The binding has logged the failure; a reward that cannot be
            // worked out gives nothing.
            if (dynamic_cast<vask::core::LuaException*>(e.Get()) == nullptr)
                throw;
        }
        awards->Add(Kelto::New<Award>(AwardAliasList->get_Item(i), amount));
    }
    return Kelto::New<AwardPack>(awards);
}

vask::core::BytesList* MissionModelImpl::Serialize()
{
    return basal::domain::ModelBinary::Serialize(this);
}

void MissionModelImpl::Deserialize(vask::core::ArraySegment& window)
{
    basal::domain::ModelBinary::Deserialize(this, window);
}

// This list decides which types are held at all. A row of a type that is not named here is left
// out when the rows are grouped, so a new mission type needs an entry.
void MissionModelOwner::Ctor()
{
    modelTypeMap = Kelto::New<TypeMap>();
    for (mission::MissionType type :
         {MissionType::DAILY, MissionType::GOAL, MissionType::LEVEL_GIFT, MissionType::CARD, MissionType::MEAL,
          MissionType::OS_ENERGY, MissionType::OS_CAMPAIGN, MissionType::OS_DAILY_PAY_PLAN,
          MissionType::PAY_PLAN_ACTIVITY, MissionType::OS_ACCUMULATE_PAY_PLAN, MissionType::ENERGY_ACTIVITY,
          MissionType::DAILY_PAY_PLAN_ACTIVITY, MissionType::ACCUMULATE_PAY_PLAN_ACTIVITY,
          MissionType::ACCUMULATE_CONSUME_ACTIVITY, MissionType::ACCUMULATE_LOGIN_ACTIVITY})
        modelTypeMap->set_Item(type, Kelto::New<Models>());
}

// For a listed type this is the owner's own list, so a caller that changes it changes later
// answers too. An unlisted type gets a new empty list that is not kept.
MissionModelOwner::Models* MissionModelOwner::GetModelList(mission::MissionType type)
{
    Models* models = nullptr;
    if (!modelTypeMap->TryGetValue(type, models))
        return Kelto::New<Models>();
    // Grouped once: a type without rows stays empty and does not group the
    // rows a second time, so each row is in its type's list exactly once.
    if (models->get_Count() == 0 && !grouped)
        InitModels();
    return models;
}

void MissionModelOwner::InitModels()
{
    // Set before the registry is looked at, so a call that finds no mission rows also counts as
    // the one grouping. The mission table must therefore be registered before the first
    // GetModelList for a listed type.
    grouped = true;
    auto* registry = basal::domain::DomainUtil::get_ItemModelOwner();
    if (registry == nullptr || !registry->HasModelList(basal::domain::ZuvItemType::MISSION))
        return;
    auto* rows = registry->getModelList<MissionModel>(basal::domain::ZuvItemType::MISSION);
    for (int32_t i = 0, n = rows->get_Count(); i < n; ++i)
    {
        MissionModel* row = rows->get_Item(i);
        // The try surrounds a single row: one that raises, for instance while its type is
        // converted, is logged and skipped, and the rows after it are still grouped.
        try
        {
            Models* models = nullptr;
            if (modelTypeMap->TryGetValue(row->GetMissionType(), models))
                models->Add(row);
        }
        catch (const Kelto::ScriptThrow& e)
        {
            LudraEngine::Debug::LogException(e.Get());
        }
    }
}
}  // namespace vask::zuv::mission

KELTO_DEFINE(vask::zuv::mission::MissionModel)
KELTO_DEFINE(vask::zuv::mission::MissionModelImpl)
KELTO_DEFINE(vask::zuv::mission::MissionModelOwner)
