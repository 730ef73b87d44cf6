// One skill entry of a fighter row: the skill row's alias, the quality at
// which the fighter gains it and its priority among the fighter's skills
// (contract 50000003, written inside a fighter row only).
#pragma once

#include <cstdint>

#include "vask/core/MessageMapping.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/rows/SkillModel.h"

namespace vask::zuv::fighter
{
class FighterSkillInfo : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Attribute(vask::core::ProtoExContract(50000003)))
public:
    KELTO_MEMBER(System::String*, Alias, .Attribute(vask::core::ProtoExField(1)));
    KELTO_MEMBER(System::String*, UnlockQuality, .Attribute(vask::core::ProtoExField(2)));
    KELTO_MEMBER(int32_t, Priority, .Attribute(vask::core::ProtoExField(3)));

    void Ctor();
    // The registry's skill row of Alias, looked up once (the registry's
    // ArgumentException for an alias of no row; nothing is kept then).
    SkillModel* GetSkillModel();
    int32_t get_ItemID() { return GetSkillModel()->get_ItemID(); }
    basal::domain::ZuvItemType get_ItemType() { return GetSkillModel()->get_ItemType(); }
    // UnlockQuality by member name (ArgumentException for none).
    basal::domain::FighterQuality get_Quality();

private:
    KELTO_MEMBER(SkillModel*, skillModel);
};
}  // namespace vask::zuv::fighter
