// MD5 digests (through libcrypto).
#pragma once

#include "Runtime/Kelto/System/Object.h"

namespace System::Security::Cryptography
{
class MD5 : public Object
{
    KELTO_SCRIPT_CLASS(Object)
public:
    // The object holds no fields and each ComputeHash call starts its own digest, so one instance
    // can hash many buffers in turn.
    KELTO_METHOD_DECL(static MD5*, Create, ()) { return Kelto::New<MD5>(); }
    KELTO_OVERLOAD_DECL(Kelto::Array<uint8_t>*, ComputeHash, (Kelto::Array<uint8_t>* buffer));
    Kelto::Array<uint8_t>* ComputeHash(Kelto::Array<uint8_t>* buffer, int32_t offset, int32_t count);
};
}  // namespace System::Security::Cryptography
