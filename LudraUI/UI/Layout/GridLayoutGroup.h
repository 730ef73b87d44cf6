// Children in equal cells, filled row by row or column by column from one
// corner, the block of cells aligned by the child alignment. The column or
// row count is fixed, or follows the rectangle: a flexible grid prefers a
// square-ish arrangement for its width but reports the height its actual
// width needs.
#pragma once

#include <cstdint>

#include "LudraUI/UI/Layout/LayoutGroup.h"

namespace LudraEngine::UI
{
class GridLayoutGroup : public LayoutGroup
{
    KELTO_SCRIPT_CLASS(LayoutGroup)
    KELTO_CLASS_OPTIONS(.Attribute(Kelto::New<LudraEngine::AddComponentMenu>(Kelto::Str("Layout/Grid Layout Group"), 152)))
public:
    enum class Corner : int32_t
    {
        UpperLeft = 0,
        UpperRight = 1,
        LowerLeft = 2,
        LowerRight = 3,
    };
    enum class Axis : int32_t
    {
        Horizontal = 0,
        Vertical = 1,
    };
    enum class Constraint : int32_t
    {
        Flexible = 0,
        FixedColumnCount = 1,
        FixedRowCount = 2,
    };

    KELTO_MEMBER(Corner, m_StartCorner, LUDRA_EVENT_STORED);
    KELTO_MEMBER(Axis, m_StartAxis, LUDRA_EVENT_STORED);
    KELTO_MEMBER(LudraEngine::Vector2, m_CellSize, LUDRA_EVENT_STORED);
    KELTO_MEMBER(LudraEngine::Vector2, m_Spacing, LUDRA_EVENT_STORED);
    KELTO_MEMBER(Constraint, m_Constraint, LUDRA_EVENT_STORED);
    KELTO_MEMBER(int32_t, m_ConstraintCount, LUDRA_EVENT_STORED);

    void Ctor();

    KELTO_PROPERTY_DECL(Corner, startCorner, { return m_StartCorner; }, { SetProperty(m_StartCorner, value); })
    KELTO_PROPERTY_DECL(Axis, startAxis, { return m_StartAxis; }, { SetProperty(m_StartAxis, value); })
    KELTO_PROPERTY_DECL(LudraEngine::Vector2, cellSize, { return m_CellSize; }, { SetProperty(m_CellSize, value); })
    KELTO_PROPERTY_DECL(LudraEngine::Vector2, spacing, { return m_Spacing; }, { SetProperty(m_Spacing, value); })
    KELTO_PROPERTY_DECL(Constraint, constraint, { return m_Constraint; }, { SetProperty(m_Constraint, value); })
    // Any value is kept; counting treats one below 1 as 1.
    KELTO_PROPERTY_DECL(int32_t, constraintCount, { return m_ConstraintCount; },
                        { SetProperty(m_ConstraintCount, value); })

    KELTO_METHOD_DECL(void, CalculateLayoutInputHorizontal, ()) override;
    KELTO_METHOD_DECL(void, CalculateLayoutInputVertical, ()) override;
    KELTO_METHOD_DECL(void, SetLayoutHorizontal, ()) override { SetCellsAlongAxis(0); }
    KELTO_METHOD_DECL(void, SetLayoutVertical, ()) override { SetCellsAlongAxis(1); }

    // Besides the alignment: stored enumerations outside their tables take
    // their defaults, a count below 1 becomes 1, and sizes and gaps that
    // are not finite the defaults (each with one warning).
    KELTO_METHOD_DECL(void, OnAfterDeserialize, ()) override;

private:
    // Axis 0 sizes the cells; axis 1 places every child on both axes.
    void SetCellsAlongAxis(int32_t axis);
    // How many cells of the size and gap fit in the length; one when a
    // cell and its gap take no room.
    static int32_t CellsThatFit(float length, float padding, float cell, float gap);
    // ceil(n / count - 0.001) in single precision.
    int32_t CellsPerOtherLine(int32_t n);
    int32_t ConstraintCount();
};
KELTO_ENUM(GridLayoutGroup::Corner)
KELTO_ENUM(GridLayoutGroup::Axis)
KELTO_ENUM(GridLayoutGroup::Constraint)
}  // namespace LudraEngine::UI
