// The animation module's published interface: other modules route the
// curves of their special properties to their own bindings through it.
// Installed while the module runs.
#pragma once

#include "Runtime/Interfaces/IAnimation.h"

class CobrelAnimation final : public IAnimation
{
public:
    // Into the process-wide binding cache; nothing while it does not run.
    void RegisterIAnimationBinding(int32_t classID, int32_t customType, IAnimationBinding* binding) override;
};

// Module start and end: the interface published and taken back.
void InstallCobrelAnimation();
void RemoveCobrelAnimation();
