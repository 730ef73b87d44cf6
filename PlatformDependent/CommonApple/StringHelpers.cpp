#include "PlatformDependent/CommonApple/StringHelpers.h"

#include <openssl/evp.h>

#include <cstring>

bool ComputeMD5Hash(const unsigned char* bytes, size_t length, unsigned char output[16])
{
    unsigned int size = 0;
    unsigned char digest[EVP_MAX_MD_SIZE];
    if (EVP_Digest(bytes, length, digest, &size, EVP_md5(), nullptr) != 1 || size != 16)
        std::memset(digest, 0, 16);
    std::memcpy(output, digest, 16);
    return true;
}
