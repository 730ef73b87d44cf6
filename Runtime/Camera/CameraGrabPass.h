// The grab passes' link to the cameras: the current camera's size, HDR flag
// and render rectangle, and temporary textures from the pool.
#pragma once

// Installed by the camera class at start-up, removed at its clean-up.
void InstallCameraGrabPassServices();
void RemoveCameraGrabPassServices();
