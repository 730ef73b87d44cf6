// Feeds arbitrary bytes to the audio source's stored-form readers (the plain
// and the byte-swapping streamed reader, chosen by the first byte), bounds
// what was read with the consistency check, then asks what the loaded source
// computes from it: the attenuation in every rolloff mode at a spread of
// distances and the curve the oldest stored form is rebuilt into. A first
// byte of 2 to 21 reads one of the other audio components or mixer assets
// instead (the six filters, the reverb zone, the mixer, its snapshots and
// groups), bounded by its own consistency check. Seeds:
// AudioSourceTest.DISABLED_WriteFuzzSeeds.
#include <cstdint>
#include <cstring>
#include <iterator>

#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Serialize/TransferFunctions/StreamedReadFromMemory.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tools/fuzz/Support/FuzzLog.h"

namespace
{
template <bool kSwap>
void Read(Object& object, const uint8_t* data, size_t size)
{
    ReadStreamedFromMemory<kSwap>(data, size, [&](auto& read) { object.VirtualRedirectTransfer(read); });
}

const int32_t kOtherStoredClasses[] = {ClassID_AudioLowPassFilter, ClassID_AudioHighPassFilter, ClassID_AudioEchoFilter,
                                       ClassID_AudioDistortionFilter, ClassID_AudioChorusFilter, ClassID_AudioReverbFilter,
                                       ClassID_AudioReverbZone, ClassID_AudioMixer, ClassID_AudioMixerSnapshot,
                                       ClassID_AudioMixerGroup};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SilenceLog();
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
    const size_t other = data[0] >> 1;
    if (other >= 1 && other <= std::size(kOtherStoredClasses))
    {
        Object* object = Object::Produce(kOtherStoredClasses[other - 1], 0, kMemBaseObject, kCreateAndRegister);
        if ((data[0] & 1) != 0)
            Read<true>(*object, data + 1, size - 1);
        else
            Read<false>(*object, data + 1, size - 1);
        object->CheckConsistency();
        DestroySingleObject(object);
        return 0;
    }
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
