// What a game test needs to talk HTTP to the fakes the way the player does:
// the scripts' downloads (the web internal calls and the connections), pumped
// between the frames the test runs, and the player preferences kept in a
// folder of the test's own. Game code may not name the engine's download
// layers; its tests reach them through here.
#pragma once

#include <string>

namespace fakeservers
{
// Once the script runtime is up: the downloads' internal calls and connections.
void StartClientDownloads();
// Between frames: moves the downloads on, so their reports arrive on this thread.
void PumpClientDownloads();
void StopClientDownloads();
// The preferences file under folder (empty: back to none), nothing kept in memory.
void UseClientPreferences(const std::string& folder);
}  // namespace fakeservers
