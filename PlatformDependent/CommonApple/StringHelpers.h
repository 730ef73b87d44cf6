// Small helpers of the platform layer.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// The MD5 digest of the bytes into 16 bytes; always true.
bool ComputeMD5Hash(const unsigned char* bytes, size_t length, unsigned char output[16]);

// Reads an open file to its end into out, at most limit bytes: a longer file
// sets tooLarge and stops there. False on a read error or a too-large file.
bool ReadOpenFileBounded(std::FILE* file, size_t limit, std::string& out, bool& tooLarge);
