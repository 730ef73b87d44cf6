// The elements of one battle stage: each load makes and loads a fresh
// element and keeps it until it is handed back; a background fiber then
// unloads the handed-back ones in the order they came, one each 0.3 s of
// game time. Disposing unloads whatever is left at once.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/Queue.h"
#include "vask/zuv/battlestage/StageElement.h"

namespace vask::zuv::skill
{
class ZuvEffectModel;
}
namespace vask::zuv::battlestage
{
class StageBattlefield;
class StageBattler;

class StageElementManager : public System::Object, public System::IDisposable
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<System::IDisposable>()))
public:
    using ElementMap = System::Collections::Generic::Dictionary<int32_t, StageElement*>;
    using ElementQueue = System::Collections::Generic::Queue<StageElement*>;

    static constexpr float kBackInterval = 0.3f;

    // A new manager whose back loop already runs on the context's fibers.
    KELTO_METHOD_DECL(static StageElementManager*, Create, ());
    // Runs the element's load, keeps it under its id (replacing an element
    // of the same id) and ends with it as the fiber's return.
    KELTO_METHOD_DECL(Kelto::Enumerator, LoadElement, (StageElement * element));
    // A new root, backdrop, figure or effect loaded through LoadElement.
    KELTO_METHOD_DECL(Kelto::Enumerator, LoadRoot, (StageBattlefield * battlefield));
    KELTO_METHOD_DECL(Kelto::Enumerator, LoadBG, (System::String * bgID));
    KELTO_METHOD_DECL(Kelto::Enumerator, LoadAvatar, (StageBattler * battler));
    KELTO_METHOD_DECL(Kelto::Enumerator, LoadEffect, (skill::ZuvEffectModel * effectModel));
    // No longer kept; queued for unloading, and shown until then. An
    // element this manager never loaded is queued all the same.
    KELTO_METHOD_DECL(void, Back, (StageElement * element));
    // While nothing waits, one frame at a time; otherwise 0.3 s, then the
    // first waiting element is unloaded.
    KELTO_METHOD_DECL(Kelto::Enumerator, BackLoop, ());
    // Stops the back loop, unloads the waiting elements in order and then
    // the kept ones, and asks for one full collection.
    KELTO_METHOD_DECL(void, Dispose, ()) override;

    // The manager of the battle on stage, which the battle stage sets; the
    // stage battlers' effects and figures load through it.
    KELTO_METHOD_DECL(static StageElementManager*, GetCurrent, ()) { return current; }
    KELTO_METHOD_DECL(static void, SetCurrent, (StageElementManager * manager)) { current = manager; }
    KELTO_STATIC_MEMBER(StageElementManager*, current);

    // What Dispose calls for the full collection: Zuv::FullGC unless a test
    // counts them.
    static inline void (*fullCollect)() = nullptr;

    KELTO_MEMBER(ElementMap*, elementMap);
    KELTO_MEMBER(ElementQueue*, backQueue);
    KELTO_MEMBER(uint32_t, backLoopID);
};
}  // namespace vask::zuv::battlestage
