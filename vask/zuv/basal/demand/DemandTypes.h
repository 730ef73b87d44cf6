// Two tables of the main module. The demand types (what an action may lack:
// its id, type name, description and the player's tip) are kept by an owner
// found both by id and by type name. The system errors are the texts of the
// game server's result codes, item models of the registry with a binary form.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "vask/core/MessageMapping.h"
#include "vask/zuv/basal/domain/ItemModel.h"
#include "vask/zuv/basal/domain/ZuvProtoExIDs.h"

namespace vask::zuv::main
{
class DemandTypeModel : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int32_t, ItemID);
    KELTO_MEMBER(System::String*, Type);
    KELTO_MEMBER(System::String*, Desc);
    KELTO_MEMBER(System::String*, Tip);
};

// The demand-type table by id and by type name: both maps hold every row,
// so both lookups give the same object.
class DemandTypeModelOwner : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // Reads the table at once. ArgumentException when the store lacks it, for
    // a table of JSON null, a row without a type name, or an id or a name
    // that an earlier row has; the JSON reader's errors for a damaged text.
    void Ctor();
    void Init();
    // KeyNotFoundException for a key HasModel denies.
    KELTO_OVERLOAD_DECL(DemandTypeModel*, GetModel, (int32_t itemID));
    KELTO_OVERLOAD_DECL(DemandTypeModel*, GetModel, (System::String * type));
    KELTO_OVERLOAD_DECL(bool, HasModel, (int32_t itemID));
    KELTO_OVERLOAD_DECL(bool, HasModel, (System::String * type));

    KELTO_MEMBER((System::Collections::Generic::Dictionary<int32_t, DemandTypeModel*>*), modelMap_itemID);
    KELTO_MEMBER((System::Collections::Generic::Dictionary<System::String*, DemandTypeModel*>*), modelMap_type);
};

// A result code's text; no alias, name or kind of its own.
class SystemErrorModel : public basal::domain::ItemModel, public basal::domain::XSerializable
{
    KELTO_SCRIPT_CLASS(basal::domain::ItemModel)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<basal::domain::XSerializable>())
                            .Attribute(vask::core::ProtoExContract(basal::domain::ZuvProtoExIDs::SYSTEM_ERROR_MODEL)))
public:
    vask::core::BytesList* Serialize() override;
    void Deserialize(vask::core::ArraySegment& window) override;

    KELTO_PROPERTY_WITH_DECL(
        int32_t, ItemID, (.Attribute(vask::core::ProtoExField(1))), override { return itemID; }, { itemID = value; })
    KELTO_PROPERTY_WITH_DECL(
        System::String*, Desc, (.Attribute(vask::core::ProtoExField(2))), override { return desc; }, { desc = value; })
    System::String* get_Alias() override;
    System::String* get_Name() override;
    basal::domain::ZuvItemType get_ItemType() override { return static_cast<basal::domain::ZuvItemType>(0); }

    KELTO_MEMBER(int32_t, itemID, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, desc, .Flags(Kelto::kFieldPrivate));
};
}  // namespace vask::zuv::main
