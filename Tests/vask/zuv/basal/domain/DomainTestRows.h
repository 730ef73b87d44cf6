// Rows of item tables for the registry's tests, fuzz target and benchmark: a
// row whose columns are its fields, and one with the binary form of the
// message format. The classes are defined here: include this header from one
// source file of an executable only.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/core/MessageMapping.h"
#include "vask/zuv/basal/domain/ModelPackage.h"

namespace domainrows
{
using namespace vask::zuv::basal::domain;

class ItemRow : public ItemModel
{
    KELTO_SCRIPT_CLASS(ItemModel)
public:
    KELTO_MEMBER(int32_t, ItemID);
    KELTO_MEMBER(System::String*, Alias);
    KELTO_MEMBER(System::String*, Name);
    KELTO_MEMBER(System::String*, Desc);
    int32_t get_ItemID() override { return ItemID; }
    System::String* get_Alias() override { return Alias; }
    ZuvItemType get_ItemType() override { return ZuvItemTypes::ForItemID(ItemID); }
    System::String* get_Name() override { return Name; }
    System::String* get_Desc() override { return Desc; }
};
// Its message fields name the columns otherwise, so that the binary form is
// seen to go through the properties.
class BinaryRow : public ItemRow, public XSerializable
{
    KELTO_SCRIPT_CLASS(ItemRow)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<XSerializable>()).Attribute(vask::core::ProtoExContract(59990001)))
public:
    KELTO_PROPERTY_WITH_DECL(
        int32_t, Code, (.Attribute(vask::core::ProtoExField(1))), { return ItemID; }, { ItemID = value; })
    KELTO_PROPERTY_WITH_DECL(
        System::String*, Key, (.Attribute(vask::core::ProtoExField(2))), { return Alias; }, { Alias = value; })
    KELTO_PROPERTY_WITH_DECL(
        System::String*, Title, (.Attribute(vask::core::ProtoExField(3))), { return Name; }, { Name = value; })
    KELTO_MEMBER(System::Collections::Generic::List<int32_t>*, Levels, .Attribute(vask::core::ProtoExField(4)));
    vask::core::BytesList* Serialize() override { return ModelBinary::Serialize(this); }
    void Deserialize(vask::core::ArraySegment& window) override { ModelBinary::Deserialize(this, window); }
};
}  // namespace domainrows
KELTO_DEFINE_IN(domainrows::ItemRow, ::Kelto::kGameAssembly, "Tests", "DomainItemRow")
KELTO_DEFINE_IN(domainrows::BinaryRow, ::Kelto::kGameAssembly, "Tests", "DomainBinaryRow")
