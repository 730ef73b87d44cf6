// Reading music fades out of the sound kit's recording output (Sounds()):
// the channels a clip started on and the volumes a channel went through,
// each with the frames it held, against a fade's expected steps.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Tests/ScreenHarness/ScreenLog.h"

namespace musicfade
{
using Volumes = std::vector<std::pair<std::string, int>>;

// The channels whose start lines name the clip, in order.
inline std::vector<int> ChannelsOf(const char* clip)
{
    std::vector<int> out;
    const std::string wanted = std::string(" clip=") + clip + " ";
    for (int i = 0; i < Sounds().Count(); ++i)
    {
        const std::string text = Sounds().Text(i);
        if (text.starts_with("start ") && text.find(wanted) != std::string::npos)
            out.push_back(std::atoi(text.c_str() + std::strlen("start channel=")));
    }
    return out;
}

// The channel's volumes as they changed after the line `from`: each value
// with the number of frames it held.
inline Volumes VolumesOf(int channel, int from = 0)
{
    Volumes out;
    const std::string prefix = "channel=" + std::to_string(channel) + " volume=";
    for (int i = from; i < Sounds().Count(); ++i)
    {
        const std::string text = Sounds().Text(i);
        if (!text.starts_with(prefix))
            continue;
        const std::string value = text.substr(prefix.size(), text.find(' ', prefix.size()) - prefix.size());
        if (!out.empty() && out.back().first == value)
            ++out.back().second;
        else
            out.push_back({value, 1});
    }
    return out;
}

inline std::string Text(double v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", v);
    return buffer;
}

// k/steps for k from `from` to `to`, each held two frames.
inline Volumes Steps(int from, int to, int steps)
{
    Volumes out;
    for (int k = from;; k += from <= to ? 1 : -1)
    {
        out.push_back({Text(double(float(k) / float(steps))), 2});
        if (k == to)
            break;
    }
    return out;
}

// The runs of `all` from `at` hold part's values in turn, each for two
// frames; the first may show one frame less (the fade's first value is set
// between frames) and the last may hold on.
inline bool Runs(const Volumes& all, const Volumes& part, size_t at)
{
    if (all.size() < at + part.size())
        return false;
    for (size_t i = 0; i < part.size(); ++i)
    {
        const auto& [value, frames] = all[at + i];
        const bool held = i == 0 ? frames >= 1 : i + 1 == part.size() ? frames >= 2 : frames == 2;
        if (value != part[i].first || !held)
            return false;
    }
    return true;
}
}  // namespace musicfade
