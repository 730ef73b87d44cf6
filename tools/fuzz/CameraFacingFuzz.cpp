// Feeds arbitrary bytes to the stored forms of the camera-facing renderers
// and the billboard asset, then writes each back.
//   byte 0: bits 0-1 the class (LineRenderer, TrailRenderer, BillboardAsset,
//           BillboardRenderer), bit 2 the byte-swapping reader
//   the rest: the stored form
// Every array's count is bounded by the bytes left, so no input allocates
// much more than its own size.
#include <cstdint>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Graphics/CameraFacing/BillboardAsset.h"
#include "Runtime/Graphics/CameraFacing/BillboardRenderer.h"
#include "Runtime/Graphics/CameraFacing/CameraFacingClasses.h"
#include "Runtime/Graphics/CameraFacing/LineRenderer.h"
#include "Runtime/Graphics/CameraFacing/TrailRenderer.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Graphics/Mesh/Asset/MeshClasses.h"
#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TransferFunctions/StreamedReadFromMemory.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tools/fuzz/Support/FuzzLog.h"
#include "tools/fuzz/Support/FuzzObjects.h"

namespace
{
template <bool kSwap>
void Dispatch(int kind, const uint8_t* data, size_t size)
{
    switch (kind)
    {
    case 0:
        fuzz::ReadAndWrite<LineRenderer, kSwap>(data, size);
        break;
    case 1:
        fuzz::ReadAndWrite<TrailRenderer, kSwap>(data, size);
        break;
    case 2:
        fuzz::ReadAndWrite<BillboardAsset, kSwap>(data, size);
        break;
    default:
        fuzz::ReadAndWrite<BillboardRenderer, kSwap>(data, size);
        break;
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SilenceLog();
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterGraphicsClasses();
    RegisterShaderClasses();
    RegisterMeshClasses();
    RegisterRendererClasses();
    RegisterCameraFacingClasses();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClass();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int kind = data[0] & 3;
    if ((data[0] & 4) != 0)
        Dispatch<true>(kind, data + 1, size - 1);
    else
        Dispatch<false>(kind, data + 1, size - 1);
    return 0;
}
