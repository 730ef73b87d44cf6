// The stages of the buff builder, in the only order a caller can take them:
// the row, the holder, the release and its bout, then the build. Each stage
// stores its values and hands the same builder on as the next stage. (A
// class cannot have a method of its own name here, so each stage's class
// carries "Stage"; its script name is the method's.)
#pragma once

#include "vask/zuv/basal/Builder.h"

namespace vask::zuv::skill
{
class ZuvBuffModel;
}
namespace vask::zuv::battle
{
class BattleBuff;
class Battler;
class FireBout;
class SkillFirer;
}  // namespace vask::zuv::battle

namespace vask::zuv::battle::builder
{
class SetFirerStage
{
    KELTO_SCRIPT_INTERFACE()
public:
    // Either may be none.
    virtual common::Builder<BattleBuff>* SetFirer(SkillFirer* firer, FireBout* bout) = 0;

protected:
    ~SetFirerStage() = default;
};

class SetTargetStage
{
    KELTO_SCRIPT_INTERFACE()
public:
    virtual SetFirerStage* SetTarget(Battler* target) = 0;

protected:
    ~SetTargetStage() = default;
};

class SetBuffModelStage
{
    KELTO_SCRIPT_INTERFACE()
public:
    virtual SetTargetStage* SetBuffModel(skill::ZuvBuffModel* model) = 0;

protected:
    ~SetBuffModelStage() = default;
};
}  // namespace vask::zuv::battle::builder
