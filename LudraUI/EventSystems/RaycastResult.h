// One hit of a raycaster, copied by value everywhere (a list of results
// holds copies). The all-zero result, no object and no module, stands for
// no hit.
#pragma once

#include "LudraEngine/GameObject.h"
#include "LudraUI/UI/UIAssembly.h"

namespace LudraEngine::EventSystems
{
class BaseRaycaster;

struct RaycastResult
{
    KELTO_SCRIPT_VALUE()
public:
    KELTO_MEMBER(LudraEngine::GameObject*, m_GameObject, .Flags(Kelto::kFieldPrivate));
    // The raycaster that produced the hit.
    KELTO_MEMBER(BaseRaycaster*, module);
    // Along the ray; 0 for graphics of overlay canvases or without a camera.
    KELTO_MEMBER(float, distance);
    // How many results the receiving list held when this one was appended.
    KELTO_MEMBER(float, index);
    KELTO_MEMBER(int32_t, depth);
    KELTO_MEMBER(int32_t, sortingLayer);
    KELTO_MEMBER(int32_t, sortingOrder);

    KELTO_PROPERTY_DECL(LudraEngine::GameObject*, gameObject, const { return m_GameObject; }, { m_GameObject = value; })
    // Both the module and the object are alive.
    KELTO_PROPERTY_GET_DECL(bool, isValid, const;)
    // Clears the object, the module, the distance, the index and the depth;
    // the sorting layer and order keep their values.
    KELTO_METHOD_DECL(void, Clear, ());
    KELTO_METHOD_DECL(System::String*, ToString, ()) const;

    // Field by field, the references by identity.
    friend bool operator==(const RaycastResult& a, const RaycastResult& b)
    {
        return a.m_GameObject.Get() == b.m_GameObject.Get() && a.module.Get() == b.module.Get() &&
               a.distance == b.distance && a.index == b.index && a.depth == b.depth &&
               a.sortingLayer == b.sortingLayer && a.sortingOrder == b.sortingOrder;
    }
};
}  // namespace LudraEngine::EventSystems
