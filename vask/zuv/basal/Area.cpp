/*
 * Builds rectangles of grid cells and answers questions about them. The top-left cell and the size
 * are the source values, and the inclusive bottom-right cell is derived from them. Creation, size
 * changes and moves therefore all end in UpdateBottomRight, which Contains relies on. The cell
 * list is built on the first request and is not touched by later moves or size changes.
 */
#include "vask/zuv/basal/Area.h"

namespace vask::zuv::basal
{
Area* Area::Create(Position position, Position size)
{
    Area* area = Kelto::New<Area>();
    area->topLeft = position;
    area->size = size;
    area->UpdateBottomRight();
    return area;
}
Area* Area::Create(int32_t pRow, int32_t pCol, int32_t width, int32_t height)
{
    // Width and height swap places here, since a size keeps its height in row: Create(2, 3, 4, 5)
    // stores the size (5, 4).
    return Create(Position::Get(pRow, pCol), Position::Get(height, width));
}

void Area::AddSize(int32_t width, int32_t height)
{
    size = size.Add(height, width);
    ClampSize();
}
void Area::SubSize(int32_t width, int32_t height)
{
    size = size.Sub(height, width);
    ClampSize();
}
void Area::ClampSize()
{
    // A size with one negative component stays as it is: (7, -6) is kept, while (-3, -16) becomes
    // ZERO.
    if (Position::op_LessThan(size, Position::get_ZERO()))
        size = Position::get_ZERO();
    UpdateBottomRight();
}
void Area::Offset(int32_t row, int32_t col)
{
    topLeft = topLeft.Add(row, col);
    UpdateBottomRight();
}
void Area::UpdateBottomRight()
{
    // The corner is inclusive, hence the minus one: top-left (2, 3) with size (5, 4) ends at (6,
    // 6). A ZERO size puts it one row above and one column left of topLeft, so Contains is false
    // for every cell.
    bottomRight = topLeft.Add(size.row - 1, size.col - 1);
}

bool Area::Contains(Position p) const
{
    return topLeft.col <= p.col && p.col <= bottomRight.col && topLeft.row <= p.row && p.row <= bottomRight.row;
}

Kelto::Ref<System::Collections::Generic::List<Position>> Area::GetPositions()
{
    if (positionList == nullptr)
    {
        // With a zero or negative component the loops add nothing, and the empty list is kept like
        // any other.
        auto* list = Kelto::New<System::Collections::Generic::List<Position>>();
        for (int32_t i = 0; i < size.row; ++i)
            for (int32_t j = 0; j < size.col; ++j)
                list->Add(topLeft.Add(i, j));
        positionList = list;
    }
    return positionList;
}

bool Area::Equals(System::Object* other)
{
    if (other == this)
        return true;
    Area* o = dynamic_cast<Area*>(other);  // a checked cast: other may be any object
    // bottomRight is left out because it follows from the two compared values.
    return o != nullptr && Position::op_Equality(topLeft, o->topLeft) && Position::op_Equality(size, o->size);
}
int32_t Area::GetHashCode()
{
    // Unsigned arithmetic wraps on overflow, where signed overflow would be undefined. It uses the
    // same two fields as Equals, so equal areas hash alike.
    const uint32_t h = (17u * 31u + static_cast<uint32_t>(topLeft.GetHashCode())) * 31u +
                       static_cast<uint32_t>(size.GetHashCode());
    return static_cast<int32_t>(h);
}
System::String* Area::ToString()
{
    System::String* text = System::String::Concat(System::String::FromUTF8("Area("), topLeft.ToString());
    text = System::String::Concat(text, System::String::FromUTF8(", "));
    text = System::String::Concat(text, size.ToString());
    return System::String::Concat(text, System::String::FromUTF8(")"));
}
}  // namespace vask::zuv::basal

KELTO_DEFINE(vask::zuv::basal::Area)
