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
    KELTO_CLASS(Area, System::Object)
public:
    static Area* Create(Position position, Position size);
    // The size is (height, width) as a position: row the height, col the width.
    static Area* Create(int32_t pRow, int32_t pCol, int32_t width, int32_t height);

    Position get_Position() const { return topLeft; }
    Position get_TopLeft() const { return topLeft; }
    Position get_BottomRight() const { return bottomRight; }
    Position get_Size() const { return size; }
    int32_t get_Top() const { return topLeft.row; }
    int32_t get_Left() const { return topLeft.col; }
    int32_t get_Bottom() const { return get_Top() + size.row - 1; }
    int32_t get_Right() const { return get_Left() + size.col - 1; }
    int32_t get_Width() const { return size.col; }
    int32_t get_Height() const { return size.row; }

    bool IsEmpty() const { return Position::op_Equality(size, Position::get_ZERO()); }
    // Size changes clamp to ZERO only when both components went negative.
    void AddSize(int32_t width, int32_t height);
    void AddSize(Position sizeToAdd) { AddSize(sizeToAdd.col, sizeToAdd.row); }
    void SubSize(int32_t width, int32_t height);
    void SubSize(Position sizeToSub) { SubSize(sizeToSub.col, sizeToSub.row); }
    void Offset(int32_t row, int32_t col);
    void Offset(Position positionToOffset) { Offset(positionToOffset.row, positionToOffset.col); }
    bool Contains(Position position) const;

    // The cells row by row, left to right; built once and kept (even when
    // the area moves) until Dispose.
    Kelto::Ref<System::Collections::Generic::List<Position>> GetPositions();
    void Dispose() { positionList = nullptr; }

    bool Equals(System::Object* other) override;
    int32_t GetHashCode() override;
    System::String* ToString() override;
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
