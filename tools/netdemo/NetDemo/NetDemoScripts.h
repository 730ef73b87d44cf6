// The demo's script class: what a game's script on the shared object does
// when the object is made on its peer and when a call reaches it. What it
// saw is kept for the demo's frame loop.
#pragma once

#include <string>

namespace netdemo
{
// A milestone line of the demo on standard output ("Net: ..."), flushed at
// once: the demo's runner waits for these lines.
void Say(const std::string& line);
struct Seen
{
    bool instantiated = false;
    bool greeted = false;
    int acknowledgedBy = -1;
    int written = 0;  // state serialisations, each way
    int read = 0;
};
Seen& SeenByScripts();
// Enters the script class into the assembly being declared (the game's:
// the demo's prefab names it there).
void DeclareNetDemoClasses();
}  // namespace netdemo
