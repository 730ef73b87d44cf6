/*
 * Checks a stored count against the object's remaining bytes, before array, map and typeless reads
 * act on it.
 */
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"

#include <string>

#include "Runtime/Utilities/LogAssert.h"

bool RefuseStreamedCount(CachedReader& reader, int64_t count, size_t minimumBytesEach)
{
    const size_t position = reader.GetPosition();
    const size_t maximum = reader.GetMaximumPosition();
    // A position past the end counts as 0 left; the unsigned subtraction would wrap.
    const uint64_t left = position < maximum ? uint64_t(maximum - position) : 0;
    // With 10 bytes left, 3 elements of 4 bytes need 12 and are refused; count 0 passes.
    if (count >= 0 && uint64_t(count) * minimumBytesEach <= left)
        return false;
    ErrorString("Serialized data is corrupt: a count of " + std::to_string(count) + " does not fit in the " +
                std::to_string(left) + " bytes left of the object.");
    reader.SetPosition(maximum);
    return true;
}
