/*
 * Measures elapsed time in nanosecond ticks by banking finished runs in m_Elapsed and, while
 * m_Running is set, adding the time since m_StartedAt at each read.
 */
#include "Runtime/Kelto/System/Diagnostics/Stopwatch.h"

#include <chrono>

namespace System::Diagnostics
{
int64_t Stopwatch::GetTimestamp()
{
    // Holds the clock to a period no finer than a nanosecond, so that the cast below drops no
    // digits.
    static_assert(std::chrono::steady_clock::period::den <= kFrequency);
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
}

Stopwatch* Stopwatch::StartNew()
{
    Stopwatch* watch = Kelto::New<Stopwatch>();
    watch->Start();
    return watch;
}

void Stopwatch::Start()
{
    if (m_Running)
        return;
    m_StartedAt = GetTimestamp();
    m_Running = true;
}

void Stopwatch::Stop()
{
    if (!m_Running)
        return;
    // Runs add up: one of 300 ticks and one of 200 leave 500.
    m_Elapsed += GetTimestamp() - m_StartedAt;
    m_Running = false;
}

void Stopwatch::Reset()
{
    m_Elapsed = 0;
    m_Running = false;
}

void Stopwatch::Restart()
{
    m_Elapsed = 0;
    m_StartedAt = GetTimestamp();
    m_Running = true;
}

int64_t Stopwatch::get_ElapsedTicks() const
{
    return m_Elapsed + (m_Running ? GetTimestamp() - m_StartedAt : 0);
}
}  // namespace System::Diagnostics

KELTO_DEFINE(System::Diagnostics::Stopwatch)
