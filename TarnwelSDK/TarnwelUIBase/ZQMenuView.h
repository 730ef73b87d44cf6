// A ready-made list of choices for the SDK's screens: single-line rows with
// a title (an icon where given) and a disclosure arrow on the SDK's list
// background; the chosen row's element goes to the callback.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Native/UIKit/ScrollViews.h"

namespace tarnwel
{
// A row: a plain title, or a dictionary with "title", an optional icon and
// keys of the caller's own, carried along for the callback.
struct ZQMenuViewItem
{
    std::string title;
    std::shared_ptr<UIImage> icon;
    bool dictionary = false;
    std::map<std::string, std::string> keys;

    static ZQMenuViewItem Text(std::string title) { return {std::move(title), nullptr, false, {}}; }
    static ZQMenuViewItem Dictionary(std::string title, std::shared_ptr<UIImage> icon = nullptr,
                                     std::map<std::string, std::string> keys = {})
    {
        return {std::move(title), std::move(icon), true, std::move(keys)};
    }
};

class ZQMenuView : public UITableView, public UITableViewDataSource, public UITableViewDelegate
{
public:
    static constexpr float kRowHeight = 44;
    static constexpr int kSeparatorTag = 100;
    using OnItem = std::function<void(const ZQMenuViewItem& item, int row)>;

    // 320 wide, a row's height per item; the caller moves and sizes it.
    static std::unique_ptr<ZQMenuView> menuViewWithItems(std::vector<ZQMenuViewItem> items, OnItem onItem);
    explicit ZQMenuView(const CGRect& frame);
    ~ZQMenuView() override;

    // Setting them does not reload the table.
    std::vector<ZQMenuViewItem> items;
    OnItem onItem;
    UIImageView* backgroundView() const { return m_Background.get(); }

    using UITableView::CellForRowAtIndexPath;
    using UITableView::NumberOfRowsInSection;
    int NumberOfRowsInSection(UITableView&, int) override { return int(items.size()); }
    std::unique_ptr<UITableViewCell> CellForRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    float HeightForRowAtIndexPath(UITableView&, NSIndexPath) override { return kRowHeight; }
    void DidSelectRowAtIndexPath(UITableView& table, NSIndexPath path) override;

private:
    std::unique_ptr<UIImageView> m_Background;
};
}  // namespace tarnwel
