#include <dlfcn.h>
#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <cstdio>
#include <string>

#include "PlatformDependent/CommonApple/StringHelpers.h"

namespace
{
std::string Hex(const unsigned char* bytes, size_t count)
{
    std::string text;
    char pair[3];
    for (size_t i = 0; i < count; ++i)
    {
        std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
        text += pair;
    }
    return text;
}
}  // namespace

// The digests go through the forwarders to libcrypto, which the program
// does not link: the library is opened by the first of them.
TEST(CryptoLibrary, DigestsComeFromTheLibraryOpenedAtTheFirstCall)
{
    EXPECT_EQ(dlopen("libcrypto.so.3", RTLD_NOW | RTLD_NOLOAD), nullptr);
    const struct
    {
        const char* text;
        const char* md5;
        const char* sha1;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d"},
    };
    for (const auto& c : cases)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(c.text);
        unsigned char md5[16] = {};
        EXPECT_TRUE(ComputeMD5Hash(bytes, std::char_traits<char>::length(c.text), md5));
        EXPECT_EQ(Hex(md5, 16), c.md5) << c.text;
        unsigned char sha1[SHA_DIGEST_LENGTH] = {};
        EXPECT_EQ(SHA1(bytes, std::char_traits<char>::length(c.text), sha1), sha1);
        EXPECT_EQ(Hex(sha1, SHA_DIGEST_LENGTH), c.sha1) << c.text;
    }
    void* loaded = dlopen("libcrypto.so.3", RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(loaded, nullptr);
    if (loaded != nullptr)
        dlclose(loaded);
}
