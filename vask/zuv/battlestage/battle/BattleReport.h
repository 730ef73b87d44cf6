// The recording of one battle: its motions in the order the recorder made
// them, each numbered as it is pushed, beside the description the battle
// was built from.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/battlestage/battle/BattleMotion.h"

namespace dto
{
class BattlefieldDTO;
}

namespace vask::zuv::battle
{
class BattleReport : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using MotionList = System::Collections::Generic::List<BattleMotion*>;

    void Ctor(dto::BattlefieldDTO* dto);
    // Numbers the motion by the count so far, then appends it.
    KELTO_METHOD_DECL(void, PushMotion, (BattleMotion * motion));
    // None for an empty report; -1 is the last motion; any other index the
    // list's own (ArgumentOutOfRangeException past its ends).
    KELTO_METHOD_DECL(BattleMotion*, GetMotion, (int32_t index));
    KELTO_OVERLOAD_DECL(BattleMotion*, GetTopMotion, ()) { return GetMotion(-1); }
    // The last motion as T: none when empty, InvalidCastException when the
    // last is of another class.
    template <class T>
    T* GetTopMotion()
    {
        BattleMotion* top = GetTopMotion();
        return top != nullptr ? Kelto::Cast<T>(Kelto::ToObject(top)) : nullptr;
    }
    KELTO_METHOD_DECL(dto::BattlefieldDTO*, get_BattlefieldDTO, ()) { return battlefieldDTO; }
    KELTO_METHOD_DECL(int32_t, get_Count, ()) { return motionStack->get_Count(); }

    KELTO_MEMBER(dto::BattlefieldDTO*, battlefieldDTO);
    KELTO_MEMBER(MotionList*, motionStack);
};
}  // namespace vask::zuv::battle
