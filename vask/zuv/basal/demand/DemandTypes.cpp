/*
 * Loads the demand-type table into two maps, by id and by type name, and gives the system-error
 * model its binary form. The owner's constructor creates the maps and fills them at once from the
 * configuration store's JSON. Rows are checked before they are entered, so the lookups by either
 * key agree. The system-error model leaves its encoding to the shared model serializer.
 */
#include "vask/zuv/basal/demand/DemandTypes.h"

#include <string>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/core/MessageMapping.h"
#include "vask/zuv/basal/demand/ZuvMainDemandLiterals.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ModelPackage.h"
#include "vask/zuv/util/JsonUtil.h"

namespace vask::zuv::main
{
// The maps must exist before Init, which fills them without creating or clearing them. Running
// Init again on a filled owner would therefore stop at the first row as a repeated id.
void DemandTypeModelOwner::Ctor()
{
    modelMap_itemID = Kelto::New<System::Collections::Generic::Dictionary<int32_t, DemandTypeModel*>>();
    modelMap_type = Kelto::New<System::Collections::Generic::Dictionary<System::String*, DemandTypeModel*>>();
    Init();
}

void DemandTypeModelOwner::Init()
{
    System::String* name = Kelto::Str(LudraLiterals::kDemandTypeTableName);
    vask::core::ArraySegment table = basal::domain::DomainHost::GetConfigBytes(name);
    auto* package = util::JsonUtil::ToObject<basal::domain::ModelPackage<DemandTypeModel>>(table.array);
    auto* rows = package != nullptr ? package->get_ModelList() : nullptr;
    // One check covers both a null package and a package without a list. An empty list passes and
    // leaves both maps empty.
    if (rows == nullptr)
        Kelto::Raise<System::ArgumentException>("The demand-type table has no row list");
    for (int32_t i = 0, n = rows->get_Count(); i < n; ++i)
    {
        DemandTypeModel* row = Kelto::NotNull(rows->get_Item(i));
        if (row->Type == nullptr)
            Kelto::Raise<System::ArgumentException>("The demand type " + std::to_string(row->ItemID) + " has no name");
        // Both maps must give the same object for a row, so a repeated key
        // of either kind is refused rather than letting one map lose a row.
        if (modelMap_itemID->ContainsKey(row->ItemID))
            Kelto::Raise<System::ArgumentException>("The demand-type table names the id " +
                                                    std::to_string(row->ItemID) + " twice");
        // Both checks come before both writes, so a refused row enters neither map. With the rows
        // (1, "A") and (2, "A"), an unchecked write would leave id 1 giving the first row and "A"
        // the second.
        if (modelMap_type->ContainsKey(row->Type))
            Kelto::Raise<System::ArgumentException>("The demand-type table names the type " + row->Type->ToUTF8() +
                                                    " twice");
        modelMap_itemID->set_Item(row->ItemID, row);
        modelMap_type->set_Item(row->Type, row);
    }
}

DemandTypeModel* DemandTypeModelOwner::GetModel(int32_t itemID)
{
    return modelMap_itemID->get_Item(itemID);
}

// A null name is an error here, whereas HasModel answers false for it.
DemandTypeModel* DemandTypeModelOwner::GetModel(System::String* type)
{
    return modelMap_type->get_Item(Kelto::NotNull(type));
}

bool DemandTypeModelOwner::HasModel(int32_t itemID)
{
    return modelMap_itemID->ContainsKey(itemID);
}

bool DemandTypeModelOwner::HasModel(System::String* type)
{
    return type != nullptr && modelMap_type->ContainsKey(type);
}

// An empty string and not null, so callers can use the result without a check; get_Name does the
// same.
System::String* SystemErrorModel::get_Alias()
{
    return System::String::Empty();
}

System::String* SystemErrorModel::get_Name()
{
    return System::String::Empty();
}

vask::core::BytesList* SystemErrorModel::Serialize()
{
    return basal::domain::ModelBinary::Serialize(this);
}

// The window is taken by reference and moves past the record that was read, so records stored back
// to back can be read with repeated calls.
void SystemErrorModel::Deserialize(vask::core::ArraySegment& data)
{
    basal::domain::ModelBinary::Deserialize(this, data);
}
}  // namespace vask::zuv::main

KELTO_DEFINE(vask::zuv::main::DemandTypeModel)
KELTO_DEFINE(vask::zuv::main::DemandTypeModelOwner)
KELTO_DEFINE(vask::zuv::main::SystemErrorModel)

::vask::zuv::main::DemandTypeModelOwner* vask::zuv::basal::domain::DomainUtil::get_DemandTypeModelOwner()
{
    return GD<::vask::zuv::main::DemandTypeModelOwner>();
}
