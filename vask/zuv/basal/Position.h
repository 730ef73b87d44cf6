// A cell of the battle grid (or an offset or a size: col is then the width,
// row the height), with component-wise arithmetic.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Object.h"

namespace vask::zuv::basal
{
struct Position
{
    KELTO_VALUETYPE(Position)
public:
    int32_t col;
    int32_t row;

    int32_t get_Col() const { return col; }
    int32_t get_Row() const { return row; }

    static Position Get(int32_t row, int32_t col) { return Position{col, row}; }
    static Position get_ZERO() { return Get(0, 0); }
    static Position get_ONE() { return Get(1, 1); }
    static Position get_M_ONE() { return Get(-1, -1); }
    static Position get_TWO() { return Get(2, 2); }
    static Position get_M_TWO() { return Get(-2, -2); }

    Position Add(int32_t r, int32_t c) const;
    Position Add(Position p) const { return Add(p.row, p.col); }
    Position Sub(int32_t r, int32_t c) const;
    Position Sub(Position p) const { return Sub(p.row, p.col); }

    static Position op_Addition(Position l, Position r) { return l.Add(r); }
    static Position op_Addition(Position l, int32_t k) { return l.Add(k, k); }
    static Position op_Subtraction(Position l, Position r) { return l.Sub(r); }
    static Position op_Subtraction(Position l, int32_t k) { return l.Sub(k, k); }
    static Position op_Multiply(Position l, Position r);
    static Position op_Multiply(Position l, int32_t k) { return op_Multiply(l, Get(k, k)); }
    // Truncates toward zero; a component divided by 0 becomes 0.
    static Position op_Division(Position l, Position r);
    static Position op_Division(Position l, int32_t k) { return op_Division(l, Get(k, k)); }
    static bool op_Equality(Position l, Position r) { return l.col == r.col && l.row == r.row; }
    static bool op_Inequality(Position l, Position r) { return !op_Equality(l, r); }
    // The order comparisons hold only when they hold for both components.
    static bool op_LessThan(Position l, Position r) { return l.col < r.col && l.row < r.row; }
    static bool op_GreaterThan(Position l, Position r) { return l.col > r.col && l.row > r.row; }
    static bool op_LessThanOrEqual(Position l, Position r) { return l.col <= r.col && l.row <= r.row; }
    static bool op_GreaterThanOrEqual(Position l, Position r) { return l.col >= r.col && l.row >= r.row; }

    // ArgumentException for an empty or missing array.
    static int32_t Left(Kelto::Array<Position>* ps);
    static int32_t Right(Kelto::Array<Position>* ps);
    static int32_t Top(Kelto::Array<Position>* ps);
    static int32_t Bottom(Kelto::Array<Position>* ps);

    bool Equals(System::Object* other) const;
    int32_t GetHashCode() const;
    System::String* ToString() const;
};
static_assert(sizeof(Position) == 8);

inline Position operator+(Position l, Position r) { return Position::op_Addition(l, r); }
inline Position operator-(Position l, Position r) { return Position::op_Subtraction(l, r); }
inline Position operator*(Position l, Position r) { return Position::op_Multiply(l, r); }
inline Position operator/(Position l, Position r) { return Position::op_Division(l, r); }
inline bool operator==(Position l, Position r) { return Position::op_Equality(l, r); }
}  // namespace vask::zuv::basal
