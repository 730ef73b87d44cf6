/*
 * Keeps a battle's motions in order as rows of plain values and makes a motion's object from its
 * row when GetMotion first asks for it. A motion pushed as an object takes a row too, so count,
 * the row blocks and the object blocks share one index. PushRow, in the header, calls OpenRowBlock
 * when the last block is full, and RowAt walks the same block sizes to get from an index back to
 * its row. BuildMotion picks the class by the row's kind; GetMotion numbers the object and stores
 * it for later calls.
 */
#include "vask/zuv/battlestage/battle/BattleReport.h"

#include <type_traits>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoUnclearedArray.h"
#include "vask/dto/BattlefieldDTO.h"
#include "vask/zuv/battlestage/battle/BattleMotions.h"

namespace vask::zuv::battle
{
namespace
{
// Rows are laid over the arrays' int64_t elements with reinterpret_cast, so a row must be whole
// words, ask no stricter alignment and be trivially copyable. With a kind of four bytes a row is
// 48 + 8 = 56 bytes, 7 words.
static_assert(sizeof(MotionRow) % sizeof(int64_t) == 0 && alignof(MotionRow) <= alignof(int64_t) &&
                  std::is_trivially_copyable_v<MotionRow>,
              "rows lie in blocks of 64-bit words");
constexpr int32_t kRowWords = static_cast<int32_t>(sizeof(MotionRow) / sizeof(int64_t));

// A row block fills whole heap blocks of the collector (less the byte it
// adds to each size asked for), one, two, four, then eight each: a few calls
// to its large-block road a battle, where blocks of 16 rows cut from the
// thread's chunks cost about 600 instructions each (the array, its add to
// the list, the chunk's share and its clearing).
constexpr size_t kHeapBlockBytes = 4096;
constexpr int32_t kGrowingBlocks = 3;

// The added byte and the array's header come off before the division, which drops any part of a
// row. Were the header 32 bytes, one heap block would hold (4096 - 1 - 32) / 56 = 72 rows of 56
// bytes.
constexpr int32_t RowsFilling(size_t heapBlocks)
{
    return static_cast<int32_t>((heapBlocks * kHeapBlockBytes - 1 - Kelto::kArrayDataOffset) / sizeof(MotionRow));
}

BattlerMark First(const MotionRow& row)
{
    return BattlerMark::Create(row.firstID);
}

BattlerMark Second(const MotionRow& row)
{
    return BattlerMark::Create(row.secondID);
}

// The skill id goes in second, from its own 64-bit field, between values 0 and 1. What else a buff
// kind holds therefore starts at value 4.
BuffMark BuffOf(const MotionRow& row)
{
    return BuffMark::Create(row.values[0], row.skillID, row.values[1], row.values[2], row.values[3]);
}
}  // namespace

// No row block is opened here: the first PushRow finds count equal to openEnd and opens one.
void BattleReport::Ctor(dto::BattlefieldDTO* dto)
{
    battlefieldDTO = dto;
    motionStack = Kelto::New<MotionBlocks>();
    rowStack = Kelto::New<RowBlocks>();
}

// The shift gives 1, 2 and 4 heap blocks for blocks 0 to 2 and stays at 8 from block 3 on. RowAt
// depends on these sizes never changing for a block already opened.
int32_t BattleReport::RowsInBlock(int32_t block)
{
    return RowsFilling(size_t(1) << (block < kGrowingBlocks ? block : kGrowingBlocks));
}

void BattleReport::OpenRowBlock()
{
    // Rows hold no reference: the collector never scans the block, and a
    // store into it is no store it is told of.
    const int32_t rows = RowsInBlock(rowStack->get_Count());
    openRows = Kelto::NewUnclearedArray<int64_t>(rows * kRowWords);
    rowStack->Add(openRows);
    // A block is opened only when the ones before it are full, so count is the index of its first
    // row and the sum is the index just past its last.
    openEnd = count + rows;
    openNext = 0;
}

// Takes the growing blocks' sizes off one by one, then divides, since the later blocks are all
// equal. With blocks of 72, 145, 291 and then 584 rows, index 1095 leaves 587 after the first
// three, which is block 3 + 1 and row 3. The index must be below count; nothing here checks it.
MotionRow& BattleReport::RowAt(int32_t index)
{
    int32_t block = 0;
    int32_t at = index;
    while (block < kGrowingBlocks && at >= RowsInBlock(block))
        at -= RowsInBlock(block++);
    if (block == kGrowingBlocks)
    {
        const int32_t rows = RowsInBlock(kGrowingBlocks);
        block += at / rows;
        at %= rows;
    }
    return reinterpret_cast<MotionRow*>(rowStack->get_Item(block)->Elements())[at];
}

// An object at index 1000 in a report of rows alone goes to block 1000 / 128 = 7: the list grows
// to eight entries, and the seven before it stay null until one of their motions is made.
BattleReport::MotionBlock* BattleReport::ObjectBlock(int32_t block)
{
    while (motionStack->get_Count() <= block)
        motionStack->Add(nullptr);
    MotionBlock* made = motionStack->get_Item(block);
    if (made == nullptr)
    {
        made = MotionBlock::New(kBlockMotions);
        motionStack->set_Item(block, made);
    }
    return made;
}

void BattleReport::PushMotion(BattleMotion* motion)
{
    // The number is set before PushRow raises count; after it, the same motion's index is count -
    // 1.
    Kelto::NotNull(motion)->set_Index(count);
    PushRow(motion->get_Type());
    ObjectBlock((count - 1) / kBlockMotions)->Elements()[(count - 1) % kBlockMotions] = motion;
}

BattleMotion* BattleReport::GetMotion(int32_t index)
{
    // Tested before -1 is replaced, so an empty report gives null for any index and does not
    // raise.
    if (count == 0)
        return nullptr;
    if (index == -1)
        index = count - 1;
    // As unsigned, a negative index such as -2 becomes a huge number, so one comparison covers
    // both ends.
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(count))
        Kelto::Raise<System::ArgumentOutOfRangeException>(
            "Index was out of range. Must be non-negative and less than the size of the collection.");
    const int32_t blockIndex = index / kBlockMotions;
    if (blockIndex < motionStack->get_Count())
        if (MotionBlock* block = motionStack->get_Item(blockIndex))
            if (BattleMotion* made = block->Elements()[index % kBlockMotions])
                return made;
    BattleMotion* motion = BuildMotion(RowAt(index));
    if (motion == nullptr)
        return nullptr;
    // Create leaves the index at zero, so the number is given here, before the object is stored
    // and handed out.
    motion->set_Index(index);
    ObjectBlock(blockIndex)->Elements()[index % kBlockMotions] = motion;
    return motion;
}

BattleMotion* BuildMotion(const MotionRow& row)
{
    const int32_t* v = row.values;
    using T = BattleMotionType;
    switch (row.type)
    {
    case T::BATTLE_CREATE:
        return BattleCreateMotion::Create();
    case T::BATTLE_START:
        return BattleStartMotion::Create(v[0]);
    case T::BATTLE_END:
        return BattleEndMotion::Create();
    case T::ROUND_START:
        return RoundStartMotion::Create(v[0]);
    case T::ROUND_END:
        return RoundEndMotion::Create(v[0] != 0);
    case T::WHEEL_START:
        return WheelStartMotion::Create();
    case T::WHEEL_END:
        return WheelEndMotion::Create();
    case T::ACTION_START:
        return ActionStartMotion::Create(First(row));
    case T::ACTION_END:
        return ActionEndMotion::Create(First(row));
    case T::SKILL_USE:
    {
        // Up to kRowTargets targets' ids, the first in the second id.
        const int32_t targets = v[3];
        auto* targetList = Kelto::New<MarkList>(targets);
        // Target 0 comes from the second id and targets 1 to 5 from v[4] to v[8], the last of the
        // nine values; a count above kRowTargets would read past them.
        for (int32_t i = 0; i < targets; ++i)
            targetList->Add(BattlerMark::Create(i == 0 ? row.secondID : v[3 + i]));
        return SkillUseMotion::Create(row.skillID, First(row), basal::Position{v[1], v[2]}, targetList, v[0]);
    }
    case T::SKILL_END:
        return SkillEndMotion::Create(row.skillID, First(row));
    case T::BATTLE_FINISH:
        return BattleFinishMotion::Create(static_cast<Camp>(v[0]));
    case T::SKILL_HIT:
        return SkillHitMotion::Create(row.skillID, First(row), Second(row), static_cast<skill::HitType>(v[0]), v[1], v[2]);
    case T::SKILL_HURT:
        return SkillHurtMotion::Create(row.skillID, v[0], v[1], static_cast<InjuredType>(v[2]), First(row), Second(row),
                                       v[3], v[4], v[5], static_cast<skill::HitType>(v[6]), v[7], v[8]);
    case T::SKILL_CURED:
        return SkillCuredMotion::Create(row.skillID, v[0], First(row), Second(row), v[1], v[2], v[3], v[4], v[5]);
    case T::ALTER_MP:
        return AlterMPMotion::Create(First(row), v[0], v[1], v[2], v[3], v[4] != 0, v[5] != 0);
    case T::PASSAGE_END:
        return PassageEndMotion::Create();
    case T::REMOVE_START:
        return RemoveStartMotion::Create(First(row));
    case T::REMOVE_END:
        return RemoveEndMotion::Create(First(row));
    case T::CURED:
        return CuredMotion::Create(v[0], First(row), v[1], v[2], v[3]);
    case T::SKILL_ALTER_MP:
        return SkillAlterMPMotion::Create(First(row), v[0], v[1], v[2], v[3], v[4] != 0);
    // The buff kinds: the buff's mark in values 0 to 3 and the skill id.
    case T::BUFF_WORK:
        return BuffWorkMotion::Create(BuffOf(row));
    case T::BUFF_REMOVE:
        return BuffRemoveMotion::Create(BuffOf(row));
    case T::BUFF_HURT:
        return BuffHurtMotion::Create(BuffOf(row), v[4], First(row), v[5], v[6], v[7]);
    case T::BUFF_CURED:
        return BuffCuredMotion::Create(v[4], BuffOf(row), First(row), v[5], v[6], v[7]);
    case T::BUFF_ALTER_MP:
        return BuffAlterMPMotion::Create(BuffOf(row), First(row), v[4], v[5], v[6], v[7], v[8] != 0);
    default:
        // Wave changes and drops hold lists: recorded as objects.
        return nullptr;
    }
}
}  // namespace vask::zuv::battle

KELTO_DEFINE(vask::zuv::battle::BattleReport)
