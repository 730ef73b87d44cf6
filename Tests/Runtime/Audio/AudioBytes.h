// Sound bytes for the audio tests, made in memory (WAV files and banks), and
// temporary files that hold them.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Platform/Native/FMOD/SoundBank.h"

namespace audiotest
{
inline void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

inline void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

inline void PutText(std::vector<uint8_t>& out, const char* text)
{
    out.insert(out.end(), text, text + std::strlen(text));
}

// A WAV file of 16-bit samples (interleaved).
inline std::vector<uint8_t> Wav16(int channels, int rate, const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> out;
    PutText(out, "RIFF");
    Put32(out, uint32_t(36 + samples.size() * 2));
    PutText(out, "WAVE");
    PutText(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, uint32_t(channels));
    Put32(out, uint32_t(rate));
    Put32(out, uint32_t(rate * channels * 2));
    Put16(out, uint32_t(channels * 2));
    Put16(out, 16);
    PutText(out, "data");
    Put32(out, uint32_t(samples.size() * 2));
    for (int16_t s : samples)
        Put16(out, uint16_t(s));
    return out;
}

// A mono 16-bit WAV of `frames` samples of `value`.
inline std::vector<uint8_t> ConstantWav(uint32_t frames, int16_t value, uint32_t rate = 48000)
{
    return Wav16(1, int(rate), std::vector<int16_t>(frames, value));
}

// Our sub-sound bank of the given resources.
inline std::vector<uint8_t> Bank(const std::vector<std::vector<uint8_t>>& sounds)
{
    return FMOD::WriteSubSoundBank(sounds);
}

// A file in the test folder holding the bytes; removed with the object. The
// process id keeps copies of one test binary run side by side from writing
// and removing each other's files.
struct TempFile
{
    std::string path;
    TempFile(const std::string& name, const std::vector<uint8_t>& bytes)
        : path(::testing::TempDir() + std::to_string(::getpid()) + "-" + name)
    {
        FILE* file = std::fopen(path.c_str(), "wb");
        if (file != nullptr)
        {
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
    }
    ~TempFile() { std::remove(path.c_str()); }
};

}  // namespace audiotest
