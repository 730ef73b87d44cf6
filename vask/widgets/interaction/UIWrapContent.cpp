/*
 * Keeps a fixed set of child items in one line and reuses them as the panel scrolls. Start sorts
 * first, which finds the panel and scroll view and fills mChildren, then wraps once and hooks
 * OnMove to the panel's clip moves, each of which runs WrapContent again. Sorting puts items back
 * at their starting places, wrapping shifts them by the length of the whole list, and both report
 * through UpdateItem, which derives the data index from the item's position. Children are
 * collected only while sorting, so an item added later takes part after the next sort.
 */
#include "vask/widgets/interaction/UIWrapContent.h"

#include <cmath>

#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/render/UIPanel.h"

namespace vask::widgets
{
using LudraEngine::Transform;
using LudraEngine::Vector3;

namespace
{
// Halves away from zero.
int32_t RealIndex(float position, int32_t itemSize)
{
    // With items of 100, a position of 149 gives 1, 150 gives 2 and -150 gives -2.
    return static_cast<int32_t>(std::lround(position / static_cast<float>(itemSize)));
}

// The coordinate along the list's axis.
float Along(const Vector3& v, bool horizontal)
{
    return horizontal ? v.x : v.y;
}
void SetAlong(Vector3& v, bool horizontal, float value)
{
    (horizontal ? v.x : v.y) = value;
}
}  // namespace

void UIWrapContent::Ctor()
{
    KeltoBehaviour::Ctor();
    itemSize = 100;
    cullContent = true;
    mFirstTime = true;
    mChildren = Kelto::New<Transforms>();
}

void UIWrapContent::Start()
{
    // Must come before the wrap and the panel lookup, which both use the fields it fills.
    SortBasedOnScrollMovement();
    WrapContent();
    if (mScroll != nullptr)
    {
        UIPanel* panel = mScroll->GetComponent<UIPanel>();
        if (panel != nullptr)
        {
            // A panel carries one recycling list: a second takes it over.
            if (panel->onClipMove != nullptr)
                if (auto* other = dynamic_cast<UIWrapContent*>(panel->onClipMove->m_target.Get());
                    other != nullptr && other != this)
                    LudraEngine::Debug::LogWarning(
                        Kelto::Str("A second recycling list on one panel takes over its clip moves"), this);
            panel->onClipMove = UIPanel::OnClippingMoved::Bind<&UIWrapContent::OnMove>(this);
        }
    }
    mFirstTime = false;
}

void UIWrapContent::OnMove(UIPanel* panel)
{
    (void)panel;
    WrapContent();
}

void UIWrapContent::SortBasedOnScrollMovement()
{
    Sort(false);
}

void UIWrapContent::SortAlphabetically()
{
    Sort(true);
}

void UIWrapContent::Sort(bool byName)
{
    // Without a usable scroll view the items keep their order and places.
    if (!CacheScrollView())
        return;
    mChildren->Clear();
    for (int32_t i = 0; i < mTrans->get_childCount(); ++i)
        mChildren->Add(mTrans->GetChild(i));
    const UIGrid::Sorting order =
        byName ? UIGrid::Sorting::Alphabetic : (mHorizontal ? UIGrid::Sorting::Horizontal : UIGrid::Sorting::Vertical);
    UIGrid::SortChildren(mChildren, order, nullptr);
    ResetChildPositions();
}

bool UIWrapContent::CacheScrollView()
{
    mTrans = get_transform();
    // The scroll view must sit on the same object as the nearest panel; one further up is not
    // looked for.
    mPanel = WexoTools::FindInParents<UIPanel>(get_gameObject());
    mScroll = mPanel != nullptr ? mPanel->GetComponent<UIScrollView>() : nullptr;
    if (mScroll == nullptr)
        return false;
    if (mScroll->movement == UIScrollView::Movement::Horizontal)
        mHorizontal = true;
    else if (mScroll->movement == UIScrollView::Movement::Vertical)
        mHorizontal = false;
    else
        return false;
    return true;
}

void UIWrapContent::ResetChildPositions()
{
    for (int32_t i = 0, n = mChildren->get_Count(); i < n; ++i)
    {
        Transform* t = mChildren->get_Item(i);
        const float at = static_cast<float>(i * itemSize);
        t->set_localPosition(mHorizontal ? Vector3(at, 0, 0) : Vector3(0, -at, 0));
        // Reported after the move, because UpdateItem reads the position: item 2 of a vertical
        // list stands at -200 and reports -2.
        UpdateItem(t, i);
    }
}

bool UIWrapContent::InRange(int32_t realIndex) const
{
    return minIndex == maxIndex || (minIndex <= realIndex && realIndex <= maxIndex);
}

void UIWrapContent::WrapContent()
{
    if (mPanel == nullptr || mScroll == nullptr || mTrans == nullptr)
        return;
    const int32_t n = mChildren->get_Count();
    // Half the list's length. Five items of 100 give 250 and a span of 500, so with the centre at
    // 300 the item at 0 is 300 away, moves to 500 and becomes index 5.
    const float extents = static_cast<float>(itemSize * n) * 0.5f;
    const float span = extents * 2.0f;
    // Only the bottom-left and top-right corners are read.
    Kelto::Array<Vector3>* corners = mPanel->get_worldCorners();
    // Items are placed in the list's own space, so the corners are brought into it before
    // comparing.
    const Vector3 bottomLeft = mTrans->InverseTransformPoint((*corners)[0]);
    const Vector3 topRight = mTrans->InverseTransformPoint((*corners)[2]);
    const bool h = mHorizontal;
    const float center = (Along(bottomLeft, h) + Along(topRight, h)) * 0.5f;
    const float lower = Along(bottomLeft, h) - static_cast<float>(itemSize);
    const float upper = Along(topRight, h) + static_cast<float>(itemSize);
    const LudraEngine::Vector2 clip = mPanel->get_clipOffset();
    // Turns a distance from the centre back into a list coordinate for culling. With the list at
    // -200 and no clip offset it is 200: an item at 0 under a centre of 200 has distance -200 and
    // ends at 0.
    const float clipShift = (h ? clip.x : clip.y) - Along(mTrans->get_localPosition(), h);
    bool allWithinRange = true;
    for (int32_t i = 0; i < n; ++i)
    {
        Transform* t = mChildren->get_Item(i);
        Vector3 pos = t->get_localPosition();
        float distance = Along(pos, h) - center;
        if (distance < -extents || distance > extents)
        {
            SetAlong(pos, h, Along(pos, h) + (distance < -extents ? span : -span));
            distance = Along(pos, h) - center;
            // The new place is taken only if its index is within the bounds; otherwise the item
            // stays where it is.
            if (InRange(RealIndex(Along(pos, h), itemSize)))
            {
                t->set_localPosition(pos);
                UpdateItem(t, i);
            }
            else
                allWithinRange = false;
        }
        else if (mFirstTime)
            UpdateItem(t, i);
        if (cullContent)
        {
            distance += clipShift;
            // An item already in the state it should have is left alone:
            // activating walks its widgets for their panels.
            LudraEngine::GameObject* go = t->get_gameObject();
            const bool shown = lower < distance && distance < upper;
            // A pressed item stays active even out of view, so the touch does not lose its object.
            if (go->get_activeSelf() != shown && !UICamera::IsPressed(go))
                WexoTools::SetActive(go, shown, false);
        }
    }
    // With bounds 0 to 9, an item asked to stand for 10 is refused, and the scroll view then holds
    // its content within the panel. The next pass without a refusal frees it again.
    mScroll->restrictWithinPanel = !allWithinRange;
}

void UIWrapContent::UpdateItem(Transform* item, int32_t index)
{
    if (onInitializeItem == nullptr || mScroll == nullptr)
        return;
    const Vector3 pos = item->get_localPosition();
    const int32_t realIndex = mScroll->movement == UIScrollView::Movement::Vertical ? RealIndex(pos.y, itemSize)
                                                                                    : RealIndex(pos.x, itemSize);
    onInitializeItem->Invoke(item->get_gameObject(), index, realIndex);
}

void UIWrapContent::OnValidate()
{
    // Bounds of 5 and 2 become 5 and 5, which InRange takes as no bounds.
    if (maxIndex < minIndex)
        maxIndex = minIndex;
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::UIWrapContent)
