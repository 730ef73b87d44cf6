// Feeds arbitrary bytes to the stored form of a canvas group, keeps it
// consistent as loading does, checks the alpha it keeps and writes it back.
//   byte 0: bit 0 the byte-swapping reader
//   the rest: the stored form
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TransferFunctions/StreamedReadFromMemory.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/UIClasses.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
bool Quiet(LogType, const char*, va_list)
{
    return true;
}

template <bool kSwap>
void ReadAndWrite(const uint8_t* data, size_t size)
{
    auto* group = static_cast<UI::CanvasGroup*>(
        Object::Produce(UI::CanvasGroup::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    group->Reset();
    ReadStreamedFromMemory<kSwap>(data, size, [&](auto& read) { group->VirtualRedirectTransfer(read); });
    group->CheckConsistency();
    // The batching quantises this alpha to a byte: it must be a number in 0 to 1.
    const float alpha = group->GetAlpha();
    if (!(alpha >= 0.0f && alpha <= 1.0f))
        std::abort();
    {
        dynamic_array<uint8_t> out;
        MemoryCacheWriter cacher(out);
        StreamedBinaryWrite<false> write;
        CachedWriter& writer = write.Init(0);
        writer.InitWrite(cacher);
        group->VirtualRedirectTransfer(write);
        writer.CompleteWriting();
    }
    DestroySingleObject(group);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetLogEntryHandler(&Quiet);
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterUIClasses();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClass();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    if ((data[0] & 1) != 0)
        ReadAndWrite<true>(data + 1, size - 1);
    else
        ReadAndWrite<false>(data + 1, size - 1);
    return 0;
}
