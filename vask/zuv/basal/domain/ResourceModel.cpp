/*
 * Gives a resource row its grade conversion, binary form and purchase formulas. GetBuyCosts and
 * GetBaseBuyNum build a function name from the row's ItemID, box their arguments and pass both to
 * CallFormula, which runs the function on the one Lua object that GetLua caches. Prices therefore
 * depend on the Lua rules as well as on the row's columns.
 */
#include "vask/zuv/basal/domain/ResourceModel.h"

#include <string>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/System/CorlibClasses.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/ModelPackage.h"
#include "vask/zuv/basal/domain/ZuvDomainLiterals.h"
#include "vask/zuv/core/lua/LuaBinding.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::basal::domain
{
System::String* ResourceModelImpl::get_Quality()
{
    // The field holds the enum value; the name is produced at the property, which is what the
    // serialized column uses.
    return util::Enums::GetName(quality);
}

void ResourceModelImpl::set_Quality(System::String* value)
{
    quality = util::Enums::ToEnum<domain::Quality>(value);
}

vask::core::BytesList* ResourceModelImpl::Serialize()
{
    return ModelBinary::Serialize(this);
}

void ResourceModelImpl::Deserialize(vask::core::ArraySegment& window)
{
    ModelBinary::Deserialize(this, window);
}

ZuvItemType ResourceModelImpl::get_ItemType()
{
    return ZuvItemTypes::ForItemID(ItemID);
}

System::Collections::Generic::List<DemandResult*>* ResourceModelImpl::GetBuyCosts(int32_t buyNum)
{
    auto* costs = Kelto::New<System::Collections::Generic::List<DemandResult*>>();
    // A row without a cost list gives an empty list, not null.
    for (int32_t i = 0, n = BuyCostAliasList != nullptr ? BuyCostAliasList->get_Count() : 0; i < n; ++i)
    {
        auto* args = Kelto::Array<System::Object*>::New(1);
        args->Elements()[0] = Kelto::Box(buyNum);
        // The name ends in the alias's position, so the order of BuyCostAliasList decides which
        // formula prices which alias; reordering the column means renaming the functions.
        const std::string function = LudraLiterals::kResourceBuyCostPrefix + std::to_string(ItemID) +
                                     LudraLiterals::kResourceBuyCostSeparator + std::to_string(i);
        costs->Add(Kelto::New<DemandResult>(BuyCostAliasList->get_Item(i), CallFormula(Kelto::Str(function), args)));
    }
    return costs;
}

int32_t ResourceModelImpl::GetBaseBuyNum(int32_t buyNum)
{
    auto* args = Kelto::Array<System::Object*>::New(2);
    args->Elements()[0] = Kelto::Box(buyNum);
    args->Elements()[1] = Kelto::Box(DomainHost::GetPlayerLevel());
    return CallFormula(Kelto::Str(LudraLiterals::kResourceBaseBuyPrefix + std::to_string(ItemID)), args);
}

vask::core::LuaObject* ResourceModelImpl::GetLua()
{
    if (lua == nullptr)
        lua = vask::core::LuaObject::NewObject(vask::core::LuaClass::LoadClass(Kelto::Str(LudraLiterals::kResourceRulesClass)));
    return lua;
}

int32_t ResourceModelImpl::CallFormula(System::String* function, Kelto::Array<System::Object*>* args)
{
    // Fetched outside the try so that a failure to load the rules' class reaches the caller
    // instead of counting as an amount of 0.
    vask::core::LuaObject* rules = GetLua();
    try
    {
        return rules->CallFunc<int32_t>(function, args);
    }
    catch (const Kelto::ScriptThrow& e)
    {
        // The binding has logged the failure; a formula that cannot run gives nothing.
        if (dynamic_cast<vask::core::LuaException*>(e.Get()) == nullptr)
            throw;
        return 0;
    }
}
}  // namespace vask::zuv::basal::domain

KELTO_DEFINE(vask::zuv::basal::domain::ResourceModel)
KELTO_DEFINE(vask::zuv::basal::domain::ResourceModelImpl)
