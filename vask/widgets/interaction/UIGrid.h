// Grids: every child in a cell of fixed size, rows (or columns) of at most
// maxPerLine cells, or each child snapped to its nearest cell corner. A grid
// lays out when it starts and afterwards once per request: a request enables
// it, its next update lays out and disables it again.
#pragma once

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "vask/widgets/core/Pivot.h"
#include "vask/widgets/core/WidgetSupport.h"
#include "vask/widgets/interaction/UIWidgetContainer.h"

namespace LudraEngine
{
class Transform;
}  // namespace LudraEngine

namespace vask::widgets
{
class UIPanel;

class UIGrid : public UIWidgetContainer
{
    KELTO_SCRIPT_CLASS(UIWidgetContainer)
public:
    enum class Arrangement : int32_t
    {
        Horizontal = 0,
        Vertical = 1,
        CellSnap = 2,
    };
    enum class Sorting : int32_t
    {
        None = 0,
        Alphabetic = 1,
        Horizontal = 2,
        Vertical = 3,
        Custom = 4,
    };
    using OnReposition = Kelto::Delegate<void()>;
    using Comparison = Kelto::Delegate<int32_t(LudraEngine::Transform*, LudraEngine::Transform*)>;
    using ChildList = System::Collections::Generic::List<LudraEngine::Transform*>;

    KELTO_MEMBER(Arrangement, arrangement);
    KELTO_MEMBER(Sorting, sorting);
    KELTO_MEMBER(Pivot, pivot);
    // Cells per row (or column); 0 or less is one unbroken line.
    KELTO_MEMBER(int32_t, maxPerLine);
    KELTO_MEMBER(float, cellWidth);
    KELTO_MEMBER(float, cellHeight);
    KELTO_MEMBER(bool, animateSmoothly);
    KELTO_MEMBER(bool, hideInactive);
    KELTO_MEMBER(bool, keepWithinPanel);
    KELTO_MEMBER(OnReposition*, onReposition, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(Comparison*, onCustomSort, WEXO_PUBLIC_STATE);
    // The older switch, converted into Alphabetic sorting on the next layout.
    KELTO_MEMBER(bool, sorted, WEXO_STORED);

protected:
    KELTO_MEMBER(bool, mReposition, WEXO_STATE);
    KELTO_MEMBER(UIPanel*, mPanel, WEXO_STATE);
    KELTO_MEMBER(bool, mInitDone, WEXO_STATE);

public:
    KELTO_METHOD_DECL(void, Ctor, ());
    // True asks for one layout in the next update; false does nothing.
    KELTO_METHOD_DECL(void, set_repositionNow, (bool value));
    // The children in layout order: sibling order, sorted by `sorting`.
    KELTO_METHOD_DECL(ChildList*, GetChildList, ());
    KELTO_METHOD_DECL(LudraEngine::Transform*, GetChild, (int32_t index));
    KELTO_METHOD_DECL(int32_t, GetIndex, (LudraEngine::Transform * trans));
    KELTO_OVERLOAD_DECL(void, AddChild, (LudraEngine::Transform * trans)) { AddChild(trans, true); }
    // The flag has no effect: the children always follow `sorting`.
    KELTO_OVERLOAD_DECL(void, AddChild, (LudraEngine::Transform * trans, bool sort));
    KELTO_METHOD_DECL(bool, RemoveChild, (LudraEngine::Transform * t));
    KELTO_METHOD_DECL(void, OnValidate, ());
    KELTO_METHOD_DECL(void, ConstrainWithinPanel, ());
    KELTO_METHOD_DECL(static int32_t, SortByName, (LudraEngine::Transform * a, LudraEngine::Transform* b));
    KELTO_METHOD_DECL(static int32_t, SortHorizontal, (LudraEngine::Transform * a, LudraEngine::Transform* b));
    KELTO_METHOD_DECL(static int32_t, SortVertical, (LudraEngine::Transform * a, LudraEngine::Transform* b));

    KELTO_METHOD_DECL(virtual void, Init, ());
    KELTO_METHOD_DECL(virtual void, Start, ());
    KELTO_METHOD_DECL(virtual void, Update, ());
    // The hook of Custom sorting without a comparison; nothing here.
    KELTO_METHOD_DECL(virtual void, Sort, (ChildList * list)) { (void)list; }
    KELTO_METHOD_DECL(virtual void, Reposition, ());
    KELTO_METHOD_DECL(virtual void, ResetPosition, (ChildList * list));

    // The direct children of `parent` in sibling order, without the inactive
    // ones when asked (grids and tables share it).
    static ChildList* CollectChildren(LudraEngine::Transform* parent, bool hideInactive);
    // Sorts by `order`; false for Custom without a comparison, which the
    // owner's Sort hook then does.
    static bool SortChildren(ChildList* list, Sorting order, Comparison* custom);
    // Moves every direct child (its spring's target when it has one) by -offset.
    static void ShiftChildren(LudraEngine::Transform* parent, float fx, float fy);

private:
    // Stored sizes come from bundles: a size that is no number or negative is 0.
    void SanitizeStored();
};
KELTO_ENUM(UIGrid::Arrangement)
KELTO_ENUM(UIGrid::Sorting)
}  // namespace vask::widgets
