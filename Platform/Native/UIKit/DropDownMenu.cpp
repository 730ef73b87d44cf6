/*
 * Lays out a grid of buttons with a thin line between rows, then attaches it to a view and
 * detaches it on demand. The constructor does the whole layout, so ShowUnder only moves the
 * finished frame below the bar. m_Entries and m_Cells run in parallel, with index i meaning the
 * same entry in both, and CellTitled relies on that.
 */
#include "Platform/Native/UIKit/DropDownMenu.h"

#include <algorithm>

DropDownMenu::DropDownMenu(std::vector<DropDownMenuEntry> entries, float width, int maxPerRow,
                           const std::string& selectedTitle, const CellMaker& makeCell)
    : UIView(CGRect {}), m_Entries(std::move(entries))
{
    const size_t perRow = size_t(std::max(1, maxPerRow));
    // Rounds up so that a part-filled last row counts: 7 entries at 3 per row give (7 + 2) / 3 = 3
    // rows.
    const size_t rows = (m_Entries.size() + perRow - 1) / perRow;
    const float cellWidth = width / float(perRow);
    SetFrame({0, 0, width, float(rows) * kRowHeight});
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        const CGRect frame {float(i % perRow) * cellWidth, float(i / perRow) * kRowHeight, cellWidth, kRowHeight};
        Cell cell = makeCell ? makeCell(m_Entries[i], frame) : Cell {};
        if (!cell.button)
            cell.button = std::make_unique<UIControl>(frame);
        cell.button->SetFrame(frame);
        cell.button->SetSelected(m_Entries[i].title == selectedTitle);
        // The handler holds its own copy of the entry but reads onChosen at touch time, so
        // onChosen can be set after construction.
        const DropDownMenuEntry entry = m_Entries[i];
        cell.button->AddAction(
            [this, entry](UIControl*) {
                if (onChosen)
                    onChosen(entry.title, entry.address);
            },
            UIControlEventTouchUpInside);
        AddSubview(cell.button.get());
        m_Cells.push_back(std::move(cell));
    }
    for (size_t row = 1; row < rows; ++row)
    {
        auto line = std::make_unique<UIView>(CGRect {0, float(row) * kRowHeight, width, 0.5f});
        line->backgroundColor = separatorColor;
        AddSubview(line.get());
        m_Separators.push_back(std::move(line));
    }
}

DropDownMenu::~DropDownMenu()
{
    RemoveFromSuperview();
}

void DropDownMenu::ShowUnder(UIView* bar, UIView* inside)
{
    if (inside == nullptr)
        return;
    CGRect frame = Frame();
    frame.y = bar != nullptr ? bar->Frame().y + bar->Frame().height : 0;
    SetFrame(frame);
    inside->AddSubview(this);
    m_Open = true;
    // separatorColor is public and may have changed since the lines were made.
    for (const std::unique_ptr<UIView>& line : m_Separators)
        line->backgroundColor = separatorColor;
    if (onShown)
        onShown();
}

void DropDownMenu::Dismiss(bool)
{
    // A repeated call stops here, so onDismissed runs once per closing.
    if (!m_Open)
        return;
    m_Open = false;
    RemoveFromSuperview();
    if (onDismissed)
        onDismissed();
}

const DropDownMenu::Cell* DropDownMenu::CellTitled(const std::string& title) const
{
    for (size_t i = 0; i < m_Entries.size(); ++i)
        if (m_Entries[i].title == title)
            return &m_Cells[i];
    return nullptr;
}
