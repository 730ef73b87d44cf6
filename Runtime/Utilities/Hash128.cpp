/*
 * Hands the hash's 16 bytes to BytesToHexString to make the text.
 */
#include "Runtime/Utilities/Hash128.h"

#include "Runtime/Utilities/Word.h"

LudraStr Hash128ToString(const Hash128& hash)
{
    return BytesToHexString(hash.bytes, sizeof(hash.bytes));
}
