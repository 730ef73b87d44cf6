#include "tools/fakeservers/FakeServers/ClientDownloads.h"

#include "PlatformDependent/CommonApple/PlayerPrefs.h"
#include "Runtime/Export/Web/WebBindings.h"
#include "Runtime/WWW/WWWConnection.h"
#include "Runtime/WebStream/LudraWebStream.h"

namespace fakeservers
{
void StartClientDownloads()
{
    RegisterWebInternalCalls();
    InstallWWWConnections();
}

void PumpClientDownloads()
{
    UpdateWWWConnections();
    UpdateAllLudraWebStreams();
}

void StopClientDownloads()
{
    StopAllLudraWebStreams();
}

void UseClientPreferences(const std::string& folder)
{
    DiscardPlayerPrefsMemory();
    SetPlayerPrefsPath(folder.empty() ? std::string() : folder + "/PlayerPrefs");
}
}  // namespace fakeservers
