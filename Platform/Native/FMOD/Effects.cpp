// The sound of the built-in units. Each processor keeps its state in
// buffers sized when it is made (on the main thread), so a block allocates
// nothing; parameters arrive as one copy per block.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Platform/Native/FMOD/KitInternal.h"

namespace FMOD
{
namespace
{
constexpr float kPi = 3.14159265358979f;

// The mixer has no parameters, and standard C++ forbids an array of length zero, so one blank
// entry stands here; the count of 0 in kKinds keeps loops over the parameters from reading it.
const BuiltinParameter kMixerParameters[] = {{"", 0.0f, 0.0f, 0.0f}};
const BuiltinParameter kPassParameters[] = {
    {"Cutoff freq", 10.0f, 22000.0f, 5000.0f},
    {"Resonance", 1.0f, 10.0f, 1.0f},
};
const BuiltinParameter kEchoParameters[] = {
    {"Delay", 10.0f, 5000.0f, 500.0f},    {"Decay ratio", 0.0f, 1.0f, 0.5f}, {"Max channels", 0.0f, 16.0f, 0.0f},
    {"Drymix", 0.0f, 1.0f, 1.0f},         {"Wetmix", 0.0f, 1.0f, 1.0f},
};
const BuiltinParameter kDistortionParameters[] = {{"Level", 0.0f, 1.0f, 0.5f}};
const BuiltinParameter kChorusParameters[] = {
    {"Dry mix", 0.0f, 1.0f, 0.5f}, {"Wet mix 1", 0.0f, 1.0f, 0.5f}, {"Wet mix 2", 0.0f, 1.0f, 0.5f},
    {"Wet mix 3", 0.0f, 1.0f, 0.5f}, {"Delay", 0.1f, 100.0f, 40.0f},  {"Rate", 0.0f, 20.0f, 0.8f},
    {"Depth", 0.0f, 1.0f, 0.03f},  {"Feedback", 0.0f, 1.0f, 0.0f},
};
// Rows are indexed by the FMOD_DSP_SFXREVERB_ constants, so their order must match those
// constants: ReverbParametersFromProperties writes a value by constant and then clamps it by the
// row at the same index.
const BuiltinParameter kReverbParameters[] = {
    {"Dry Level", -10000.0f, 0.0f, 0.0f},       {"Room", -10000.0f, 0.0f, -10000.0f},
    {"Room HF", -10000.0f, 0.0f, 0.0f},         {"Decay Time", 0.1f, 20.0f, 1.0f},
    {"Decay HF Ratio", 0.1f, 2.0f, 0.5f},       {"Reflections", -10000.0f, 1000.0f, -10000.0f},
    {"Reflect Delay", 0.0f, 0.3f, 0.02f},       {"Reverb", -10000.0f, 2000.0f, 0.0f},
    {"Reverb Delay", 0.0f, 0.1f, 0.04f},        {"Diffusion", 0.0f, 100.0f, 100.0f},
    {"Density", 0.0f, 100.0f, 100.0f},          {"HF Reference", 20.0f, 20000.0f, 5000.0f},
    {"Room LF", -10000.0f, 0.0f, 0.0f},         {"LF Reference", 20.0f, 1000.0f, 250.0f},
};

// Each count must equal the length of the parameter array beside it, since callers index the array
// up to the count. A type added here also needs a case in CreateBuiltinEffect, or it would have a
// description and no processor.
const BuiltinKind kKinds[] = {
    {FMOD_DSP_TYPE_MIXER, "FMOD Mixer", 0, kMixerParameters},
    {FMOD_DSP_TYPE_LOWPASS, "FMOD Lowpass", 2, kPassParameters},
    {FMOD_DSP_TYPE_HIGHPASS, "FMOD Highpass", 2, kPassParameters},
    {FMOD_DSP_TYPE_ECHO, "FMOD Echo", 5, kEchoParameters},
    {FMOD_DSP_TYPE_DISTORTION, "FMOD Distortion", 1, kDistortionParameters},
    {FMOD_DSP_TYPE_CHORUS, "FMOD Chorus", 8, kChorusParameters},
    {FMOD_DSP_TYPE_SFXREVERB, "SFX Reverb", kReverbParameterCount, kReverbParameters},
};

// Channels past the ones a unit keeps state for pass unchanged; returns how
// many it processes.
int CopyExtraChannels(const float* in, float* out, unsigned frames, int channels)
{
    // With 6 channels, used is 2 and samples 2 to 5 of each frame are copied; with mono or stereo
    // the loop condition fails at once and nothing is copied.
    const int used = std::min(channels, kMaxEffectChannels);
    for (unsigned i = 0; i < frames && used < channels; ++i)
    {
        for (int c = used; c < channels; ++c)
            out[size_t(i) * size_t(channels) + size_t(c)] = in[size_t(i) * size_t(channels) + size_t(c)];
    }
    return used;
}

class PassThrough final : public BuiltinEffect
{
public:
    void Process(const float*, const float* in, float* out, unsigned frames, int channels) override
    {
        // memcpy requires that in and out do not overlap.
        std::memcpy(out, in, size_t(frames) * size_t(channels) * sizeof(float));
    }
};

// Resonant two-pole filter (the cookbook biquad); resonance 1 is the flat
// Butterworth response, Q = resonance / sqrt(2).
class Biquad final : public BuiltinEffect
{
public:
    Biquad(bool highPass, int rate) : m_HighPass(highPass), m_Rate(float(rate)) {}

    void Process(const float* params, const float* in, float* out, unsigned frames, int channels) override
    {
        // The coefficients cost a sine, a cosine and several divisions, so they are worked out
        // again only when a value differs from the last design. The filter history is left alone,
        // so a change in mid-sound carries on from the current state.
        if (params[0] != m_Cutoff || params[1] != m_Resonance)
            Design(params[0], params[1]);
        const int used = CopyExtraChannels(in, out, frames, channels);
        for (unsigned i = 0; i < frames; ++i)
        {
            for (int c = 0; c < used; ++c)
            {
                size_t k = size_t(i) * size_t(channels) + size_t(c);
                float x = in[k];
                // Transposed direct form II. The order matters: y uses the old m_Z1, and m_Z1 must
                // take the old m_Z2 before the last step overwrites it.
                float y = m_B0 * x + m_Z1[c];
                m_Z1[c] = m_B1 * x - m_A1 * y + m_Z2[c];
                m_Z2[c] = m_B2 * x - m_A2 * y;
                out[k] = y;
            }
        }
    }

private:
    void Design(float cutoff, float resonance)
    {
        // Keeps the requested cutoff, not the capped one below; otherwise a cutoff above the cap
        // would differ in every block and force a new design each time.
        m_Cutoff = cutoff;
        m_Resonance = resonance;
        // Holds the cutoff under half the sample rate, where the design breaks down. At 48000 Hz
        // the cap is 21600, so the parameter's maximum of 22000 is lowered to that.
        float fc = std::min(cutoff, m_Rate * 0.45f);
        float w0 = 2.0f * kPi * fc / m_Rate;
        // The gain at the cutoff equals q: resonance 1 gives 0.707, resonance 4 gives 2.83. The
        // floor of 0.1 keeps the division below away from zero.
        float q = std::max(resonance, 0.1f) * 0.70710678f;
        float alpha = std::sin(w0) / (2.0f * q);
        float cosw = std::cos(w0);
        // Every coefficient is divided by a0, which makes the leading feedback coefficient 1 and
        // lets Process leave it out.
        float a0 = 1.0f + alpha;
        if (m_HighPass)
        {
            // The three feed-forward terms add up to zero, so a constant input dies away
            // completely.
            m_B0 = (1.0f + cosw) * 0.5f / a0;
            m_B1 = -(1.0f + cosw) / a0;
        }
        else
        {
            // The feed-forward terms add up to 2(1 - cosw) / a0, the same as 1 + m_A1 + m_A2, so a
            // constant input passes at a gain of exactly 1.
            m_B0 = (1.0f - cosw) * 0.5f / a0;
            m_B1 = (1.0f - cosw) / a0;
        }
        m_B2 = m_B0;
        m_A1 = -2.0f * cosw / a0;
        m_A2 = (1.0f - alpha) / a0;
    }

    bool m_HighPass;
    float m_Rate;
    // Both start below their parameters' ranges, so the first block always runs Design.
    float m_Cutoff = -1.0f, m_Resonance = -1.0f;
    float m_B0 = 1, m_B1 = 0, m_B2 = 0, m_A1 = 0, m_A2 = 0;
    float m_Z1[kMaxEffectChannels] = {}, m_Z2[kMaxEffectChannels] = {};
};

// Interleaved delay lines of one length for every channel.
class DelayLines
{
public:
    // Allocates and clears, so it belongs in a constructor and not in Process. The minimum length
    // of 1 keeps the modulo operations below from dividing by zero.
    void Resize(size_t length, int channels)
    {
        m_Length = std::max<size_t>(length, 1);
        m_Channels = channels;
        m_Samples.assign(m_Length * size_t(channels), 0.0f);
        m_Write = 0;
    }
    // The sample `delay` frames (fractional, at least 1) before the write position.
    float Read(int channel, float delay) const
    {
        // Example: length 10, m_Write 2 and delay 3.25 give -1.25, wrapped to 8.75, so the result
        // lies three quarters of the way from slot 8 to slot 9. A delay under 1 would blend in the
        // slot at m_Write, which does not yet hold the current frame.
        float position = float(m_Write) - delay;
        while (position < 0.0f)
            position += float(m_Length);
        // The modulo also covers a tiny negative position that rounds up to exactly m_Length when
        // the length is added.
        size_t a = size_t(position) % m_Length;
        size_t b = (a + 1) % m_Length;
        float frac = position - std::floor(position);
        float sa = m_Samples[a * size_t(m_Channels) + size_t(channel)];
        float sb = m_Samples[b * size_t(m_Channels) + size_t(channel)];
        return sa + (sb - sa) * frac;
    }
    float ReadWhole(int channel, size_t delay) const
    {
        // Adding m_Length first keeps the unsigned subtraction from going below zero: length 10,
        // m_Write 2 and delay 5 give slot 7. Before this frame's Write, a delay of 0 or of the
        // full length reads the oldest sample, the one about to be overwritten.
        size_t index = (m_Write + m_Length - delay % m_Length) % m_Length;
        return m_Samples[index * size_t(m_Channels) + size_t(channel)];
    }
    // Write leaves the position where it is, because the channels share it. Call Advance once per
    // frame, after every channel has read and written; advancing per channel would scatter a frame
    // over several slots.
    void Write(int channel, float value) { m_Samples[m_Write * size_t(m_Channels) + size_t(channel)] = value; }
    void Advance() { m_Write = (m_Write + 1) % m_Length; }
    size_t Length() const { return m_Length; }

private:
    std::vector<float> m_Samples;
    size_t m_Length = 1;
    size_t m_Write = 0;
    int m_Channels = 1;
};

// out = dry × x + wet × d, the line taking x + decay × d, d the sample
// `delay` ms back.
class Echo final : public BuiltinEffect
{
public:
    explicit Echo(int rate) : m_Rate(float(rate))
    {
        // Five seconds is the top of the Delay range. The extra slot makes that maximum reachable,
        // as Process limits the delay to Length() - 1.
        m_Lines.Resize(size_t(std::ceil(m_Rate * 5.0f)) + 1, kMaxEffectChannels);
    }

    void Process(const float* params, const float* in, float* out, unsigned frames, int channels) override
    {
        const int used = CopyExtraChannels(in, out, frames, channels);
        // Milliseconds become frames, rounded to the nearest: 10 ms at 48000 Hz is 480. Zero is
        // excluded because ReadWhole would then return the oldest sample instead of the current
        // one.
        size_t delay = std::clamp<size_t>(size_t(params[0] * 0.001f * m_Rate + 0.5f), 1, m_Lines.Length() - 1);
        float decay = params[1], dry = params[3], wet = params[4];
        for (unsigned i = 0; i < frames; ++i)
        {
            for (int c = 0; c < used; ++c)
            {
                size_t k = size_t(i) * size_t(channels) + size_t(c);
                float x = in[k];
                float d = m_Lines.ReadWhole(c, delay);
                // Dry and wet stay out of the loop, so changing them does not alter how the echoes
                // fade. A decay of 1 repeats the sound without loss.
                m_Lines.Write(c, x + decay * d);
                out[k] = dry * x + wet * d;
            }
            m_Lines.Advance();
        }
    }

private:
    float m_Rate;
    DelayLines m_Lines;
};

// y = (1 + k) x / (1 + k |x|), k = 2 level / (1 - level): level 0 passes the
// signal, levels near 1 square it off.
class Distortion final : public BuiltinEffect
{
public:
    void Process(const float* params, const float* in, float* out, unsigned frames, int channels) override
    {
        // At level 1 the divisor below would be zero; the cap limits k to about 1998.
        float level = std::min(params[0], 0.999f);
        float k = 2.0f * level / (1.0f - level);
        size_t count = size_t(frames) * size_t(channels);
        // No state is kept per channel, so this runs over all channels without CopyExtraChannels.
        // An input of 1 or -1 comes out unchanged whatever k is.
        for (size_t i = 0; i < count; ++i)
            out[i] = (1.0f + k) * in[i] / (1.0f + k * std::fabs(in[i]));
    }
};

// Three taps around `delay` ms, each swinging by depth × delay on a sine of
// `rate` Hz, a third of a turn from the next.
class Chorus final : public BuiltinEffect
{
public:
    explicit Chorus(int rate) : m_Rate(float(rate))
    {
        // The longest delay is 100 ms swung by a depth of 1, which makes 200 ms. The spare slots
        // keep that below the limit `longest` in Process: at 48000 Hz the line has 9604 slots and
        // the limit is 9602.
        m_Lines.Resize(size_t(std::ceil(m_Rate * 0.2f)) + 4, kMaxEffectChannels);
    }

    void Process(const float* params, const float* in, float* out, unsigned frames, int channels) override
    {
        const int used = CopyExtraChannels(in, out, frames, channels);
        const float dry = params[0];
        const float wet[3] = {params[1], params[2], params[3]};
        const float base = params[4] * 0.001f * m_Rate;
        const float step = 2.0f * kPi * params[5] / m_Rate;
        const float depth = params[6], feedback = params[7];
        const float longest = float(m_Lines.Length() - 2);
        for (unsigned i = 0; i < frames; ++i)
        {
            // Worked out once per frame and shared by the channels, so left and right swing
            // together.
            float delays[3];
            for (int t = 0; t < 3; ++t)
            {
                float swing = std::sin(m_Phase + float(t) * (2.0f * kPi / 3.0f));
                // A 40 ms delay at 48000 Hz is 1920 frames, and a depth of 0.03 swings it between
                // 1862.4 and 1977.6. A depth of 1 would reach 0, so the lower bound keeps to the
                // minimum that Read needs.
                delays[t] = std::clamp(base * (1.0f + depth * swing), 1.0f, longest);
            }
            for (int c = 0; c < used; ++c)
            {
                size_t k = size_t(i) * size_t(channels) + size_t(c);
                float x = in[k];
                float sum = dry * x;
                float first = 0.0f;
                for (int t = 0; t < 3; ++t)
                {
                    float tap = m_Lines.Read(c, delays[t]);
                    if (t == 0)
                        first = tap;
                    sum += wet[t] * tap;
                }
                // Only the first tap is fed back, at its level before the wet mix, so the wet
                // values do not change the feedback.
                m_Lines.Write(c, x + feedback * first);
                out[k] = sum;
            }
            m_Lines.Advance();
            m_Phase += step;
            // One subtraction is enough: at 20 Hz and the lowest rate of 8000 a step is about
            // 0.016 radians. Wrapping keeps the phase small, where a float is still precise.
            if (m_Phase > 2.0f * kPi)
                m_Phase -= 2.0f * kPi;
        }
    }

private:
    float m_Rate;
    float m_Phase = 0.0f;
    DelayLines m_Lines;
};

// Four feedback delay lines mixed by a Householder matrix. The tail falls by
// 60 dB over the decay time; density stretches the lines.
class FeedbackReverb final : public BuiltinEffect
{
public:
    explicit FeedbackReverb(int rate) : m_Rate(float(rate))
    {
        // Each line carries a single channel, because the input is folded to mono. Two slots more
        // than the longest delay ensure that ReadWhole does not wrap a delay round to a shorter
        // one.
        for (DelayLines& line : m_Lines)
            line.Resize(size_t(std::ceil(m_Rate * kLongestLine)) + 2, 1);
    }

    void Process(const float* params, const float* in, float* out, unsigned frames, int channels) override
    {
        const float dry = MillibelsToGain(params[FMOD_DSP_SFXREVERB_DRYLEVEL]);
        // Multiplying the gains adds the millibels: Room -1000 and Reverb -1000 give a gain of
        // 0.1. Room's default of -10000 leaves the wet part almost inaudible.
        const float wet =
            MillibelsToGain(params[FMOD_DSP_SFXREVERB_ROOM]) * MillibelsToGain(params[FMOD_DSP_SFXREVERB_REVERBLEVEL]);
        const float decay = std::max(params[FMOD_DSP_SFXREVERB_DECAYTIME], 0.1f);
        const float stretch = 0.5f + 0.5f * std::clamp(params[FMOD_DSP_SFXREVERB_DENSITY], 0.0f, 100.0f) / 100.0f;
        size_t lengths[4];
        float gains[4];
        for (int n = 0; n < 4; ++n)
        {
            // At 48000 Hz, density 100 gives lengths of 1425, 1780, 1972 and 2097 frames, and
            // density 0 about half of each.
            lengths[n] = std::max<size_t>(size_t(kLines[n] * stretch * m_Rate), 1);
            // Each pass through a line loses its share of the 60 dB, so long and short lines fade
            // at the same speed: 1425 frames at 48000 Hz with a 1 s decay give about 0.815. The
            // gain stays below 1, which is what makes the loop die out.
            gains[n] = std::pow(10.0f, -3.0f * float(lengths[n]) / (decay * m_Rate));
        }
        for (unsigned i = 0; i < frames; ++i)
        {
            const float* frame = in + size_t(i) * size_t(channels);
            float left = frame[0];
            float right = channels > 1 ? frame[1] : frame[0];
            float feed = 0.5f * (left + right);
            float taps[4];
            // All four taps are read before any line is written, since each line's new sample
            // depends on their sum.
            for (int n = 0; n < 4; ++n)
                taps[n] = m_Lines[n].ReadWhole(0, lengths[n]) * gains[n];
            // Subtracting half the sum from each tap is the Householder step for four lines. It
            // keeps the energy: taps 1, 0, 0, 0 become 0.5, -0.5, -0.5, -0.5, so only the gains
            // above shorten the tail.
            float mix = 0.5f * (taps[0] + taps[1] + taps[2] + taps[3]);
            for (int n = 0; n < 4; ++n)
            {
                m_Lines[n].Write(0, feed + taps[n] - mix);
                m_Lines[n].Advance();
            }
            float wetLeft = (taps[0] + taps[2]) * 0.5f * wet;
            float wetRight = (taps[1] + taps[3]) * 0.5f * wet;
            float* o = out + size_t(i) * size_t(channels);
            // Every channel gets reverb here, including those past the second: even ones take the
            // left mix and odd ones the right.
            for (int c = 0; c < channels; ++c)
                o[c] = dry * frame[c] + ((c & 1) == 0 ? wetLeft : wetRight);
        }
    }

private:
    static constexpr float kLines[4] = {0.0297f, 0.0371f, 0.0411f, 0.0437f};
    // Must equal the largest entry of kLines, because the constructor sizes the buffers from it.
    static constexpr float kLongestLine = 0.0437f;
    float m_Rate;
    DelayLines m_Lines[4];
};
}  // namespace

// A millibel is a hundredth of a decibel, so 2000 mB is a factor of ten: -2000 gives 0.1. The
// lowest level, -10000, gives 0.00001 and not zero.
float MillibelsToGain(float millibels)
{
    return std::pow(10.0f, millibels / 2000.0f);
}

// Returns a pointer into the static table, which the caller must not free, or null for a type
// without a row.
const BuiltinKind* FindBuiltinKind(int type)
{
    for (const BuiltinKind& kind : kKinds)
    {
        if (kind.type == type)
            return &kind;
    }
    return nullptr;
}

// The caller owns the result and gets null for an unknown type. The rate is fixed for the effect's
// life; its floor of 8000 keeps the buffer sizes and the divisions by the rate valid even if 0 is
// passed.
BuiltinEffect* CreateBuiltinEffect(int type, int rate)
{
    rate = std::max(rate, 8000);
    switch (type)
    {
        case FMOD_DSP_TYPE_MIXER:
            return new PassThrough;
        case FMOD_DSP_TYPE_LOWPASS:
            return new Biquad(false, rate);
        case FMOD_DSP_TYPE_HIGHPASS:
            return new Biquad(true, rate);
        case FMOD_DSP_TYPE_ECHO:
            return new Echo(rate);
        case FMOD_DSP_TYPE_DISTORTION:
            return new Distortion;
        case FMOD_DSP_TYPE_CHORUS:
            return new Chorus(rate);
        case FMOD_DSP_TYPE_SFXREVERB:
            return new FeedbackReverb(rate);
        default:
            return nullptr;
    }
}

// Fills all kReverbParameterCount values, so params must have room for that many.
void ReverbParametersFromProperties(const FMOD_REVERB_PROPERTIES& p, float* params)
{
    params[FMOD_DSP_SFXREVERB_DRYLEVEL] = -10000.0f;  // the dry sound is already in the mix
    params[FMOD_DSP_SFXREVERB_ROOM] = float(p.Room);
    params[FMOD_DSP_SFXREVERB_ROOMHF] = float(p.RoomHF);
    params[FMOD_DSP_SFXREVERB_DECAYTIME] = p.DecayTime;
    params[FMOD_DSP_SFXREVERB_DECAYHFRATIO] = p.DecayHFRatio;
    params[FMOD_DSP_SFXREVERB_REFLECTIONSLEVEL] = float(p.Reflections);
    params[FMOD_DSP_SFXREVERB_REFLECTIONSDELAY] = p.ReflectionsDelay;
    params[FMOD_DSP_SFXREVERB_REVERBLEVEL] = float(p.Reverb);
    params[FMOD_DSP_SFXREVERB_REVERBDELAY] = p.ReverbDelay;
    params[FMOD_DSP_SFXREVERB_DIFFUSION] = p.Diffusion;
    params[FMOD_DSP_SFXREVERB_DENSITY] = p.Density;
    params[FMOD_DSP_SFXREVERB_HFREFERENCE] = p.HFReference;
    params[FMOD_DSP_SFXREVERB_ROOMLF] = float(p.RoomLF);
    params[FMOD_DSP_SFXREVERB_LFREFERENCE] = p.LFReference;
    const BuiltinKind* kind = FindBuiltinKind(FMOD_DSP_TYPE_SFXREVERB);
    for (int i = 0; i < kind->count; ++i)
    {
        // This test has to come before the clamp: comparisons with NaN are false, so std::clamp
        // would return the NaN and the reverb would carry it in its feedback lines. Infinite
        // values are brought to the range's ends, and a decay time of 30 becomes 20.
        if (std::isnan(params[i]))
            params[i] = kind->params[i].def;
        params[i] = std::clamp(params[i], kind->params[i].min, kind->params[i].max);
    }
}
}  // namespace FMOD
