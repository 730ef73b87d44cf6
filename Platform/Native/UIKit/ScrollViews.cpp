/*
 * Scroll offsets move the bounds' origin, and a loaded table answers each move by trading cells
 * between the rows in view and its reuse pool before the delegate hears of the scroll. Layout()
 * asks the data source and the delegate for counts and heights and stores them as y positions in
 * m_Sections; UpdateVisibleCells() compares those with the bounds and fills m_Visible. Layout()
 * therefore has to run before UpdateVisibleCells(), as it does in ReloadData() and
 * DeleteRowsAtIndexPaths(). Touches on a cell travel back through its m_Table pointer to
 * SimulateTapOnRow(), which runs the selection calls.
 */
#include "Platform/Native/UIKit/ScrollViews.h"

#include <algorithm>

#include "Platform/Native/UIKit/Touches.h"

// --- Scroll views ---

void UIScrollView::SetContentOffset(CGPoint offset, bool animated)
{
    // The offset jumps to its target at once, even when animated; only the report of the end is
    // delayed. It is not clamped to contentSize.
    bounds.x = offset.x;
    bounds.y = offset.y;
    // Runs before the delegate call so that a table has already swapped its cells when
    // ScrollViewDidScroll asks for them.
    ContentOffsetChanged();
    if (delegate != nullptr)
        delegate->ScrollViewDidScroll(*this);
    if (!animated)
        return;
    // The delegate hears the end unless the view went in the meantime.
    std::weak_ptr<bool> alive = m_Alive;
    MainQueue::Get().PerformAfterDelay(
        [this, alive] {
            // The weak pointer is tested first because `this` may dangle by now. The delegate is
            // read when the block runs, so one that was replaced or cleared during the delay is
            // respected.
            if (!alive.expired() && delegate != nullptr)
                delegate->ScrollViewDidEndScrollingAnimation(*this);
        },
        kScrollAnimationSeconds);
}

void UIScrollView::BeginDragging()
{
    // A finger that catches a decelerating view ends the deceleration silently: with the flag
    // down, a later EndDecelerating() returns without telling the delegate.
    m_Decelerating = false;
    m_Dragging = true;
    if (delegate != nullptr)
        delegate->ScrollViewWillBeginDragging(*this);
}

void UIScrollView::DragTo(CGPoint offset)
{
    // With scrolling disabled the offset stays put and no scroll is reported.
    if (scrollEnabled)
        SetContentOffset(offset);
}

void UIScrollView::EndDragging(bool decelerate)
{
    // The flag drops before the delegate call, so IsDragging() is already false inside
    // ScrollViewDidEndDragging.
    m_Dragging = false;
    if (delegate != nullptr)
        delegate->ScrollViewDidEndDragging(*this, decelerate);
    if (!decelerate)
        return;
    // Set after the end of the drag was reported, so the delegate sees the two phases one after
    // the other and never both flags raised.
    m_Decelerating = true;
    if (delegate != nullptr)
        delegate->ScrollViewWillBeginDecelerating(*this);
}

void UIScrollView::DecelerateTo(CGPoint offset)
{
    SetContentOffset(offset);
}

void UIScrollView::EndDecelerating()
{
    // Without a deceleration under way there is no end to report, so a second call in a row does
    // nothing.
    if (!m_Decelerating)
        return;
    m_Decelerating = false;
    if (delegate != nullptr)
        delegate->ScrollViewDidEndDecelerating(*this);
}

// --- Cells ---

UITableViewCell::UITableViewCell(int style, std::string reuseIdentifier)
    : UIView(CGRect {0, 0, 320, 44}),
      m_Style(style),
      m_ReuseIdentifier(std::move(reuseIdentifier)),
      m_Content(std::make_unique<UIView>(CGRect {0, 0, 320, 44})),
      m_Text(std::make_unique<UILabel>()),
      m_Detail(std::make_unique<UILabel>()),
      m_Image(std::make_unique<UIImageView>())
{
    // The content view starts at the cell's own 320 by 44 and is flexible both ways, so that it
    // follows when the table gives the cell its row's frame.
    m_Content->autoresizingMask = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    // Subviews are passed as raw pointers; the cell's unique_ptr members own them.
    AddSubview(m_Content.get());
    m_Content->AddSubview(m_Image.get());
    m_Content->AddSubview(m_Text.get());
    m_Content->AddSubview(m_Detail.get());
}

void UITableViewCell::SetSelected(bool selected, bool)
{
    m_Selected = selected;
}

void UITableViewCell::SetHighlighted(bool highlighted, bool)
{
    m_Highlighted = highlighted;
}

void UITableViewCell::TouchesBegan(const std::vector<UITouch*>&, const UIEvent&)
{
    // Selection style None suppresses the highlight only; TouchesEnded() still passes the tap to
    // the table.
    if (m_Table != nullptr && selectionStyle != UITableViewCellSelectionStyleNone)
        SetHighlighted(true, false);
}

void UITableViewCell::TouchesEnded(const std::vector<UITouch*>& touches, const UIEvent&)
{
    // The highlight goes first, on every path, including a finger lifted outside the cell, which
    // counts as no tap.
    SetHighlighted(false, false);
    if (m_Table == nullptr || touches.empty() || !PointInside(touches.front()->LocationInView(this), nullptr))
        return;
    // The cell stores no index path, because deletions renumber rows; the table looks up the
    // current one.
    const NSIndexPath path = m_Table->IndexPathForCell(this);
    if (path.section >= 0)
        m_Table->SimulateTapOnRow(path);
}

void UITableViewCell::TouchesCancelled(const std::vector<UITouch*>&, const UIEvent&)
{
    SetHighlighted(false, false);
}

// --- Tables ---

float UITableViewDelegate::HeightForRowAtIndexPath(UITableView& table, NSIndexPath)
{
    return table.rowHeight;
}

float UITableViewDelegate::HeightForHeaderInSection(UITableView&, int)
{
    // Negative: the table's own rule.
    return -1;
}

UITableView::UITableView(const CGRect& frame, int style) : UIScrollView(frame), m_Style(style)
{
}

UITableView::~UITableView()
{
    // Breaks the back pointers of the cells on show; pooled ones were already detached in
    // Enqueue().
    for (auto& [path, cell] : m_Visible)
        cell->m_Table = nullptr;
}

// Tables keep the pointer twice: m_Delegate for the table calls and the inherited delegate for the
// scroll calls. Assigning the inherited field directly would leave m_Delegate as it was.
void UITableView::SetDelegate(UITableViewDelegate* tableDelegate)
{
    m_Delegate = tableDelegate;
    delegate = tableDelegate;
}

// Gives the count stored by the last Layout(), not the data source's present one;
// DeleteRowsAtIndexPaths() compares the two. A section out of range has 0 rows, which callers use
// as their range check.
int UITableView::NumberOfRowsInSection(int section) const
{
    return section >= 0 && section < int(m_Sections.size()) ? int(m_Sections[size_t(section)].rowY.size()) : 0;
}

void UITableView::Layout()
{
    for (Section& s : m_Sections)
    {
        // The delegate owns header views and may have put one in another view since, so only those
        // still in this table are removed.
        if (s.header != nullptr && s.header->Superview() == this)
            s.header->RemoveFromSuperview();
    }
    m_Sections.clear();
    // Returning early leaves m_Loaded as it was, so a table not yet given a data source tries
    // again at the next LayoutSubviews().
    if (dataSource == nullptr)
    {
        contentSize = {bounds.width, 0};
        return;
    }
    float y = tableHeaderView != nullptr ? tableHeaderView->Frame().height : 0;
    // Negative counts are treated as zero.
    const int sections = std::max(0, dataSource->NumberOfSectionsInTableView(*this));
    for (int s = 0; s < sections; ++s)
    {
        Section section;
        section.header = m_Delegate != nullptr ? m_Delegate->ViewForHeaderInSection(*this, s) : nullptr;
        float header = m_Delegate != nullptr ? m_Delegate->HeightForHeaderInSection(*this, s) : -1;
        // A negative height asks for the default: 22 unless sectionHeaderHeight was changed, or 0
        // for a section with neither view nor title. An explicit 0 from the delegate stands.
        if (header < 0)
            header = section.header != nullptr || !dataSource->TitleForHeaderInSection(*this, s).empty() ? sectionHeaderHeight : 0;
        section.headerY = y;
        section.headerHeight = header;
        y += header;
        const int rows = std::max(0, dataSource->NumberOfRowsInSection(*this, s));
        for (int r = 0; r < rows; ++r)
        {
            const float height = m_Delegate != nullptr ? m_Delegate->HeightForRowAtIndexPath(*this, {s, r}) : rowHeight;
            // Rows stack from the running y. After a header of 22, rows of 60 and 40 get y 22 and
            // 82, and the next section starts at 122.
            section.rowY.push_back(y);
            section.rowHeight.push_back(height);
            y += height;
        }
        if (section.header != nullptr)
        {
            section.header->SetFrame({0, section.headerY, bounds.width, header});
            AddSubview(section.header);
        }
        m_Sections.push_back(std::move(section));
    }
    if (tableFooterView != nullptr)
        y += tableFooterView->Frame().height;
    contentSize = {bounds.width, y};
    m_Loaded = true;
}

void UITableView::Enqueue(std::unique_ptr<UITableViewCell> cell)
{
    // Detaching comes before pooling: with m_Table null, a touch that ends on the cell later
    // selects nothing, and clearing the selection keeps it from showing on the next row.
    cell->RemoveFromSuperview();
    cell->m_Table = nullptr;
    cell->SetSelected(false, false);
    m_Pool[cell->ReuseIdentifier()].push_back(std::move(cell));
}

std::unique_ptr<UITableViewCell> UITableView::DequeueReusableCellWithIdentifier(const std::string& identifier)
{
    auto found = m_Pool.find(identifier);
    if (found == m_Pool.end() || found->second.empty())
        return nullptr;
    // Taken from the back, so the cell pooled last is reused first. Ownership passes to the
    // caller, and the pool forgets the cell.
    std::unique_ptr<UITableViewCell> cell = std::move(found->second.back());
    found->second.pop_back();
    cell->PrepareForReuse();
    return cell;
}

void UITableView::UpdateVisibleCells()
{
    if (dataSource == nullptr)
        return;
    const float top = bounds.y;
    const float bottom = bounds.y + bounds.height;
    // Rows that left the view give their cells back first, so the new rows can reuse them.
    for (auto it = m_Visible.begin(); it != m_Visible.end();)
    {
        const CGRect r = RectForRowAtIndexPath(it->first);
        // Edges are exclusive. With bounds from 300 to 400, a row ending at 300 or starting at 400
        // is out of view. A path that is no longer laid out gets an empty rect and is pooled as
        // well.
        if (r.height <= 0 || r.MaxY() <= top || r.y >= bottom)
        {
            Enqueue(std::move(it->second));
            it = m_Visible.erase(it);
        }
        else
        {
            ++it;
        }
    }
    for (int s = 0; s < int(m_Sections.size()); ++s)
    {
        const Section& section = m_Sections[size_t(s)];
        for (int r = 0; r < int(section.rowY.size()); ++r)
        {
            const float y = section.rowY[size_t(r)];
            const float h = section.rowHeight[size_t(r)];
            // Rows that already have a cell keep it, so the data source is asked only for rows
            // that came into view. Rows without height get no cell.
            if (h <= 0 || y + h <= top || y >= bottom || m_Visible.count({s, r}) != 0)
                continue;
            std::unique_ptr<UITableViewCell> cell = dataSource->CellForRowAtIndexPath(*this, {s, r});
            PLATFORM_ASSERT(cell != nullptr, "the table's data source must return a cell for every row");
            cell->m_Table = this;
            cell->SetFrame({0, y, bounds.width, h});
            // Selection lives in the table, not in the cell, so a selected row that scrolled away
            // gets its look back with whatever cell it receives.
            cell->SetSelected(m_Selected == NSIndexPath {s, r}, false);
            AddSubview(cell.get());
            // Taken before the move, which leaves `cell` null while the object itself stays where
            // it is.
            UITableViewCell& shown = *cell;
            m_Visible[{s, r}] = std::move(cell);
            if (m_Delegate != nullptr)
                m_Delegate->WillDisplayCell(*this, shown, {s, r});
        }
    }
}

void UITableView::ReloadData()
{
    for (auto& [path, cell] : m_Visible)
        Enqueue(std::move(cell));
    // The loop left null pointers behind; they are dropped before Layout() calls out to the data
    // source and the delegate.
    m_Visible.clear();
    m_Selected = {-1, -1};
    Layout();
    UpdateVisibleCells();
}

void UITableView::DeleteRowsAtIndexPaths(const std::vector<NSIndexPath>& paths, int)
{
    if (dataSource == nullptr)
        return;
    std::vector<NSIndexPath> sorted = paths;
    std::sort(sorted.begin(), sorted.end());
    // Duplicates would be counted twice in the check below, and the binary searches need the
    // order.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (int s = 0; s < int(m_Sections.size()); ++s)
    {
        const int removed = int(std::count_if(sorted.begin(), sorted.end(), [&](const NSIndexPath& p) {
            return p.section == s && p.row >= 0 && p.row < NumberOfRowsInSection(s);
        }));
        // With 3 rows and one deleted, the data source must now report 2. Every section is checked
        // before any cell moves, so a mismatch leaves the cells and the layout untouched.
        PLATFORM_ASSERT(dataSource->NumberOfRowsInSection(*this, s) == NumberOfRowsInSection(s) - removed,
                        "invalid update: the data source's row count after deleting rows must be the count before less the rows deleted");
    }
    // Map keys are fixed, so surviving cells move into a new map under their new paths.
    std::map<NSIndexPath, std::unique_ptr<UITableViewCell>> kept;
    for (auto& [path, cell] : m_Visible)
    {
        if (std::binary_search(sorted.begin(), sorted.end(), path))
        {
            Enqueue(std::move(cell));
            continue;
        }
        // A structured binding cannot be captured by every compiler we build with.
        const NSIndexPath& at = path;
        // A row moves up by the number of deleted rows above it in its own section: with rows 1
        // and 3 gone, row 4 becomes row 2.
        const int before = int(std::count_if(sorted.begin(), sorted.end(), [&](const NSIndexPath& p) {
            return p.section == at.section && p.row < at.row;
        }));
        kept[{path.section, path.row - before}] = std::move(cell);
    }
    m_Visible = std::move(kept);
    if (std::binary_search(sorted.begin(), sorted.end(), m_Selected))
        m_Selected = {-1, -1};
    // The kept cells take their frames from the new layout, so it has to be rebuilt first; the
    // last step then fills rows that moved up into view.
    Layout();
    for (auto& [path, cell] : m_Visible)
        cell->SetFrame(RectForRowAtIndexPath(path));
    UpdateVisibleCells();
}

UITableViewCell* UITableView::CellForRowAtIndexPath(NSIndexPath path) const
{
    auto found = m_Visible.find(path);
    return found != m_Visible.end() ? found->second.get() : nullptr;
}

// The map is ordered by section and then row, so the cells come out from top to bottom.
std::vector<UITableViewCell*> UITableView::VisibleCells() const
{
    std::vector<UITableViewCell*> cells;
    for (const auto& [path, cell] : m_Visible)
        cells.push_back(cell.get());
    return cells;
}

std::vector<NSIndexPath> UITableView::IndexPathsForVisibleRows() const
{
    std::vector<NSIndexPath> paths;
    for (const auto& [path, cell] : m_Visible)
        paths.push_back(path);
    return paths;
}

NSIndexPath UITableView::IndexPathForCell(const UITableViewCell* cell) const
{
    for (const auto& [path, shown] : m_Visible)
    {
        if (shown.get() == cell)
            return path;
    }
    return {-1, -1};
}

// The y is in content coordinates, independent of the scroll offset. Paths outside the last layout
// give an empty rect.
CGRect UITableView::RectForRowAtIndexPath(NSIndexPath path) const
{
    if (path.section < 0 || path.section >= int(m_Sections.size()) || path.row < 0 ||
        path.row >= NumberOfRowsInSection(path.section))
        return {};
    const Section& s = m_Sections[size_t(path.section)];
    return {0, s.rowY[size_t(path.row)], bounds.width, s.rowHeight[size_t(path.row)]};
}

CGRect UITableView::RectForHeaderInSection(int section) const
{
    if (section < 0 || section >= int(m_Sections.size()))
        return {};
    const Section& s = m_Sections[size_t(section)];
    return {0, s.headerY, bounds.width, s.headerHeight};
}

void UITableView::SelectRowAtIndexPath(NSIndexPath path, bool animated)
{
    // The old cell is cleared first, so selecting the same row again ends with it selected.
    if (UITableViewCell* old = CellForRowAtIndexPath(m_Selected))
        old->SetSelected(false, animated);
    // Stored even when the row has no cell; UpdateVisibleCells() applies it once the row comes
    // into view.
    m_Selected = path;
    if (UITableViewCell* cell = CellForRowAtIndexPath(path))
        cell->SetSelected(true, animated);
}

void UITableView::DeselectRowAtIndexPath(NSIndexPath path, bool animated)
{
    if (UITableViewCell* cell = CellForRowAtIndexPath(path))
        cell->SetSelected(false, animated);
    // Deselecting some other row leaves the table's selection alone.
    if (m_Selected == path)
        m_Selected = {-1, -1};
}

void UITableView::SimulateTapOnRow(NSIndexPath path)
{
    if (path.section < 0 || path.row < 0 || path.row >= NumberOfRowsInSection(path.section))
        return;
    if (m_Delegate != nullptr)
        path = m_Delegate->WillSelectRowAtIndexPath(*this, path);
    if (path.section < 0)
        return;
    // Tapping the row already selected skips the deselection but still reports
    // DidSelectRowAtIndexPath.
    if (m_Selected.section >= 0 && !(m_Selected == path))
    {
        // A copy is needed, since DeselectRowAtIndexPath() resets m_Selected before the delegate
        // is told which row it was.
        const NSIndexPath old = m_Selected;
        DeselectRowAtIndexPath(old, false);
        if (m_Delegate != nullptr)
            m_Delegate->DidDeselectRowAtIndexPath(*this, old);
    }
    SelectRowAtIndexPath(path, false);
    if (m_Delegate != nullptr)
        m_Delegate->DidSelectRowAtIndexPath(*this, path);
}

bool UITableView::SimulateDeleteConfirmation(NSIndexPath path)
{
    // A bad section has 0 rows, so the row test rejects it too, before the data source is asked.
    if (dataSource == nullptr || path.row < 0 || path.row >= NumberOfRowsInSection(path.section) ||
        !dataSource->CanEditRowAtIndexPath(*this, path))
        return false;
    const int style = m_Delegate != nullptr ? m_Delegate->EditingStyleForRowAtIndexPath(*this, path)
                                            : UITableViewCellEditingStyleDelete;
    if (style != UITableViewCellEditingStyleDelete)
        return false;
    // The table removes nothing itself: the data source drops the row from its data and then calls
    // DeleteRowsAtIndexPaths().
    dataSource->CommitEditingStyle(*this, style, path);
    return true;
}

void UITableView::ContentOffsetChanged()
{
    // Before the first load there is no layout to compare the offset with.
    if (m_Loaded)
        UpdateVisibleCells();
}

void UITableView::LayoutSubviews()
{
    // The first layout loads the table, as the platform's does.
    if (!m_Loaded)
        ReloadData();
}
