// The libcrypto functions the program calls (MD5 digests, download-cache
// names), forwarded to libcrypto opened at the first call: a start that
// digests nothing never loads it, and loading and relocating it is about
// two milliseconds of every start. Without the library each function answers
// with its failure value (no digest, no method). A new libcrypto call needs
// its forwarder here: the player does not link libcrypto (tools and tests
// that do get the library's own functions through these just the same).
// The runtime's DynamicLibrary lives above this layer, hence the few lines
// of opening here.
#include <dlfcn.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <mutex>

#include "PlatformDependent/CommonApple/SystemLog.h"

namespace
{
void* Crypto()
{
    static void* handle = nullptr;
    static std::once_flag opened;
    std::call_once(opened, [] {
        handle = dlopen("libcrypto.so.3", RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
        {
            const char* why = dlerror();
            PlatformSystemLog("libcrypto.so.3 cannot be loaded: %s\n", why != nullptr ? why : "unknown error");
        }
    });
    return handle;
}

// The library's function of the same name and type as `Declared`.
template <class Declared>
Declared* Real(const char* name)
{
    void* handle = Crypto();
    return handle != nullptr ? reinterpret_cast<Declared*>(dlsym(handle, name)) : nullptr;
}
}  // namespace

extern "C" {
const EVP_MD* EVP_md5(void)
{
    static auto* real = Real<decltype(EVP_md5)>("EVP_md5");
    return real != nullptr ? real() : nullptr;
}

int EVP_Digest(const void* data, size_t count, unsigned char* md, unsigned int* size, const EVP_MD* type,
               ENGINE* engine)
{
    static auto* real = Real<decltype(EVP_Digest)>("EVP_Digest");
    return real != nullptr && type != nullptr ? real(data, count, md, size, type, engine) : 0;
}

unsigned char* SHA1(const unsigned char* data, size_t count, unsigned char* md)
{
    static auto* real = Real<decltype(SHA1)>("SHA1");
    return real != nullptr ? real(data, count, md) : nullptr;
}
}
