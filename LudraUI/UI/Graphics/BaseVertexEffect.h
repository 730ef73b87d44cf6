// The base of the components that rewrite their graphic's vertices. Enabling
// or disabling one marks the graphic's vertices dirty, so the effect shows
// or goes at the next rebuild; the effects do nothing between rebuilds.
#pragma once

#include "LudraEngine/Attributes.h"
#include "LudraUI/EventSystems/UIBehaviour.h"
#include "LudraUI/UI/Graphics/IVertexModifier.h"

namespace LudraEngine::UI
{
class Graphic;

class BaseVertexEffect : public LudraEngine::EventSystems::UIBehaviour, public IVertexModifier
{
    KELTO_SCRIPT_CLASS(LudraEngine::EventSystems::UIBehaviour)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<IVertexModifier>()).Attribute(
        Kelto::ClassOf<LudraEngine::ExecuteInEditMode>()))
public:
    // The graphic on the same object, looked up on use.
    KELTO_MEMBER(Graphic*, m_Graphic, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

    KELTO_METHOD_DECL(void, Ctor, ()) { UIBehaviour::Ctor(); }

    // Null when the object has no graphic.
    KELTO_PROPERTY_GET_DECL(Graphic*, graphic, ;)

    KELTO_METHOD_DECL(void, OnEnable, ()) override;
    KELTO_METHOD_DECL(void, OnDisable, ()) override;

protected:
    void MarkGraphicDirty();
};
}  // namespace LudraEngine::UI
