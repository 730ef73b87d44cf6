// The animation module's places in the frame: the animator's two phases in
// each fixed step and in each frame, with the time manager's times.
#pragma once

void InstallAnimationSteps();
