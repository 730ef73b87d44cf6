// A small little-endian reader and writer of the binary form that KeltoManager
// stores. They offer the Transfer calls the manager's templated Transfer
// member makes, so the engine's serialization layer can later drive the same
// member. Counts and lengths read are bounded by the bytes left.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"

class KeltoBinaryWriter
{
public:
    static constexpr bool IsReading() { return false; }
    void SetVersion(int version) { m_Version = version; }
    void Transfer(std::vector<std::string>& strings, const char* name);
    // Object references by instance identifier.
    void Transfer(std::set<int32_t>& pointers, const char* name)
    {
        (void)name;
        WriteInt32(static_cast<int32_t>(pointers.size()));
        for (int32_t instanceID : pointers)
            WritePPtr(instanceID);
    }
    const std::vector<uint8_t>& GetBytes() const { return m_Bytes; }

private:
    void WriteInt32(int32_t value);
    void WriteInt64(int64_t value);
    void WritePPtr(int32_t instanceID);
    void Align4();
    std::vector<uint8_t> m_Bytes;
    int m_Version = 0;
};

class KeltoBinaryReader
{
public:
    KeltoBinaryReader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    static constexpr bool IsReading() { return true; }
    void SetVersion(int version) { m_Version = version; }
    void Transfer(std::vector<std::string>& strings, const char* name);
    void Transfer(std::set<int32_t>& pointers, const char* name)
    {
        (void)name;
        pointers.clear();
        int32_t count = ReadCount(12);
        for (int32_t i = 0; i < count && !m_Failed; ++i)
            pointers.insert(ReadPPtr());
    }
    // True when the data ended early or held an impossible count.
    bool Failed() const { return m_Failed; }

private:
    int32_t ReadInt32();
    int64_t ReadInt64();
    int32_t ReadPPtr();
    int32_t ReadCount(size_t minimumElementSize);
    void Align4();
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Position = 0;
    bool m_Failed = false;
    int m_Version = 0;
};
