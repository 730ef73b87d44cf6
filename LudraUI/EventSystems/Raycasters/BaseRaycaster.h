// The contract of a raycaster: it finds what lies under a screen point for
// one kind of content and appends its hits to the event system's list. An
// enabled raycaster is registered with the manager below, in order of
// enabling.
#pragma once

#include <cstdint>

#include "LudraUI/EventSystems/EventData.h"
#include "LudraUI/EventSystems/UIBehaviour.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"

namespace LudraEngine
{
class Camera;
}

namespace LudraEngine::EventSystems
{
class BaseRaycaster : public UIBehaviour
{
    KELTO_SCRIPT_CLASS(UIBehaviour)
public:
    using ResultList = System::Collections::Generic::List<RaycastResult>;
    // Priorities of a raycaster that does not define them: below every other.
    static constexpr int32_t kLowestPriority = INT32_MIN;

    // Appends hits, each with this raycaster as its module and the list's
    // count before the append as its index; never clears or sorts.
    KELTO_METHOD_DECL(virtual void, Raycast, (PointerEventData * eventData, ResultList* resultAppendList)) = 0;
    KELTO_METHOD_DECL(virtual LudraEngine::Camera*, get_eventCamera, ()) = 0;
    // Superseded by the two priorities below, and marked so.
    KELTO_VIRTUAL_PROPERTY_GET_WITH_DECL(int32_t, priority, (.Attribute(PriorityIsObsolete())), { return 0; })
    // Compared only between hits of different raycasters, greater first,
    // after the cameras' depths.
    KELTO_METHOD_DECL(virtual int32_t, get_sortOrderPriority, ()) { return kLowestPriority; }
    KELTO_METHOD_DECL(virtual int32_t, get_renderOrderPriority, ()) { return kLowestPriority; }

    KELTO_METHOD_DECL(void, OnEnable, ()) override;
    KELTO_METHOD_DECL(void, OnDisable, ()) override;

private:
    static System::Object* PriorityIsObsolete();
};

class RaycasterManager : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using RaycasterList = System::Collections::Generic::List<BaseRaycaster*>;

    // Appends unless already present.
    KELTO_METHOD_DECL(static void, AddRaycaster, (BaseRaycaster * baseRaycaster));
    KELTO_METHOD_DECL(static void, RemoveRaycasters, (BaseRaycaster * baseRaycaster));
    // The registered raycasters in order of registration; callers read it
    // and do not change it.
    KELTO_METHOD_DECL(static RaycasterList*, GetRaycasters, ());

private:
    KELTO_STATIC_MEMBER(RaycasterList*, s_Raycasters, .Flags(Kelto::kFieldPrivate));
};
}  // namespace LudraEngine::EventSystems
