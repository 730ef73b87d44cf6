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
