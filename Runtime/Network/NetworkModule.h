// The multiplayer layer's classes for a player: the network view, the
// network manager and the master server interface, which take the places
// of the player's stand-ins for their stored settings.
#pragma once

// For a front that links the multiplayer layer, before the engine starts:
// enrols its three classes. Once a process.
void InstallNetworkModule();
