// Feeds arbitrary bytes to the stored forms of the camera's screen layers,
// then writes each back.
//   byte 0: bits 0-2 the class (GUITexture, GUILayer, Halo, HaloLayer, Flare,
//           LensFlare, FlareLayer, Projector), bit 3 the byte-swapping reader,
//           bit 4 an occlusion box instead (bit 0: OcclusionArea or OcclusionPortal)
//   the rest: the stored form
// The flare's element count is bounded by the bytes left, so nothing
// allocates much beyond the input.
#include <cstdint>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Camera/OcclusionArea.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/Projector.h"
#include "Runtime/Camera/RenderLayers/Flare.h"
#include "Runtime/Camera/RenderLayers/GUILayer.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Camera/RenderLayers/HaloManager.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Graphics/GraphicsClasses.h"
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
    if (kind >= 16)
    {
        if ((kind & 1) != 0)
            fuzz::ReadAndWrite<OcclusionPortal, kSwap>(data, size);
        else
            fuzz::ReadAndWrite<OcclusionArea, kSwap>(data, size);
        return;
    }
    switch (kind & 7)
    {
    case 0:
        fuzz::ReadAndWrite<GUITexture, kSwap>(data, size);
        break;
    case 1:
        fuzz::ReadAndWrite<GUILayer, kSwap>(data, size);
        break;
    case 2:
        fuzz::ReadAndWrite<Halo, kSwap>(data, size);
        break;
    case 3:
        fuzz::ReadAndWrite<HaloLayer, kSwap>(data, size);
        break;
    case 4:
        fuzz::ReadAndWrite<Flare, kSwap>(data, size);
        break;
    case 5:
        fuzz::ReadAndWrite<LensFlare, kSwap>(data, size);
        break;
    case 6:
        fuzz::ReadAndWrite<FlareLayer, kSwap>(data, size);
        break;
    default:
        fuzz::ReadAndWrite<Projector, kSwap>(data, size);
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
    RegisterClass_GUILayer();
    RegisterClass_GUITexture();
    RegisterClass_Halos();
    RegisterClass_Flares();
    RegisterClass_Projector();
    RegisterClass_OcclusionArea();
    RegisterClass_OcclusionPortal();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClass();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int kind = data[0] & 0x17;
    if ((data[0] & 8) != 0)
        Dispatch<true>(kind, data + 1, size - 1);
    else
        Dispatch<false>(kind, data + 1, size - 1);
    return 0;
}
