// Mark-and-sweep over all live engine objects: everything that no scene
// object, global manager, kept object or (optionally) script object reaches
// through object references is destroyed.
#pragma once

// The script heap is reached through the script host; without one, script
// behaviours are traced through their serialized fields.
void GarbageCollectSharedAssets(bool includeScriptHeap);
