/*
 * Checks the position arithmetic that areas build on, then the areas' bounds, equality, size
 * changes and kept cell list. The fixture initializes Kelto before each test, as the bodies create
 * Kelto objects. Expected cells are written with P, row first, while Area::Create takes its width
 * before its height.
 */
#include <gtest/gtest.h>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "vask/zuv/basal/Area.h"

using vask::zuv::basal::Area;
using vask::zuv::basal::Position;

namespace
{
class GridTest : public ::testing::Test
{
protected:
    void SetUp() override { Kelto::Initialize(); }
};
Position P(int32_t row, int32_t col)
{
    return Position::Get(row, col);
}
}  // namespace

TEST_F(GridTest, PositionArithmeticAndOrder)
{
    // Division works per component, and a zero divisor gives 0 instead of failing: 7 / 2 is 3 and
    // 9 / 0 is 0.
    EXPECT_EQ(Position::op_Division(P(7, 9), P(2, 0)), P(3, 0));
    // The quotient is cut toward zero, so -7 / 2 gives -3, not -4.
    EXPECT_EQ(Position::op_Division(P(-7, 9), 2), P(-3, 4));
    EXPECT_EQ(Position::op_Division(P(5, 5), 0), P(0, 0));
    EXPECT_EQ(Position::op_Addition(P(1, 2), 3), P(4, 5));
    EXPECT_EQ(Position::op_Multiply(P(2, 3), P(4, 5)), P(8, 15));
    EXPECT_EQ(P(5, 5) - P(1, 2), P(4, 3));

    EXPECT_TRUE(Position::op_LessThan(P(1, 5), P(2, 6)));
    // The order is partial: 1 is below 2 but 7 is above 6, so this pair is neither less, greater
    // nor equal. Area's clamping depends on this.
    EXPECT_FALSE(Position::op_LessThan(P(1, 7), P(2, 6)));
    EXPECT_FALSE(Position::op_GreaterThan(P(1, 7), P(2, 6)));
    EXPECT_FALSE(Position::op_Equality(P(1, 7), P(2, 6)));

    // 16337 is 17 * 31 * 31, what remains of the hash when row and col are 0.
    EXPECT_EQ(Position::get_ZERO().GetHashCode(), 16337);
    EXPECT_EQ(P(2, 3).GetHashCode(), 3 + 31 * 2 + 16337);
    EXPECT_TRUE(P(2, 3).Equals(Kelto::Box(P(2, 3))));
    EXPECT_FALSE(P(2, 3).Equals(Kelto::Box(P(3, 2))));
    EXPECT_FALSE(P(2, 3).Equals(nullptr));

    // The extremes are spread over the elements: the first gives left and bottom, the second right
    // and top, so no single element can pass for the answer.
    auto* ps = Kelto::Array<Position>::New(3);
    ps->Elements()[0] = P(4, -1);
    ps->Elements()[1] = P(-2, 8);
    ps->Elements()[2] = P(3, 3);
    EXPECT_EQ(Position::Left(ps), -1);
    EXPECT_EQ(Position::Right(ps), 8);
    EXPECT_EQ(Position::Top(ps), -2);
    EXPECT_EQ(Position::Bottom(ps), 4);
    EXPECT_EQ(Kelto::testing::RaisedClass([] { Position::Left(Kelto::Array<Position>::New(0)); }),
              "ArgumentException");
}

TEST_F(GridTest, AreaBoundsContainmentAndSizes)
{
    // Row 2, column 3, width 4, height 5: the last row is 2 + 5 - 1 = 6 and the last column 3 + 4
    // - 1 = 6.
    Area* area = Area::Create(2, 3, 4, 5);
    EXPECT_EQ(area->get_Top(), 2);
    EXPECT_EQ(area->get_Left(), 3);
    EXPECT_EQ(area->get_Width(), 4);
    EXPECT_EQ(area->get_Height(), 5);
    EXPECT_EQ(area->get_Bottom(), 6);
    EXPECT_EQ(area->get_Right(), 6);
    EXPECT_EQ(area->get_BottomRight(), P(6, 6));
    EXPECT_TRUE(area->Contains(P(2, 3)));
    EXPECT_TRUE(area->Contains(P(6, 6)));
    EXPECT_FALSE(area->Contains(P(7, 3)));
    EXPECT_FALSE(area->Contains(P(2, 2)));

    EXPECT_TRUE(area->Equals(Area::Create(2, 3, 4, 5)));
    EXPECT_EQ(area->GetHashCode(), Area::Create(2, 3, 4, 5)->GetHashCode());
    // Width and height are swapped: the same cell count and top-left, yet not equal.
    EXPECT_FALSE(Area::op_Equality(area, Area::Create(2, 3, 5, 4)));
    EXPECT_FALSE(area->Equals(Kelto::Box(P(2, 3))));
    EXPECT_FALSE(area->Equals(System::String::FromUTF8("Area")));
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { Area::op_Equality(nullptr, area); }), "NullReferenceException");

    area->AddSize(-10, 2);  // one component negative: no clamp
    EXPECT_EQ(area->get_Width(), -6);
    EXPECT_EQ(area->get_Height(), 7);
    // From height 7 and width -6 this reaches -3 and -16. Both are negative, so the size becomes
    // ZERO and the bottom-right cell (2 - 1, 3 - 1).
    area->AddSize(-10, -10);
    EXPECT_TRUE(area->IsEmpty());
    EXPECT_EQ(area->get_BottomRight(), P(1, 2));
}

TEST_F(GridTest, CellsComeRowByRowAndStayUntilDispose)
{
    Area* area = Area::Create(0, 0, 2, 2);
    const Position expected[] = {P(0, 0), P(0, 1), P(1, 0), P(1, 1)};
    auto cells = area->GetPositions();
    ASSERT_EQ(cells->get_Count(), 4);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(cells->get_Item(i), expected[i]);

    area->Offset(1, 1);
    EXPECT_EQ(area->GetPositions()->get_Item(0), P(0, 0));  // kept though the area moved
    area->Dispose();
    // Dispose dropped the list, so this call builds a new one from the moved top-left cell.
    EXPECT_EQ(area->GetPositions()->get_Item(0), P(1, 1));
    Kelto::testing::ExpectDeclaredLayouts();
}
