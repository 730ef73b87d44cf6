// Tables: columns as wide as their widest cell and rows as tall as their
// tallest, measured from each child's widgets. Lays out when it starts and
// then once per request, in the late update after it.
#pragma once

#include "LudraEngine/Vector2.h"
#include "vask/widgets/interaction/UIGrid.h"

namespace vask::widgets
{
class UITable : public UIWidgetContainer
{
    KELTO_SCRIPT_CLASS(UIWidgetContainer)
public:
    enum class Direction : int32_t
    {
        Down = 0,
        Up = 1,
    };
    using Sorting = UIGrid::Sorting;
    using OnReposition = Kelto::Delegate<void()>;
    using ChildList = UIGrid::ChildList;

    // Cells per row; 0 or less puts all children in one row.
    KELTO_MEMBER(int32_t, columns);
    KELTO_MEMBER(Direction, direction);
    KELTO_MEMBER(Sorting, sorting);
    KELTO_MEMBER(Pivot, pivot);
    KELTO_MEMBER(Pivot, cellAlignment);
    KELTO_MEMBER(bool, hideInactive);
    KELTO_MEMBER(bool, keepWithinPanel);
    KELTO_MEMBER(LudraEngine::Vector2, padding);
    KELTO_MEMBER(OnReposition*, onReposition, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(UIGrid::Comparison*, onCustomSort, WEXO_PUBLIC_STATE);

protected:
    KELTO_MEMBER(UIPanel*, mPanel, WEXO_STATE);
    KELTO_MEMBER(bool, mInitDone, WEXO_STATE);
    KELTO_MEMBER(bool, mReposition, WEXO_STATE);

public:
    KELTO_METHOD_DECL(void, Ctor, ());
    // True asks for one layout in the next late update.
    KELTO_METHOD_DECL(void, set_repositionNow, (bool value));
    KELTO_METHOD_DECL(ChildList*, GetChildList, ());
    KELTO_METHOD_DECL(void, RepositionVariableSize, (ChildList * children));
    KELTO_METHOD_DECL(void, OnValidate, ());

    KELTO_METHOD_DECL(virtual void, Sort, (ChildList * list));
    KELTO_METHOD_DECL(virtual void, Start, ());
    KELTO_METHOD_DECL(virtual void, Init, ());
    KELTO_METHOD_DECL(virtual void, LateUpdate, ());
    KELTO_METHOD_DECL(virtual void, Reposition, ());
};
KELTO_ENUM(UITable::Direction)
}  // namespace vask::widgets
