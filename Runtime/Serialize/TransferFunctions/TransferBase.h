// What every transfer kind shares: the pass flags, the user data and the
// answers of kinds that neither read stored versions nor convert anything.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Serialize/SerializationMetaFlags.h"

class TransferBase
{
public:
    // Fixed properties of the kind; Transfer bodies test them.
    static constexpr bool kIsReading = false;
    static constexpr bool kIsWriting = false;

    bool IsReading() const { return false; }
    bool IsWriting() const { return false; }
    bool IsWritingPPtr() const { return false; }
    bool IsReadingPPtr() const { return false; }
    bool IsRemapPPtrTransfer() const { return false; }
    bool IsSerializingForGameRelease() const { return true; }

    uint32_t GetFlags() const { return m_Flags; }
    void SetFlags(uint32_t flags) { m_Flags = flags; }
    bool NeedsInstanceIDRemapping() const { return (m_Flags & kTransferFileLocalReferences) != 0; }
    bool ConvertEndianess() const { return (m_Flags & kTransferSwapBytes) != 0; }

    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* data) { m_UserData = data; }

    void SetVersion(int) {}
    bool IsCurrentVersion() const { return true; }
    bool IsOldVersion(int) const { return false; }
    bool IsVersionSmallerOrEqual(int) const { return false; }
    void Align() {}
    // Only the type-tree generator records flags on the node being described.
    void AddMetaFlag(uint32_t) {}
    // True for kinds whose multi-byte values arrive reversed.
    static constexpr bool kSwapsStream = false;

protected:
    uint32_t m_Flags = 0;
    void* m_UserData = nullptr;
};
