/*
 * Works out column and row counts, reports the space they need, then sizes and places the
 * children. The order matters: horizontal input, horizontal layout, vertical input, vertical
 * layout, because a flexible grid counts its rows from the width the rectangle has by then. The
 * passes share the list of children but not the counts, which are derived again in the placing
 * pass, so a change to the counting rules belongs in both places.
 */
#include "LudraUI/UI/Layout/GridLayoutGroup.h"

#include <cmath>
#include <string>

#include "LudraEngine/Debug.h"
#include "LudraEngine/Mathf.h"
#include "LudraUI/UI/Core/StoredValues.h"

namespace LudraEngine::UI
{
namespace
{
constexpr const char* kGridOwner = "GridLayoutGroup";

// Below the minimum gives the minimum, otherwise above the maximum the
// maximum (so an empty grid's maximum of 0 wins).
int32_t ClampCount(int32_t value, int32_t min, int32_t max)
{
    if (value < min)
        return min;
    return value > max ? max : value;
}

void Warn(const std::string& text)
{
    // Appended, not concatenated: GCC 12's bounds warning at -O2 misreads the
    // buffer of a concatenation that starts from a temporary.
    std::string message = kGridOwner;
    message += ": ";
    message += text;
    LudraEngine::Debug::LogWarning(System::String::FromUTF8(message.c_str()));
}
}  // namespace

void GridLayoutGroup::Ctor()
{
    LayoutGroup::Ctor();
    m_StartCorner = Corner::UpperLeft;
    m_StartAxis = Axis::Horizontal;
    m_CellSize = LudraEngine::Vector2(100, 100);
    m_Spacing = LudraEngine::Vector2(0, 0);
    m_Constraint = Constraint::Flexible;
    // Has no effect while the constraint is Flexible; only the two fixed modes read the count.
    m_ConstraintCount = 2;
}

void GridLayoutGroup::OnAfterDeserialize()
{
    LayoutGroup::OnAfterDeserialize();
    m_StartCorner = StoredEnumOrDefault(m_StartCorner, 4, Corner::UpperLeft, kGridOwner, "m_StartCorner");
    m_StartAxis = StoredEnumOrDefault(m_StartAxis, 2, Axis::Horizontal, kGridOwner, "m_StartAxis");
    m_Constraint = StoredEnumOrDefault(m_Constraint, 3, Constraint::Flexible, kGridOwner, "m_Constraint");
    // Repairs the stored value itself, so the warning is tied to loading; a count below 1 set
    // later through the property is handled silently by ConstraintCount.
    if (m_ConstraintCount < 1)
    {
        Warn("stored m_ConstraintCount " + std::to_string(m_ConstraintCount) + " is below 1; 1 is used.");
        m_ConstraintCount = 1;
    }
    m_CellSize = LudraEngine::Vector2(StoredFiniteOr(m_CellSize.x, 100, kGridOwner, "m_CellSize.x"),
                                      StoredFiniteOr(m_CellSize.y, 100, kGridOwner, "m_CellSize.y"));
    m_Spacing = LudraEngine::Vector2(StoredFiniteOr(m_Spacing.x, 0, kGridOwner, "m_Spacing.x"),
                                     StoredFiniteOr(m_Spacing.y, 0, kGridOwner, "m_Spacing.y"));
}

int32_t GridLayoutGroup::ConstraintCount()
{
    return m_ConstraintCount < 1 ? 1 : static_cast<int32_t>(m_ConstraintCount);
}

int32_t GridLayoutGroup::CellsPerOtherLine(int32_t n)
{
    // Taking off 0.001 keeps a quotient that rounding left just above a whole number from adding a
    // line. With a count of 3, 7 children give 2.332 and so 3 lines, 6 give 1.999 and so 2, and
    // none give 0.
    return LudraEngine::Mathf::CeilToInt(static_cast<float>(n) / static_cast<float>(ConstraintCount()) - 0.001f);
}

int32_t GridLayoutGroup::CellsThatFit(float length, float padding, float cell, float gap)
{
    const float step = cell + gap;
    // Written as a negation so that a NaN step also ends here, as do zero and negative ones,
    // before the division.
    if (!(step > 0))
        return 1;
    // A row of k cells has only k - 1 gaps, so one gap is added to the length before dividing by
    // the step. With length 320, padding 10, cell 100 and gap 5, 315.001 / 105 gives 3 cells. The
    // 0.001 keeps an exact fit like this one from rounding down to 2.
    return LudraEngine::Mathf::Max(1, LudraEngine::Mathf::FloorToInt((length - padding + gap + 0.001f) / step));
}

void GridLayoutGroup::CalculateLayoutInputHorizontal()
{
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int32_t n = m_RectChildren->get_Count();
    // Stays 1 for a flexible grid, which can shrink to a single column; the fixed modes overwrite
    // it, so their minimum and preferred widths are equal.
    int32_t minColumns = 1;
    int32_t preferredColumns;
    switch (m_Constraint)
    {
        case Constraint::FixedColumnCount:
            minColumns = preferredColumns = ConstraintCount();
            break;
        case Constraint::FixedRowCount:
            minColumns = preferredColumns = CellsPerOtherLine(n);
            break;
        default:
            // The square root gives the square-ish shape: 5 children give 2.236 and so prefer 3
            // columns.
            preferredColumns = LudraEngine::Mathf::CeilToInt(LudraEngine::Mathf::Sqrt(static_cast<float>(n)));
            break;
    }
    const float padding = PaddingOn(0);
    const float step = m_CellSize.x + m_Spacing.x;
    // Each column counts a full step, so the gap after the last one is taken off again. Three
    // columns of 100 with gap 5 and padding 20 need 20 + 315 - 5 = 330.
    SetLayoutInputForAxis(padding + step * static_cast<float>(minColumns) - m_Spacing.x,
                          padding + step * static_cast<float>(preferredColumns) - m_Spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical()
{
    const int32_t n = m_RectChildren->get_Count();
    int32_t rows;
    switch (m_Constraint)
    {
        case Constraint::FixedColumnCount:
            rows = CellsPerOtherLine(n);
            break;
        case Constraint::FixedRowCount:
            rows = ConstraintCount();
            break;
        default:
        {
            // Reads the rectangle's current width, not the preferred one, so the width must be
            // final before this pass. With 3 cells across, 7 children need 3 rows.
            const int32_t cellCountX = CellsThatFit(SizeOn(0), PaddingOn(0), m_CellSize.x, m_Spacing.x);
            rows = LudraEngine::Mathf::CeilToInt(static_cast<float>(n) / static_cast<float>(cellCountX));
            break;
        }
    }
    const float minSpace = PaddingOn(1) + (m_CellSize.y + m_Spacing.y) * static_cast<float>(rows) - m_Spacing.y;
    SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int32_t axis)
{
    const int32_t n = m_RectChildren->get_Count();
    if (axis == 0)
    {
        for (int32_t i = 0; i < n; ++i)
        {
            LudraEngine::RectTransform* rect = m_RectChildren->get_Item(i);
            m_Tracker.Add(this, rect, static_cast<LudraEngine::DrivenTransformProperties>(kDrivenPlacement));
            // Both anchors sit on the parent's upper-left corner, so the size delta set below is
            // the cell's actual size and does not stretch with the parent.
            rect->set_anchorMin(LudraEngine::Vector2(0, 1));
            rect->set_anchorMax(LudraEngine::Vector2(0, 1));
            rect->set_sizeDelta(m_CellSize);
        }
        return;
    }

    const float width = SizeOn(0);
    const float height = SizeOn(1);
    int32_t cellCountX;
    int32_t cellCountY;
    switch (m_Constraint)
    {
        case Constraint::FixedColumnCount:
            cellCountX = ConstraintCount();
            cellCountY = CellsPerOtherLine(n);
            break;
        case Constraint::FixedRowCount:
            cellCountX = CellsPerOtherLine(n);
            cellCountY = ConstraintCount();
            break;
        default:
            cellCountX = CellsThatFit(width, PaddingOn(0), m_CellSize.x, m_Spacing.x);
            cellCountY = CellsThatFit(height, PaddingOn(1), m_CellSize.y, m_Spacing.y);
            break;
    }
    // A fixed count of rows or columns can give 0 lines the other way
    // (no children): a line of cells is never split by zero.
    cellCountX = LudraEngine::Mathf::Max(1, cellCountX);
    cellCountY = LudraEngine::Mathf::Max(1, cellCountY);

    // The enumeration's values act as two bits: the low one means right, the high one means lower.
    // LowerLeft is 2, giving x 0 and y 1. Renumbering Corner would break this.
    const auto corner = static_cast<int32_t>(m_StartCorner);
    const int32_t cornerX = corner % 2;
    const int32_t cornerY = corner / 2;
    int32_t cellsPerMainAxis;
    int32_t actualCellCountX;
    int32_t actualCellCountY;
    if (m_StartAxis == Axis::Horizontal)
    {
        cellsPerMainAxis = cellCountX;
        // Counts only the cells in use, so the alignment moves the filled block and not empty
        // columns: 2 children in a grid 4 wide make a block 2 wide. The rows are limited likewise,
        // 5 children at 3 across using 2.
        actualCellCountX = ClampCount(cellCountX, 1, n);
        actualCellCountY = ClampCount(
            cellCountY, 1, LudraEngine::Mathf::CeilToInt(static_cast<float>(n) / static_cast<float>(cellCountX)));
    }
    else
    {
        cellsPerMainAxis = cellCountY;
        actualCellCountY = ClampCount(cellCountY, 1, n);
        actualCellCountX = ClampCount(
            cellCountX, 1, LudraEngine::Mathf::CeilToInt(static_cast<float>(n) / static_cast<float>(cellCountY)));
    }

    const LudraEngine::Vector2 requiredSpace(
        static_cast<float>(actualCellCountX) * m_CellSize.x + static_cast<float>(actualCellCountX - 1) * m_Spacing.x,
        static_cast<float>(actualCellCountY) * m_CellSize.y + static_cast<float>(actualCellCountY - 1) * m_Spacing.y);
    const LudraEngine::Vector2 startOffset(GetStartOffset(0, requiredSpace.x), GetStartOffset(1, requiredSpace.y));

    for (int32_t i = 0; i < n; ++i)
    {
        int32_t positionX;
        int32_t positionY;
        if (m_StartAxis == Axis::Horizontal)
        {
            // With 3 cells to a line, child 5 lands in column 2 of row 1; filling by columns
            // instead puts it in column 1, row 2.
            positionX = i % cellsPerMainAxis;
            positionY = i / cellsPerMainAxis;
        }
        else
        {
            positionX = i / cellsPerMainAxis;
            positionY = i % cellsPerMainAxis;
        }
        // Mirrors within the used columns, so starting from the right with 3 columns turns column
        // 0 into 2. A partly filled last line therefore hugs the start corner.
        if (cornerX == 1)
            positionX = actualCellCountX - 1 - positionX;
        if (cornerY == 1)
            positionY = actualCellCountY - 1 - positionY;
        LudraEngine::RectTransform* rect = m_RectChildren->get_Item(i);
        SetChildAlongAxis(rect, 0, startOffset.x + (m_CellSize.x + m_Spacing.x) * static_cast<float>(positionX),
                          m_CellSize.x);
        SetChildAlongAxis(rect, 1, startOffset.y + (m_CellSize.y + m_Spacing.y) * static_cast<float>(positionY),
                          m_CellSize.y);
    }
}

KELTO_DEFINE_ENUM(GridLayoutGroup::Corner, kKeltoAssembly, "LudraEngine.UI", "GridLayoutGroup/Corner")
KELTO_DEFINE_ENUM(GridLayoutGroup::Axis, kKeltoAssembly, "LudraEngine.UI", "GridLayoutGroup/Axis")
KELTO_DEFINE_ENUM(GridLayoutGroup::Constraint, kKeltoAssembly, "LudraEngine.UI", "GridLayoutGroup/Constraint")
}  // namespace LudraEngine::UI

KELTO_DEFINE(LudraEngine::UI::GridLayoutGroup)
