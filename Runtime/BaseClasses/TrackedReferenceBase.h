// The base of engine records that scripts hold without their being engine
// objects (animation states, animation events): the record keeps its script
// object by a strong handle, and its destruction tells the script object the
// record is gone (its m_Ptr becomes null).
#pragma once

#include <cstdint>

class TrackedReferenceBase
{
public:
    TrackedReferenceBase() = default;
    TrackedReferenceBase(const TrackedReferenceBase&) = delete;
    TrackedReferenceBase& operator=(const TrackedReferenceBase&) = delete;
    ~TrackedReferenceBase();

    // The strong handle of the record's script object; 0 while it has none.
    int32_t m_ScriptingObjectHandle = 0;
};
