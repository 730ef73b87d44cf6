// A rectangle of grid cells: its top-left cell and its size, with the
// bottom-right cell kept up to date and an enumeration of its cells.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/Position.h"

namespace vask::zuv::basal
{
class Area : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_STATIC_OVERLOAD_DECL(Area*, Create, (Position position, Position size));
    // The size is (height, width) as a position: row the height, col the width.
    KELTO_STATIC_OVERLOAD_DECL(Area*, Create, (int32_t pRow, int32_t pCol, int32_t width, int32_t height));

    Position get_Position() const { return topLeft; }
    KELTO_METHOD_DECL(Position, get_TopLeft, ()) const { return topLeft; }
    KELTO_METHOD_DECL(Position, get_BottomRight, ()) const { return bottomRight; }
    KELTO_METHOD_DECL(Position, get_Size, ()) const { return size; }
    KELTO_METHOD_DECL(int32_t, get_Top, ()) const { return topLeft.row; }
    KELTO_METHOD_DECL(int32_t, get_Left, ()) const { return topLeft.col; }
    KELTO_METHOD_DECL(int32_t, get_Bottom, ()) const { return get_Top() + size.row - 1; }
    KELTO_METHOD_DECL(int32_t, get_Right, ()) const { return get_Left() + size.col - 1; }
    KELTO_METHOD_DECL(int32_t, get_Width, ()) const { return size.col; }
    KELTO_METHOD_DECL(int32_t, get_Height, ()) const { return size.row; }

    KELTO_METHOD_DECL(bool, IsEmpty, ()) const { return Position::op_Equality(size, Position::get_ZERO()); }
    // Size changes clamp to ZERO only when both components went negative.
    KELTO_OVERLOAD_DECL(void, AddSize, (int32_t width, int32_t height));
    void AddSize(Position sizeToAdd) { AddSize(sizeToAdd.col, sizeToAdd.row); }
    KELTO_OVERLOAD_DECL(void, SubSize, (int32_t width, int32_t height));
    void SubSize(Position sizeToSub) { SubSize(sizeToSub.col, sizeToSub.row); }
    KELTO_OVERLOAD_DECL(void, Offset, (int32_t row, int32_t col));
    void Offset(Position positionToOffset) { Offset(positionToOffset.row, positionToOffset.col); }
    KELTO_METHOD_DECL(bool, Contains, (Position position)) const;

    // The cells row by row, left to right; built once and kept (even when
    // the area moves) until Dispose.
    KELTO_METHOD_DECL(Kelto::Ref<System::Collections::Generic::List<Position>>, GetPositions, ());
    KELTO_METHOD_DECL(void, Dispose, ()) { positionList = nullptr; }

    KELTO_METHOD_DECL(bool, Equals, (System::Object* other)) override;
    KELTO_METHOD_DECL(int32_t, GetHashCode, ()) override;
    KELTO_METHOD_DECL(System::String*, ToString, ()) override;
    // NullReferenceException for a missing left operand, as its Equals is called.
    static bool op_Equality(Kelto::Ref<Area> l, Area* r) { return l->Equals(r); }
    static bool op_Inequality(Kelto::Ref<Area> l, Area* r) { return !l->Equals(r); }

    KELTO_MEMBER(Position, topLeft);
    KELTO_MEMBER(Position, size);
    KELTO_MEMBER(Position, bottomRight);
    KELTO_MEMBER(System::Collections::Generic::List<Position>*, positionList);

private:
    void ClampSize();
    void UpdateBottomRight();
};
}  // namespace vask::zuv::basal
