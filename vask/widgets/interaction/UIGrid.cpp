/*
 * Lays out the direct children of a transform in cells. Reposition collects and sorts the
 * children, has ResetPosition place them, then constrains the result to the panel and invokes the
 * callback. A request through set_repositionNow only enables the component, and the next Update
 * does the work and disables it again, while AddChild and RemoveChild lay out at once. The static
 * helpers hold no grid state, so other containers can use them.
 */
#include "vask/widgets/interaction/UIGrid.h"

#include <cmath>

#include "LudraEngine/Application.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/Transform.h"
#include "vask/widgets/core/WexoMath.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/tween/SpringPosition.h"

namespace vask::widgets
{
using LudraEngine::Mathf;
using LudraEngine::Transform;
using LudraEngine::Vector2;
using LudraEngine::Vector3;

namespace
{
// A size that is no number, or negative, lays out as 0.
float CellSize(float stored)
{
    // Infinity becomes 0 as well. With size 0, CellSnap leaves that axis alone and the other
    // arrangements put the children on one coordinate there.
    return std::isfinite(stored) && stored > 0.0f ? stored : 0.0f;
}

// Stable, so children that compare equal keep their sibling order.
template <class F>
void SortStable(UIGrid::ChildList* list, F compare)
{
    // Insertion sort: larger items shift right until one compares less or equal. With x values 30,
    // 10, 10 the second 10 passes 30 but stops at the first 10. An inconsistent custom comparison
    // still ends, since j only falls.
    for (int32_t i = 1; i < list->get_Count(); ++i)
    {
        Transform* moving = list->get_Item(i);
        int32_t j = i;
        for (; j > 0 && compare(list->get_Item(j - 1), moving) > 0; --j)
            list->set_Item(j, list->get_Item(j - 1));
        list->set_Item(j, moving);
    }
}
}  // namespace

void UIGrid::Ctor()
{
    UIWidgetContainer::Ctor();
    pivot = Pivot::TopLeft;
    cellWidth = 200.0f;
    cellHeight = 200.0f;
}

void UIGrid::set_repositionNow(bool value)
{
    if (!value)
        return;
    mReposition = true;
    set_enabled(true);
}

UIGrid::ChildList* UIGrid::CollectChildren(Transform* parent, bool hideInactive)
{
    // Room for every child at once: no growing while they are added.
    const int32_t count = parent->get_childCount();
    auto* list = Kelto::New<ChildList>(count);
    for (int32_t i = 0; i < count; ++i)
    {
        Transform* t = parent->GetChild(i);
        // Without hideInactive the child is added untested.
        if (!hideInactive || (Alive(t) && WexoTools::GetActive(t->get_gameObject())))
            list->Add(t);
    }
    return list;
}

bool UIGrid::SortChildren(ChildList* list, Sorting order, Comparison* custom)
{
    switch (order)
    {
    case Sorting::None: return true;
    case Sorting::Alphabetic: SortStable(list, SortByName); return true;
    case Sorting::Horizontal: SortStable(list, SortHorizontal); return true;
    case Sorting::Vertical: SortStable(list, SortVertical); return true;
    case Sorting::Custom:
        // The list is left untouched here, and GetChildList then calls the virtual Sort.
        if (custom == nullptr)
            return false;
        SortStable(list, [custom](Transform* a, Transform* b) { return custom->Invoke(a, b); });
        return true;
    }
    // A stored value outside the enum keeps sibling order.
    return true;
}

UIGrid::ChildList* UIGrid::GetChildList()
{
    ChildList* list = CollectChildren(get_transform(), hideInactive);
    // Snapping depends on each child's own position, so order doesn't matter there. The list is
    // new on every call, and RemoveChild relies on that when it edits it.
    if (arrangement != Arrangement::CellSnap && !SortChildren(list, sorting, onCustomSort))
        Sort(list);
    return list;
}

Transform* UIGrid::GetChild(int32_t index)
{
    ChildList* list = GetChildList();
    return index >= 0 && index < list->get_Count() ? list->get_Item(index) : nullptr;
}

int32_t UIGrid::GetIndex(Transform* trans)
{
    return GetChildList()->IndexOf(trans);
}

void UIGrid::AddChild(Transform* trans, bool)
{
    if (trans == nullptr)
        return;
    // Must come before GetChildList, or the new child would be missing from this layout.
    trans->set_parent(get_transform());
    ResetPosition(GetChildList());
}

bool UIGrid::RemoveChild(Transform* t)
{
    ChildList* list = GetChildList();
    const int32_t at = list->IndexOf(t);
    if (at < 0)
        return false;
    // Only the list loses the child; its parent stays the same, so a later layout counts it again
    // while it remains a child.
    list->RemoveAt(at);
    ResetPosition(list);
    return true;
}

// Ordinal: the script runtime carries no culture data (it formats, parses
// and compares in the invariant culture only), so names compare by their
// characters and the layout is the same on every machine.
int32_t UIGrid::SortByName(Transform* a, Transform* b)
{
    return System::String::CompareOrdinal(a->get_name(), b->get_name());
}

int32_t UIGrid::SortHorizontal(Transform* a, Transform* b)
{
    const float ax = a->get_localPosition().x;
    const float bx = b->get_localPosition().x;
    // Compared rather than subtracted, since a difference of 0.5 would be cut to 0 as an integer.
    return ax < bx ? -1 : (ax > bx ? 1 : 0);
}

int32_t UIGrid::SortVertical(Transform* a, Transform* b)
{
    const float ay = a->get_localPosition().y;
    const float by = b->get_localPosition().y;
    // Larger y sorts first, so the order runs top to bottom, as rows do in ResetPosition.
    return by < ay ? -1 : (by > ay ? 1 : 0);
}

void UIGrid::Init()
{
    mInitDone = true;
    mPanel = WexoTools::FindInParents<UIPanel>(get_gameObject());
}

// The first layout never animates.
void UIGrid::Start()
{
    // Reposition may already have run Init if it was called before Start.
    if (!mInitDone)
        Init();
    const bool smooth = animateSmoothly;
    animateSmoothly = false;
    Reposition();
    animateSmoothly = smooth;
    set_enabled(false);
}

void UIGrid::Update()
{
    Reposition();
    set_enabled(false);
}

void UIGrid::OnValidate()
{
    if (!LudraEngine::Application::get_isPlaying() && WexoTools::GetActive(this))
        Reposition();
}

void UIGrid::Reposition()
{
    // A call can arrive before Start, and ConstrainWithinPanel needs the panel that Init finds.
    if (LudraEngine::Application::get_isPlaying() && !mInitDone && WexoTools::GetActive(get_gameObject()))
        Init();
    // Converted before the children are collected, so this layout already uses it. A sorting that
    // was chosen explicitly is kept.
    if (sorted)
    {
        sorted = false;
        if (sorting == Sorting::None)
            sorting = Sorting::Alphabetic;
        WexoTools::SetDirty(this);
    }
    ResetPosition(GetChildList());
    if (keepWithinPanel)
        ConstrainWithinPanel();
    if (onReposition != nullptr)
        onReposition->Invoke();
}

void UIGrid::ConstrainWithinPanel()
{
    if (mPanel == nullptr)
        return;
    mPanel->ConstrainTargetToBounds(get_transform(), true);
    // Moving the content changes what the scrollbars show, so they are updated after the
    // constraint.
    if (UIScrollView* sv = mPanel->GetComponent<UIScrollView>(); sv != nullptr)
        sv->UpdateScrollbars(true);
}

void UIGrid::SanitizeStored()
{
    cellWidth = CellSize(cellWidth);
    cellHeight = CellSize(cellHeight);
}

// u counts cells along a line and v counts lines. With maxPerLine 3 and cells of 200, the sixth
// child has u 2 and v 1: Horizontal puts it at (400, -200), Vertical at (200, -400).
void UIGrid::ResetPosition(ChildList* list)
{
    mReposition = false;
    SanitizeStored();
    const bool spring = animateSmoothly && LudraEngine::Application::get_isPlaying();
    int32_t u = 0, v = 0, maxU = 0, maxV = 0;
    for (int32_t i = 0; i < list->get_Count(); ++i)
    {
        Transform* t = list->get_Item(i);
        Vector3 pos = t->get_localPosition();
        if (arrangement == Arrangement::CellSnap)
        {
            if (cellWidth > 0.0f)
                pos.x = Mathf::Round(pos.x / cellWidth) * cellWidth;
            if (cellHeight > 0.0f)
                pos.y = Mathf::Round(pos.y / cellHeight) * cellHeight;
        }
        else if (arrangement == Arrangement::Horizontal)
            pos = Vector3(cellWidth * u, -cellHeight * v, pos.z);
        else
            pos = Vector3(cellWidth * v, -cellHeight * u, pos.z);
        if (spring)
        {
            SpringPosition* sp = SpringPosition::Begin(t->get_gameObject(), pos, 15.0f);
            sp->updateScrollView = true;
            sp->ignoreTimeScale = true;
        }
        else
            t->set_localPosition(pos);
        // Taken before u advances, so these are the highest indices in use and not counts: five
        // children at three per line give 2 and 1.
        maxU = u > maxU ? u : maxU;
        maxV = v > maxV ? v : maxV;
        if (++u >= maxPerLine && maxPerLine > 0)
        {
            u = 0;
            ++v;
        }
    }
    // Cells already start at the top left, so this pivot needs no shift.
    if (pivot == Pivot::TopLeft)
        return;
    const Vector2 po = WexoMath::GetPivotOffset(pivot);
    const bool rows = arrangement == Arrangement::Horizontal;
    // The span runs between cell origins. With maxU 2, maxV 1, rows, cells of 200 and an offset of
    // (0.5, 0.5), fx is 200 and fy is -100, so the first child moves from (0, 0) to (-200, 100).
    const float fx = Mathf::Lerp(0.0f, (rows ? maxU : maxV) * cellWidth, po.x);
    const float fy = Mathf::Lerp(-(rows ? maxV : maxU) * cellHeight, 0.0f, po.y);
    ShiftChildren(get_transform(), fx, fy);
}

void UIGrid::ShiftChildren(Transform* parent, float fx, float fy)
{
    // Walks the parent and not the laid-out list, so children skipped as inactive shift too.
    for (int32_t i = 0; i < parent->get_childCount(); ++i)
    {
        Transform* t = parent->GetChild(i);
        if (SpringPosition* sp = t->GetComponent<SpringPosition>(); sp != nullptr)
        {
            // The spring pulls towards its target, so shifting the position instead would be
            // undone as it moves.
            sp->target.x -= fx;
            sp->target.y -= fy;
            continue;
        }
        Vector3 pos = t->get_localPosition();
        pos.x -= fx;
        pos.y -= fy;
        t->set_localPosition(pos);
    }
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::UIGrid)
namespace vask::widgets
{
KELTO_DEFINE_ENUM(UIGrid::Arrangement, ::Kelto::kGameAssembly, "vask.widgets", "UIGrid/Arrangement")
KELTO_DEFINE_ENUM(UIGrid::Sorting, ::Kelto::kGameAssembly, "vask.widgets", "UIGrid/Sorting")
}
