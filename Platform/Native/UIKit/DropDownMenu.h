// A menu that drops down under a bar: its entries laid out in rows of at
// most `maxPerRow` equal cells across the given width, one of them drawn as
// selected. The cells are the caller's (it makes each entry's button and
// names its icon view); the menu lays them out, shows and hides itself and
// reports a touch-up inside a cell.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Native/UIKit/Controls.h"

struct DropDownMenuEntry
{
    std::string title;
    std::string normalImage;
    std::string highlightedImage;
    std::string address;
};

class DropDownMenu : public UIView
{
public:
    static constexpr float kRowHeight = 70;

    struct Cell
    {
        std::unique_ptr<UIControl> button;
        UIImageView* icon = nullptr;
    };
    using CellMaker = std::function<Cell(const DropDownMenuEntry& entry, const CGRect& frame)>;

    DropDownMenu(std::vector<DropDownMenuEntry> entries, float width, int maxPerRow, const std::string& selectedTitle,
                 const CellMaker& makeCell);
    ~DropDownMenu() override;

    UIColor separatorColor = UIColor::White();
    std::function<void()> onShown;
    std::function<void()> onDismissed;
    std::function<void(const std::string& title, const std::string& address)> onChosen;

    bool IsOpen() const { return m_Open; }
    // Under the bar's bottom edge, inside the view.
    void ShowUnder(UIView* bar, UIView* inside);
    void Dismiss(bool animated);

    const std::vector<DropDownMenuEntry>& Entries() const { return m_Entries; }
    UIControl* ButtonAt(size_t index) const { return index < m_Cells.size() ? m_Cells[index].button.get() : nullptr; }
    // The cell of the first entry of that title (null without one).
    const Cell* CellTitled(const std::string& title) const;

private:
    std::vector<DropDownMenuEntry> m_Entries;
    std::vector<Cell> m_Cells;
    std::vector<std::unique_ptr<UIView>> m_Separators;
    bool m_Open = false;
};
