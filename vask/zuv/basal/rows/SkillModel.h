// What a fighter row reads of a skill row beside its registry identity: what
// it costs in energy and whether it is passive. The skill table's row class
// derives from it; like ItemModel it is a base class, so lists and fields
// hold skill rows without a cross cast.
#pragma once

#include <cstdint>

#include "vask/zuv/basal/domain/ItemModel.h"

namespace vask::zuv::fighter
{
class SkillModel : public basal::domain::ItemModel
{
    KELTO_SCRIPT_CLASS(basal::domain::ItemModel)
public:
    virtual int32_t get_CostMP() = 0;
    virtual bool get_Passive() = 0;
};

// What code written for battle skills reads of any skill: its level, its
// row and whether it is passive.
class Skill
{
    KELTO_SCRIPT_INTERFACE()
public:
    virtual int32_t get_Level() = 0;
    virtual SkillModel* get_Model() = 0;
    virtual bool get_Passive() = 0;

protected:
    ~Skill() = default;
};
}  // namespace vask::zuv::fighter
