// Visual and sound effects of the battle stage, which skill and buff rows
// name by identifier: the effect rows (contract 50000012), their owner (a
// domain, found by identifier), and the effect entries of skill and buff rows
// (contract 50000006) that pick effects by level.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/core/MessageMapping.h"
#include "vask/zuv/basal/domain/ItemModel.h"
#include "vask/zuv/basal/domain/ModelPackage.h"
#include "vask/zuv/battle/skill/SkillEnums.h"

namespace vask::zuv::skill
{
class EffectInfo : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Attribute(vask::core::ProtoExContract(50000006)))
public:
    KELTO_MEMBER(System::String*, ID, .Attribute(vask::core::ProtoExField(1)));
    // The highest level of skill or buff the effect is shown at.
    KELTO_MEMBER(int32_t, MaxLevel, .Attribute(vask::core::ProtoExField(2)));
};

class ZuvEffectModel : public System::Object, public basal::domain::XSerializable
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<basal::domain::XSerializable>())
                            .Attribute(vask::core::ProtoExContract(50000012)))
public:
    using Texts = System::Collections::Generic::List<System::String*>;
    using Numbers = System::Collections::Generic::List<int32_t>;

    KELTO_MEMBER(System::String*, ID, .Attribute(vask::core::ProtoExField(1)));
    KELTO_MEMBER(int32_t, Delay, .Attribute(vask::core::ProtoExField(2)));
    KELTO_MEMBER(int32_t, Timeout, .Attribute(vask::core::ProtoExField(3)));
    KELTO_MEMBER(System::String*, Desc, .Attribute(vask::core::ProtoExField(4)));
    KELTO_MEMBER(bool, IsNoReversal, .Attribute(vask::core::ProtoExField(5)));
    KELTO_MEMBER(Texts*, AudioNameList, .Attribute(vask::core::ProtoExField(6)));
    KELTO_MEMBER(Numbers*, AudioDelayList, .Attribute(vask::core::ProtoExField(7)));
    KELTO_MEMBER(bool, IsOnce, .Attribute(vask::core::ProtoExField(8)));
    // The member's name; an unknown one fails the row.
    KELTO_PROPERTY_WITH_DECL(System::String*, MountPoint, (.Attribute(vask::core::ProtoExField(9))), ;, ;)

    void Ctor();
    EffectMountPoint GetMountPoint() { return mountPoint; }
    vask::core::BytesList* Serialize() override { return basal::domain::ModelBinary::Serialize(this); }
    void Deserialize(vask::core::ArraySegment& window) override { basal::domain::ModelBinary::Deserialize(this, window); }

private:
    KELTO_MEMBER(EffectMountPoint, mountPoint);
};

// The effect rows by identifier (a later row of one identifier replaces the
// earlier).
class EffectModelOwner : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Map = System::Collections::Generic::Dictionary<System::String*, ZuvEffectModel*>;

    void Ctor() { effectModelMap = Kelto::New<Map>(); }
    static EffectModelOwner* Create(basal::domain::ModelPackage<ZuvEffectModel>* package);
    // ArgumentException naming an identifier of no row.
    ZuvEffectModel* GetEffectModel(System::String* id);

    using Effects = System::Collections::Generic::List<ZuvEffectModel*>;
    using Infos = System::Collections::Generic::List<EffectInfo*>;
    // The effects of the entries whose highest level is not below the level,
    // in entry order; every such entry counts. No entries give none.
    Effects* Pick(Infos* infos, int32_t level);

private:
    KELTO_MEMBER(Map*, effectModelMap);
};
}  // namespace vask::zuv::skill
