/*
 * Checks the frame setters by counting SetFrame calls and the stack moves by comparing the whole
 * child order after each step. The stack test runs on one parent with three children, so each
 * expected order builds on the one before it.
 */
#include <gtest/gtest.h>

#include "Platform/Native/UIKit/UIKit.h"
#include "TarnwelSDK/TarnwelUIBase/ViewGeometry.h"

using namespace tarnwel;

namespace
{
// Counts frame writes and logs removals, then passes both on to UIView so the view still behaves
// as usual.
class CountingView : public UIView
{
public:
    using UIView::UIView;
    void SetFrame(const CGRect& frame) override
    {
        ++setFrames;
        UIView::SetFrame(frame);
    }
    void RemoveFromSuperview() override
    {
        removed.push_back(this);
        UIView::RemoveFromSuperview();
    }
    int setFrames = 0;
    // Shared by all instances so that the order of removal across siblings shows; a test has to
    // clear it before use.
    static inline std::vector<UIView*> removed;
};

std::vector<UIView*> Order(const UIView& parent)
{
    return parent.Subviews();
}
}  // namespace

TEST(ViewGeometryTest, EachComponentIsWrittenThroughOneSetFrame)
{
    CountingView view(CGRect {10, 20, 50, 60});
    view.setFrames = 0;
    setFrameWidth(view, 120);
    EXPECT_EQ(view.setFrames, 1);
    EXPECT_EQ(view.Frame(), (CGRect {10, 20, 120, 60}));
    EXPECT_EQ(frameX(view), 10);
    setFrameX(view, 10);  // unchanged, still one call
    EXPECT_EQ(view.setFrames, 2);
    setFrameY(view, 5);
    setFrameHeight(view, 7);
    EXPECT_EQ(view.Frame(), (CGRect {10, 5, 120, 7}));
    // 5 + 7 + 120, the values written last.
    EXPECT_EQ(frameY(view) + frameHeight(view) + frameWidth(view), 132);
}

TEST(ViewGeometryTest, ChildrenMoveWithinTheirParentsStack)
{
    UIView parent(CGRect {0, 0, 100, 100});
    CountingView a(CGRect {}), b(CGRect {}), c(CGRect {});
    parent.AddSubview(&a);
    parent.AddSubview(&b);
    parent.AddSubview(&c);
    EXPECT_EQ(getSubviewIndex(b), 1u);
    bringOneLevelUp(b);
    EXPECT_EQ(Order(parent), (std::vector<UIView*> {&a, &c, &b}));
    EXPECT_TRUE(isInFront(b));
    EXPECT_TRUE(isAtBack(a));
    bringOneLevelUp(b);  // already in front: nothing
    // Not neighbours by need: the swap works on indices, here 0 and 1 of a, c, b.
    swapDepthsWithView(a, c);
    EXPECT_EQ(Order(parent), (std::vector<UIView*> {&c, &a, &b}));
    sendToBack(b);
    EXPECT_EQ(Order(parent), (std::vector<UIView*> {&b, &c, &a}));
    sendOneLevelDown(b);  // already at the back: nothing
    bringToFront(b);
    EXPECT_EQ(Order(parent), (std::vector<UIView*> {&c, &a, &b}));
    hide(a);
    EXPECT_TRUE(a.IsHidden());
    show(a);
    EXPECT_FALSE(a.IsHidden());

    UIView lone(CGRect {});
    EXPECT_EQ(getSubviewIndex(lone), 0u);
    EXPECT_FALSE(isInFront(lone));
    EXPECT_FALSE(isAtBack(lone));
    bringOneLevelUp(lone);
    // A view without a parent fails the common parent test, so the order below is unchanged.
    swapDepthsWithView(lone, a);
    EXPECT_EQ(Order(parent), (std::vector<UIView*> {&c, &a, &b}));

    CountingView::removed.clear();
    removeAllSubviews(parent);
    EXPECT_TRUE(parent.Subviews().empty());
    EXPECT_EQ(CountingView::removed, (std::vector<UIView*> {&c, &a, &b}));
    // An empty parent is accepted and nothing happens.
    removeAllSubviews(parent);
}
