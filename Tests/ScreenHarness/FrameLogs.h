// What feeds the draw-call, sound and tween logs (ScreenLog.h) from the
// running engine: observers of the passes materials set and the renderers
// that draw, which note them in the recording device's call log; the call
// log and the sound kit's recording read once per frame.
#pragma once

#include <cstdint>

// Installs the observers (before the player starts).
void StartFrameLogs();
// Turns the calls and sounds since the last collection into lines of `frame`.
void CollectFrameLogs(int32_t frame);
// Removes the observers and forgets what it cached (before the player stops).
void StopFrameLogs();
// Off: no observers, the recording device logs draws alone and nothing is
// collected, so a frame costs what the bare player's does; on again as Start.
void SetFrameLogsActive(bool active);
