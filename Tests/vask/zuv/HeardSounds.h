// An audio manager for tests of screens: the names of the sounds a screen
// asked for, in order; music and the mutes are ignored. One test source of
// a binary defines the class (KELTO_DEFINE_NAMED).
#pragma once

#include <string>
#include <vector>

#include "vask/zuv/basal/shared/AudioManager.h"

namespace vask::zuv::testing
{
class HeardSounds : public System::Object, public vask::zuv::main::AudioManager
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<vask::zuv::main::AudioManager>()))
public:
    static std::vector<std::string>& Heard()
    {
        static std::vector<std::string> heard;
        return heard;
    }
    void PlayMusic(System::String*, bool, bool) override {}
    void PlayAudio(System::String* name, bool) override { Heard().push_back(name->ToUTF8()); }
    void PlayAudio(System::String* name, int32_t, bool) override { Heard().push_back(name->ToUTF8()); }
    void StopCurrMusic() override {}
    void StopAllAudio() override {}
    void MuteMusic(bool) override {}
    void MuteAudio(bool) override {}
    bool get_IsMuteMusic() override { return false; }
    bool get_IsMuteAudio() override { return false; }
    float get_AudioSpeed() override { return 1; }
    void set_AudioSpeed(float) override {}
    void ResetAudioSpeed() override {}
};
}  // namespace vask::zuv::testing
