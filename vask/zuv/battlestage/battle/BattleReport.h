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
// A motion recorded as values only: its kind, the ids of up to two
// battlers (a mark is made from its battler's id alone), then what its
// class's Create takes, in the order it takes them (each kind's layout is
// BuildMotion's, in BattleReport.cpp). A buff's mark lies in the first four
// values and the skill id. The recorder writes a battle's thousands of
// motions so, with neither an object nor a store the collector is told of;
// the report makes a motion's object from its row when first asked for it.
struct MotionRow
{
    BattleMotionType type;
    int32_t firstID;
    int32_t secondID;
    int32_t values[9];
    int64_t skillID;

    // A skill use's targets a row holds (more: the use is an object).
    static constexpr int32_t kRowTargets = 6;
};

class BattleReport : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The motions' objects in blocks of kBlockMotions, each made once one of
    // its motions has an object (none in the list before), so that a long
    // battle's recording never copies all it holds into an array twice as
    // large. Their rows in blocks that grow from one of the collector's heap
    // blocks to eight (RowsInBlock), pointer-free and handed over uncleared:
    // a battle of thousands of motions takes about ten, each row cleared as
    // it is pushed.
    static constexpr int32_t kBlockMotions = 128;
    using MotionBlock = Kelto::Array<BattleMotion*>;
    using MotionBlocks = System::Collections::Generic::List<MotionBlock*>;
    using RowBlock = Kelto::Array<int64_t>;
    using RowBlocks = System::Collections::Generic::List<RowBlock*>;
    // The rows of the report's block `block` (0 the first).
    static int32_t RowsInBlock(int32_t block);

    void Ctor(dto::BattlefieldDTO* dto);
    // Numbers the motion by the count so far, then appends it.
    KELTO_METHOD_DECL(void, PushMotion, (BattleMotion * motion));
    // Appends a motion of the kind as a row for the caller to fill before
    // anything reads it; its object is made when first asked for.
    MotionRow& PushRow(BattleMotionType type)
    {
        if (count == openEnd) [[unlikely]]
            OpenRowBlock();
        auto* row = reinterpret_cast<MotionRow*>(reinterpret_cast<char*>(static_cast<RowBlock*>(openRows)->Elements()) +
                                                 openNext);
        openNext += sizeof(MotionRow);
        // The block comes uncleared: the row is cleared whole, so that a
        // field its writer leaves reads as zero, as from a cleared block.
        *row = MotionRow{type, 0, 0, {}, 0};
        ++count;
        return *row;
    }
    // None for an empty report; -1 is the last motion; any other index the
    // list's own (ArgumentOutOfRangeException past its ends). A recorded
    // row's object is made at the first call and the same one given after.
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
    // The kind of the motion at the index (below the count), read from its
    // row: no object is made.
    BattleMotionType TypeAt(int32_t index) { return RowAt(index).type; }

    KELTO_MEMBER(dto::BattlefieldDTO*, battlefieldDTO);
    KELTO_MEMBER(MotionBlocks*, motionStack);
    KELTO_MEMBER(RowBlocks*, rowStack);
    // The last of rowStack, full once count reaches openEnd; the next row
    // lies openNext bytes into its elements.
    KELTO_MEMBER(RowBlock*, openRows);
    KELTO_MEMBER(int32_t, count);
    KELTO_MEMBER(int32_t, openEnd);
    KELTO_MEMBER(uint32_t, openNext);

private:
    void OpenRowBlock();
    MotionRow& RowAt(int32_t index);
    // The block of objects `block`, made (and the list grown to it) if none.
    MotionBlock* ObjectBlock(int32_t block);
};

// The object of a row of a value kind (none for a kind recorded as objects).
BattleMotion* BuildMotion(const MotionRow& row);
}  // namespace vask::zuv::battle
