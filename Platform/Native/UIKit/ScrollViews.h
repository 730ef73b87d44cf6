// Scroll views and tables. A scroll view's content offset is its bounds'
// origin; tests drive drags and deceleration through it, and the delegate
// hears what the platform tells it. A table lays its rows out from the data
// source and the delegate and holds cells only for the rows in view (all of
// them, when it is tall enough), handing cells that leave the view to its
// reuse pool, from which the data source dequeues them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Native/UIKit/Controls.h"
#include "Platform/Native/UIKit/UIKit.h"

class UIScrollView;

class UIScrollViewDelegate
{
public:
    virtual ~UIScrollViewDelegate() = default;
    virtual void ScrollViewDidScroll(UIScrollView&) {}
    virtual void ScrollViewWillBeginDragging(UIScrollView&) {}
    virtual void ScrollViewDidEndDragging(UIScrollView&, bool willDecelerate) { (void)willDecelerate; }
    virtual void ScrollViewWillBeginDecelerating(UIScrollView&) {}
    virtual void ScrollViewDidEndDecelerating(UIScrollView&) {}
    virtual void ScrollViewDidEndScrollingAnimation(UIScrollView&) {}
};

class UIScrollView : public UIView
{
public:
    static constexpr double kScrollAnimationSeconds = 0.3;

    using UIView::UIView;
    CGSize contentSize;
    UIEdgeInsets contentInset;
    bool scrollEnabled = true;
    bool bounces = true;
    bool pagingEnabled = false;
    bool showsHorizontalScrollIndicator = true;
    bool showsVerticalScrollIndicator = true;
    UIScrollViewDelegate* delegate = nullptr;

    CGPoint ContentOffset() const { return bounds.origin(); }
    // Moves the content and tells the delegate it scrolled (animated: the
    // end of the animation as well, after kScrollAnimationSeconds).
    void SetContentOffset(CGPoint offset, bool animated = false);
    bool IsDragging() const { return m_Dragging; }
    bool IsDecelerating() const { return m_Decelerating; }
    bool IsTracking() const { return m_Dragging; }

    // A finger's drag, as tests drive it: begin, the offsets it passes,
    // the release (with or without deceleration), the deceleration's
    // offsets and its end.
    void BeginDragging();
    void DragTo(CGPoint offset);
    void EndDragging(bool decelerate);
    void DecelerateTo(CGPoint offset);
    void EndDecelerating();

protected:
    // The offset changed (before the delegate hears it).
    virtual void ContentOffsetChanged() {}

private:
    bool m_Dragging = false;
    bool m_Decelerating = false;
};

struct NSIndexPath
{
    int section = 0;
    int row = 0;
    bool operator==(const NSIndexPath&) const = default;
    bool operator<(const NSIndexPath& o) const { return section != o.section ? section < o.section : row < o.row; }
};

enum : int
{
    UITableViewStylePlain = 0,
    UITableViewStyleGrouped = 1,
};
enum : int
{
    UITableViewCellStyleDefault = 0,
    UITableViewCellStyleValue1 = 1,
    UITableViewCellStyleValue2 = 2,
    UITableViewCellStyleSubtitle = 3,
};
enum : int
{
    UITableViewCellEditingStyleNone = 0,
    UITableViewCellEditingStyleDelete = 1,
    UITableViewCellEditingStyleInsert = 2,
};
enum : int
{
    UITableViewCellAccessoryNone = 0,
    UITableViewCellAccessoryDisclosureIndicator = 1,
    UITableViewCellAccessoryDetailDisclosureButton = 2,
    UITableViewCellAccessoryCheckmark = 3,
};
enum : int
{
    UITableViewCellSelectionStyleNone = 0,
    UITableViewCellSelectionStyleBlue = 1,
    UITableViewCellSelectionStyleGray = 2,
    UITableViewCellSelectionStyleDefault = 3,
};
enum : int
{
    UITableViewCellSeparatorStyleNone = 0,
    UITableViewCellSeparatorStyleSingleLine = 1,
};
enum : int
{
    UITableViewRowAnimationFade = 0,
    UITableViewRowAnimationRight = 1,
    UITableViewRowAnimationLeft = 2,
    UITableViewRowAnimationTop = 3,
    UITableViewRowAnimationBottom = 4,
    UITableViewRowAnimationNone = 5,
    UITableViewRowAnimationMiddle = 6,
    UITableViewRowAnimationAutomatic = 100,
};

class UITableView;

class UITableViewCell : public UIView
{
public:
    explicit UITableViewCell(int style = UITableViewCellStyleDefault, std::string reuseIdentifier = {});
    int Style() const { return m_Style; }
    const std::string& ReuseIdentifier() const { return m_ReuseIdentifier; }
    UIView& ContentView() { return *m_Content; }
    UILabel& TextLabel() { return *m_Text; }
    UILabel& DetailTextLabel() { return *m_Detail; }
    UIImageView& ImageView() { return *m_Image; }
    int accessoryType = UITableViewCellAccessoryNone;
    int selectionStyle = UITableViewCellSelectionStyleBlue;
    UIView* accessoryView = nullptr;
    UIView* backgroundView = nullptr;
    UIView* selectedBackgroundView = nullptr;

    bool IsSelected() const { return m_Selected; }
    virtual void SetSelected(bool selected, bool animated);
    bool IsHighlighted() const { return m_Highlighted; }
    virtual void SetHighlighted(bool highlighted, bool animated);
    // Called when the cell is dequeued again.
    virtual void PrepareForReuse() {}
    // The table the cell shows in, while it does.
    UITableView* TableView() const { return m_Table; }

    void TouchesBegan(const std::vector<UITouch*>& touches, const UIEvent& event) override;
    void TouchesEnded(const std::vector<UITouch*>& touches, const UIEvent& event) override;
    void TouchesCancelled(const std::vector<UITouch*>& touches, const UIEvent& event) override;

private:
    friend class UITableView;
    int m_Style;
    std::string m_ReuseIdentifier;
    std::unique_ptr<UIView> m_Content;
    std::unique_ptr<UILabel> m_Text;
    std::unique_ptr<UILabel> m_Detail;
    std::unique_ptr<UIImageView> m_Image;
    UITableView* m_Table = nullptr;
    bool m_Selected = false;
    bool m_Highlighted = false;
};

class UITableViewDataSource
{
public:
    virtual ~UITableViewDataSource() = default;
    virtual int NumberOfSectionsInTableView(UITableView&) { return 1; }
    virtual int NumberOfRowsInSection(UITableView&, int section) = 0;
    // A new cell, or one dequeued from the table; the table keeps it.
    virtual std::unique_ptr<UITableViewCell> CellForRowAtIndexPath(UITableView&, NSIndexPath) = 0;
    virtual std::string TitleForHeaderInSection(UITableView&, int) { return {}; }
    virtual bool CanEditRowAtIndexPath(UITableView&, NSIndexPath) { return true; }
    virtual void CommitEditingStyle(UITableView&, int editingStyle, NSIndexPath) { (void)editingStyle; }
};

class UITableViewDelegate : public UIScrollViewDelegate
{
public:
    // Unless overridden, the table's own row and header heights (a header
    // only for a section with a view or a title).
    virtual float HeightForRowAtIndexPath(UITableView& table, NSIndexPath);
    virtual float HeightForHeaderInSection(UITableView& table, int section);
    // The delegate keeps the view.
    virtual UIView* ViewForHeaderInSection(UITableView&, int) { return nullptr; }
    // Another row to select instead, or none (the row's section -1).
    virtual NSIndexPath WillSelectRowAtIndexPath(UITableView&, NSIndexPath path) { return path; }
    virtual void DidSelectRowAtIndexPath(UITableView&, NSIndexPath) {}
    virtual void DidDeselectRowAtIndexPath(UITableView&, NSIndexPath) {}
    virtual void WillDisplayCell(UITableView&, UITableViewCell&, NSIndexPath) {}
    virtual int EditingStyleForRowAtIndexPath(UITableView&, NSIndexPath) { return UITableViewCellEditingStyleDelete; }
    virtual std::string TitleForDeleteConfirmationButton(UITableView&, NSIndexPath) { return "Delete"; }
};

class UITableView : public UIScrollView
{
public:
    explicit UITableView(const CGRect& frame = {}, int style = UITableViewStylePlain);
    ~UITableView() override;
    int Style() const { return m_Style; }
    UITableViewDataSource* dataSource = nullptr;
    // Also the scroll view's delegate.
    void SetDelegate(UITableViewDelegate* tableDelegate);
    UITableViewDelegate* Delegate() const { return m_Delegate; }
    float rowHeight = 44;
    float sectionHeaderHeight = 22;
    int separatorStyle = UITableViewCellSeparatorStyleSingleLine;
    UIColor separatorColor = UIColor::LightGray();
    UIView* tableHeaderView = nullptr;
    UIView* tableFooterView = nullptr;

    // Asks the data source again for everything; the cells in view go to
    // the reuse pool first.
    void ReloadData();
    // The pool's cell of that identifier (prepared for reuse), or none.
    std::unique_ptr<UITableViewCell> DequeueReusableCellWithIdentifier(const std::string& identifier);
    // The data source has already dropped the rows: their cells go to the
    // pool, the others keep their cells under their new index paths. Row
    // counts that do not add up are a caller's fault (an assertion).
    void DeleteRowsAtIndexPaths(const std::vector<NSIndexPath>& paths, int animation);

    int NumberOfSections() const { return int(m_Sections.size()); }
    int NumberOfRowsInSection(int section) const;
    // The cell of a row in view, or null.
    UITableViewCell* CellForRowAtIndexPath(NSIndexPath path) const;
    std::vector<UITableViewCell*> VisibleCells() const;
    std::vector<NSIndexPath> IndexPathsForVisibleRows() const;
    // Null section (-1) when the cell shows no row.
    NSIndexPath IndexPathForCell(const UITableViewCell* cell) const;
    CGRect RectForRowAtIndexPath(NSIndexPath path) const;
    CGRect RectForHeaderInSection(int section) const;

    // Selection by code: no delegate calls.
    void SelectRowAtIndexPath(NSIndexPath path, bool animated);
    void DeselectRowAtIndexPath(NSIndexPath path, bool animated);
    // The selected row, or none (section -1).
    NSIndexPath IndexPathForSelectedRow() const { return m_Selected; }
    // What the user's tap on a row does: will-select, select, did-select.
    void SimulateTapOnRow(NSIndexPath path);
    // What a swipe and the delete button do: the row's editing style goes
    // to the data source when it can edit the row. False when it cannot.
    bool SimulateDeleteConfirmation(NSIndexPath path);

protected:
    void ContentOffsetChanged() override;
    void LayoutSubviews() override;

private:
    friend class UITableViewCell;
    struct Section
    {
        float headerY = 0;
        float headerHeight = 0;
        UIView* header = nullptr;
        std::vector<float> rowY;
        std::vector<float> rowHeight;
    };
    void Layout();
    void UpdateVisibleCells();
    void Enqueue(std::unique_ptr<UITableViewCell> cell);

    int m_Style;
    UITableViewDelegate* m_Delegate = nullptr;
    std::vector<Section> m_Sections;
    std::map<NSIndexPath, std::unique_ptr<UITableViewCell>> m_Visible;
    std::map<std::string, std::vector<std::unique_ptr<UITableViewCell>>> m_Pool;
    NSIndexPath m_Selected {-1, -1};
    bool m_Loaded = false;
};
