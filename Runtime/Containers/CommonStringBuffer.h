// The common string buffer: one read-only block of the names serialization
// uses most, each followed by a zero byte, then the empty string. Type trees
// refer to these names by byte offset from BufferBegin, and transfer code
// passes the named pointers below as type names so that they are known by
// address. This is the buffer's first form, with the names and pointers the
// string table and ConstantString need; the type-tree layer owns it.
#pragma once

#include <cstddef>

namespace Ludra::CommonString
{
extern const char gStringBuffer[];
extern const char* const BufferBegin;
// One past the zero byte of the final empty string.
extern const char* const BufferEnd;

extern const char* const gLiteral_bool;
extern const char* const gLiteral_char;
extern const char* const gLiteral_ColorRGBA;
extern const char* const gLiteral_double;
extern const char* const gLiteral_first;
extern const char* const gLiteral_float;
extern const char* const gLiteral_int;
extern const char* const gLiteral_map;
extern const char* const gLiteral_pair;
extern const char* const gLiteral_PPtr_Material;
extern const char* const gLiteral_PPtr_Object;
extern const char* const gLiteral_PPtr_Sprite;
extern const char* const gLiteral_Quaternionf;
extern const char* const gLiteral_Rectf;
extern const char* const gLiteral_second;
extern const char* const gLiteral_set;
extern const char* const gLiteral_SInt16;
extern const char* const gLiteral_SInt32;
extern const char* const gLiteral_SInt64;
extern const char* const gLiteral_SInt8;
extern const char* const gLiteral_staticvector;
extern const char* const gLiteral_string;
extern const char* const gLiteral_UInt16;
extern const char* const gLiteral_UInt32;
extern const char* const gLiteral_UInt64;
extern const char* const gLiteral_UInt8;
extern const char* const gLiteral_unsigned_int;
extern const char* const gLiteral_vector;
extern const char* const gLiteral_Vector2f;
extern const char* const gLiteral_Vector3f;
extern const char* const gLiteral_Vector4f;
extern const char* const gLiteralEmpty;

// True when the pointer lies inside the buffer.
inline bool IsInBuffer(const char* text)
{
    return text >= BufferBegin && text < BufferEnd;
}
}  // namespace Ludra::CommonString
