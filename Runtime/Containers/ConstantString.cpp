#include "Runtime/Containers/ConstantString.h"

#include <atomic>
#include <cstring>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Containers/CommonStringBuffer.h"
#include "Runtime/Containers/CommonStringTable.h"

// Heap block: a 32-bit header (sharer count in bits 0-15, label in bits
// 16-31), then the characters and a zero byte. The string points 4 bytes in.
namespace
{
constexpr size_t kHeaderSize = 4;

std::atomic_ref<uint32_t> Header(const char* buffer)
{
    return std::atomic_ref<uint32_t>(*reinterpret_cast<uint32_t*>(const_cast<char*>(buffer) - kHeaderSize));
}

bool IsHeapBlock(const char* buffer)
{
    return buffer != nullptr && !Ludra::CommonString::IsInBuffer(buffer);
}

// Labels that do not fit the header's 16 bits are kept under String.
MemLabelId StorableLabel(MemLabelId label)
{
    return label >= 0 && label <= 0xFFFF ? label : kMemString;
}

const char* MakeHeapBlock(const char* text, size_t length, MemLabelId label)
{
    label = StorableLabel(label);
    char* block = static_cast<char*>(malloc_internal(length + kHeaderSize + 1, 16, label, 0, "", 0));
    const uint32_t header = 1u | (static_cast<uint32_t>(label) << 16);
    std::memcpy(block, &header, sizeof(header));
    std::memcpy(block + kHeaderSize, text, length);
    block[kHeaderSize + length] = '\0';
    return block + kHeaderSize;
}

const char* MakeValue(const char* text, MemLabelId label)
{
    if (const char* common = FindCommonStringOrNull(text))
        return common;
    if (text == nullptr)
        return Ludra::CommonString::gLiteralEmpty;
    return MakeHeapBlock(text, std::strlen(text), label);
}

// A new reference to the value held in `buffer`: the same block with its
// count raised, or a private copy once the count is at its limit (the count
// must never carry into the label bits).
const char* Share(const char* buffer)
{
    if (!IsHeapBlock(buffer))
        return buffer;
    std::atomic_ref<uint32_t> header = Header(buffer);
    uint32_t current = header.load(std::memory_order_relaxed);
    for (;;)
    {
        if ((current & 0xFFFFu) >= ConstantString::kMaxReferenceCount)
            return MakeHeapBlock(buffer, std::strlen(buffer), static_cast<MemLabelId>(current >> 16));
        if (header.compare_exchange_weak(current, current + 1, std::memory_order_acq_rel))
            return buffer;
    }
}

void Release(const char* buffer)
{
    if (!IsHeapBlock(buffer))
        return;
    const uint32_t after = Header(buffer).fetch_sub(1, std::memory_order_acq_rel) - 1;
    if ((after & 0xFFFFu) == 0)
        free_alloc_internal(const_cast<char*>(buffer) - kHeaderSize, static_cast<MemLabelId>(after >> 16));
}
}

ConstantString::ConstantString() : m_Buffer(Ludra::CommonString::gLiteralEmpty) {}

ConstantString::ConstantString(const char* text, MemLabelId label) : m_Buffer(MakeValue(text, label)) {}

ConstantString::ConstantString(const ConstantString& other) : m_Buffer(Share(other.m_Buffer)) {}

ConstantString& ConstantString::operator=(const ConstantString& other)
{
    assign(other);
    return *this;
}

ConstantString::~ConstantString()
{
    cleanup();
}

// The new value is made before the old one is released, so a text that points
// into this string's own block stays valid while it is copied.
void ConstantString::assign(const char* text, MemLabelId label)
{
    const char* old = m_Buffer;
    m_Buffer = MakeValue(text, label);
    Release(old);
}

void ConstantString::assign(const ConstantString& other)
{
    const char* old = m_Buffer;
    m_Buffer = Share(other.m_Buffer);
    Release(old);
}

void ConstantString::create_empty()
{
    cleanup();
    m_Buffer = Ludra::CommonString::gLiteralEmpty;
}

void ConstantString::cleanup()
{
    Release(m_Buffer);
    m_Buffer = nullptr;
}

bool ConstantString::IsCommonString() const
{
    return m_Buffer != nullptr && Ludra::CommonString::IsInBuffer(m_Buffer);
}

bool ConstantString::operator==(const char* text) const
{
    return std::strcmp(m_Buffer != nullptr ? m_Buffer : "", text != nullptr ? text : "") == 0;
}

bool ConstantString::operator==(const ConstantString& other) const
{
    return m_Buffer == other.m_Buffer || *this == other.m_Buffer;
}

int ConstantString::GetReferenceCount() const
{
    return IsHeapBlock(m_Buffer) ? static_cast<int>(Header(m_Buffer).load() & 0xFFFFu) : 0;
}

MemLabelId ConstantString::GetHeapLabel() const
{
    return IsHeapBlock(m_Buffer) ? static_cast<MemLabelId>(Header(m_Buffer).load() >> 16) : -1;
}
