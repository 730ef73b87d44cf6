// Small helpers of the platform layer.
#pragma once

#include <cstddef>

// The MD5 digest of the bytes into 16 bytes; always true.
bool ComputeMD5Hash(const unsigned char* bytes, size_t length, unsigned char output[16]);
