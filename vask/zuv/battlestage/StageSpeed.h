// The stage's playback speed levels, as the tunable values' speed table
// gives them: each level's unlocking player and VIP levels, its time scale,
// the message for a locked level and its place in the cycle.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"

namespace vask::zuv::battlestage
{
class StageSpeed : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_PROPERTY_DECL(int32_t, PLevel, { return pLevel; }, { pLevel = value; })
    KELTO_PROPERTY_DECL(int32_t, VIPLevel, { return vipLevel; }, { vipLevel = value; })
    KELTO_PROPERTY_DECL(float, Speed, { return speed; }, { speed = value; })
    KELTO_PROPERTY_DECL(System::String*, Tips, { return tips; }, { tips = value; })
    KELTO_PROPERTY_DECL(int32_t, Index, { return index; }, { index = value; })

    KELTO_MEMBER(int32_t, pLevel, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, vipLevel, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(float, speed, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, tips, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, index, .Flags(Kelto::kFieldPrivate));
};

// The speed table: JSON of the form {"Levels": [{"PLevel": .., "VIPLevel":
// .., "Speed": .., "Tips": .., "Index": ..}, ..]}.
class StageSpeedPack : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using LevelList = System::Collections::Generic::List<StageSpeed*>;

    // Setting keeps the list and sorts it in place by ascending Index (levels
    // of equal Index keep their order).
    KELTO_PROPERTY_DECL(LevelList*, Levels, { return mLevels; }, ;)
    // The number of levels less one (-1 without levels).
    KELTO_PROPERTY_GET_DECL(int32_t, MaxIndex, { return mLevels != nullptr ? mLevels->get_Count() - 1 : -1; })

    KELTO_MEMBER(LevelList*, mLevels, .Flags(Kelto::kFieldPrivate));
};
}  // namespace vask::zuv::battlestage
