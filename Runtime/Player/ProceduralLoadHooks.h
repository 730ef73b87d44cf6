// What loading asks of the procedural textures, installed by their library
// (the player sits below it): a load operation starting to load objects
// stamps the materials it brings, a load completes only once those
// materials' textures are integrated, and the preload step integrates
// finished textures while any are due.
#pragma once

struct ProceduralLoadHooks
{
    void (*loadStarted)() = nullptr;
    bool (*queuesEmpty)() = nullptr;
    void (*update)(bool stopping) = nullptr;
};

void SetProceduralLoadHooks(const ProceduralLoadHooks& hooks);
const ProceduralLoadHooks& GetProceduralLoadHooks();
// The hooks' steps, each nothing without them.
void NotifyProceduralLoadStarted();
bool AreProceduralQueuesEmpty();
void UpdateProceduralWhileDue(bool stopping);

// A run that must show the same frames however loaded the machine is (the
// headless player's virtual clock) has each frame's procedural step wait
// until every material queued so far is generated and its textures are
// uploaded: the generation thread's work then lands in the frame that asked
// for it, not in whichever frame the wall's time reached. Process wide; may
// be set before the library is installed.
void SetProceduralCompletesEachFrame(bool complete);
bool ProceduralCompletesEachFrame();
