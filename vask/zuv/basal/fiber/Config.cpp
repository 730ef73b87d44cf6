/*
 * Drives a configuration through its five phases as one coroutine: DoConfig makes a phase's direct
 * call, then asks for its deferred steps, yields them and judges the outcome once it is resumed.
 * The static `running` names the configuration whose phase is under way, which is how the static
 * FailRunning finds the object to store its reason in. The phase numbers 0 to 4 index the name
 * table and both switches alike, so all three must keep the same order.
 */
#include "vask/zuv/basal/fiber/Config.h"

#include <chrono>
#include <string>

#include "LudraEngine/RoadWork.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "vask/zuv/Logging.h"

namespace vask::zuv::basal
{
namespace
{
constexpr const char* kPhaseNames[] = {"event handler", "domain", "service-operation handler", "other", "view"};

// Cuts to whole milliseconds: 1.9 ms gives 1. The steady clock keeps a change of the system time
// out of the figures.
int64_t MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

void Say(const std::string& line)
{
    LogContext::GetLogger(Kelto::Str("Config"))->Info(Kelto::Str(line), nullptr);
}

// A phase's deferred steps, each step's processor time counted as the
// configuration's; what they wait for is the executor's as before.
Kelto::Enumerator Counted(Kelto::Ref<System::Collections::IEnumerator> steps)
{
    for (;;)
    {
        bool more = false;
        {
            // The span closes before the yield below; held across it, it would also cover the
            // frames the steps spend suspended.
            LudraEngine::RoadWorkSpan span(LudraEngine::RoadWork::ConfigPhases);
            more = steps->MoveNext();
        }
        if (!more)
            co_return;
        co_yield steps->get_Current();
    }
}

void Complain(const std::string& line)
{
    LogContext::GetLogger(Kelto::Str("Config"))->Error(Kelto::Str(line), nullptr);
}
}  // namespace

void Config::FailRunning(System::String* reason)
{
    // A null Failure means success to DoConfig, so a null reason is replaced by a text; stored as
    // it is, it would let the run go on.
    System::String* why = reason != nullptr ? reason : Kelto::Str("no reason given").Get();
    if (running == nullptr)
    {
        Complain("a configuration phase failed while none runs: " + why->ToUTF8());
        return;
    }
    running->Failure = why;
}

Config::TimeLogMap* Config::get_TimeLog()
{
    if (timeLog == nullptr)
        timeLog = Kelto::New<TimeLogMap>();
    return timeLog;
}

void Config::Direct(int32_t phase)
{
    switch (phase)
    {
        case 0:
            return ConfigEventHandler();
        case 1:
            return ConfigDomain();
        case 2:
            return ConfigSOHandler();
        case 3:
            return ConfigOther();
        default:
            return ConfigView();
    }
}

Config::Steps* Config::Deferred(int32_t phase)
{
    switch (phase)
    {
        case 0:
            return ConfigEventHandlerAsync();
        case 1:
            return ConfigDomainAsync();
        case 2:
            return ConfigSOHandlerAsync();
        case 3:
            return ConfigOtherAsync();
        default:
            return ConfigViewAsync();
    }
}

Kelto::Enumerator Config::DoConfig()
{
    System::String* name = Kelto::Str(GetKeltoClass()->name.c_str());
    const std::string text = name->ToUTF8();
    const auto total = std::chrono::steady_clock::now();
    auto phaseStart = total;
    Say(text + " configuration starts");
    // Cleared so that an object whose last run failed can be run again.
    Failure = nullptr;
    for (int32_t phase = 0; phase < 5; ++phase)
    {
        // Set before the direct call, so that FailRunning reaches this object from either form of
        // the phase.
        running = this;
        Steps* deferred = nullptr;
        {
            LudraEngine::RoadWorkSpan span(LudraEngine::RoadWork::ConfigPhases);
            Direct(phase);
            deferred = Deferred(phase);
        }
        if (deferred != nullptr)
            co_yield Counted(deferred).Get();
        else
            co_yield nullptr;
        running = nullptr;
        // Read only after the deferred steps have ended: a failure reported in phase 1 still lets
        // that phase finish, then phases 2 to 4 are skipped.
        if (Failure != nullptr)
        {
            Complain("[" + text + "] " + kPhaseNames[phase] + " phase failed: " + Failure->ToUTF8() +
                     "; the configuration stops");
            co_return;
        }
        Say("[" + text + "] " + kPhaseNames[phase] + " phase: " + std::to_string(MillisecondsSince(phaseStart)) + " ms.");
        phaseStart = std::chrono::steady_clock::now();
    }
    const int64_t elapsed = MillisecondsSince(total);
    Say("[" + text + "] total: " + std::to_string(elapsed) + " ms.");
    Say(text + " configuration ends");
    // Reached only when all five phases went well; a stopped run leaves the entry of an earlier
    // one as it was.
    get_TimeLog()->set_Item(name, elapsed);
}
}  // namespace vask::zuv::basal

KELTO_DEFINE(vask::zuv::basal::Config)
