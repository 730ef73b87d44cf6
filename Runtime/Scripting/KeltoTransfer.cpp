/*
 * Turns integers, object references and string lists into little-endian bytes and back. The writer
 * appends to its own vector, while the reader moves a position through a buffer that it does not
 * own. Running out of data or meeting an impossible count marks the reader as failed, and from
 * then on its integer reads give 0. Both sides have to keep the same field order, widths and
 * padding.
 */
#include "Runtime/Scripting/KeltoTransfer.h"

#include <cstring>

void KeltoBinaryWriter::WriteInt32(int32_t value)
{
    // The shifts work on the unsigned value: 0x01020304 is stored as 04 03 02 01.
    auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        m_Bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void KeltoBinaryWriter::WriteInt64(int64_t value)
{
    auto v = static_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i)
        m_Bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Takes 12 bytes, the element size the reader assumes when it bounds a count of references. A
// negative identifier is sign-extended to 64 bits, and the reader's cut to the low 32 bits
// restores it.
void KeltoBinaryWriter::WritePPtr(int32_t instanceID)
{
    WriteInt32(0);
    WriteInt64(instanceID);
}

void KeltoBinaryWriter::Align4()
{
    while (m_Bytes.size() % 4 != 0)
        m_Bytes.push_back(0);
}

void KeltoBinaryWriter::Transfer(std::vector<std::string>& strings, const char*)
{
    WriteInt32(static_cast<int32_t>(strings.size()));
    for (const std::string& s : strings)
    {
        // The length excludes the padding: "abc" takes 4 bytes of length, 3 of text and 1 of
        // padding.
        WriteInt32(static_cast<int32_t>(s.size()));
        m_Bytes.insert(m_Bytes.end(), s.begin(), s.end());
        Align4();
    }
}

int32_t KeltoBinaryReader::ReadInt32()
{
    // The subtraction cannot wrap, because the position never passes the size.
    if (m_Failed || m_Size - m_Position < 4)
    {
        m_Failed = true;
        return 0;
    }
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(m_Data[m_Position + i]) << (8 * i);
    m_Position += 4;
    return static_cast<int32_t>(v);
}

int64_t KeltoBinaryReader::ReadInt64()
{
    // Going through uint32_t keeps a low half with its top bit set from being sign-extended over
    // the high half.
    uint64_t lo = static_cast<uint32_t>(ReadInt32());
    uint64_t hi = static_cast<uint32_t>(ReadInt32());
    return static_cast<int64_t>(lo | (hi << 32));
}

int32_t KeltoBinaryReader::ReadPPtr()
{
    ReadInt32();  // the file identifier: always this file here
    return static_cast<int32_t>(ReadInt64());
}

int32_t KeltoBinaryReader::ReadCount(size_t minimumElementSize)
{
    int32_t count = ReadInt32();
    // Dividing the bytes left avoids an overflowing product: with 20 bytes left and elements of at
    // least 4, a count of 5 passes and 6 fails. The minimum must not be zero.
    if (count < 0 || static_cast<size_t>(count) > (m_Size - m_Position) / minimumElementSize)
    {
        m_Failed = true;
        return 0;
    }
    return count;
}

void KeltoBinaryReader::Align4()
{
    m_Position = (m_Position + 3) & ~size_t(3);
    // Position 5 moves to 8; if the data holds only 7 bytes, it stops at 7 and the read fails.
    if (m_Position > m_Size)
    {
        m_Position = m_Size;
        m_Failed = true;
    }
}

void KeltoBinaryReader::Transfer(std::vector<std::string>& strings, const char*)
{
    strings.clear();
    int32_t count = ReadCount(4);
    for (int32_t i = 0; i < count && !m_Failed; ++i)
    {
        int32_t length = ReadCount(1);
        // Strings read before a failure stay in the vector, so the caller has to ask Failed()
        // before using them.
        if (m_Failed)
            break;
        strings.emplace_back(reinterpret_cast<const char*>(m_Data + m_Position), static_cast<size_t>(length));
        m_Position += static_cast<size_t>(length);
        Align4();
    }
}
