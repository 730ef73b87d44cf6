// The process-wide list of enabled wind zones, in the order they were
// enabled. Intrusive, so that adding or removing a zone allocates nothing;
// the list owns no zone. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Vector4.h"

class WindZone;

class WindManager
{
public:
    using WindZoneList = List<ListNode<WindZone>>;

    // Made by StaticInitialize at run-time start; a program that did not run
    // the start-up (a tool) gets it made on first use.
    static WindManager& GetInstance();
    WindZoneList& GetList() { return m_Zones; }
    // Counts every zone listed or unlinked (and the list's end), so that a
    // reader may keep what it took from the list until the count moves.
    static uint32_t GetListChanges() { return s_ListChanges; }
    static void NoteListChange() { ++s_ListChanges; }

    // The sum of every listed zone's pulsing force at the bounds, at the time
    // since the current level finished loading.
    Vector4f ComputeWindForce(const AABB& bounds);

    static void StaticInitialize();
    // Unlinks every zone still listed and frees the manager.
    static void StaticDestroy();

private:
    WindZoneList m_Zones;
    static inline uint32_t s_ListChanges = 0;
};
