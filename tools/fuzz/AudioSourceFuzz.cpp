// Feeds arbitrary bytes to the audio source's stored-form readers (the plain
// and the byte-swapping streamed reader, chosen by the first byte), bounds
// what was read with the consistency check, then asks what the loaded source
// computes from it: the attenuation in every rolloff mode at a spread of
// distances and the curve the oldest stored form is rebuilt into. Seeds:
// AudioSourceTest.DISABLED_WriteFuzzSeeds.
#include <cstdint>
#include <cstring>

#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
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
void Read(AudioSource& source, const uint8_t* data, size_t size)
{
    ReadStreamedFromMemory<kSwap>(data, size, [&](auto& read) { source.VirtualRedirectTransfer(read); });
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetLogEntryHandler(&Quiet);
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterAllClasses();
    ClassRegistrationContext context;
    RegisterModuleClasses_Audio(context);
    Object::InitializeAllClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    auto* source = static_cast<AudioSource*>(Object::Produce(ClassID_AudioSource, 0, kMemBaseObject, kCreateAndRegister));
    if ((data[0] & 1) != 0)
        Read<true>(*source, data + 1, size - 1);
    else
        Read<false>(*source, data + 1, size - 1);
    source->CheckConsistency();
    for (int mode = 0; mode < 4; ++mode)
    {
        source->SetRolloffMode(mode);
        for (float distance : {0.0f, 0.5f, 1.0f, 10.0f, 1e6f, 3e38f})
            (void)source->CalculateVolumeModifierForDistance(distance);
    }
    // The oldest form's three rolloff parameters, from the input's last bytes.
    float parameters[3] = {1.0f, 0.0f, 1.0f};
    if (size >= 13)
        std::memcpy(parameters, data + size - 12, sizeof parameters);
    source->CreateOpenALRolloff(parameters[0], parameters[1], parameters[2]);
    source->SetRolloffMode(AudioSource::kRolloffCustom);
    (void)source->CalculateVolumeModifierForDistance(250.0f);
    DestroySingleObject(source);
    return 0;
}
