// Equipment: the row of one piece (EquipModel), which stands for a goods row
// of type EQUIP and shows everything through it; the row of a fighter
// quality's group of pieces (EquipGroupModel); and a piece a fighter wears
// (Equip), made from the server's record. Rows are made on the loading
// worker and read on the main thread, their derived values kept once built.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/core/MessageMapping.h"
#include "vask/zuv/basal/domain/ItemModel.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/domain/ZuvProtoExIDs.h"

namespace dto
{
class EquipDTO;
}

namespace vask::zuv::package
{
class GoodsModel;

class EquipModel : public basal::domain::ItemModel, public basal::domain::XSerializable
{
    KELTO_SCRIPT_CLASS(basal::domain::ItemModel)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<basal::domain::XSerializable>())
                            .Attribute(vask::core::ProtoExContract(basal::domain::ZuvProtoExIDs::EQUIP_MODEL)))
public:
    KELTO_MEMBER(int32_t, ItemID, .Attribute(vask::core::ProtoExField(1)));
    KELTO_MEMBER(System::String*, Alias, .Attribute(vask::core::ProtoExField(2)));
    KELTO_MEMBER(int32_t, RelateEquipID, .Attribute(vask::core::ProtoExField(3)));

    int32_t get_ItemID() override { return ItemID; }
    System::String* get_Alias() override { return Alias; }
    basal::domain::ZuvItemType get_ItemType() override { return basal::domain::ZuvItemType::EQUIP; }
    // The related goods row's (the registry's ArgumentException without one).
    System::String* get_Name() override;
    System::String* get_Desc() override;
    KELTO_METHOD_DECL(System::String*, get_UsedDesc, ());
    KELTO_METHOD_DECL(GoodsModel*, GetRelatedModel, ());
    KELTO_METHOD_DECL(basal::domain::Quality, GetQuality, ());
    // The player level needed to wear the piece.
    KELTO_METHOD_DECL(int32_t, GetUseLevel, ());
    KELTO_METHOD_DECL(bool, CanCompsite, ());
    // How many of the related goods the inventory holds: 0 when none is held
    // (never held, an empty stack, or no inventory registered).
    KELTO_METHOD_DECL(int32_t, GetPackageNum, ());

    vask::core::BytesList* Serialize() override;
    void Deserialize(vask::core::ArraySegment& window) override;

    KELTO_MEMBER(GoodsModel*, model, .Flags(Kelto::kFieldPrivate));
};

class EquipGroupModel : public basal::domain::ItemModel, public basal::domain::XSerializable
{
    KELTO_SCRIPT_CLASS(basal::domain::ItemModel)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<basal::domain::XSerializable>())
                            .Attribute(vask::core::ProtoExContract(basal::domain::ZuvProtoExIDs::EQUIP_GROUP_MODEL)))
public:
    using Texts = System::Collections::Generic::List<System::String*>;
    using Models = System::Collections::Generic::List<EquipModel*>;

    KELTO_MEMBER(int32_t, ItemID, .Attribute(vask::core::ProtoExField(1)));
    KELTO_MEMBER(System::String*, Alias, .Attribute(vask::core::ProtoExField(2)));
    KELTO_MEMBER(System::String*, Desc, .Attribute(vask::core::ProtoExField(3)));
    KELTO_MEMBER(System::String*, Quality, .Attribute(vask::core::ProtoExField(4)));
    KELTO_MEMBER(Texts*, Equips, .Attribute(vask::core::ProtoExField(5)));

    void Ctor();

    int32_t get_ItemID() override { return ItemID; }
    System::String* get_Alias() override { return Alias; }
    basal::domain::ZuvItemType get_ItemType() override { return basal::domain::ZuvItemType::EQUIP_GROUP; }
    // The group's one text.
    System::String* get_Name() override { return Desc; }
    System::String* get_Desc() override { return Desc; }
    // ArgumentException for a name of no member.
    KELTO_METHOD_DECL(basal::domain::FighterQuality, GetFighterQuality, ());
    // The rows of Equips in slot order, built once (the same list each time).
    KELTO_METHOD_DECL(Models*, GetEquipModelList, ());

    vask::core::BytesList* Serialize() override;
    void Deserialize(vask::core::ArraySegment& window) override;

    KELTO_MEMBER(Models*, equipModeList, .Flags(Kelto::kFieldPrivate));
};

class Equip : public System::Object, public basal::domain::Item
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<basal::domain::Item>()))
public:
    // The record's id, item id and attributes (none carried: all 0); its
    // index is the fighter's to read.
    void Ctor(dto::EquipDTO* dto);

    int32_t get_ItemID() override { return ItemID; }
    int64_t get_ID() override { return ID; }
    basal::domain::ZuvItemType get_ItemType() override { return basal::domain::ZuvItemType::EQUIP; }
    KELTO_METHOD_DECL(EquipModel*, GetModel, ());
    // 0 for an attribute the piece does not carry.
    KELTO_METHOD_DECL(int32_t, GetAbilityValue, (basal::domain::FightAbility type));

    KELTO_MEMBER(EquipModel*, model, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(basal::domain::ZuvAbilitys*, abilitys, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, ItemID);
    KELTO_MEMBER(int64_t, ID);
    KELTO_MEMBER(int32_t, Index);
};
}  // namespace vask::zuv::package
