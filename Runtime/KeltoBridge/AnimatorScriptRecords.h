// The animator's state and clip records as scripts hold them: the state's
// loop flag is a 32-bit integer there, and a clip is its instance identifier.
#pragma once

#include <cstdint>

#include "Runtime/Animation/Animator.h"

struct ScriptStateInfo
{
    int32_t name;
    int32_t path;
    int32_t fullPath;
    float normalizedTime;
    float length;
    int32_t tag;
    int32_t loop;
};
static_assert(sizeof(ScriptStateInfo) == 28);

struct ScriptClipInfo
{
    int32_t clipInstanceID;
    float weight;
};

inline ScriptStateInfo ToScript(const AnimatorStateInfo& info)
{
    return ScriptStateInfo{info.m_Name, info.m_Path, info.m_FullPath, info.m_NormalizedTime, info.m_Length,
                           info.m_Tag, info.m_Loop ? 1 : 0};
}

inline ScriptClipInfo ToScript(const AnimatorClipInfo& info)
{
    return ScriptClipInfo{info.clip.GetInstanceID(), info.weight};
}
