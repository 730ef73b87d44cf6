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
    // The motions in blocks of kBlockMotions, filled in order: a long battle's
    // recording grows by a small block at a time instead of copying all it
    // holds into an array twice as large, which the collector then clears.
    static constexpr int32_t kBlockMotions = 128;
    using MotionBlock = Kelto::Array<BattleMotion*>;
    using MotionBlocks = System::Collections::Generic::List<MotionBlock*>;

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
    KELTO_METHOD_DECL(int32_t, get_Count, ()) { return count; }

    KELTO_MEMBER(dto::BattlefieldDTO*, battlefieldDTO);
    KELTO_MEMBER(MotionBlocks*, motionStack);
    KELTO_MEMBER(int32_t, count);
};
}  // namespace vask::zuv::battle
