/*
 * Converts a view identifier to and from a compact bit form, and to text. The leading bits choose
 * the layout: 0 starts a 16-bit form, 1 then 0 a 32-bit one, and the next bit tells allocated from
 * scene identifiers. Write picks the shortest form that holds the values and Read takes the fields
 * in the same order, so a change to one needs the matching change in the other.
 */
#include "Runtime/Network/NetworkViewID.h"

#include <cstdio>

#include "Platform/Native/NetTransport/BitStream.h"

namespace
{
constexpr uint32_t kShortAllocatedLimit = 1u << 14;
constexpr uint32_t kLongAllocatedLimit = 1u << 29;
constexpr uint32_t kShortSceneLimit = 1u << 10;
constexpr uint32_t kShortPrefixLimit = 1u << 4;
constexpr uint32_t kLongSceneLimit = 1u << 14;
constexpr uint32_t kLongPrefixLimit = 1u << 15;
}

void NetworkViewID::Write(BitStream& stream) const
{
    if (m_Type == kAllocated)
    {
        if (m_ID < kShortAllocatedLimit)
        {
            // The bits 0 and 1, then the identifier as a raw 14-bit field
            // (its low byte, then its 6 high bits), in one write: every
            // state update of every view carries one.
            stream.Write16(uint16_t((1u << 14) | ((m_ID & 0xffu) << 6) | ((m_ID >> 8) & 0x3fu)));
        }
        else if (m_ID < kLongAllocatedLimit)
        {
            stream.WriteBit(true);
            stream.WriteBit(false);
            stream.WriteBit(true);
            stream.WriteRaw(m_ID, 29);
        }
        return;
    }
    // Number and prefix must both fit, or both move to the long form: prefix 16 with number 1023
    // takes 1 + 1 + 1 + 15 + 14 = 32 bits.
    if (m_ID < kShortSceneLimit && m_LevelPrefix < kShortPrefixLimit)
    {
        stream.WriteBit(false);
        stream.WriteBit(false);
        stream.WriteRaw(m_LevelPrefix, 4);
        stream.WriteRaw(m_ID, 10);
    }
    else if (m_ID < kLongSceneLimit && m_LevelPrefix < kLongPrefixLimit)
    {
        stream.WriteBit(true);
        stream.WriteBit(false);
        stream.WriteBit(false);
        stream.WriteRaw(m_LevelPrefix, 15);
        stream.WriteRaw(m_ID, 14);
    }
}

bool NetworkViewID::Read(BitStream& stream)
{
    *this = NetworkViewID();
    const size_t start = stream.GetReadOffset();
    // The shortest forms take 16 bits (1 + 1 + 14, or 1 + 1 + 4 + 10), so the short reads below
    // need no check of their own.
    if (stream.GetNumberOfUnreadBits() < 16)
        return false;
    bool longForm = false;
    bool widest = false;
    stream.ReadBit(longForm);
    if (longForm)
    {
        stream.ReadBit(widest);
        if (stream.GetNumberOfUnreadBits() < (widest ? 62u : 30u))
        {
            // Gives back the two bits already read; no member has been set yet, so the identifier
            // is still all zero.
            stream.SetReadOffset(start);
            return false;
        }
    }
    bool allocated = false;
    stream.ReadBit(allocated);
    m_Type = allocated ? kAllocated : kScene;
    // Only the type is kept from this form; prefix and number stay zero.
    if (widest)
        return true;
    uint64_t prefix = 0;
    uint64_t id = 0;
    if (allocated)
        stream.ReadRaw(id, longForm ? 29 : 14);
    else
    {
        stream.ReadRaw(prefix, longForm ? 15 : 4);
        stream.ReadRaw(id, longForm ? 14 : 10);
    }
    m_LevelPrefix = uint32_t(prefix);
    m_ID = uint32_t(id);
    return true;
}

std::string NetworkViewID::ToString() const
{
    char text[128];
    if (m_Type == kScene)
        std::snprintf(text, sizeof(text), "SceneID: %u Level Prefix: %u", m_ID, m_LevelPrefix);
    else
        std::snprintf(text, sizeof(text), "AllocatedID: %u", m_ID);
    return text;
}
