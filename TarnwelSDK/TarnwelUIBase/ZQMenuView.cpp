/*
 * Shows a vector of items as a table that is its own data source and delegate. The factory sizes
 * the view, fills it and reloads; the table then asks back for cells, and a tap travels through
 * the selection method to the callback. Cells are reused between rows, so whatever depends on the
 * row is written again each time.
 */
#include "TarnwelSDK/TarnwelUIBase/ZQMenuView.h"

#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "TarnwelSDK/TarnwelUIBase/ViewGeometry.h"
#include "TarnwelSDK/TarnwelUIBase/ZQBaseView.h"

namespace tarnwel
{
namespace
{
// A row's cell keeps its separator.
class ZQMenuViewCell : public UITableViewCell
{
public:
    using UITableViewCell::UITableViewCell;
    // Owned here because AddSubview is handed only a raw pointer.
    std::unique_ptr<UIView> separator;
};
}  // namespace

std::unique_ptr<ZQMenuView> ZQMenuView::menuViewWithItems(std::vector<ZQMenuViewItem> items, OnItem onItem)
{
    auto view = std::make_unique<ZQMenuView>(CGRect {0, 0, 320, kRowHeight * float(items.size())});
    view->items = std::move(items);
    view->onItem = std::move(onItem);
    // The constructor ran with no items, so the table has to ask for its rows again.
    view->ReloadData();
    return view;
}

ZQMenuView::ZQMenuView(const CGRect& frame) : UITableView(frame)
{
    dataSource = this;
    SetDelegate(this);
    separatorStyle = UITableViewCellSeparatorStyleNone;
    std::shared_ptr<UIImage> image = ZQUtil::imageNamed(std::string("tqx_list_content_bg.png"));
    m_Background = std::make_unique<UIImageView>(bounds);
    // Without the image the background view stays, only empty.
    if (image != nullptr)
        m_Background->image = image->Scale() == 2 ? image->StretchableImage(5, 4) : image->StretchableImage(8, 6);
    m_Background->autoresizingMask = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    InsertSubviewAtIndex(m_Background.get(), 0);
    backgroundColor = UIColor::Clear();
}

ZQMenuView::~ZQMenuView()
{
    // The table base is destroyed after this class's members; with both pointers cleared it has no
    // way back to them.
    dataSource = nullptr;
    SetDelegate(nullptr);
}

std::unique_ptr<UITableViewCell> ZQMenuView::CellForRowAtIndexPath(UITableView& table, NSIndexPath path)
{
    std::unique_ptr<UITableViewCell> cell = table.DequeueReusableCellWithIdentifier("Cell");
    if (!cell)
    {
        auto made = std::make_unique<ZQMenuViewCell>(UITableViewCellStyleDefault, "Cell");
        made->SetFrame({0, 0, frameWidth(table), kRowHeight});
        made->backgroundColor = UIColor::Clear();
        made->TextLabel().backgroundColor = UIColor::Clear();
        made->TextLabel().font = UIFont::SystemFont(14);
        made->accessoryType = UITableViewCellAccessoryDisclosureIndicator;
        made->separator = ZQBaseView::splitView();
        made->separator->tag = kSeparatorTag;
        made->separator->SetFrame({2, 43, frameWidth(*made) - 4, 1});
        made->separator->autoresizingMask = UIViewAutoresizingFlexibleWidth;
        made->AddSubview(made->separator.get());
        cell = std::move(made);
    }
    const ZQMenuViewItem& item = items.at(size_t(path.row));
    // A reused cell may hold another row's icon, so a row without one clears it. A plain title
    // shows none even if its icon is set.
    cell->ImageView().image = item.dictionary ? item.icon : nullptr;
    cell->TextLabel().text = item.title;
    // Hidden on the last row only: of three items, rows 0 and 1 show it and row 2 does not.
    if (UIView* separator = cell->ViewWithTag(kSeparatorTag))
        separator->SetHidden(size_t(path.row) + 1 >= items.size());
    return cell;
}

void ZQMenuView::DidSelectRowAtIndexPath(UITableView& table, NSIndexPath path)
{
    // Comes before the check, so a row is deselected even without a callback. The callback gets a
    // reference into items, valid only until that vector changes.
    table.DeselectRowAtIndexPath(path, true);
    if (onItem && path.row >= 0 && size_t(path.row) < items.size())
        onItem(items[size_t(path.row)], path.row);
}
}  // namespace tarnwel
