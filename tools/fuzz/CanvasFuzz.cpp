// Feeds arbitrary bytes to the stored form of a canvas group or a canvas,
// keeps it consistent as loading does, checks the values drawing relies on
// and writes it back.
//   byte 0: bit 0 the byte-swapping reader, bit 1 a canvas (else a group)
//   the rest: the stored form
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TransferFunctions/StreamedReadFromMemory.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/UIClasses.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tools/fuzz/Support/FuzzLog.h"
#include "tools/fuzz/Support/FuzzObjects.h"

namespace
{
// The batching quantises a group's alpha to a byte: it must be a number in
// 0 to 1.
void Check(const UI::CanvasGroup& group)
{
    const float alpha = group.GetAlpha();
    if (!(alpha >= 0.0f && alpha <= 1.0f))
        std::abort();
}

// Drawing switches over the mode and places camera canvases by the
// distance: a mode outside 0 to 2 or a NaN distance must not survive.
void Check(const UI::Canvas& canvas)
{
    const int32_t mode = canvas.GetStoredRenderMode();
    if (mode < 0 || mode > 2 || std::isnan(canvas.GetPlaneDistance()))
        std::abort();
}

// Read objects are checked as a load checks them, then by the target.
template <class T, bool kSwap>
void ReadAndWrite(const uint8_t* data, size_t size)
{
    fuzz::ReadAndWrite<T, kSwap>(data, size, [](T& object) {
        object.CheckConsistency();
        Check(object);
    });
}

template <bool kSwap>
void Dispatch(bool canvas, const uint8_t* data, size_t size)
{
    if (canvas)
        ReadAndWrite<UI::Canvas, kSwap>(data, size);
    else
        ReadAndWrite<UI::CanvasGroup, kSwap>(data, size);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SilenceLog();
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
    const bool canvas = (data[0] & 2) != 0;
    if ((data[0] & 1) != 0)
        Dispatch<true>(canvas, data + 1, size - 1);
    else
        Dispatch<false>(canvas, data + 1, size - 1);
    return 0;
}
