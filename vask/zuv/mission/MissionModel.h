// The mission rows: what a held mission and the screens read of a row
// (MissionModel), the one row class of the four mission tables
// (MissionModelImpl, filed under the item kind MISSION), and the rows grouped
// by mission type on first request (MissionModelOwner).
//
// Member names and boolean words are read when asked, so a bad text fails
// there. A row's reward amounts come from the mission reward rules, one Lua
// function per award named by the row's id and the award's index, called
// with the player's VIP level; a function that is missing or fails has been
// logged by the binding and gives 0.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/core/MessageMapping.h"
#include "vask/zuv/basal/domain/ItemModel.h"
#include "vask/zuv/mission/MissionTypes.h"

namespace vask::core
{
class LuaObject;
}
namespace vask::zuv::basal::domain
{
class AwardPack;
}

namespace vask::zuv::mission
{
// Like ItemModel a base class, so lists and the registry hold rows without a
// cross cast.
class MissionModel : public basal::domain::ItemModel
{
    KELTO_SCRIPT_CLASS(basal::domain::ItemModel)
public:
    using Texts = System::Collections::Generic::List<System::String*>;

    virtual mission::MissionType GetMissionType() = 0;
    virtual bool IsAutoAccept() = 0;
    virtual int32_t get_AcceptLevel() = 0;
    virtual bool CanAbandon() = 0;
    virtual bool CanSubmitImmediate() = 0;
    virtual bool CanFinishImmediate() = 0;
    virtual int32_t get_ProviderNPC() = 0;
    virtual int32_t get_SubmitNPC() = 0;
    // A new pack on every call.
    virtual basal::domain::AwardPack* GetAwardPack() = 0;
    virtual MissionOperationType GetMissionOperationType() = 0;
    virtual bool HasOperation() = 0;
    virtual Texts* get_OperationParam() = 0;
    virtual MissionSpecialType GetMissionSpecialType() = 0;
    virtual int32_t get_IconID() = 0;
    virtual int32_t get_Priority() = 0;
};

class MissionModelImpl : public MissionModel, public basal::domain::XSerializable
{
    KELTO_SCRIPT_CLASS(MissionModel)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<basal::domain::XSerializable>())
                            .Attribute(vask::core::ProtoExContract(50000018)))
public:
    KELTO_MEMBER(System::String*, MissionType, .Attribute(vask::core::ProtoExField(1)));
    KELTO_MEMBER(System::String*, Desc, .Attribute(vask::core::ProtoExField(2)));
    KELTO_MEMBER(System::String*, AutoAccept, .Attribute(vask::core::ProtoExField(3)));
    KELTO_MEMBER(int32_t, AcceptLevel, .Attribute(vask::core::ProtoExField(4)));
    KELTO_MEMBER(System::String*, Abandon, .Attribute(vask::core::ProtoExField(5)));
    KELTO_MEMBER(System::String*, SubmitImmediate, .Attribute(vask::core::ProtoExField(6)));
    KELTO_MEMBER(System::String*, FinishImmediate, .Attribute(vask::core::ProtoExField(7)));
    KELTO_MEMBER(int32_t, ProviderNPC, .Attribute(vask::core::ProtoExField(8)));
    KELTO_MEMBER(int32_t, SubmitNPC, .Attribute(vask::core::ProtoExField(9)));
    KELTO_MEMBER(int32_t, ItemID, .Attribute(vask::core::ProtoExField(10)));
    KELTO_MEMBER(System::String*, Name, .Attribute(vask::core::ProtoExField(11)));
    KELTO_MEMBER(System::String*, Alias, .Attribute(vask::core::ProtoExField(12)));
    KELTO_MEMBER(Texts*, AwardAliasList, .Attribute(vask::core::ProtoExField(13)));
    KELTO_MEMBER(System::String*, OperationType, .Attribute(vask::core::ProtoExField(14)));
    KELTO_MEMBER(Texts*, OperationParam, .Attribute(vask::core::ProtoExField(15)));
    KELTO_MEMBER(System::String*, SpecialType, .Attribute(vask::core::ProtoExField(16)));
    KELTO_MEMBER(int32_t, IconID, .Attribute(vask::core::ProtoExField(17)));
    KELTO_MEMBER(int32_t, Priority, .Attribute(vask::core::ProtoExField(18)));

    void Ctor();

    int32_t get_ItemID() override { return ItemID; }
    System::String* get_Alias() override { return Alias; }
    basal::domain::ZuvItemType get_ItemType() override { return basal::domain::ZuvItemType::MISSION; }
    System::String* get_Name() override { return Name; }
    System::String* get_Desc() override { return Desc; }

    mission::MissionType GetMissionType() override;
    bool IsAutoAccept() override;
    int32_t get_AcceptLevel() override { return AcceptLevel; }
    bool CanAbandon() override;
    bool CanSubmitImmediate() override;
    bool CanFinishImmediate() override;
    int32_t get_ProviderNPC() override { return ProviderNPC; }
    int32_t get_SubmitNPC() override { return SubmitNPC; }
    basal::domain::AwardPack* GetAwardPack() override;
    // EMPTY for no text, an empty one or the placeholder of no operation.
    MissionOperationType GetMissionOperationType() override;
    bool HasOperation() override { return GetMissionOperationType() != MissionOperationType::EMPTY; }
    Texts* get_OperationParam() override { return OperationParam; }
    MissionSpecialType GetMissionSpecialType() override;
    int32_t get_IconID() override { return IconID; }
    int32_t get_Priority() override { return Priority; }

    // The row declares no tagged member: its binary form is its contract alone.
    vask::core::BytesList* Serialize() override;
    void Deserialize(vask::core::ArraySegment& window) override;

    // The reward rules' one object, made on first use.
    static vask::core::LuaObject* GetLua();
    KELTO_STATIC_MEMBER(vask::core::LuaObject*, lua);
};

class MissionModelOwner : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Models = System::Collections::Generic::List<MissionModel*>;
    using TypeMap = System::Collections::Generic::Dictionary<mission::MissionType, Models*>;

    // An empty list under every mission type.
    void Ctor();

    // The type's rows in the registry's order, grouped on the first request
    // that finds the list empty (none for a row type outside MissionType).
    KELTO_METHOD_DECL(Models*, GetModelList, (mission::MissionType type));
    // Every registered mission row into the list of its type; a row whose
    // type is no member is logged and left out.
    KELTO_METHOD_DECL(void, InitModels, ());

    KELTO_MEMBER(TypeMap*, modelTypeMap, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(bool, grouped, .Flags(Kelto::kFieldPrivate));
};
}  // namespace vask::zuv::mission
