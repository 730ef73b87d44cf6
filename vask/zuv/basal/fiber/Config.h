// A configuration sets up one part of the game in five phases (event
// handler, domain, service-operation handler, other, view), each a direct
// call and a deferred form the fiber driver runs to its end before the next
// phase; every phase and the whole run are timed and logged. A deferred
// phase whose work failed stops the run after it: the configuration holds
// why, and the pipeline that ran it goes no further.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"

namespace vask::zuv::basal
{
class Config : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Steps = System::Collections::IEnumerator;
    using TimeLogMap = System::Collections::Generic::Dictionary<System::String*, int64_t>;

    KELTO_METHOD_DECL(virtual void, ConfigEventHandler, ()) {}
    KELTO_METHOD_DECL(virtual Steps*, ConfigEventHandlerAsync, ()) { return nullptr; }
    KELTO_METHOD_DECL(virtual void, ConfigDomain, ()) {}
    KELTO_METHOD_DECL(virtual Steps*, ConfigDomainAsync, ()) { return nullptr; }
    KELTO_METHOD_DECL(virtual void, ConfigSOHandler, ()) {}
    KELTO_METHOD_DECL(virtual Steps*, ConfigSOHandlerAsync, ()) { return nullptr; }
    KELTO_METHOD_DECL(virtual void, ConfigOther, ()) {}
    KELTO_METHOD_DECL(virtual Steps*, ConfigOtherAsync, ()) { return nullptr; }
    KELTO_METHOD_DECL(virtual void, ConfigView, ()) {}
    KELTO_METHOD_DECL(virtual Steps*, ConfigViewAsync, ()) { return nullptr; }

    // Runs the phases in order; run as a fiber or yielded from one. A
    // deferred form of none costs one frame, a sequence the frames it runs.
    KELTO_METHOD_DECL(Kelto::Enumerator, DoConfig, ());
    // The whole milliseconds of each configuration class's last run.
    KELTO_METHOD_DECL(static TimeLogMap*, get_TimeLog, ());
    // Called on the main thread by a deferred phase whose work failed: the
    // configuration running now stops after that phase. Logged when none runs.
    KELTO_METHOD_DECL(static void, FailRunning, (System::String * reason));
    KELTO_METHOD_DECL(bool, get_Failed, ()) { return Failure != nullptr; }

    KELTO_STATIC_MEMBER(TimeLogMap*, timeLog);
    KELTO_STATIC_MEMBER(Config*, running);
    // Why the run stopped; none while it went well.
    KELTO_MEMBER(System::String*, Failure);

private:
    void Direct(int32_t phase);
    Steps* Deferred(int32_t phase);
};
}  // namespace vask::zuv::basal
