#include "Runtime/cobrel/animation/MuscleChannels.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Utilities/CRC.h"
#include "Runtime/cobrel/animation/ClipMuscle.h"

namespace cobrel
{
namespace animation
{
namespace
{
const char* const kChannelNames[kMuscleClipChannelCount] = {
    "MotionT.x", "MotionT.y", "MotionT.z", "MotionQ.x", "MotionQ.y", "MotionQ.z", "MotionQ.w", "RootT.x", "RootT.y",
    "RootT.z", "RootQ.x", "RootQ.y", "RootQ.z", "RootQ.w", "LeftFootT.x", "LeftFootT.y", "LeftFootT.z",
    "LeftFootQ.x", "LeftFootQ.y", "LeftFootQ.z", "LeftFootQ.w", "RightFootT.x", "RightFootT.y", "RightFootT.z",
    "RightFootQ.x", "RightFootQ.y", "RightFootQ.z", "RightFootQ.w", "LeftHandT.x", "LeftHandT.y", "LeftHandT.z",
    "LeftHandQ.x", "LeftHandQ.y", "LeftHandQ.z", "LeftHandQ.w", "RightHandT.x", "RightHandT.y", "RightHandT.z",
    "RightHandQ.x", "RightHandQ.y", "RightHandQ.z", "RightHandQ.w", "Spine Front-Back", "Spine Left-Right",
    "Spine Twist Left-Right", "Chest Front-Back", "Chest Left-Right", "Chest Twist Left-Right", "Neck Nod Down-Up",
    "Neck Tilt Left-Right", "Neck Turn Left-Right", "Head Nod Down-Up", "Head Tilt Left-Right",
    "Head Turn Left-Right", "Left Eye Down-Up", "Left Eye In-Out", "Right Eye Down-Up", "Right Eye In-Out",
    "Jaw Close", "Jaw Left-Right", "Left Upper Leg Front-Back", "Left Upper Leg In-Out",
    "Left Upper Leg Twist In-Out", "Left Lower Leg Stretch", "Left Lower Leg Twist In-Out", "Left Foot Up-Down",
    "Left Foot Twist In-Out", "Left Toes Up-Down", "Right Upper Leg Front-Back", "Right Upper Leg In-Out",
    "Right Upper Leg Twist In-Out", "Right Lower Leg Stretch", "Right Lower Leg Twist In-Out", "Right Foot Up-Down",
    "Right Foot Twist In-Out", "Right Toes Up-Down", "Left Shoulder Down-Up", "Left Shoulder Front-Back",
    "Left Arm Down-Up", "Left Arm Front-Back", "Left Arm Twist In-Out", "Left Forearm Stretch",
    "Left Forearm Twist In-Out", "Left Hand Down-Up", "Left Hand In-Out", "Right Shoulder Down-Up",
    "Right Shoulder Front-Back", "Right Arm Down-Up", "Right Arm Front-Back", "Right Arm Twist In-Out",
    "Right Forearm Stretch", "Right Forearm Twist In-Out", "Right Hand Down-Up", "Right Hand In-Out",
    "LeftHand.Thumb.1 Stretched", "LeftHand.Thumb.Spread", "LeftHand.Thumb.2 Stretched",
    "LeftHand.Thumb.3 Stretched", "LeftHand.Index.1 Stretched", "LeftHand.Index.Spread",
    "LeftHand.Index.2 Stretched", "LeftHand.Index.3 Stretched", "LeftHand.Middle.1 Stretched",
    "LeftHand.Middle.Spread", "LeftHand.Middle.2 Stretched", "LeftHand.Middle.3 Stretched",
    "LeftHand.Ring.1 Stretched", "LeftHand.Ring.Spread", "LeftHand.Ring.2 Stretched", "LeftHand.Ring.3 Stretched",
    "LeftHand.Little.1 Stretched", "LeftHand.Little.Spread", "LeftHand.Little.2 Stretched",
    "LeftHand.Little.3 Stretched", "RightHand.Thumb.1 Stretched", "RightHand.Thumb.Spread",
    "RightHand.Thumb.2 Stretched", "RightHand.Thumb.3 Stretched", "RightHand.Index.1 Stretched",
    "RightHand.Index.Spread", "RightHand.Index.2 Stretched", "RightHand.Index.3 Stretched",
    "RightHand.Middle.1 Stretched", "RightHand.Middle.Spread", "RightHand.Middle.2 Stretched",
    "RightHand.Middle.3 Stretched", "RightHand.Ring.1 Stretched", "RightHand.Ring.Spread",
    "RightHand.Ring.2 Stretched", "RightHand.Ring.3 Stretched", "RightHand.Little.1 Stretched",
    "RightHand.Little.Spread", "RightHand.Little.2 Stretched", "RightHand.Little.3 Stretched",
};

struct MuscleIndexId
{
    int32_t index;
    uint32_t id;
};

// Sorted by id; equal ids keep their row order, so a lookup finds the first.
struct ChannelTable
{
    MuscleIndexId records[kMuscleClipChannelCount];
    ChannelTable()
    {
        for (uint32_t i = 0; i < kMuscleClipChannelCount; ++i)
            records[i] = {int32_t(i), CRCDone(CRCFeed(CRCBegin(), kChannelNames[i], std::strlen(kChannelNames[i])))};
        std::stable_sort(std::begin(records), std::end(records),
                         [](const MuscleIndexId& a, const MuscleIndexId& b) { return a.id < b.id; });
    }
};

const ChannelTable& Table()
{
    static const ChannelTable table;
    return table;
}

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
    Table();
}

int32_t FindMuscleIndex(uint32_t id)
{
    const ChannelTable& table = Table();
    const MuscleIndexId* found = std::lower_bound(std::begin(table.records), std::end(table.records), id,
                                                  [](const MuscleIndexId& r, uint32_t v) { return r.id < v; });
    return found != std::end(table.records) && found->id == id ? found->index : -1;
}

const char* GetMuscleChannelName(int32_t index)
{
    return index >= 0 && uint32_t(index) < kMuscleClipChannelCount ? kChannelNames[index] : nullptr;
}

bool HasMotionCurves(const ClipMuscleConstant& constant)
{
    return AnyCurve(constant, 0, kMotionChannelsEnd);
}

bool HasRootCurves(const ClipMuscleConstant& constant)
{
    return AnyCurve(constant, kMotionChannelsEnd, kRootChannelsEnd);
}
}  // namespace animation
}  // namespace cobrel
