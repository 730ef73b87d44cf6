/*
 * Does the grid arithmetic on rows and columns, and finds the outermost row or column of a set of
 * cells. Sums, differences and products are computed in 64 bits and cut back by Wrap, so overflow
 * never happens in signed 32-bit arithmetic.
 */
#include "vask/zuv/basal/Position.h"

#include <string>

namespace vask::zuv::basal
{
namespace
{
// Grid sums wrap in 32 bits, as the battle's own arithmetic does.
int32_t Wrap(int64_t v)
{
    // Keeps the low 32 bits: 2147483647 + 1 becomes -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}
int32_t DivideOrZero(int32_t a, int32_t b)
{
    if (b == 0)
        return 0;
    if (b == -1)
        return Wrap(-static_cast<int64_t>(a));  // INT32_MIN / -1 wraps instead of trapping
    return a / b;
}
int32_t Extreme(Kelto::Array<Position>* ps, bool byCol, bool largest)
{
    if (ps == nullptr || ps->m_Length == 0)
        Kelto::Raise<System::ArgumentException>("The position array is empty");
    // Starts from the first cell and not from 0, so columns -3 and -5 give the largest value -3.
    int32_t best = byCol ? ps->Elements()[0].col : ps->Elements()[0].row;
    for (int32_t i = 1; i < ps->m_Length; ++i)
    {
        const int32_t v = byCol ? ps->Elements()[i].col : ps->Elements()[i].row;
        if (largest ? v > best : v < best)
            best = v;
    }
    return best;
}
}  // namespace

Position Position::Add(int32_t r, int32_t c) const
{
    return Get(Wrap(int64_t{row} + r), Wrap(int64_t{col} + c));
}
Position Position::Sub(int32_t r, int32_t c) const
{
    return Get(Wrap(int64_t{row} - r), Wrap(int64_t{col} - c));
}
Position Position::op_Multiply(Position l, Position r)
{
    return Get(Wrap(int64_t{l.row} * r.row), Wrap(int64_t{l.col} * r.col));
}
Position Position::op_Division(Position l, Position r)
{
    return Get(DivideOrZero(l.row, r.row), DivideOrZero(l.col, r.col));
}

// Rows grow downwards: Top is the smallest row and Bottom the largest.
int32_t Position::Left(Kelto::Array<Position>* ps) { return Extreme(ps, true, false); }
int32_t Position::Right(Kelto::Array<Position>* ps) { return Extreme(ps, true, true); }
int32_t Position::Top(Kelto::Array<Position>* ps) { return Extreme(ps, false, false); }
int32_t Position::Bottom(Kelto::Array<Position>* ps) { return Extreme(ps, false, true); }

bool Position::Equals(System::Object* other) const
{
    // The class is checked before unboxing, so an object of another type compares as unequal.
    if (other == nullptr || other->GetKeltoClass() != KeltoStaticClass())
        return false;
    return op_Equality(*this, *Kelto::Unbox<Position>(other));
}
int32_t Position::GetHashCode() const
{
    // (17 * 31 + row) * 31 + col
    return Wrap(int64_t{col} + Wrap(int64_t{31} * row) + 16337);
}
System::String* Position::ToString() const
{
    return System::String::FromUTF8("(" + std::to_string(row) + ", " + std::to_string(col) + ")");
}
}  // namespace vask::zuv::basal

KELTO_DEFINE(vask::zuv::basal::Position)
