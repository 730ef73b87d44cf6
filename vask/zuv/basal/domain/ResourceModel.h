// A resource's configuration row: its texts and grade, and its purchase
// formulas, which are functions of the game's Lua rules named after the row
// (one Lua object of the rules' class, shared by every row): the base amount
// of a purchase, and the amount of each of its costs.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/core/MessageMapping.h"
#include "vask/zuv/basal/domain/ItemModel.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/domain/ZuvProtoExIDs.h"

namespace vask::core
{
class LuaObject;
}

namespace vask::zuv::basal::domain
{
class DemandResult;

class ResourceModel
{
    KELTO_SCRIPT_INTERFACE()
public:
    virtual System::String* get_Desc() = 0;
    // Where the resource is obtained.
    virtual System::String* get_GainPathDesc() = 0;
    // The member name of its Quality grade.
    virtual System::String* get_Quality() = 0;
    // The price of purchase buyNum: one cost demand per alias of the row's
    // cost list, its amount from the rules.
    virtual System::Collections::Generic::List<DemandResult*>* GetBuyCosts(int32_t buyNum) = 0;
    // What one purchase gives after buyNum purchases, at the player's level.
    virtual int32_t GetBaseBuyNum(int32_t buyNum) = 0;

protected:
    ~ResourceModel() = default;
};

class ResourceModelImpl : public ItemModel, public ResourceModel, public XSerializable
{
    KELTO_SCRIPT_CLASS(ItemModel)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<XSerializable>())
                            .Implements(Kelto::ClassOf<ResourceModel>())
                            .Attribute(vask::core::ProtoExContract(ZuvProtoExIDs::RESOURCE_MODEL))
                            .Attribute(Kelto::ClassOf<vask::core::ProtoExTagOrderAttribute>()))
public:
    // Columns; their names are the table's.
    KELTO_MEMBER(System::String*, Desc, .Attribute(vask::core::ProtoExField(1)));
    KELTO_MEMBER(System::String*, GainPathDesc, .Attribute(vask::core::ProtoExField(2)));
    KELTO_MEMBER(int32_t, ItemID, .Attribute(vask::core::ProtoExField(3)));
    KELTO_MEMBER(System::String*, Alias, .Attribute(vask::core::ProtoExField(4)));
    KELTO_MEMBER(System::String*, Name, .Attribute(vask::core::ProtoExField(5)));
    // The grade's member name; a name of no member is refused on set.
    KELTO_PROPERTY_WITH_DECL(System::String*, Quality, (.Attribute(vask::core::ProtoExField(6))), override;, ;)
    // The aliases of what a purchase costs, in order.
    KELTO_MEMBER(System::Collections::Generic::List<System::String*>*, BuyCostAliasList,
                 .Attribute(vask::core::ProtoExField(7)));

    vask::core::BytesList* Serialize() override;
    void Deserialize(vask::core::ArraySegment& window) override;

    int32_t get_ItemID() override { return ItemID; }
    System::String* get_Alias() override { return Alias; }
    // ForItemID of the id.
    ZuvItemType get_ItemType() override;
    System::String* get_Name() override { return Name; }
    System::String* get_Desc() override { return Desc; }
    System::String* get_GainPathDesc() override { return GainPathDesc; }
    KELTO_METHOD_DECL(domain::Quality, GetQuality, ()) { return quality; }
    System::Collections::Generic::List<DemandResult*>* GetBuyCosts(int32_t buyNum) override;
    int32_t GetBaseBuyNum(int32_t buyNum) override;
    ResourceModel* IThis() { return this; }

    // The rules' object, made on first use; a class that cannot be loaded
    // raises (ArgumentException without a source, LuaException for one that
    // fails) and is tried again on the next call.
    static vask::core::LuaObject* GetLua();
    // Calls the rules' function; a missing or failing function has been
    // logged by the binding and gives 0.
    static int32_t CallFormula(System::String* function, Kelto::Array<System::Object*>* args);

    KELTO_MEMBER(domain::Quality, quality, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(vask::core::LuaObject*, lua);
};
}  // namespace vask::zuv::basal::domain
