// Strings inside call payloads: a uint16 byte count, then the bytes (no
// terminator on the wire). Our own form; both ends of every message are ours.
#pragma once

#include <string>

#include "Platform/Native/NetTransport/BitStream.h"

class StringCompressor
{
public:
    // The limit counts the terminator, as the callers' buffers do.
    static constexpr size_t kMaxCharacters = 4096;

    static StringCompressor& Instance();
    // A text of kMaxCharacters or more is cut to fit.
    void EncodeString(const std::string& text, size_t maxCharacters, BitStream& out, int language = 0);
    // False (and nothing kept) when the count passes the limit or the stream.
    bool DecodeString(std::string& text, size_t maxCharacters, BitStream& in, int language = 0);
};
