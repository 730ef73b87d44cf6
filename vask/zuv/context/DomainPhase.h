// The deferred domain phase that feature modules share: their loader makes
// and fills the owners and loads the tables on a worker of the thread pool
// while the configuration pipeline waits; what it registers is kept and
// handed to the context on the main thread once the worker is done (the
// context's domains are read by the main thread's fibers and event
// handlers meanwhile: registered from the worker, one could see an owner
// half made or the domain map changed under it). A loader
// that throws has its failure logged and raised again, which fails the
// phase's result and stops the configuration that runs it.
#pragma once

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "Runtime/Kelto/System/Delegate.h"

namespace vask::zuv
{
class DomainPhase : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // Registers a domain under its key.
    using Registration = Kelto::Delegate<bool(System::Object*, System::Object*)>;
    using Loader = Kelto::Delegate<void(Registration*)>;
    using Pending = System::Collections::Generic::List<System::Object*>;

    void Ctor(Loader* work)
    {
        loader = work;
        pending = Kelto::New<Pending>();
    }

    // The phase's steps: the loader on a worker, then its domains registered
    // with the context in the order the loader gave them.
    static Kelto::Enumerator Run(Loader* loader);
    // The loader's registration, typed.
    template <class T>
    static void Register(Registration* registration, T* domain)
    {
        Kelto::NotNull(registration)->Invoke(System::TypeOfClass(Kelto::ClassOf<T>()), domain);
    }

    KELTO_MEMBER(Loader*, loader);
    // Key, domain, key, domain, ...
    KELTO_MEMBER(Pending*, pending);
    // What the loader raised; none while it has not.
    KELTO_MEMBER(System::String*, error);

private:
    KELTO_METHOD_DECL(void, Work, ());
    KELTO_METHOD_DECL(bool, Keep, (System::Object* key, System::Object* domain));
};
}  // namespace vask::zuv
