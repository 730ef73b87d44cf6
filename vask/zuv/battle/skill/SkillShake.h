// Camera shakes of the battle stage: the shake rows (contract 50000008) and
// the entries by which a skill row picks them by level (contract 50000005).
// The table writes the amounts as doubles; a row keeps them at single
// precision.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "vask/core/MessageMapping.h"
#include "vask/zuv/basal/domain/ItemModel.h"
#include "vask/zuv/basal/domain/ModelPackage.h"
#include "vask/zuv/battle/skill/SkillEnums.h"

namespace vask::zuv::skill
{
// One entry of a skill row, pointing to a shake row by id. PointerFree holds because all three
// fields are plain integers; it must go if a string or object field is ever added.
class SkillShakeInfo : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.PointerFree().Attribute(vask::core::ProtoExContract(50000005)))
public:
    KELTO_MEMBER(int32_t, ID, .Attribute(vask::core::ProtoExField(1)));
    KELTO_MEMBER(int32_t, MaxLevel, .Attribute(vask::core::ProtoExField(2)));
    KELTO_MEMBER(int32_t, Delay, .Attribute(vask::core::ProtoExField(3)));
};

// One shake row. The numbered public members, 1 to 13, are what is read and written, and several
// are only views: Lifecycle converts to an enum, and the amounts, Distance, Speed and Decay narrow
// to the private floats below. Renumbering a field breaks the reading of data already written.
class ZuvSkillShakeModel : public System::Object, public basal::domain::XSerializable
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<basal::domain::XSerializable>())
                            .Attribute(vask::core::ProtoExContract(50000008))
                            .Attribute(Kelto::ClassOf<vask::core::ProtoExTagOrderAttribute>()))
public:
    // The key under which MakeShakeMap files the row.
    KELTO_MEMBER(int32_t, ID, .Attribute(vask::core::ProtoExField(1)));
    // Carried as the member's name but stored as a StageLifecycle; both accessors are defined in
    // the .cpp file.
    KELTO_PROPERTY_WITH_DECL(System::String*, Lifecycle, (.Attribute(vask::core::ProtoExField(2))), ;, ;)
    KELTO_MEMBER(int32_t, NumberOfShakes, .Attribute(vask::core::ProtoExField(3)));
    // The setter rounds to float and the getter widens again, so a value may not come back
    // exactly: 0.1 is read as about 0.1000000015. Compare these with a tolerance, not with the
    // table's figure.
    KELTO_PROPERTY_WITH_DECL(double, ShakeAmountX, (.Attribute(vask::core::ProtoExField(4))),
                             { return shakeAmountX; }, { shakeAmountX = static_cast<float>(value); })
    KELTO_PROPERTY_WITH_DECL(double, ShakeAmountY, (.Attribute(vask::core::ProtoExField(5))),
                             { return shakeAmountY; }, { shakeAmountY = static_cast<float>(value); })
    KELTO_PROPERTY_WITH_DECL(double, RotationAmountX, (.Attribute(vask::core::ProtoExField(6))),
                             { return rotationAmountX; }, { rotationAmountX = static_cast<float>(value); })
    KELTO_PROPERTY_WITH_DECL(double, RotationAmountY, (.Attribute(vask::core::ProtoExField(7))),
                             { return rotationAmountY; }, { rotationAmountY = static_cast<float>(value); })
    KELTO_PROPERTY_WITH_DECL(double, RotationAmountZ, (.Attribute(vask::core::ProtoExField(8))),
                             { return rotationAmountZ; }, { rotationAmountZ = static_cast<float>(value); })
    KELTO_PROPERTY_WITH_DECL(double, Distance, (.Attribute(vask::core::ProtoExField(9))), { return distance; },
                             { distance = static_cast<float>(value); })
    KELTO_PROPERTY_WITH_DECL(double, Speed, (.Attribute(vask::core::ProtoExField(10))), { return speed; },
                             { speed = static_cast<float>(value); })
    KELTO_PROPERTY_WITH_DECL(double, Decay, (.Attribute(vask::core::ProtoExField(11))), { return decay; },
                             { decay = static_cast<float>(value); })
    KELTO_MEMBER(bool, IsOnce, .Attribute(vask::core::ProtoExField(12)));
    // A reference to a string object, which is why this class, unlike SkillShakeInfo, is not
    // marked PointerFree.
    KELTO_MEMBER(System::String*, Desc, .Attribute(vask::core::ProtoExField(13)));

    // Gives the enum directly, without the conversion to text that get_Lifecycle makes.
    StageLifecycle GetLifecycle() { return lifecycle; }
    // Not carried: a skill sets it from its entry when it hands out its
    // shakes, and the row is shared, so the last skill's delay stays.
    int32_t GetDelay() { return delay; }
    void SetDelay(int32_t value) { delay = value; }

    // Both directions are left to ModelBinary, so the row has no field list of its own to keep in
    // step here.
    vask::core::BytesList* Serialize() override { return basal::domain::ModelBinary::Serialize(this); }
    void Deserialize(vask::core::ArraySegment& window) override { basal::domain::ModelBinary::Deserialize(this, window); }

private:
    // Storage behind the properties above. These fields have no ProtoExField of their own, so a
    // new one is carried only if a numbered property exposes it.
    KELTO_MEMBER(StageLifecycle, lifecycle);
    KELTO_MEMBER(float, shakeAmountX);
    KELTO_MEMBER(float, shakeAmountY);
    KELTO_MEMBER(float, rotationAmountX);
    KELTO_MEMBER(float, rotationAmountY);
    KELTO_MEMBER(float, rotationAmountZ);
    KELTO_MEMBER(float, distance);
    KELTO_MEMBER(float, speed);
    KELTO_MEMBER(float, decay);
    KELTO_MEMBER(int32_t, delay);
};

using SkillShakeMap = System::Collections::Generic::Dictionary<int32_t, ZuvSkillShakeModel*>;

// The shake rows by id, a later row of one id replacing the earlier.
SkillShakeMap* MakeShakeMap(basal::domain::ModelPackage<ZuvSkillShakeModel>* package);
}  // namespace vask::zuv::skill
