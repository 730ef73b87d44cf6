// An immutable string that points into the common string buffer when it can
// and otherwise into a reference-counted heap block that remembers its label.
#pragma once

#include <cstdint>

#include "Runtime/Allocator/AllocatorLabels.h"

class ConstantString
{
public:
    // Empty (not cleared): c_str() is "".
    ConstantString();
    ConstantString(const char* text, MemLabelId label);
    ConstantString(const ConstantString& other);
    ConstantString& operator=(const ConstantString& other);
    ~ConstantString();

    void assign(const char* text, MemLabelId label);
    void assign(const ConstantString& other);
    void create_empty();
    // Releases the value; the string is null afterwards.
    void cleanup();

    // Null only after cleanup().
    const char* c_str() const { return m_Buffer; }
    bool empty() const { return m_Buffer == nullptr || m_Buffer[0] == '\0'; }
    bool IsCommonString() const;

    bool operator==(const char* text) const;
    bool operator==(const ConstantString& other) const;

    // The sharer count and label of a heap block; 0 and -1 for a common string.
    int GetReferenceCount() const;
    MemLabelId GetHeapLabel() const;

    // A block is shared by at most this many strings; one more gets a copy.
    static constexpr uint32_t kMaxReferenceCount = 0xFFFF;

private:
    const char* m_Buffer;
};
