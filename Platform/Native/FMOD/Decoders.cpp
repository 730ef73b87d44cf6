// Readers of sound bytes: WAV (ours), Ogg Vorbis (libvorbisfile), MPEG
// (libmpg123), raw PCM and the sub-sound bank. Every size, count and
// offset is checked against the bytes given; a decoded sound is bounded.
#include <algorithm>
#include <cstring>
#include <mutex>

#include <mpg123.h>
#include <vorbis/vorbisfile.h>

#include "Platform/Native/FMOD/KitInternal.h"
#include "Platform/Native/FMOD/SoundBank.h"

using namespace FMOD;

namespace
{
// Bytes are joined low byte first by shifting, so the result is the same on any host byte order
// and p needs no alignment. The caller must have two bytes there.
uint16_t Read16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

// Each byte is widened before its shift; p[3] << 24 on a plain int could run into the sign bit.
uint32_t Read32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// The length test comes first, so a text that would run past the data, such as a tag at 1080 in a
// short file, gives false without memory being read.
bool StartsWith(const uint8_t* data, size_t size, size_t at, const char* text)
{
    size_t n = std::strlen(text);
    return size >= at + n && std::memcmp(data + at, text, n) == 0;
}

bool IsTracker(FMOD_SOUND_TYPE type)
{
    return type == FMOD_SOUND_TYPE_IT || type == FMOD_SOUND_TYPE_MOD || type == FMOD_SOUND_TYPE_S3M ||
           type == FMOD_SOUND_TYPE_XM;
}

// Shared bounds for each decoder's layout. The lower bound on channels also matters to callers
// that divide by the channel count or by a frame size built from it.
bool ValidLayout(int channels, int frequency)
{
    return channels >= 1 && channels <= 8 && frequency >= 1 && frequency <= 192000;
}

// Room for `frames` frames of `channels`, within the kit's bound.
FMOD_RESULT Allocate(PcmData& pcm, uint64_t frames, int channels, int frequency)
{
    if (!ValidLayout(channels, frequency))
        return FMOD_ERR_FORMAT;
    if (frames == 0)
        frames = 1;  // a silent frame keeps empty resources playable
    // The layout check above leaves channels at 1 to 8, so this 64-bit product can be compared
    // with the bound before it is narrowed to size_t for the byte count.
    if (frames * uint64_t(channels) > kMaxDecodedSamples)
        return FMOD_ERR_MEMORY;
    size_t bytes = size_t(frames) * size_t(channels) * sizeof(float);
    pcm.samples = static_cast<float*>(KitAlloc(bytes, FMOD_MEMORY_SAMPLEDATA));
    if (pcm.samples == nullptr)
        return FMOD_ERR_MEMORY;
    // Zero is silence, which is what the single frame added for empty input has to hold, since no
    // decoder writes to it.
    std::memset(pcm.samples, 0, bytes);
    pcm.frames = uint32_t(frames);
    pcm.channels = channels;
    pcm.frequency = frequency;
    return FMOD_OK;
}

// Converts packed integer or float samples to floats.
FMOD_RESULT ConvertPcm(const uint8_t* data, size_t size, FMOD_SOUND_FORMAT format, int channels, int frequency,
                       DecodedSound* out)
{
    const int bytesPerSample = FMOD::BytesPerSample(format);
    // Either a zero sample size or a zero channel count would make frameBytes zero and break the
    // division below.
    if (bytesPerSample == 0 || !ValidLayout(channels, frequency))
        return FMOD_ERR_FORMAT;
    size_t frameBytes = size_t(bytesPerSample) * size_t(channels);
    // Bytes that do not fill a whole frame at the end are dropped: 10 bytes of 16-bit stereo give
    // 2 frames of 4 bytes, and the last 2 bytes are ignored.
    uint64_t frames = size / frameBytes;
    FMOD_RESULT result = Allocate(out->pcm, frames, channels, frequency);
    if (result != FMOD_OK)
        return result;
    // The count comes from the local frames, not out->pcm.frames. For empty input the local value
    // is still 0 while the buffer holds one silent frame, so nothing is read from data.
    FMOD::ConvertSamples(data, size_t(frames) * size_t(channels), format, out->pcm.samples);
    out->format = format;
    out->bits = bytesPerSample * 8;
    return FMOD_OK;
}
}  // namespace

// Zero means a format that cannot be converted, and ConvertPcm turns it into a format error.
int FMOD::BytesPerSample(FMOD_SOUND_FORMAT format)
{
    switch (format)
    {
    case FMOD_SOUND_FORMAT_PCM8: return 1;
    case FMOD_SOUND_FORMAT_PCM16: return 2;
    case FMOD_SOUND_FORMAT_PCM24: return 3;
    case FMOD_SOUND_FORMAT_PCM32:
    case FMOD_SOUND_FORMAT_PCMFLOAT: return 4;
    default: return 0;
    }
}

// Scales each sample so that integer full scale falls within -1 to 1. The caller must pass a
// format for which BytesPerSample is not zero, count samples (not frames) in data, and room for
// count floats in dst.
void FMOD::ConvertSamples(const uint8_t* data, size_t count, FMOD_SOUND_FORMAT format, float* dst)
{
    const int bytesPerSample = BytesPerSample(format);
    for (size_t i = 0; i < count; ++i)
    {
        const uint8_t* p = data + i * size_t(bytesPerSample);
        switch (format)
        {
        // 8-bit samples are unsigned with silence at 128: 0 becomes -1.0, 128 becomes 0.0 and 255
        // becomes about 0.992.
        case FMOD_SOUND_FORMAT_PCM8: dst[i] = (float(p[0]) - 128.0f) / 128.0f; break;
        case FMOD_SOUND_FORMAT_PCM16: dst[i] = float(int16_t(Read16(p))) / 32768.0f; break;
        case FMOD_SOUND_FORMAT_PCM24:
        {
            // The three bytes go into the top of the word, and the signed shift back down carries
            // the sign along. Bytes 00 00 80 give 0x80000000, then -8388608, then -1.0.
            int32_t v = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
            dst[i] = float(v) / 8388608.0f;
            break;
        }
        case FMOD_SOUND_FORMAT_PCM32: dst[i] = float(double(int32_t(Read32(p))) / 2147483648.0); break;
        default:
        {
            uint32_t bits = Read32(p);
            float v;
            std::memcpy(&v, &bits, sizeof v);
            // NaN is the one value not equal to itself, so it becomes silence here. Infinities and
            // huge values are held to 8 in either direction, which leaves some headroom over full
            // scale.
            dst[i] = (v == v) ? std::clamp(v, -8.0f, 8.0f) : 0.0f;
            break;
        }
        }
    }
}

// Judges by content alone. The order matters at the end: the MPEG test accepts just eleven set
// bits, so it runs after the tests for longer, more telling marks.
FMOD_SOUND_TYPE FMOD::SniffType(const uint8_t* data, size_t size)
{
    if (StartsWith(data, size, 0, "RIFF") && StartsWith(data, size, 8, "WAVE"))
        return FMOD_SOUND_TYPE_WAV;
    if (StartsWith(data, size, 0, "OggS"))
        return FMOD_SOUND_TYPE_OGGVORBIS;
    if (StartsWith(data, size, 0, "SBNK"))
        return FMOD_SOUND_TYPE_BANK;
    if (StartsWith(data, size, 0, "Extended Module:"))
        return FMOD_SOUND_TYPE_XM;
    if (StartsWith(data, size, 0, "IMPM"))
        return FMOD_SOUND_TYPE_IT;
    if (StartsWith(data, size, 44, "SCRM"))
        return FMOD_SOUND_TYPE_S3M;
    if (StartsWith(data, size, 1080, "M.K.") || StartsWith(data, size, 1080, "M!K!"))
        return FMOD_SOUND_TYPE_MOD;
    // A stream without an ID3 tag starts with a frame sync: FF FB passes, since FB & E0 is E0. A
    // chance match is possible, and DecodeMpeg then refuses it if no samples come out.
    if (StartsWith(data, size, 0, "ID3") || (size >= 2 && data[0] == 0xFF && (data[1] & 0xE0) == 0xE0))
        return FMOD_SOUND_TYPE_MPEG;
    return FMOD_SOUND_TYPE_UNKNOWN;
}

// Walks the chunks from byte 12, remembers the format chunk and converts the first data chunk
// after it. Other chunks are skipped by their size, and a file that ends without a data chunk is a
// format error.
FMOD_RESULT FMOD::DecodeWav(const uint8_t* data, size_t size, DecodedSound* out)
{
    if (size < 12 || !StartsWith(data, size, 0, "RIFF") || !StartsWith(data, size, 8, "WAVE"))
        return FMOD_ERR_FORMAT;
    size_t at = 12;
    bool haveFormat = false;
    int tag = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    while (at + 8 <= size)
    {
        const uint8_t* chunk = data + at;
        uint32_t chunkSize = Read32(chunk + 4);
        size_t bodyAt = at + 8;
        // The loop condition ensures bodyAt is at most size, so this subtraction cannot wrap.
        size_t available = size - bodyAt;
        if (std::memcmp(chunk, "fmt ", 4) == 0)
        {
            if (chunkSize < 16 || chunkSize > available)
                return FMOD_ERR_FORMAT;
            const uint8_t* f = data + bodyAt;
            tag = Read16(f);
            channels = Read16(f + 2);
            rate = Read32(f + 4);
            bits = Read16(f + 14);
            // The extensible form of the header keeps the real format tag at the start of its
            // sub-format field, 24 bytes in, and needs a body of 40 bytes to hold that field.
            if (tag == 0xFFFE)
            {
                if (chunkSize < 40)
                    return FMOD_ERR_FORMAT;
                tag = Read16(f + 24);
            }
            haveFormat = true;
        }
        else if (std::memcmp(chunk, "data", 4) == 0)
        {
            if (!haveFormat)
                return FMOD_ERR_FORMAT;
            // A data chunk longer than the file is read to the file's end.
            size_t length = std::min<size_t>(chunkSize, available);
            // Checked while still unsigned, so the int conversion below stays in range. A rate of
            // zero is refused later by ValidLayout.
            if (rate > 192000)
                return FMOD_ERR_FORMAT;
            FMOD_SOUND_FORMAT format;
            if (tag == 1 && bits == 8)
                format = FMOD_SOUND_FORMAT_PCM8;
            else if (tag == 1 && bits == 16)
                format = FMOD_SOUND_FORMAT_PCM16;
            else if (tag == 1 && bits == 24)
                format = FMOD_SOUND_FORMAT_PCM24;
            else if (tag == 1 && bits == 32)
                format = FMOD_SOUND_FORMAT_PCM32;
            else if (tag == 3 && bits == 32)
                format = FMOD_SOUND_FORMAT_PCMFLOAT;
            else
                return FMOD_ERR_FORMAT;
            out->type = FMOD_SOUND_TYPE_WAV;
            return ConvertPcm(data + bodyAt, length, format, channels, int(rate), out);
        }
        // Chunk bodies are padded to an even length: a body of 5 bytes at 20 puts the next chunk
        // at 26. The sum is 64-bit, so a huge chunkSize cannot wrap it back into the file, and
        // each round advances by at least 8 bytes.
        uint64_t next = uint64_t(bodyAt) + chunkSize + (chunkSize & 1u);
        if (next > size)
            break;
        at = size_t(next);
    }
    return FMOD_ERR_FORMAT;
}

namespace
{
// A read position over bytes it does not own. VorbisRead subtracts at from size, so at must never
// exceed size; both callbacks keep to that.
struct MemoryReader
{
    const uint8_t* data;
    size_t size;
    size_t at;
};

size_t VorbisRead(void* buffer, size_t size, size_t count, void* source)
{
    auto* reader = static_cast<MemoryReader*>(source);
    if (size == 0)
        return 0;
    // Only whole items are handed over, as with fread: with 10 bytes left, 3 items of 4 bytes
    // become 2 items. At the end this is 0, which the library takes as end of file.
    size_t want = std::min(count, (reader->size - reader->at) / size);
    std::memcpy(buffer, reader->data + reader->at, want * size);
    reader->at += want * size;
    return want;
}

int VorbisSeek(void* source, ogg_int64_t offset, int whence)
{
    auto* reader = static_cast<MemoryReader*>(source);
    int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(reader->at) : int64_t(reader->size);
    int64_t target = base + offset;
    // Seeking to exactly size is allowed, because the library seeks to the end to learn the
    // stream's length. A refused seek leaves the position as it was.
    if (target < 0 || target > int64_t(reader->size))
        return -1;
    reader->at = size_t(target);
    return 0;
}

long VorbisTell(void* source)
{
    return long(static_cast<MemoryReader*>(source)->at);
}

// Decoded frames grow in steps, bounded by the kit's limit.
struct GrowingPcm
{
    std::vector<float> samples;
    // count is in samples across all channels. A block that would pass the limit is refused whole,
    // and both decoders then fail with a memory error instead of returning a shortened sound.
    bool Append(const float* interleaved, size_t count)
    {
        if (samples.size() + count > kMaxDecodedSamples)
            return false;
        samples.insert(samples.end(), interleaved, interleaved + count);
        return true;
    }
};

// Moves the gathered samples into the kit's own allocation. channels must not be zero, as it
// divides the sample count.
FMOD_RESULT Finish(GrowingPcm& pcm, int channels, int rate, FMOD_SOUND_TYPE type, DecodedSound* out)
{
    FMOD_RESULT result = Allocate(out->pcm, pcm.samples.size() / size_t(channels), channels, rate);
    if (result != FMOD_OK)
        return result;
    // The smaller count covers both mismatches: 7 stereo samples make 3 frames, so 6 are copied;
    // no samples still make one silent frame, so 0 are copied.
    std::copy(pcm.samples.begin(), pcm.samples.begin() + std::min(pcm.samples.size(), size_t(out->pcm.frames) * channels),
              out->pcm.samples);
    out->type = type;
    // The samples are stored as floats; this is only the format reported for a compressed sound.
    out->format = FMOD_SOUND_FORMAT_PCM16;
    out->bits = 16;
    return FMOD_OK;
}
}  // namespace

FMOD_RESULT FMOD::DecodeVorbis(const uint8_t* data, size_t size, DecodedSound* out)
{
    MemoryReader reader{data, size, 0};
    // There is no close callback, as the reader is a local that owns nothing.
    ov_callbacks callbacks{&VorbisRead, &VorbisSeek, nullptr, &VorbisTell};
    OggVorbis_File file;
    // A failed open leaves nothing to clear. Once it succeeds, every way out of this function has
    // to call ov_clear.
    if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0)
        return FMOD_ERR_FORMAT;
    vorbis_info* info = ov_info(&file, -1);
    if (info == nullptr || !ValidLayout(info->channels, int(info->rate)))
    {
        ov_clear(&file);
        return FMOD_ERR_FORMAT;
    }
    // Kept as copies because info belongs to file, which is cleared before Finish needs these
    // values.
    const int channels = info->channels;
    const int rate = int(info->rate);
    GrowingPcm pcm;
    std::vector<float> frame;
    int section = 0;
    for (;;)
    {
        float** planes = nullptr;
        long got = ov_read_float(&file, &planes, 4096, &section);
        // A hole is a gap in the stream that the library can read past. Other negative results end
        // the loop like the end of the stream does, and what was decoded so far is kept.
        if (got == OV_HOLE)
            continue;
        if (got <= 0)
            break;
        // A chained stream that changes its layout midway ends the sound there.
        vorbis_info* now = ov_info(&file, -1);
        if (now == nullptr || now->channels != channels)
            break;
        frame.resize(size_t(got) * size_t(channels));
        for (long i = 0; i < got; ++i)
        {
            // The library returns one array per channel, while the kit wants them interleaved: in
            // stereo, frame 3 of channel 1 lands at index 7.
            for (int c = 0; c < channels; ++c)
                frame[size_t(i) * channels + c] = std::clamp(planes[c][i], -8.0f, 8.0f);
        }
        if (!pcm.Append(frame.data(), frame.size()))
        {
            ov_clear(&file);
            return FMOD_ERR_MEMORY;
        }
    }
    ov_clear(&file);
    return Finish(pcm, channels, rate, FMOD_SOUND_TYPE_OGGVORBIS, out);
}

FMOD_RESULT FMOD::DecodeMpeg(const uint8_t* data, size_t size, DecodedSound* out)
{
    static std::once_flag started;
    // The library's global set-up runs once per process, even if several threads start decoding
    // together.
    std::call_once(started, [] { mpg123_init(); });
    int error = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &error);
    if (handle == nullptr)
        return FMOD_ERR_MEMORY;
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // All output formats are cleared and only signed 16-bit is allowed back, at each rate the
    // library knows. The loop below depends on this when it takes two bytes per sample.
    mpg123_format_none(handle);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open_feed(handle) != MPG123_OK)
    {
        mpg123_delete(handle);
        return FMOD_ERR_FORMAT;
    }
    GrowingPcm pcm;
    long rate = 0;
    int channels = 0, encoding = 0;
    std::vector<unsigned char> buffer(32768);
    std::vector<float> converted;
    const unsigned char* input = data;
    size_t inputSize = size;
    FMOD_RESULT result = FMOD_OK;
    // The round limit ends the loop even if the decoder keeps returning without reporting an end.
    for (int rounds = 0; rounds < (1 << 24); ++rounds)
    {
        size_t done = 0;
        int status = mpg123_decode(handle, input, inputSize, buffer.data(), buffer.size(), &done);
        // The whole input is fed in the first call. Later calls pass nothing and only drain what
        // the decoder has buffered; passing the data again would decode it twice.
        input = nullptr;
        inputSize = 0;
        if (status == MPG123_NEW_FORMAT)
        {
            long newRate = 0;
            int newChannels = 0;
            mpg123_getformat(handle, &newRate, &newChannels, &encoding);
            // A change of channel count ends the sound here, since the samples gathered so far are
            // interleaved for the old count.
            if (channels != 0 && newChannels != channels)
                break;
            rate = newRate;
            channels = newChannels;
        }
        if (done > 0 && channels > 0)
        {
            size_t count = done / 2;
            converted.resize(count);
            for (size_t i = 0; i < count; ++i)
                converted[i] = float(int16_t(Read16(buffer.data() + i * 2))) / 32768.0f;
            if (!pcm.Append(converted.data(), count - count % size_t(channels)))
            {
                result = FMOD_ERR_MEMORY;
                break;
            }
        }
        // Tested after the samples are stored, because the call that reports the end may also have
        // delivered output.
        if (status == MPG123_ERR || status == MPG123_NEED_MORE || status == MPG123_DONE)
            break;
    }
    mpg123_delete(handle);
    if (result != FMOD_OK)
        return result;
    // Unlike an empty Vorbis stream, which becomes one silent frame, MPEG data that yields no
    // samples is refused.
    if (channels == 0 || rate == 0 || pcm.samples.empty())
        return FMOD_ERR_FORMAT;
    return Finish(pcm, channels, int(rate), FMOD_SOUND_TYPE_MPEG, out);
}

// The bytes carry no header, so the caller's layout is taken as given and checked only in
// ConvertPcm. Empty data gives one silent frame.
FMOD_RESULT FMOD::DecodeRaw(const uint8_t* data, size_t size, const RawLayout& layout, DecodedSound* out)
{
    out->type = FMOD_SOUND_TYPE_RAW;
    return ConvertPcm(data, size, layout.format, layout.channels, layout.frequency, out);
}

// The bank: "SBNK", version 1, a count, then per sub-sound its offset and
// size from the bank's start; each sub-sound is a WAV, Ogg or MPEG resource.
std::vector<uint8_t> FMOD::WriteSubSoundBank(const std::vector<std::vector<uint8_t>>& sounds)
{
    uint64_t total = 12 + 8 * uint64_t(sounds.size());
    for (const auto& sound : sounds)
        total += sound.size();
    // Checked before anything is written, so the 32-bit offsets below cannot overflow. An empty
    // vector signals failure; a bank of no sounds is still 12 bytes long.
    if (sounds.size() > kMaxBankSubSounds || total > 0xFFFFFFFFu)
        return {};
    std::vector<uint8_t> out = {'S', 'B', 'N', 'K'};
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(v >> (8 * i)));
    };
    put32(1);
    put32(uint32_t(sounds.size()));
    // The first sound follows the table. With two sounds of 100 and 50 bytes the table ends at 28,
    // so the offsets are 28 and 128 and the bank is 178 bytes long.
    uint32_t at = uint32_t(12 + 8 * sounds.size());
    for (const auto& sound : sounds)
    {
        put32(at);
        put32(uint32_t(sound.size()));
        at += uint32_t(sound.size());
    }
    for (const auto& sound : sounds)
        out.insert(out.end(), sound.begin(), sound.end());
    return out;
}

FMOD_RESULT FMOD::DecodeBank(const uint8_t* data, size_t size, DecodedSound* out)
{
    constexpr uint32_t kMaxSubSounds = kMaxBankSubSounds;
    if (size < 12 || !StartsWith(data, size, 0, "SBNK") || Read32(data + 4) != 1)
        return FMOD_ERR_FORMAT;
    uint32_t count = Read32(data + 8);
    // Done in 64 bits and before the loop, so every table entry read below lies within the data.
    if (count > kMaxSubSounds || 12 + uint64_t(count) * 8 > size)
        return FMOD_ERR_FORMAT;
    out->type = FMOD_SOUND_TYPE_BANK;
    out->isBank = true;
    uint64_t total = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint8_t* entry = data + 12 + size_t(i) * 8;
        uint64_t offset = Read32(entry);
        uint64_t length = Read32(entry + 4);
        // Both values come from 32-bit fields, so their 64-bit sum cannot wrap. An offset that
        // points into the header or table is refused as well.
        if (offset < 12 + uint64_t(count) * 8 || offset + length > size)
        {
            out->Free();
            return FMOD_ERR_FORMAT;
        }
        DecodedSound sub;
        const uint8_t* bytes = data + offset;
        // A sub-sound's type comes from its own bytes. A bank inside a bank falls to the last
        // branch and is refused, so decoding never recurses.
        FMOD_SOUND_TYPE type = SniffType(bytes, size_t(length));
        FMOD_RESULT result;
        if (type == FMOD_SOUND_TYPE_WAV)
            result = DecodeWav(bytes, size_t(length), &sub);
        else if (type == FMOD_SOUND_TYPE_OGGVORBIS)
            result = DecodeVorbis(bytes, size_t(length), &sub);
        else if (type == FMOD_SOUND_TYPE_MPEG)
            result = DecodeMpeg(bytes, size_t(length), &sub);
        else
            result = FMOD_ERR_FORMAT;
        total += uint64_t(sub.pcm.frames) * uint64_t(sub.pcm.channels);
        // The limit applies to the bank as a whole, so many sub-sounds that each fit can still
        // fail together.
        if (result == FMOD_OK && total > kMaxDecodedSamples)
            result = FMOD_ERR_MEMORY;
        // One bad sub-sound fails the whole bank; the current one and those already stored are
        // released first.
        if (result != FMOD_OK)
        {
            sub.Free();
            out->Free();
            return result;
        }
        out->subsounds.push_back(sub);
    }
    return FMOD_OK;
}

// Raw input goes straight to DecodeRaw, before the empty check and without sniffing. Otherwise the
// content decides, and the suggested type can only confirm it: Ogg bytes suggested as WAV are
// refused, while an unknown suggestion accepts whatever was found.
FMOD_RESULT FMOD::DecodeResource(const uint8_t* data, size_t size, FMOD_SOUND_TYPE suggested, bool raw,
                                 const RawLayout& layout, DecodedSound* out)
{
    if (raw)
        return DecodeRaw(data, size, layout, out);
    if (data == nullptr || size == 0)
        return FMOD_ERR_FORMAT;
    FMOD_SOUND_TYPE type = SniffType(data, size);
    if (IsTracker(type) || IsTracker(suggested))
        return FMOD_ERR_FORMAT;  // tracker modules are not played here
    if (suggested != FMOD_SOUND_TYPE_UNKNOWN && suggested != type)
        return FMOD_ERR_FORMAT;
    switch (type)
    {
    case FMOD_SOUND_TYPE_WAV: return DecodeWav(data, size, out);
    case FMOD_SOUND_TYPE_OGGVORBIS: return DecodeVorbis(data, size, out);
    case FMOD_SOUND_TYPE_MPEG: return DecodeMpeg(data, size, out);
    case FMOD_SOUND_TYPE_BANK: return DecodeBank(data, size, out);
    default: return FMOD_ERR_FORMAT;
    }
}
