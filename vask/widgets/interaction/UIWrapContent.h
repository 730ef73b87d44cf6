// A long or endless list from a fixed set of child items under a scrolled
// panel: the items stand in one line at a fixed spacing, and whenever the
// panel's clip moves, every item that left a window of the list's own
// length around the panel's centre jumps to the other end and reports the
// data index it now stands for. Optionally items outside the view are
// deactivated. One list per panel: it takes the panel's clip-move callback.
//
// Real index: round(position / itemSize) along the axis; a horizontal list
// runs right (0, 1, 2 ...), a vertical one down (0, -1, -2 ...), and a
// bounded vertical list's minIndex and maxIndex are given in those terms.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "vask/widgets/core/WidgetSupport.h"

namespace LudraEngine
{
class GameObject;
class Transform;
}  // namespace LudraEngine

namespace vask::widgets
{
class UIPanel;
class UIScrollView;

class UIWrapContent : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // (the item's object, its place among the items, the data index)
    using OnInitializeItem = Kelto::Delegate<void(LudraEngine::GameObject*, int32_t, int32_t)>;
    using Transforms = System::Collections::Generic::List<LudraEngine::Transform*>;

    KELTO_MEMBER(int32_t, itemSize);
    KELTO_MEMBER(bool, cullContent);
    KELTO_MEMBER(int32_t, minIndex);
    // Equal to minIndex: no bounds.
    KELTO_MEMBER(int32_t, maxIndex);
    KELTO_MEMBER(OnInitializeItem*, onInitializeItem, WEXO_PUBLIC_STATE);

protected:
    KELTO_MEMBER(LudraEngine::Transform*, mTrans, WEXO_STATE);
    KELTO_MEMBER(UIPanel*, mPanel, WEXO_STATE);
    KELTO_MEMBER(UIScrollView*, mScroll, WEXO_STATE);
    KELTO_MEMBER(bool, mHorizontal, WEXO_STATE);
    // Until Start has finished: the first wrap reports every item.
    KELTO_MEMBER(bool, mFirstTime, WEXO_STATE);
    KELTO_MEMBER(Transforms*, mChildren, WEXO_STATE);

public:
    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_METHOD_DECL(virtual void, Start, ());
    // Items back at 0, 1, 2 ... (or 0, -1, -2 ...) in the scroll axis's
    // order, or by name, each reported; nothing without a scroll view that
    // moves along x or y.
    KELTO_METHOD_DECL(void, SortBasedOnScrollMovement, ());
    KELTO_METHOD_DECL(void, SortAlphabetically, ());
    // The wrap pass: allocates nothing.
    KELTO_METHOD_DECL(void, WrapContent, ());
    KELTO_METHOD_DECL(virtual void, OnMove, (UIPanel * panel));
    KELTO_METHOD_DECL(virtual void, UpdateItem, (LudraEngine::Transform * item, int32_t index));
    KELTO_METHOD_DECL(void, OnValidate, ());

protected:
    KELTO_METHOD_DECL(bool, CacheScrollView, ());
    KELTO_METHOD_DECL(void, ResetChildPositions, ());

private:
    void Sort(bool byName);
    // Whether an item may take the real index of its wrapped place.
    bool InRange(int32_t realIndex) const;
};
}  // namespace vask::widgets
