/*
 * Finds humanoid channels by the hash of their names and reads transforms and whole poses from a
 * muscle clip. A table built once from the humanoid name tables links each hash to a row. Reads
 * then go from the row through m_IndexArray to a curve index, where -1 marks an absent channel
 * that gets a default. The curve index leads to one of three sources: the clip evaluated at a
 * time, an array of sampled values, or the stored start and stop values. ComputeClipTime supplies
 * the seconds for a state's normalized time.
 */
#include "Runtime/cobrel/animation/MuscleChannels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "Runtime/Utilities/CRC.h"
#include "Runtime/cobrel/animation/ClipMuscle.h"
#include "Runtime/cobrel/animation/ClipSampling.h"
#include "Runtime/cobrel/human/Human.h"

namespace cobrel
{
namespace animation
{
namespace
{
// Counts the terminator, so a name holds at most 127 characters.
constexpr size_t kNameCapacity = 128;

// "LeftHand.Thumb.1 Stretched": the parts joined as they come.
void Join(char* out, std::initializer_list<const char*> parts)
{
    size_t at = 0;
    // Stopping one short of the capacity keeps room for the terminator; once the buffer is full,
    // the remaining characters and parts are dropped.
    for (const char* part : parts)
        for (const char* c = part; *c != '\0' && at + 1 < kNameCapacity; ++c)
            out[at++] = *c;
    out[at] = '\0';
}

struct MuscleIndexId
{
    // The row in the channel index array, not a curve index.
    int32_t index;
    uint32_t id;
};

// The names, built from the humanoid tables, and the records sorted by id;
// equal ids keep their row order, so a lookup finds the first.
struct ChannelTable
{
    // Names stay in row order while records are sorted by id, so a record carries its row with it.
    char names[kMuscleClipChannelCount][kNameCapacity];
    MuscleIndexId records[kMuscleClipChannelCount];
    ChannelTable()
    {
        const char* const components[7] = {"T.x", "T.y", "T.z", "Q.x", "Q.y", "Q.z", "Q.w"};
        for (int c = 0; c < 7; ++c)
        {
            Join(names[c], {"Motion", components[c]});
            Join(names[kMotionChannelsEnd + c], {"Root", components[c]});
            // Goals take seven rows each from row 14: goal 1 with component 3 is row 14 + 7 + 3 =
            // 24, its Q.x.
            for (uint32_t g = 0; g < human::kGoalCount; ++g)
                Join(names[kGoalChannelsStart + 7 * g + c], {human::BoneName(human::GoalBone(g)), components[c]});
        }
        for (uint32_t m = 0; m < human::kMuscleCount; ++m)
            Join(names[kMuscleChannelsStart + m], {human::MuscleName(m)});
        for (uint32_t f = 0; f < hand::kFingerCount; ++f)
            for (uint32_t d = 0; d < hand::kFingerDoFCount; ++d)
            {
                // Finger by finger, all its degrees of freedom in a row. ReadHumanPose uses the
                // same number as the index into a hand's array, so the two orders have to match.
                const uint32_t j = f * hand::kFingerDoFCount + d;
                Join(names[kLeftFingerChannelsStart + j], {"LeftHand.", hand::FingerName(f), ".", hand::FingerDoFName(d)});
                Join(names[kRightFingerChannelsStart + j],
                     {"RightHand.", hand::FingerName(f), ".", hand::FingerDoFName(d)});
            }
        // Runs after all rows are named, since the hash covers the finished text, without its
        // terminator.
        for (uint32_t i = 0; i < kMuscleClipChannelCount; ++i)
            records[i] = {int32_t(i), CRCDone(CRCFeed(CRCBegin(), names[i], std::strlen(names[i])))};
        std::stable_sort(std::begin(records), std::end(records),
                         [](const MuscleIndexId& a, const MuscleIndexId& b) { return a.id < b.id; });
    }
};

// A function-local static: the first caller builds it, concurrent first callers wait for it, and
// afterwards it is only read.
const ChannelTable& Table()
{
    static const ChannelTable table;
    return table;
}

// Takes rows from begin up to but not including end; a single present channel is enough.
bool AnyCurve(const ClipMuscleConstant& constant, int32_t begin, int32_t end)
{
    for (int32_t i = begin; i < end; ++i)
        if (constant.m_IndexArray[i] != -1)
            return true;
    return false;
}
}  // namespace

void InitializeMuscleClipTables()
{
    // The result is not needed; the call forces the table to be built now instead of during the
    // first lookup.
    Table();
}

int32_t FindMuscleIndex(uint32_t id)
{
    const ChannelTable& table = Table();
    // A binary search for the first id not below the wanted one. It may stop at the end or on a
    // larger id, so both are tested before the row is used.
    const MuscleIndexId* found = std::lower_bound(std::begin(table.records), std::end(table.records), id,
                                                  [](const MuscleIndexId& r, uint32_t v) { return r.id < v; });
    return found != std::end(table.records) && found->id == id ? found->index : -1;
}

const char* GetMuscleChannelName(int32_t index)
{
    // The sign is tested before the cast, which would turn a negative index into a large one. The
    // name lives in the static table, so callers may keep the pointer.
    return index >= 0 && uint32_t(index) < kMuscleClipChannelCount ? Table().names[index] : nullptr;
}

bool HasMotionCurves(const ClipMuscleConstant& constant)
{
    return AnyCurve(constant, 0, kMotionChannelsEnd);
}

bool HasRootCurves(const ClipMuscleConstant& constant)
{
    return AnyCurve(constant, kMotionChannelsEnd, kRootChannelsEnd);
}

uint32_t GetClipCurveCount(const ClipMuscleConstant& constant)
{
    // Reads through m_Clip, which must be set.
    return uint32_t(ClipCurveCount(*constant.m_Clip));
}

float ComputeClipTime(float normalizedTimeIn, float startTime, float stopTime, float cycleOffset, bool loop,
                      bool reverse, float& normalizedTimeOut, float& cycleOut)
{
    // For example, time 1.25 with offset 0.5 gives 1.75: cycle 1 and, when looped, position 0.75.
    // In a clip from 2 to 6 seconds that is 2 + 0.75 * 4 = 5, or 3 when reversed.
    const float sum = normalizedTimeIn + cycleOffset;
    cycleOut = math::trunc(sum);
    float n;
    if (loop)
        n = sum - cycleOut;
    else
    {
        // Without looping the position ignores cycleOffset, which then affects only cycleOut.
        n = normalizedTimeIn < 0.0f ? 0.0f : normalizedTimeIn;
        n = n > 1.0f ? 1.0f : n;
    }
    if (reverse)
        n = 1.0f - n;
    // Stored after the reversal, so it matches the returned seconds.
    normalizedTimeOut = n;
    return startTime + n * (stopTime - startTime);
}

namespace
{
// Seven channels from first on, each read through read(curve index).
template <class Read>
math::xform ReadTransform(const ClipMuscleConstant& constant, int32_t first, Read read)
{
    float lanes[7];
    for (int32_t c = 0; c < 7; ++c)
    {
        const int32_t index = constant.m_IndexArray[first + c];
        // Lane 6 is Q.w. With the whole rotation absent the lanes form the identity, so normalize
        // does not meet a zero quaternion.
        const float absent = c == 6 ? 1.0f : 0.0f;
        // read gets the default as well, because a channel can have a curve index and still no
        // stored value for it.
        lanes[c] = index != -1 ? read(index, absent) : absent;
    }
    math::xform x;
    x.t = {lanes[0], lanes[1], lanes[2], 0.0f};
    x.q = math::normalize({lanes[3], lanes[4], lanes[5], lanes[6]});
    return x;
}

math::xform EvaluateAt(const ClipMuscleConstant& constant, ClipMemory& memory, float time, int32_t first)
{
    const ClipInput input{time};
    const Clip* clip = constant.m_Clip.Get();
    // Samples only the curves this transform needs, one by one, instead of the whole clip. The
    // default is unused, as a present index is evaluated directly.
    return ReadTransform(constant, first, [&](int32_t index, float) {
        return EvaluateClipAtIndex(clip, &input, &memory, uint32_t(index));
    });
}

math::xform DeltaAt(const ClipMuscleConstant& constant, int32_t first, bool stop)
{
    const ValueDelta* deltas = constant.m_ValueArrayDelta.Get();
    const uint32_t count = constant.m_ValueArrayDeltaCount;
    // A clip may store fewer start and stop values than it has curves: the
    // missing ones read as absent channels.
    return ReadTransform(constant, first, [&](int32_t index, float absent) {
        return uint32_t(index) < count ? (stop ? deltas[index].m_Stop : deltas[index].m_Start) : absent;
    });
}

// Not bounds-checked: values must reach the highest curve index the channel array refers to.
inline float Value(const ClipMuscleConstant&, const float* values, int32_t index, float) { return values[index]; }
// The start values may be fewer than the curves, so an index past their count reads as the
// default.
inline float Value(const ClipMuscleConstant& constant, const ValueDelta* deltas, int32_t index, float absent)
{
    return uint32_t(index) < constant.m_ValueArrayDeltaCount ? deltas[index].m_Start : absent;
}

// One body serves both sources; the type of values picks the Value overload, and with it whether
// the index is checked.
template <class T>
void ReadHumanPose(const ClipMuscleConstant& constant, const T* values, human::HumanPose& pose)
{
    auto read = [&](int32_t index, float absent) { return Value(constant, values, index, absent); };
    pose.m_RootX = ReadTransform(constant, kMotionChannelsEnd, read);
    for (uint32_t g = 0; g < human::kGoalCount; ++g)
    {
        const math::xform x = ReadTransform(constant, kGoalChannelsStart + 7 * int32_t(g), read);
        // Only translation and rotation are taken over, so the goal's scale keeps what the caller
        // had there.
        pose.m_GoalArray[g].m_X.t = x.t;
        pose.m_GoalArray[g].m_X.q = x.q;
    }
    auto channel = [&](int32_t row) {
        const int32_t index = constant.m_IndexArray[row];
        // A muscle or finger without a curve reads 0, whichever source is used.
        return index != -1 ? read(index, 0.0f) : 0.0f;
    };
    for (uint32_t m = 0; m < human::kMuscleCount; ++m)
        pose.m_DoFArray[m] = channel(kMuscleChannelsStart + int32_t(m));
    for (uint32_t j = 0; j < hand::kHandDoFCount; ++j)
    {
        pose.m_LeftHandPose.m_DoFArray[j] = channel(kLeftFingerChannelsStart + int32_t(j));
        pose.m_RightHandPose.m_DoFArray[j] = channel(kRightFingerChannelsStart + int32_t(j));
    }
}
}  // namespace

math::xform EvaluateMotion(const ClipMuscleConstant& constant, ClipMemory& memory, float time)
{
    return EvaluateAt(constant, memory, time, 0);
}

math::xform EvaluateRoot(const ClipMuscleConstant& constant, ClipMemory& memory, float time)
{
    return EvaluateAt(constant, memory, time, kMotionChannelsEnd);
}

math::xform EvaluateGoal(const ClipMuscleConstant& constant, ClipMemory& memory, float time, int32_t goalIndex)
{
    // goalIndex must be 0 to 3: goal 2 reads rows 28 to 34, while 4 would start at row 42, the
    // first muscle.
    return EvaluateAt(constant, memory, time, kGoalChannelsStart + 7 * goalIndex);
}

math::xform GetMotionStartX(const ClipMuscleConstant& constant)
{
    // Taken from the stored start values, so neither a time nor clip memory is needed.
    return DeltaAt(constant, 0, false);
}

math::xform GetMotionStopX(const ClipMuscleConstant& constant)
{
    return DeltaAt(constant, 0, true);
}

math::xform GetRootStartX(const ClipMuscleConstant& constant)
{
    return DeltaAt(constant, kMotionChannelsEnd, false);
}

math::xform GetRootStopX(const ClipMuscleConstant& constant)
{
    return DeltaAt(constant, kMotionChannelsEnd, true);
}

void GetHumanPose(const ClipMuscleConstant& constant, const float* values, human::HumanPose& pose)
{
    ReadHumanPose(constant, values, pose);
}

void GetHumanPose(const ClipMuscleConstant& constant, const ValueDelta* deltas, human::HumanPose& pose)
{
    ReadHumanPose(constant, deltas, pose);
}
}  // namespace animation
}  // namespace cobrel
