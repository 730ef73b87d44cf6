// The headless front's "--gfx-device recording": graphics start-up then
// makes the recording device, whose presents still reach the shell.
#pragma once

void RequestRecordingGfxDevice();
int GetRecordingDevicePresents();
