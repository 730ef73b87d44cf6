// A player's role in the multiplayer demo, played frame by frame inside a
// player that loaded the demo's data (the network manager's settings and
// the prefab they name):
//   server  registers the game with the master server ("Net: registered,
//           identifier N"), makes the prefab on every peer at its first
//           player, moves it for 120 frames, sends the buffered call
//           Greet("hello") and, once a second player answers it, destroys
//           the object everywhere;
//   client  finds the host in the master server's list, joins it on
//           127.0.0.1 ("Net: connected as player N"), answers the buffered
//           call when it joined as player 2, and prints where its copy was
//           when it went.
// Milestones are "Net: ..." lines on stdout. A step not reached within 60
// seconds ends the role as failed.
#pragma once

#include <string>

namespace netdemo
{
// "server" or "client", and the master server's port on 127.0.0.1; false
// (nothing chosen) when either is not one.
bool ChooseRole(const std::string& role, const std::string& masterPort);
bool HasRole();
// One frame of the role, called between the player's frames; true once it
// has ended, every milestone reached or one missed (RoleFailed).
bool StepRole();
bool RoleFailed();
}  // namespace netdemo
