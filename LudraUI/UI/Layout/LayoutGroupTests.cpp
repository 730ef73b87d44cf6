// Rows, columns and grids: the totals a group reports, where it places its
// children for each alignment and amount of room, which children take part,
// and when a group asks for a rebuild.
#include <gtest/gtest.h>

#include <limits>

#include "LudraUI/UI/Layout/GridLayoutGroup.h"
#include "LudraUI/UI/Layout/LayoutGroup.h"
#include "Runtime/Kelto/Runtime/KeltoContainers.h"
#include "Tests/LudraUI/CanvasLayoutTestSupport.h"

namespace
{
using canvasuitest::Placed;
using LudraEngine::TextAnchor;
using LudraEngine::Vector2;
using LudraEngine::UI::GridLayoutGroup;
using LudraEngine::UI::HorizontalLayoutGroup;
using LudraEngine::UI::HorizontalOrVerticalLayoutGroup;
using LudraEngine::UI::LayoutElement;
using LudraEngine::UI::VerticalLayoutGroup;

// Setters only mark a group for rebuild, so the tests call RenderCanvases before they read totals
// or placements.
class LayoutGroupTest : public canvasuitest::CanvasLayoutTest
{
protected:
    // Gives all four sides the same padding, so an axis loses twice that value: 10 takes 20 from
    // the width and 20 from the height. The group type must have the spacing and forced expansion
    // setters, which rows and columns share.
    template <class Group>
    Group* MakeGroup(LudraEngine::RectTransform* rect, int32_t padding, float spacing, bool expand)
    {
        auto* group = AddScript<Group>(rect);
        // The sides are written into the record the group already holds, so set_padding is not
        // involved; the values are read when the canvases are next rendered.
        LudraEngine::RectOffset* offset = group->get_padding();
        offset->set_left(padding);
        offset->set_right(padding);
        offset->set_top(padding);
        offset->set_bottom(padding);
        group->set_spacing(spacing);
        group->set_childForceExpandWidth(expand);
        group->set_childForceExpandHeight(expand);
        return group;
    }
};

// Two children of minimum 50 and preferred 100 in a row with padding 10 and
// spacing 5: the room up to the preferred total is shared between minimum
// and preferred, the room beyond it by flexible size, and a block that
// nothing stretches is aligned as one.
TEST_F(LayoutGroupTest, ARowSharesItsWidthBetweenMinimumPreferredAndFlexibleSizes)
{
    // x0 and x1 are the left edges of the two children, which are alike and so share one expected
    // width.
    struct Case
    {
        const char* what;
        float width;
        TextAnchor alignment;
        bool expand;
        float totalFlexible;
        float x0, x1, childWidth;
    };
    // The preferred total is 20 + 100 + 100 + 5 = 225, which leaves 75 spare at width 300. Upper
    // left keeps the spare room on the right, so the second child starts at 10 + 100 + 5 = 115.
    // Upper centre moves the block by 37.5. Forced expansion gives each child 37.5 more, so the
    // second starts at 10 + 137.5 + 5 = 152.5. Width 175 lies halfway between the totals 125 and
    // 225, hence 75 each and a second child at 90.
    const Case cases[] = {
        {"room to spare, upper left", 300, TextAnchor::UpperLeft, false, 0, 10, 115, 100},
        {"room to spare, upper centre", 300, TextAnchor::UpperCenter, false, 0, 47.5f, 152.5f, 100},
        {"forced to expand", 300, TextAnchor::UpperLeft, true, 2, 10, 152.5f, 137.5f},
        {"narrower than preferred", 175, TextAnchor::UpperLeft, false, 0, 10, 90, 75},
    };
    for (const Case& c : cases)
    {
        LudraEngine::RectTransform* rect = SizedRect(c.what, c.width, 120);
        auto* group = MakeGroup<HorizontalLayoutGroup>(rect, 10, 5, c.expand);
        group->set_childAlignment(c.alignment);
        LayoutElement* first = Child(rect, 50, 100);
        LayoutElement* second = Child(rect, 50, 100);
        RenderCanvases();

        // The totals come from the children, padding and spacing alone, so they are the same for
        // every width in the table.
        EXPECT_EQ(group->get_minWidth(), 125) << c.what;
        EXPECT_EQ(group->get_preferredWidth(), 225) << c.what;
        EXPECT_EQ(group->get_flexibleWidth(), c.totalFlexible) << c.what;
        EXPECT_EQ(group->get_preferredHeight(), 120) << c.what << ": the tallest child and the padding";
        const Placed a = PlacedOf(first);
        const Placed b = PlacedOf(second);
        EXPECT_FLOAT_EQ(a.left, c.x0) << c.what;
        EXPECT_FLOAT_EQ(b.left, c.x1) << c.what;
        EXPECT_FLOAT_EQ(a.width, c.childWidth) << c.what;
        EXPECT_FLOAT_EQ(b.width, c.childWidth) << c.what;
        // Switches this row off so that later cases do not lay it out again.
        rect->get_gameObject()->SetActive(false);
    }
}

// Across a column each child gets the inner width within its own bounds
// (the full width only when it is flexible) and is aligned on its own;
// along it the children stack from the top padding.
TEST_F(LayoutGroupTest, AColumnFitsEachChildAcrossAndStacksThemDown)
{
    // Down the column the preferred total is 20 + 200 + 5 = 225, which leaves 175 of the 400 for
    // the single flexible child.
    LudraEngine::RectTransform* rect = SizedRect("Column", 300, 400);
    auto* group = MakeGroup<VerticalLayoutGroup>(rect, 10, 5, false);
    group->set_childAlignment(TextAnchor::UpperCenter);
    LayoutElement* flexible = Child(rect, 50, 100, 1);
    LayoutElement* fixed = Child(rect, 50, 100);
    RenderCanvases();

    const Placed a = PlacedOf(flexible);
    const Placed b = PlacedOf(fixed);
    EXPECT_FLOAT_EQ(a.left, 10);
    EXPECT_FLOAT_EQ(a.width, 280) << "flexible: the inner width";
    // Only this child's own width enters the alignment: (300 - 120) * 0.5 + 10 = 100.
    EXPECT_FLOAT_EQ(b.left, 100) << "centred in the inner width on its own";
    EXPECT_FLOAT_EQ(b.width, 100) << "not flexible: no wider than preferred";
    EXPECT_FLOAT_EQ(a.top, 10);
    EXPECT_FLOAT_EQ(a.height, 275) << "the room beyond the preferred total goes to the flexible child";
    // 10 + 275 + 5; the child then ends at 390, just above the bottom padding.
    EXPECT_FLOAT_EQ(b.top, 290);
    EXPECT_FLOAT_EQ(b.height, 100);
    EXPECT_EQ(group->get_preferredHeight(), 225);
}

TEST_F(LayoutGroupTest, InactiveAndIgnoringChildrenTakeNoSpaceAndAreNotDriven)
{
    LudraEngine::RectTransform* rect = SizedRect("Row", 300, 100);
    auto* group = MakeGroup<HorizontalLayoutGroup>(rect, 10, 5, false);
    LayoutElement* inactive = Child(rect, 50, 100);
    LayoutElement* kept = Child(rect, 50, 100);
    LayoutElement* ignoring = Child(rect, 50, 100);
    // Both children are taken out before the first render, so no earlier layout has resized them.
    inactive->get_gameObject()->SetActive(false);
    ignoring->set_ignoreLayout(true);
    RenderCanvases();

    EXPECT_EQ(group->get_rectChildren()->get_Count(), 1);
    // One child and the padding, 100 + 20: with a single child there is no gap to count.
    EXPECT_EQ(group->get_preferredWidth(), 120);
    EXPECT_FLOAT_EQ(PlacedOf(kept).left, 10) << "first in the row";
    // The group would have made these children 100 wide, so finding 33 shows that it left them
    // alone.
    EXPECT_FLOAT_EQ(PlacedOf(ignoring).width, 33) << "its authored size";
    EXPECT_FLOAT_EQ(PlacedOf(inactive).width, 33);
}

// Sizes and where the last child of the grid sits (cells 100 x 100 unless
// told otherwise, no padding).
TEST_F(LayoutGroupTest, AGridCountsItsCellsByItsConstraintAndFillsFromItsStartCorner)
{
    struct Case
    {
        const char* what;
        GridLayoutGroup::Constraint constraint;
        int32_t count;
        GridLayoutGroup::Corner corner;
        int32_t children;
        float width;
        Vector2 cell, spacing;
        float preferredWidth, preferredHeight;
        int32_t probe;  // the child whose cell is checked
        float left, top;
    };
    using C = GridLayoutGroup::Constraint;
    using K = GridLayoutGroup::Corner;
    const Vector2 cell(100, 100), none(0, 0);
    // Each case needs three rows of height 100, hence the preferred height of 300. In the first,
    // child 0 starts at the lower right: column 1, row 2, so 100 and 200. In the second, the
    // preferred width is three cells although only two columns fit in 250, and child 4 opens the
    // third row. In the fourth, cell width 10 and spacing -10 advance by 0, so the width cannot
    // tell how many columns fit, and one column is expected.
    const Case cases[] = {
        {"two fixed columns from the lower right", C::FixedColumnCount, 2, K::LowerRight, 5, 200, cell, none, 200,
         300, 0, 100, 200},
        {"flexible, 250 wide: two columns", C::Flexible, 2, K::UpperLeft, 5, 250, cell, none, 300, 300, 4, 0, 200},
        {"three fixed rows of six: two columns", C::FixedRowCount, 3, K::UpperLeft, 6, 200, cell, none, 200, 300, 5,
         100, 200},
        {"flexible with cells that take no room: one column", C::Flexible, 2, K::UpperLeft, 3, 250, Vector2(10, 100),
         Vector2(-10, 0), 10, 300, 2, 0, 200},
        {"a fixed count of 0 counts as 1", C::FixedColumnCount, 0, K::UpperLeft, 3, 100, cell, none, 100, 300, 2, 0,
         200},
    };
    for (const Case& c : cases)
    {
        LudraEngine::RectTransform* rect = SizedRect(c.what, c.width, 300);
        auto* grid = AddScript<GridLayoutGroup>(rect);
        grid->set_constraint(c.constraint);
        grid->set_constraintCount(c.count);
        grid->set_startCorner(c.corner);
        grid->set_cellSize(c.cell);
        grid->set_spacing(c.spacing);
        Kelto::TracedVector<LudraEngine::RectTransform*> children;
        for (int32_t i = 0; i < c.children; ++i)
            children.push_back(NewRect("Cell", rect));
        RenderCanvases();

        EXPECT_FLOAT_EQ(grid->get_preferredWidth(), c.preferredWidth) << c.what;
        EXPECT_FLOAT_EQ(grid->get_preferredHeight(), c.preferredHeight) << c.what;
        // The probe is an index into this case's children, so it must stay below their count.
        const Placed probe = PlacedOf(children[c.probe]);
        EXPECT_FLOAT_EQ(probe.left, c.left) << c.what;
        EXPECT_FLOAT_EQ(probe.top, c.top) << c.what;
        EXPECT_FLOAT_EQ(probe.width, c.cell.x) << c.what;
        rect->get_gameObject()->SetActive(false);
    }
}

TEST_F(LayoutGroupTest, ResizingANestedGroupLeavesItToItsParentWhileARootGroupLaysOutAgain)
{
    // Without padding or spacing and with forced expansion, a single child takes the whole width
    // at both levels: 300 for the inner group and 300 for a leaf that asks for nothing itself.
    LudraEngine::RectTransform* root = SizedRect("Root", 300, 100);
    auto* outer = MakeGroup<HorizontalLayoutGroup>(root, 0, 0, true);
    LudraEngine::RectTransform* inner = SizedRect("Inner", 10, 10, root);
    auto* nested = MakeGroup<HorizontalLayoutGroup>(inner, 0, 0, true);
    LayoutElement* leaf = Child(inner, 0, 0);
    RenderCanvases();
    EXPECT_FALSE(nested->get_isRootLayoutGroup());
    EXPECT_TRUE(outer->get_isRootLayoutGroup());
    EXPECT_FLOAT_EQ(PlacedOf(inner).width, 300);
    EXPECT_FLOAT_EQ(PlacedOf(leaf).width, 300);

    // The nested group hears of its new size, but its parent has a group, so it marks nothing. The
    // leaf therefore keeps the 300 it got when the inner group was that wide.
    inner->SetSizeWithCurrentAnchors(LudraEngine::RectTransform::Axis::Horizontal, 120);
    RenderCanvases();
    EXPECT_FLOAT_EQ(PlacedOf(inner).width, 120) << "no rebuild was asked for";
    EXPECT_FLOAT_EQ(PlacedOf(leaf).width, 300);

    // The root has no group above it, so its resize does mark it, and the rebuild overwrites the
    // width of 120 set by hand.
    root->set_sizeDelta(Vector2(200, 100));
    RenderCanvases();
    EXPECT_FLOAT_EQ(PlacedOf(inner).width, 200);
    EXPECT_FLOAT_EQ(PlacedOf(leaf).width, 200);
}

// A child resized by hand keeps its size until the group lays out again.
TEST_F(LayoutGroupTest, SettingAPropertyToItsCurrentValueAsksForNoRebuild)
{
    LudraEngine::RectTransform* rect = SizedRect("Row", 300, 100);
    auto* group = MakeGroup<HorizontalLayoutGroup>(rect, 0, 5, false);
    LayoutElement* child = Child(rect, 50, 100);
    RenderCanvases();
    auto* childRect = dynamic_cast<LudraEngine::RectTransform*>(child->get_transform());
    // The group would make this child 100 wide, so a width of 40 after rendering means that no
    // layout ran.
    const auto resizeByHand = [&] {
        childRect->SetSizeWithCurrentAnchors(LudraEngine::RectTransform::Axis::Horizontal, 40);
    };

    resizeByHand();
    // All three values match what the group holds: spacing 5 from MakeGroup, the default alignment
    // and the very same padding record.
    group->set_spacing(5);
    group->set_childAlignment(TextAnchor::UpperLeft);
    group->set_padding(group->get_padding());
    RenderCanvases();
    EXPECT_FLOAT_EQ(PlacedOf(child).width, 40);

    // With one child the spacing does not alter the result; the return to 100 shows only that the
    // group laid out again.
    group->set_spacing(6);
    RenderCanvases();
    EXPECT_FLOAT_EQ(PlacedOf(child).width, 100);

    resizeByHand();
    // The new record has the same zero sides as the old one, so it is the replaced object that
    // counts as a change, not its contents.
    group->set_padding(Kelto::New<LudraEngine::RectOffset>());
    RenderCanvases();
    EXPECT_FLOAT_EQ(PlacedOf(child).width, 100) << "another padding record";
}

TEST_F(LayoutGroupTest, AStoredAlignmentOrGridValueOutsideItsTableIsItsDefaultWithAWarning)
{
    auto* grid = AddScript<GridLayoutGroup>(NewRect("Grid"));
    // Writing the fields directly goes round the setters, as loading stored data would; 9 is the
    // first value past the nine alignments.
    grid->m_ChildAlignment = static_cast<TextAnchor>(9);
    grid->m_StartCorner = static_cast<GridLayoutGroup::Corner>(4);
    grid->m_Constraint = static_cast<GridLayoutGroup::Constraint>(-1);
    grid->m_ConstraintCount = 0;
    // Only the infinite component is replaced, by 100; the valid 40 is kept.
    grid->m_CellSize = Vector2(std::numeric_limits<float>::infinity(), 40);
    grid->OnAfterDeserialize();
    EXPECT_EQ(grid->get_childAlignment(), TextAnchor::UpperLeft);
    EXPECT_EQ(grid->get_startCorner(), GridLayoutGroup::Corner::UpperLeft);
    EXPECT_EQ(grid->get_constraint(), GridLayoutGroup::Constraint::Flexible);
    EXPECT_EQ(grid->get_constraintCount(), 1);
    EXPECT_EQ(grid->get_cellSize(), Vector2(100, 40));
    // The alignment is reported under the base class's name, so it is not among the four grid
    // warnings below: corner, constraint, constraint count and cell size.
    EXPECT_EQ(bridgetest::CountEntries("LayoutGroup: stored m_ChildAlignment 9"), 1);
    EXPECT_EQ(bridgetest::CountEntries("GridLayoutGroup: stored"), 4);
}
}  // namespace
