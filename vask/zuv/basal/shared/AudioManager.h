// What every feature asks of the game's sound: music and sound effects by
// name, the music as a stack, separate mutes, and a speed that follows the
// game's time scale. The context holds the one in use (Zuv::AudioManager).
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Object.h"

namespace vask::zuv::main
{
class AudioManager
{
    KELTO_SCRIPT_INTERFACE()
public:
    // Lays the music over the one playing, unless that one has the same name.
    virtual void PlayMusic(System::String* name, bool canReplaced, bool loop) = 0;
    virtual void PlayAudio(System::String* name, bool stopTheSame) = 0;
    // delay: milliseconds of game time.
    virtual void PlayAudio(System::String* name, int32_t delay, bool stopTheSame) = 0;
    // Takes the top music off and plays the one under it again.
    virtual void StopCurrMusic() = 0;
    // Every sound effect playing; music goes on.
    virtual void StopAllAudio() = 0;
    virtual void MuteMusic(bool isMute) = 0;
    virtual void MuteAudio(bool isMute) = 0;
    virtual bool get_IsMuteMusic() = 0;
    virtual bool get_IsMuteAudio() = 0;
    virtual float get_AudioSpeed() = 0;
    virtual void set_AudioSpeed(float value) = 0;
    virtual void ResetAudioSpeed() = 0;

protected:
    ~AudioManager() = default;
};
}  // namespace vask::zuv::main
