// The fronts' "--gfx-device recording" (and the shell benchmark): graphics start-up then
// makes the recording device, whose presents still reach the shell.
#pragma once

// With logCalls the device logs every call, not only draws (the screen
// harness reads the call log frame by frame).
void RequestRecordingGfxDevice(bool logCalls = false);
int GetRecordingDevicePresents();
