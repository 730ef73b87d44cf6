// The kit's outputs. The null and recording outputs mix on their own thread
// as far as the output clock has advanced, at the output rate. The SDL
// output mixes on its own thread into a ring that the device's callback
// drains, so the device pulls at its own rate.
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "Platform/Native/FMOD/KitInternal.h"
#include "Runtime/Utilities/DynamicLibrary.h"

using namespace FMOD;

namespace
{
// Lets elapsed clock time decide how much is mixed, with no device involved. With onCallerThread
// set, the catch-up happens inside MixDue, which System::update calls; otherwise Start launches a
// thread that does the same work. The samples land in m_Block, and the next block overwrites them.
class ClockedOutput final : public Output
{
public:
    ClockedOutput(System::Impl* system, bool record, bool onCallerThread)
        : m_System(system), m_Record(record), m_OnCallerThread(onCallerThread)
    {
    }
    ~ClockedOutput() override { Stop(); }

    FMOD_RESULT Start() override
    {
        m_Start = m_System->Now();
        m_Stop = false;
        m_Block.assign(size_t(m_System->bufferLength) * 2, 0.0f);
        // m_Start and m_Block are set before this because the new thread reads them without taking
        // the lock.
        if (!m_OnCallerThread)
            m_Thread = std::thread([this] { Run(); });
        return FMOD_OK;
    }

    void MixDue() override
    {
        if (!m_OnCallerThread)
            return;
        const unsigned int block = m_System->bufferLength;
        // At 48000 Hz with blocks of 1024, 0.05 s makes 2400 frames due: two blocks run, the clock
        // stands at 2048, and the other 352 frames wait until 3072 are due.
        while (m_System->dspClock.load() + block <= Due())
            m_System->MixBlock(m_Block.data(), block, m_Record);
    }

    void Stop() override
    {
        if (!m_Thread.joinable())
            return;
        {
            // The flag changes under the lock so that Run cannot test it, miss the notify and then
            // go to sleep.
            std::lock_guard<std::mutex> hold(m_Lock);
            m_Stop = true;
        }
        m_Wake.notify_all();
        m_Thread.join();
    }

private:
    // Frames the clock says have been played since the start.
    uint64_t Due() const
    {
        double elapsed = m_System->Now() - m_Start;
        // A clock that has stepped back gives a negative time, which must not be converted to an
        // unsigned count.
        return elapsed > 0.0 ? uint64_t(elapsed * double(m_System->sampleRate.load())) : 0;
    }

    void Run()
    {
        const unsigned int block = m_System->bufferLength;
        const unsigned int rate = unsigned(m_System->sampleRate.load());
        std::unique_lock<std::mutex> hold(m_Lock);
        while (!m_Stop)
        {
            // Mixing runs unlocked, so Stop can set the flag during a long catch-up. At 48000 Hz
            // and 1024 frames, one pass mixes at most 47 blocks.
            hold.unlock();
            uint64_t due = Due();
            // Whole blocks only, and at most a second's worth before looking
            // at the stop flag again.
            for (unsigned int rounds = 0; rounds * block < rate && m_System->dspClock.load() + block <= due; ++rounds)
                m_System->MixBlock(m_Block.data(), block, m_Record);
            hold.lock();
            m_Wake.wait_for(hold, std::chrono::milliseconds(2), [this] { return m_Stop; });
        }
    }

    System::Impl* m_System;
    bool m_Record;
    bool m_OnCallerThread;
    std::vector<float> m_Block;
    double m_Start = 0.0;
    std::thread m_Thread;
    std::mutex m_Lock;
    std::condition_variable m_Wake;
    bool m_Stop = false;
};

// Holds the place of a device that is still being opened. It never calls MixBlock, so the sample
// clock stands still and channels keep their positions until FinishDeferred replaces it.
class PendingOutput final : public Output
{
public:
    FMOD_RESULT Start() override { return FMOD_OK; }
    void Stop() override {}
};

DynamicLibrary& Sdl()
{
    static DynamicLibrary library("libSDL2-2.0.so.0");
    return library;
}

// The type comes from SDL's own declaration through decltype, so calls stay type-checked. Each
// caller tests the pointer for null before using it.
template <class F>
F* Call(const char* name)
{
    return Sdl().Function<F>(name);
}

// The opener's thread and the main thread can both start SDL audio. The count of successful starts
// keeps StopSdlAudio from quitting more often than was started.
std::mutex gSdlLock;
int gSdlUsers = 0;

class SdlOutput final : public Output
{
public:
    explicit SdlOutput(System::Impl* system) : m_System(system) {}
    ~SdlOutput() override { Stop(); }

    FMOD_RESULT Open(bool allowRateChange)
    {
        auto* open = Call<decltype(SDL_OpenAudioDevice)>("SDL_OpenAudioDevice");
        if (open == nullptr)
            return FMOD_ERR_OUTPUT_INIT;
        SDL_AudioSpec want{};
        want.freq = m_System->sampleRate.load();
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = Uint16(m_System->bufferLength);
        want.callback = &SdlOutput::Pull;
        want.userdata = this;
        SDL_AudioSpec have{};
        // SDL opens a device paused, so Pull does not run before Start unpauses it and the ring
        // can be sized afterwards.
        m_Device = open(nullptr, 0, &want, &have, allowRateChange ? SDL_AUDIO_ALLOW_FREQUENCY_CHANGE : 0);
        if (m_Device == 0)
            return FMOD_ERR_OUTPUT_INIT;
        if (allowRateChange)
            m_System->sampleRate = have.freq;
        // In floats, two per frame: 1024 frames and 4 buffers give 8192, always a whole number of
        // blocks.
        size_t capacity = size_t(m_System->bufferLength) * size_t(m_System->numBuffers) * 2;
        m_Ring.assign(capacity, 0.0f);
        return FMOD_OK;
    }

    FMOD_RESULT Start() override
    {
        m_Stop = false;
        m_Thread = std::thread([this] { Run(); });
        if (auto* pause = Call<decltype(SDL_PauseAudioDevice)>("SDL_PauseAudioDevice"))
            pause(m_Device, 0);
        return FMOD_OK;
    }

    void Stop() override
    {
        // Closing the device ends its callback before the mixer thread is joined. Zeroing m_Device
        // makes the destructor's second Stop do nothing.
        if (m_Device != 0)
        {
            if (auto* close = Call<decltype(SDL_CloseAudioDevice)>("SDL_CloseAudioDevice"))
                close(m_Device);
            m_Device = 0;
        }
        if (m_Thread.joinable())
        {
            {
                std::lock_guard<std::mutex> hold(m_Lock);
                m_Stop = true;
            }
            m_Wake.notify_all();
            m_Thread.join();
        }
    }

private:
    // The mixer thread: fills the ring block by block while it has room.
    void Run()
    {
        const unsigned int block = m_System->bufferLength;
        const size_t blockSamples = size_t(block) * 2;
        std::vector<float> out(blockSamples);
        std::unique_lock<std::mutex> hold(m_Lock);
        while (!m_Stop)
        {
            if (m_Ring.size() - m_Filled < blockSamples)
            {
                m_Wake.wait_for(hold, std::chrono::milliseconds(20));
                continue;
            }
            // MixBlock can take long and waits for mixLock, so the device's callback must not be
            // held up meanwhile. Pull can only lower m_Filled, so the room found above is still
            // there afterwards.
            hold.unlock();
            m_System->MixBlock(out.data(), block, false);
            hold.lock();
            for (size_t i = 0; i < blockSamples; ++i)
                m_Ring[(m_Write + i) % m_Ring.size()] = out[i];
            m_Write = (m_Write + blockSamples) % m_Ring.size();
            m_Filled += blockSamples;
        }
    }

    // The device's thread: takes what the mixer has ready, silence for the rest.
    static void SDLCALL Pull(void* user, Uint8* stream, int length)
    {
        auto* self = static_cast<SdlOutput*>(user);
        auto* out = reinterpret_cast<float*>(stream);
        size_t wanted = size_t(length) / sizeof(float);
        {
            std::lock_guard<std::mutex> hold(self->m_Lock);
            // If 2048 samples are wanted and 1500 are ready, 1500 are copied and 548 become
            // silence; the read position moves by 1500 only.
            size_t take = std::min(wanted, self->m_Filled);
            for (size_t i = 0; i < take; ++i)
                out[i] = self->m_Ring[(self->m_Read + i) % self->m_Ring.size()];
            self->m_Read = (self->m_Read + take) % self->m_Ring.size();
            self->m_Filled -= take;
            std::fill(out + take, out + wanted, 0.0f);
        }
        self->m_Wake.notify_all();
    }

    System::Impl* m_System;
    SDL_AudioDeviceID m_Device = 0;
    std::thread m_Thread;
    std::mutex m_Lock;
    std::condition_variable m_Wake;
    bool m_Stop = false;
    std::vector<float> m_Ring;
    size_t m_Read = 0, m_Write = 0, m_Filled = 0;
};
}  // namespace

Output* FMOD::CreateClockedOutput(System::Impl* system, bool record, bool onCallerThread)
{
    return new ClockedOutput(system, record, onCallerThread);
}

Output* FMOD::CreateSdlOutput(System::Impl* system, FMOD_RESULT* result, bool allowRateChange)
{
    auto* output = new SdlOutput(system);
    *result = output->Open(allowRateChange);
    // On failure the caller gets null plus the reason in result, and owns nothing.
    if (*result != FMOD_OK)
    {
        delete output;
        return nullptr;
    }
    return output;
}

Output* FMOD::CreatePendingOutput()
{
    return new PendingOutput;
}

bool FMOD::StartSdlAudio()
{
    auto* init = Call<decltype(SDL_InitSubSystem)>("SDL_InitSubSystem");
    if (init == nullptr)
        return false;
    std::lock_guard<std::mutex> hold(gSdlLock);
    if (init(SDL_INIT_AUDIO) != 0)
        return false;
    ++gSdlUsers;
    return true;
}

void FMOD::StopSdlAudio()
{
    auto* quit = Call<decltype(SDL_QuitSubSystem)>("SDL_QuitSubSystem");
    std::lock_guard<std::mutex> hold(gSdlLock);
    if (quit != nullptr && gSdlUsers > 0)
    {
        --gSdlUsers;
        quit(SDL_INIT_AUDIO);
    }
}

int FMOD::CountSdlDevices()
{
    auto* count = Call<decltype(SDL_GetNumAudioDevices)>("SDL_GetNumAudioDevices");
    return count != nullptr ? count(0) : 0;
}
