// The base of every canvas component: the engine's behaviour messages as
// overridable operations that do nothing by default, and what "active"
// means for a canvas component.
#pragma once

#include "LudraEngine/Component.h"
#include "LudraUI/UI/UIAssembly.h"

namespace LudraEngine::EventSystems
{
class UIBehaviour : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Ctor, ()) { KeltoBehaviour::Ctor(); }

    // The virtual slots, in this order, are what derived canvas components
    // override; the engine reaches each by its message name.
    KELTO_METHOD_DECL(virtual void, Awake, ()) {}
    KELTO_METHOD_DECL(virtual void, OnEnable, ()) {}
    KELTO_METHOD_DECL(virtual void, Start, ()) {}
    KELTO_METHOD_DECL(virtual void, OnDisable, ()) {}
    KELTO_METHOD_DECL(virtual void, OnDestroy, ()) {}
    // Enabled, active and enabled, and on an object active in the
    // hierarchy, asked in that order.
    KELTO_METHOD_DECL(virtual bool, IsActive, ());
    KELTO_METHOD_DECL(virtual void, OnRectTransformDimensionsChange, ()) {}
    KELTO_METHOD_DECL(virtual void, OnBeforeTransformParentChanged, ()) {}
    KELTO_METHOD_DECL(virtual void, OnTransformParentChanged, ()) {}
    KELTO_METHOD_DECL(virtual void, OnDidApplyAnimationProperties, ()) {}
    KELTO_METHOD_DECL(virtual void, OnCanvasGroupChanged, ()) {}

    // True once the engine object behind this component is destroyed.
    KELTO_METHOD_DECL(bool, IsDestroyed, ()) { return LudraEngine::Object::op_Equality(this, nullptr); }
};
}  // namespace LudraEngine::EventSystems
