// Stand-in for the engine's persistent pointer until the object model exists:
// it names an object by instance identifier, and is stored as a file
// identifier (0, this file) and a path identifier (the instance identifier).
#pragma once

#include <cstdint>

#ifndef LUDRA_HAS_PPTR
template <class T>
class PPtr
{
public:
    PPtr() = default;
    explicit PPtr(int32_t instanceID) : m_InstanceID(instanceID) {}
    int32_t GetInstanceID() const { return m_InstanceID; }
    bool operator<(const PPtr& other) const { return m_InstanceID < other.m_InstanceID; }
    bool operator==(const PPtr& other) const { return m_InstanceID == other.m_InstanceID; }

private:
    int32_t m_InstanceID = 0;
};
#endif
