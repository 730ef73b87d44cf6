/*
 * Writes a string as a 16-bit byte count and its bytes, cutting long text when encoding but
 * refusing an overlong count when decoding.
 */
#include "Platform/Native/NetTransport/StringCompressor.h"

StringCompressor& StringCompressor::Instance()
{
    static StringCompressor compressor;
    return compressor;
}

void StringCompressor::EncodeString(const std::string& text, size_t maxCharacters, BitStream& out, int)
{
    size_t length = text.size();
    if (maxCharacters == 0)
        length = 0;
    else if (length > maxCharacters - 1)
        length = maxCharacters - 1;
    // Keeps the count and the bytes written in step when a caller's limit exceeds 16 bits.
    if (length > 0xffff)
        length = 0xffff;
    out.Write16(uint16_t(length));
    out.WriteBytes(text.data(), length);
}

bool StringCompressor::DecodeString(std::string& text, size_t maxCharacters, BitStream& in, int)
{
    const size_t start = in.GetReadOffset();
    uint16_t length;
    if (!in.Read16(length))
        return false;
    if (size_t(length) + 1 > maxCharacters || in.GetNumberOfUnreadBits() / 8 < length)
    {
        in.SetReadOffset(start);
        return false;
    }
    // Filled apart from the output, which changes only on success.
    std::string decoded(length, '\0');
    in.ReadBytes(decoded.data(), length);
    text = std::move(decoded);
    return true;
}
