// A configuration sets up one part of the game in five phases (event
// handler, domain, service-operation handler, other, view), each a direct
// call and a deferred form the fiber driver runs to its end before the next
// phase; every phase and the whole run are timed and logged.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"

namespace vask::zuv::basal
{
class Config : public System::Object
{
    KELTO_CLASS(Config, System::Object)
public:
    using Steps = System::Collections::IEnumerator;
    using TimeLogMap = System::Collections::Generic::Dictionary<System::String*, int64_t>;

    virtual void ConfigEventHandler() {}
    virtual Steps* ConfigEventHandlerAsync() { return nullptr; }
    virtual void ConfigDomain() {}
    virtual Steps* ConfigDomainAsync() { return nullptr; }
    virtual void ConfigSOHandler() {}
    virtual Steps* ConfigSOHandlerAsync() { return nullptr; }
    virtual void ConfigOther() {}
    virtual Steps* ConfigOtherAsync() { return nullptr; }
    virtual void ConfigView() {}
    virtual Steps* ConfigViewAsync() { return nullptr; }

    // Runs the phases in order; run as a fiber or yielded from one. A
    // deferred form of none costs one frame, a sequence the frames it runs.
    Kelto::Enumerator DoConfig();
    // The whole milliseconds of each configuration class's last run.
    static TimeLogMap* get_TimeLog();

    KELTO_STATIC_MEMBER(TimeLogMap*, timeLog);

private:
    void Direct(int32_t phase);
    Steps* Deferred(int32_t phase);
};
}  // namespace vask::zuv::basal
