// The renderers that face the drawing camera (lines, trails, billboards)
// and the billboard asset, enrolled with the class registry.
#pragma once

void RegisterCameraFacingClasses();
