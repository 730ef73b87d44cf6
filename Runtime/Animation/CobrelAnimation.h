// The animation module's published interface: other modules route the
// curves of their special properties to their own bindings through it, and
// skinned meshes map their bones onto an animator's skeleton and wait for
// its pose. Installed while the module runs, with the skin-matrix hook.
#pragma once

#include "Runtime/Interfaces/IAnimation.h"

class CobrelAnimation final : public IAnimation
{
public:
    bool PathHashesToIndices(Object& animator, const uint32_t* hashes, size_t count, uint16_t* indices) override;
    // Into the process-wide binding cache; nothing while it does not run.
    void RegisterIAnimationBinding(int32_t classID, int32_t customType, IAnimationBinding* binding) override;
    JobFence* GetReadWriteGlobalSpaceSkeletonPoseFence(Object& animator) override;
};

// Skin matrices straight from the animator's global skeleton pose: the
// inverse of the root bone's node times each bone's node times its bind
// pose; identities (and a message) without a pose.
void DoCalculateAnimatorSkinMatrices(CalculateSkinMatricesTask& task);

// Module start and end: the interface and the hook published and taken back.
void InstallCobrelAnimation();
void RemoveCobrelAnimation();
