// The animator triggers of the fighter figures by avatar action: the stage's
// commands and the fighter screens ask for an action, the figure's animator
// knows it by its trigger's name (LudraLiterals::kAvatarTriggerNames, which
// the content builder's figure prefabs carry as their parameters).
#pragma once

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "vask/zuv/battle/skill/SkillEnums.h"
#include "vask/zuv/battlestage/ZuvBattlestageLiterals.h"

namespace vask::zuv::battlestage
{
class AvatarTriggers : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    class Data : public System::Object
    {
        KELTO_SCRIPT_CLASS(System::Object)
    public:
        KELTO_MEMBER(System::String*, triggerName);
    };
    using DataMap = System::Collections::Generic::Dictionary<int32_t, Data*>;
    using StateMap = System::Collections::Generic::Dictionary<System::String*, int32_t>;

    // KeyNotFoundException for NONE or a value that is no action.
    KELTO_METHOD_DECL(static System::String*, GetTriggerName, (AvatarState state));
    // KeyNotFoundException for a name outside the table.
    KELTO_METHOD_DECL(static AvatarState, ForTriggerName, (System::String * name));

    // Filled on first use, in the table's order.
    KELTO_STATIC_MEMBER(DataMap*, DATAS);
    KELTO_STATIC_MEMBER(StateMap*, MAPPING);

private:
    static void Fill();
};
}  // namespace vask::zuv::battlestage
