// The renderers that face the drawing camera (lines, trails), enrolled with
// the class registry.
#pragma once

void RegisterCameraFacingClasses();
