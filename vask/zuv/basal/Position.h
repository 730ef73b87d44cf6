// A cell of the battle grid (or an offset or a size: col is then the width,
// row the height), with component-wise arithmetic.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Object.h"

namespace vask::zuv::basal
{
struct Position
{
    // The pointer-free option holds because both fields are plain integers; a reference field
    // added here would make it untrue.
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    // col comes first in memory, while the methods that take two numbers expect the row first.
    KELTO_MEMBER(int32_t, col);
    KELTO_MEMBER(int32_t, row);

    KELTO_METHOD_DECL(int32_t, get_Col, ()) const { return col; }
    KELTO_METHOD_DECL(int32_t, get_Row, ()) const { return row; }

    // The braces follow the field order, so the arguments swap places: Get(1, 2) has row 1 and col
    // 2. Reversing them would transpose cells without a compile error.
    KELTO_METHOD_DECL(static Position, Get, (int32_t row, int32_t col)) { return Position{col, row}; }
    KELTO_METHOD_DECL(static Position, get_ZERO, ()) { return Get(0, 0); }
    KELTO_METHOD_DECL(static Position, get_ONE, ()) { return Get(1, 1); }
    KELTO_METHOD_DECL(static Position, get_M_ONE, ()) { return Get(-1, -1); }
    KELTO_METHOD_DECL(static Position, get_TWO, ()) { return Get(2, 2); }
    KELTO_METHOD_DECL(static Position, get_M_TWO, ()) { return Get(-2, -2); }

    // Returns a new value and leaves this one unchanged, as Sub does.
    KELTO_OVERLOAD_DECL(Position, Add, (int32_t r, int32_t c)) const;
    KELTO_OVERLOAD_DECL(Position, Add, (Position p)) const { return Add(p.row, p.col); }
    KELTO_OVERLOAD_DECL(Position, Sub, (int32_t r, int32_t c)) const;
    KELTO_OVERLOAD_DECL(Position, Sub, (Position p)) const { return Sub(p.row, p.col); }

    KELTO_STATIC_OVERLOAD_DECL(Position, op_Addition, (Position l, Position r)) { return l.Add(r); }
    // A single number applies to both components.
    KELTO_STATIC_OVERLOAD_DECL(Position, op_Addition, (Position l, int32_t k)) { return l.Add(k, k); }
    KELTO_STATIC_OVERLOAD_DECL(Position, op_Subtraction, (Position l, Position r)) { return l.Sub(r); }
    KELTO_STATIC_OVERLOAD_DECL(Position, op_Subtraction, (Position l, int32_t k)) { return l.Sub(k, k); }
    // Multiplies row by row and col by col: (2, 3) times (4, 5) is (8, 15).
    KELTO_STATIC_OVERLOAD_DECL(Position, op_Multiply, (Position l, Position r));
    KELTO_STATIC_OVERLOAD_DECL(Position, op_Multiply, (Position l, int32_t k)) { return op_Multiply(l, Get(k, k)); }
    // Truncates toward zero; a component divided by 0 becomes 0.
    KELTO_STATIC_OVERLOAD_DECL(Position, op_Division, (Position l, Position r));
    // (7, -7) divided by 2 is (3, -3), and dividing by 0 gives (0, 0) without an exception.
    KELTO_STATIC_OVERLOAD_DECL(Position, op_Division, (Position l, int32_t k)) { return op_Division(l, Get(k, k)); }
    KELTO_METHOD_DECL(static bool, op_Equality, (Position l, Position r)) { return l.col == r.col && l.row == r.row; }
    KELTO_METHOD_DECL(static bool, op_Inequality, (Position l, Position r)) { return !op_Equality(l, r); }
    // The order comparisons hold only when they hold for both components.
    KELTO_METHOD_DECL(static bool, op_LessThan, (Position l, Position r)) { return l.col < r.col && l.row < r.row; }
    // Two cells can be unordered: for (1, 5) and (2, 3) neither less-than nor greater-than holds,
    // so these operators do not suit sorting, and the negation of one is not the other.
    KELTO_METHOD_DECL(static bool, op_GreaterThan, (Position l, Position r)) { return l.col > r.col && l.row > r.row; }
    // Wider than less-than or equal: (1, 1) against (1, 2) passes, though the two are neither less
    // nor equal.
    KELTO_METHOD_DECL(static bool, op_LessThanOrEqual, (Position l, Position r)) { return l.col <= r.col && l.row <= r.row; }
    KELTO_METHOD_DECL(static bool, op_GreaterThanOrEqual, (Position l, Position r)) { return l.col >= r.col && l.row >= r.row; }

    // ArgumentException for an empty or missing array.
    KELTO_METHOD_DECL(static int32_t, Left, (Kelto::Array<Position>* ps));
    // The bounds are inclusive, so columns 2 to 4 span Right - Left + 1 = 3.
    KELTO_METHOD_DECL(static int32_t, Right, (Kelto::Array<Position>* ps));
    KELTO_METHOD_DECL(static int32_t, Top, (Kelto::Array<Position>* ps));
    KELTO_METHOD_DECL(static int32_t, Bottom, (Kelto::Array<Position>* ps));

    KELTO_METHOD_DECL(bool, Equals, (System::Object* other)) const;
    // Equal cells hash alike, but different ones may collide: (0, 31) and (1, 0) both give 16368.
    KELTO_METHOD_DECL(int32_t, GetHashCode, ()) const;
    KELTO_METHOD_DECL(System::String*, ToString, ()) const;
};
// Two 32-bit fields and no padding; another field would break code that relies on the 8 bytes.
static_assert(sizeof(Position) == 8);

// These let C++ code write the operators directly. They take two positions, so a plain number
// still needs the op_ forms.
inline Position operator+(Position l, Position r) { return Position::op_Addition(l, r); }
inline Position operator-(Position l, Position r) { return Position::op_Subtraction(l, r); }
inline Position operator*(Position l, Position r) { return Position::op_Multiply(l, r); }
inline Position operator/(Position l, Position r) { return Position::op_Division(l, r); }
inline bool operator==(Position l, Position r) { return Position::op_Equality(l, r); }
}  // namespace vask::zuv::basal
