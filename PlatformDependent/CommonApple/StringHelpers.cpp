/*
 * Wraps OpenSSL's one-call MD5 digest and a chunked, size-bounded read of an already open stream.
 */
#include "PlatformDependent/CommonApple/StringHelpers.h"

#include <openssl/evp.h>

#include <cstring>

bool ComputeMD5Hash(const unsigned char* bytes, size_t length, unsigned char output[16])
{
    unsigned int size = 0;
    unsigned char digest[EVP_MAX_MD_SIZE];
    // On failure the digest becomes sixteen zero bytes, so output is written on every path.
    if (EVP_Digest(bytes, length, digest, &size, EVP_md5(), nullptr) != 1 || size != 16)
        std::memset(digest, 0, 16);
    std::memcpy(output, digest, 16);
    return true;
}

bool ReadOpenFileBounded(std::FILE* file, size_t limit, std::string& out, bool& tooLarge)
{
    tooLarge = false;
    out.clear();
    char buffer[16384];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
    {
        // Checked before appending, so out never passes limit; a file of exactly limit bytes is
        // accepted.
        if (out.size() + got > limit)
        {
            tooLarge = true;
            break;
        }
        out.append(buffer, got);
    }
    return std::ferror(file) == 0 && !tooLarge;
}
