/*
 * Hashes a range of a script byte array into a new 16-byte array through OpenSSL's one-shot digest
 * call. The whole-buffer overload forwards to the ranged one, which does the checking.
 */
#include "Runtime/Kelto/System/Security/Cryptography/MD5.h"

#include <openssl/evp.h>

namespace System::Security::Cryptography
{
KELTO_DEFINE(MD5)

Kelto::Array<uint8_t>* MD5::ComputeHash(Kelto::Array<uint8_t>* buffer)
{
    return ComputeHash(buffer, 0, Kelto::NotNull(buffer)->m_Length);
}

Kelto::Array<uint8_t>* MD5::ComputeHash(Kelto::Array<uint8_t>* buffer, int32_t offset, int32_t count)
{
    if (buffer == nullptr)
        Kelto::Raise<ArgumentNullException>("Value cannot be null.\nParameter name: buffer");
    // Subtracting count avoids the overflow that offset + count could hit. With 10 bytes, offset 8
    // and count 3 give 8 > 7 and raise.
    if (offset < 0 || count < 0 || offset > buffer->m_Length - count)
        Kelto::Raise<ArgumentException>("Offset and count must refer to a location within the buffer.");
    auto* digest = Kelto::Array<uint8_t>::New(16);
    unsigned int size = 16;
    if (EVP_Digest(buffer->Elements() + offset, static_cast<size_t>(count), digest->Elements(), &size, EVP_md5(), nullptr) != 1)
        Kelto::Raise<InvalidOperationException>("The MD5 digest could not be computed.");
    return digest;
}
}  // namespace System::Security::Cryptography
