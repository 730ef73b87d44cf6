// The fronts' "--gfx-device recording" (and the shell benchmark): graphics start-up then
// makes the recording device, whose presents still reach the shell.
#pragma once

void RequestRecordingGfxDevice();
int GetRecordingDevicePresents();
