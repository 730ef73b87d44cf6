/*
 * Reads and writes single frame components and reorders views among their siblings. The setters
 * share one read, change and write step that ends in SetFrame, and the moves look up the parent,
 * find the view's index in its child list and let the parent do the exchange. Nothing is kept
 * between calls, so an index holds only until the next change of the stack.
 */
#include "TarnwelSDK/TarnwelUIBase/ViewGeometry.h"

#include <algorithm>
#include <vector>

#include "Platform/Native/UIKit/UIKit.h"

namespace tarnwel
{
namespace
{
// The change works on a copy of the frame, and SetFrame is called even when the value is the same,
// so a view's own SetFrame runs on each write.
template <class Change>
void ChangeFrame(UIView& view, Change change)
{
    CGRect frame = view.Frame();
    change(frame);
    view.SetFrame(frame);
}

// The view's index among its siblings, or the sibling count when it has no parent.
size_t IndexIn(const UIView& view, const UIView& parent)
{
    // A linear search; a view that is not in the list yields the list's size, which is no valid
    // index.
    const std::vector<UIView*>& siblings = parent.Subviews();
    return static_cast<size_t>(std::find(siblings.begin(), siblings.end(), &view) - siblings.begin());
}
}  // namespace

float frameX(const UIView& view)
{
    return view.Frame().x;
}

float frameY(const UIView& view)
{
    return view.Frame().y;
}

float frameWidth(const UIView& view)
{
    return view.Frame().width;
}

float frameHeight(const UIView& view)
{
    return view.Frame().height;
}

void setFrameX(UIView& view, float x)
{
    ChangeFrame(view, [x](CGRect& f) { f.x = x; });
}

void setFrameY(UIView& view, float y)
{
    ChangeFrame(view, [y](CGRect& f) { f.y = y; });
}

void setFrameWidth(UIView& view, float width)
{
    ChangeFrame(view, [width](CGRect& f) { f.width = width; });
}

void setFrameHeight(UIView& view, float height)
{
    ChangeFrame(view, [height](CGRect& f) { f.height = height; });
}

size_t getSubviewIndex(const UIView& view)
{
    UIView* parent = view.Superview();
    return parent != nullptr ? IndexIn(view, *parent) : 0;
}

void bringToFront(UIView& view)
{
    if (UIView* parent = view.Superview())
        parent->BringSubviewToFront(&view);
}

void sendToBack(UIView& view)
{
    if (UIView* parent = view.Superview())
        parent->SendSubviewToBack(&view);
}

void bringOneLevelUp(UIView& view)
{
    UIView* parent = view.Superview();
    if (parent == nullptr)
        return;
    size_t i = IndexIn(view, *parent);
    // The front-most of three has index 2, and 3 < 3 fails, so it stays.
    if (i + 1 < parent->Subviews().size())
        parent->ExchangeSubviewAtIndex(i, i + 1);
}

void sendOneLevelDown(UIView& view)
{
    UIView* parent = view.Superview();
    if (parent == nullptr)
        return;
    size_t i = IndexIn(view, *parent);
    // The index is unsigned, so without i > 0 the back-most view's i - 1 would wrap to a huge
    // number.
    if (i > 0 && i < parent->Subviews().size())
        parent->ExchangeSubviewAtIndex(i, i - 1);
}

bool isInFront(const UIView& view)
{
    UIView* parent = view.Superview();
    return parent != nullptr && !parent->Subviews().empty() && parent->Subviews().back() == &view;
}

bool isAtBack(const UIView& view)
{
    UIView* parent = view.Superview();
    return parent != nullptr && !parent->Subviews().empty() && parent->Subviews().front() == &view;
}

void swapDepthsWithView(UIView& view, UIView& other)
{
    UIView* parent = view.Superview();
    // Both indices must refer to one child list, hence the test for a common parent.
    if (parent == nullptr || other.Superview() != parent)
        return;
    parent->ExchangeSubviewAtIndex(IndexIn(view, *parent), IndexIn(other, *parent));
}

void show(UIView& view)
{
    view.SetHidden(false);
}

void hide(UIView& view)
{
    view.SetHidden(true);
}

void removeAllSubviews(UIView& view)
{
    // A copy, because removing a child changes the parent's own list during the loop.
    std::vector<UIView*> children = view.Subviews();
    for (UIView* child : children)
        child->RemoveFromSuperview();
}
}  // namespace tarnwel
