// The roles a component takes in automatic layout: an element reports the
// sizes it wants (a negative size: no opinion), a controller sets sizes and
// places, either its children's (a group) or its own (a self controller),
// and an ignorer can keep its rectangle out of its parent group.
#pragma once

#include "Runtime/Kelto/System/Object.h"
#include "LudraUI/UI/UIAssembly.h"

namespace LudraEngine::UI
{
class ILayoutElement
{
    KELTO_SCRIPT_INTERFACE()
public:
    // The horizontal pass always runs first, so an element may use its
    // final width when it computes its heights.
    KELTO_METHOD_DECL(virtual void, CalculateLayoutInputHorizontal, ()) = 0;
    KELTO_METHOD_DECL(virtual void, CalculateLayoutInputVertical, ()) = 0;
    KELTO_METHOD_DECL(virtual float, get_minWidth, ()) = 0;
    KELTO_METHOD_DECL(virtual float, get_preferredWidth, ()) = 0;
    KELTO_METHOD_DECL(virtual float, get_flexibleWidth, ()) = 0;
    KELTO_METHOD_DECL(virtual float, get_minHeight, ()) = 0;
    KELTO_METHOD_DECL(virtual float, get_preferredHeight, ()) = 0;
    KELTO_METHOD_DECL(virtual float, get_flexibleHeight, ()) = 0;
    KELTO_METHOD_DECL(virtual int32_t, get_layoutPriority, ()) = 0;

protected:
    ~ILayoutElement() = default;
};

class ILayoutController
{
    KELTO_SCRIPT_INTERFACE()
public:
    KELTO_METHOD_DECL(virtual void, SetLayoutHorizontal, ()) = 0;
    KELTO_METHOD_DECL(virtual void, SetLayoutVertical, ()) = 0;

protected:
    ~ILayoutController() = default;
};

// Sets its children's rectangles; the layout root climbs through these.
class ILayoutGroup : public ILayoutController
{
    KELTO_SCRIPT_INTERFACE()
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<ILayoutController>()))

protected:
    ~ILayoutGroup() = default;
};

// Sets its own rectangle: runs before the groups on its object.
class ILayoutSelfController : public ILayoutController
{
    KELTO_SCRIPT_INTERFACE()
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<ILayoutController>()))

protected:
    ~ILayoutSelfController() = default;
};

class ILayoutIgnorer
{
    KELTO_SCRIPT_INTERFACE()
public:
    KELTO_METHOD_DECL(virtual bool, get_ignoreLayout, ()) = 0;

protected:
    ~ILayoutIgnorer() = default;
};
}  // namespace LudraEngine::UI
