// Mark-and-sweep over all live engine objects: everything that no scene
// object, global manager, kept object or (optionally) script object reaches
// through object references is destroyed.
#pragma once

#include <cstdint>

class Object;

// What the collection asks of the script host to include the script heap:
// a walk that reports every engine object whose script object it reaches.
struct UnusedAssetScriptHooks
{
    using Report = void (*)(int32_t instanceID, void* user);
    // Starts the walk; capacity is the number of live objects.
    void* (*begin)(int capacity, Report report, void* user) = nullptr;
    // Everything reachable from the script statics.
    void (*fromStatics)(void* walk) = nullptr;
    // Everything reachable from a script behaviour's script object and from
    // the enumerators of its running coroutines.
    void (*fromBehaviour)(void* walk, Object& behaviour) = nullptr;
    void (*end)(void* walk) = nullptr;
    // Told of each unused script behaviour before it is destroyed.
    void (*willUnload)(Object& behaviour) = nullptr;
};
void SetUnusedAssetScriptHooks(const UnusedAssetScriptHooks& hooks);

// Without a script host, or with the heap left out, script behaviours are
// traced through their serialized fields.
void GarbageCollectSharedAssets(bool includeScriptHeap);
