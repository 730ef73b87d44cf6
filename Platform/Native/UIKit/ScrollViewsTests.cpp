/*
 * Drives real tables and scroll views through deletion, scrolling, selection and touches, and
 * checks rects, cell identity and the order of delegate calls. One fixture class serves as both
 * data source and delegate: it counts the cells it had to create and logs the calls it hears, so
 * reuse shows as a count that stays low and event order as a list of strings. Each table is loaded
 * with ReloadData() after both roles are set, because the layout takes its row heights from the
 * delegate.
 */
#include <string>
#include <vector>

#include "Platform/Native/UIKit/ScrollViews.h"
#include "Platform/Native/UIKit/Touches.h"
#include "Tests/Platform/Native/UIKit/UIKitTestSupport.h"

namespace
{
using ScrollViewsTest = UIKitTest;

// A list of texts; rows are cells of one identifier, a new cell counted
// each time none could be dequeued.
class Rows : public UITableViewDataSource, public UITableViewDelegate
{
public:
    std::vector<std::string> items;
    std::vector<std::string> log;
    int made = 0;
    int NumberOfRowsInSection(UITableView&, int) override { return int(items.size()); }
    std::unique_ptr<UITableViewCell> CellForRowAtIndexPath(UITableView& table, NSIndexPath path) override
    {
        // Asking the pool first is what makes `made` the peak number of cells needed at once, not
        // the number of rows shown.
        std::unique_ptr<UITableViewCell> cell = table.DequeueReusableCellWithIdentifier("Cell");
        if (cell == nullptr)
        {
            cell = std::make_unique<UITableViewCell>(UITableViewCellStyleDefault, "Cell");
            ++made;
        }
        cell->TextLabel().text = items[size_t(path.row)];
        return cell;
    }
    // Row 0 is locked so that a test can see a deletion refused.
    bool CanEditRowAtIndexPath(UITableView&, NSIndexPath path) override { return path.row != 0; }
    void CommitEditingStyle(UITableView& table, int style, NSIndexPath path) override
    {
        log.push_back("commit " + std::to_string(style) + " " + std::to_string(path.row));
        // The data must shrink before the table is told, or its row count check fails.
        items.erase(items.begin() + path.row);
        table.DeleteRowsAtIndexPaths({path}, UITableViewRowAnimationFade);
    }
    // A taller first row makes positions uneven: row 0 starts at 0, and row n after it at 20 +
    // 40n.
    float HeightForRowAtIndexPath(UITableView&, NSIndexPath path) override { return path.row == 0 ? 60 : 40; }
    void DidSelectRowAtIndexPath(UITableView&, NSIndexPath path) override { log.push_back("select " + std::to_string(path.row)); }
    void ScrollViewDidScroll(UIScrollView& s) override { log.push_back("scroll " + std::to_string(int(s.ContentOffset().y))); }
    void ScrollViewDidEndDragging(UIScrollView&, bool decelerate) override { log.push_back(decelerate ? "end, slows" : "end"); }
    void ScrollViewDidEndDecelerating(UIScrollView&) override { log.push_back("stopped"); }
};

std::vector<std::string> Texts(const UITableView& table)
{
    std::vector<std::string> texts;
    for (UITableViewCell* cell : table.VisibleCells())
        texts.push_back(cell->TextLabel().text);
    return texts;
}
}  // namespace

TEST_F(ScrollViewsTest, DeletingARowKeepsTheOtherRowsWithTheirCells)
{
    Rows rows;
    rows.items = {"a", "b", "c"};
    UITableView table(CGRect {0, 0, 320, 400});
    table.dataSource = &rows;
    table.SetDelegate(&rows);
    table.ReloadData();
    // 60 + 40 + 40; the section has no title or header view, so its header adds nothing.
    EXPECT_EQ(table.contentSize.height, 140);
    UITableViewCell* first = table.CellForRowAtIndexPath({0, 0});
    UITableViewCell* third = table.CellForRowAtIndexPath({0, 2});
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(table.RectForRowAtIndexPath({0, 2}), (CGRect {0, 100, 320, 40}));

    // The refusal leaves no trace: the log below holds the one commit, style 1 for row 1.
    EXPECT_FALSE(table.SimulateDeleteConfirmation({0, 0}));
    EXPECT_TRUE(table.SimulateDeleteConfirmation({0, 1}));
    EXPECT_EQ(rows.log, (std::vector<std::string> {"commit 1 1"}));
    EXPECT_EQ(table.CellForRowAtIndexPath({0, 0}), first);
    // The same cell object moved from row 2 to row 1, with its frame going from y 100 to 60.
    EXPECT_EQ(table.CellForRowAtIndexPath({0, 1}), third);
    EXPECT_EQ(table.RectForRowAtIndexPath({0, 1}), (CGRect {0, 60, 320, 40}));
    EXPECT_EQ(third->Frame().y, 60);
    EXPECT_EQ(Texts(table), (std::vector<std::string> {"a", "c"}));
    EXPECT_EQ(rows.made, 3);
    // A reload hands the cells back for reuse.
    table.ReloadData();
    // The deletion pooled one cell and the reload two more, so both remaining rows are served
    // without a new one.
    EXPECT_EQ(rows.made, 3);
    // Counts that do not add up are the caller's fault.
    rows.items.push_back("d");
    // The data source now reports 3 rows, while the table holds 2 and expects 1 after the
    // deletion.
    EXPECT_THROW(table.DeleteRowsAtIndexPaths({{0, 0}}, UITableViewRowAnimationFade), PlatformAssertionFailure);
}

TEST_F(ScrollViewsTest, ScrollingReusesTheCellsOfRowsThatLeaveTheView)
{
    Rows rows;
    for (int i = 0; i < 30; ++i)
        rows.items.push_back(std::to_string(i));
    UITableView table(CGRect {0, 0, 320, 100});
    table.dataSource = &rows;
    table.SetDelegate(&rows);
    table.ReloadData();
    // Rows at 0, 60 and 100 (the last starts at the bottom edge: not in view).
    EXPECT_EQ(Texts(table), (std::vector<std::string> {"0", "1"}));
    table.BeginDragging();
    // The view spans 300 to 400 and shows rows 7, 8 and 9: two cells come from the pool and a
    // third is made.
    table.DragTo({0, 300});
    table.EndDragging(true);
    // Row 7 ends at exactly 340 and leaves, and row 10, starting at 420, takes over its cell.
    table.DecelerateTo({0, 340});
    table.EndDecelerating();
    EXPECT_EQ(Texts(table), (std::vector<std::string> {"8", "9", "10"}));
    EXPECT_EQ(rows.made, 3);
    // The start of the drag and of the deceleration are missing because the fixture does not
    // override those calls.
    EXPECT_EQ(rows.log, (std::vector<std::string> {"scroll 300", "end, slows", "scroll 340", "stopped"}));
    EXPECT_FALSE(table.IsDecelerating());
}

TEST_F(ScrollViewsTest, TappingARowSelectsItAndTellsTheDelegate)
{
    Rows rows;
    rows.items = {"a", "b"};
    UITableView table(CGRect {0, 0, 320, 400});
    table.dataSource = &rows;
    table.SetDelegate(&rows);
    table.ReloadData();
    table.SimulateTapOnRow({0, 1});
    EXPECT_EQ(table.IndexPathForSelectedRow(), (NSIndexPath {0, 1}));
    EXPECT_TRUE(table.CellForRowAtIndexPath({0, 1})->IsSelected());
    // Deselecting by code adds nothing to the log and clears the way for the tap on row 0.
    table.DeselectRowAtIndexPath({0, 1}, true);
    EXPECT_EQ(table.IndexPathForSelectedRow().section, -1);
    // Through the window: the touch ends on the cell.
    UIWindow window(CGRect {0, 0, 320, 568});
    window.MakeKeyAndVisible();
    window.AddSubview(&table);
    // Height 10 falls within row 0, which spans 0 to 60.
    window.SendTouch(1, UITouchPhaseBegan, {100, 10});
    window.SendTouch(1, UITouchPhaseEnded, {100, 10});
    EXPECT_EQ(rows.log, (std::vector<std::string> {"select 1", "select 0"}));
    // Offsets move the bounds' origin; an animated move reports its end.
    int ended = 0;
    struct End : UIScrollViewDelegate
    {
        int* ended;
        void ScrollViewDidEndScrollingAnimation(UIScrollView&) override { ++*ended; }
    } end;
    end.ended = &ended;
    UIScrollView scroll(CGRect {0, 0, 100, 100});
    scroll.delegate = &end;
    scroll.SetContentOffset({0, 40}, true);
    // The offset is in place right after the call, although the move is animated.
    EXPECT_EQ(scroll.bounds.y, 40);
    Run(1);
    // One animated move reports one end, sent from the delayed block and not from the call itself.
    EXPECT_EQ(ended, 1);
}
