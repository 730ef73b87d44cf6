// Feeds arbitrary bytes to the light probe asset's stored-form readers (the
// plain and the byte-swapping streamed reader, chosen by the first byte),
// then walks the tetrahedralization from every hint and looks up the probe
// sets. An asset that fails a check holds no probes, so nothing may read
// past its arrays.
#include <cstdint>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Graphics/BakedLighting/LightProbes.h"
#include "Runtime/Serialize/TransferFunctions/StreamedReadFromMemory.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
bool Quiet(LogType, const char*, va_list)
{
    return true;
}

template <bool kSwap>
void Read(LightProbes& probes, const uint8_t* data, size_t size)
{
    ReadStreamedFromMemory<kSwap>(data, size, [&](auto& read) { probes.VirtualRedirectTransfer(read); });
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetLogEntryHandler(&Quiet);
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterClass_LightProbes();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    auto* probes =
        static_cast<LightProbes*>(Object::Produce(ClassID_LightProbes, 0, kMemBaseObject, kCreateAndRegister));
    if ((data[0] & 1) != 0)
        Read<true>(*probes, data + 1, size - 1);
    else
        Read<false>(*probes, data + 1, size - 1);
    const LightProbeData& probeData = probes->GetData();
    const int32_t cells = int32_t(probeData.m_Tetrahedralization.m_Tetrahedra.size());
    const Vector3f points[] = {Vector3f(0.1f, 0.2f, 0.3f), Vector3f(-5.0f, 2.0f, 1.0f), Vector3f(40.0f, -3.0f, 9.0f)};
    for (int32_t hint = -1; hint <= cells && hint < 64; ++hint)
    {
        for (const Vector3f& point : points)
        {
            int32_t cell = hint;
            Vector4f weights;
            float t = 0.0f;
            SphericalHarmonicsL2 out;
            probes->GetInterpolatedLightProbe(point, 1.0f, cell, weights, t, out);
        }
    }
    for (const auto& entry : probeData.m_NonTetrahedralizedProbeSetIndexMap)
        probes->GetNonTetrahedralizedProbeSetIndexOffsetAndSize(entry.first);
    probes->ApplyFromSceneLoad();
    for (const ProbeSetIndex& set : probeData.m_ProbeSets)
        LightProbes::GetPendingCoefficientsOffset(probes->GetPendingData(), set.m_Hash);
    SphericalHarmonicsL2 out;
    for (unsigned i = 0; i < probeData.GetNumProbes() + 2 && i < 64; ++i)
        probes->GetCombinedProbe(i, 1.0f, out);
    DestroySingleObject(probes);
    return 0;
}
