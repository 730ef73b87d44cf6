// Stored layouts of the math value types. The math types stay plain structs,
// so their transfers are traits here, instantiated by whoever stores them.
#pragma once

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/SphericalHarmonicsL2.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Serialize/SerializeTraits.h"

// Common answers for small value types. The members are static and resolved at compile time, so a
// derived trait changes one by declaring its own of the same name, as the matrix does.
template <class T>
class SerializeTraitsBaseForValueType
{
public:
    typedef T value_type;
    static constexpr bool kIsBasicType = false;
    static constexpr bool kAllowTypeCheckOff = true;
    // Promises that memory and stream have the same layout, which lets arrays be moved in one
    // piece. A type whose Transfer visits its members in another order than memory must set this
    // to false.
    static constexpr bool kIsPlainData = true;
    static constexpr bool kIsArray = false;
};

template <>
class SerializeTraits<Vector2f> : public SerializeTraitsBaseForValueType<Vector2f>
{
public:
    static const char* GetTypeString(const void* = nullptr) { return Ludra::CommonString::gLiteral_Vector2f; }
    template <class TransferFunction>
    static void Transfer(Vector2f& v, TransferFunction& transfer)
    {
        // Marks the node of the vector itself; x and y stay unmarked. The same holds for the other
        // vector types below.
        transfer.AddMetaFlag(kMetaVectorNode);
        transfer.Transfer(v.x, "x");
        transfer.Transfer(v.y, "y");
    }
};

template <>
class SerializeTraits<Vector3f> : public SerializeTraitsBaseForValueType<Vector3f>
{
public:
    static const char* GetTypeString(const void* = nullptr) { return Ludra::CommonString::gLiteral_Vector3f; }
    template <class TransferFunction>
    static void Transfer(Vector3f& v, TransferFunction& transfer)
    {
        transfer.AddMetaFlag(kMetaVectorNode);
        transfer.Transfer(v.x, "x");
        transfer.Transfer(v.y, "y");
        transfer.Transfer(v.z, "z");
    }
};

// Shares one four-component layout between types that differ only in name. The name is passed as
// the address of a string pointer because a string literal cannot be a template argument; the
// pointer is followed when GetTypeString is called.
template <class T, const char* const* Literal>
class SerializeTraitsForXYZW : public SerializeTraitsBaseForValueType<T>
{
public:
    static const char* GetTypeString(const void* = nullptr) { return *Literal; }
    template <class TransferFunction>
    static void Transfer(T& v, TransferFunction& transfer)
    {
        transfer.AddMetaFlag(kMetaVectorNode);
        transfer.Transfer(v.x, "x");
        transfer.Transfer(v.y, "y");
        transfer.Transfer(v.z, "z");
        transfer.Transfer(v.w, "w");
    }
};
template <>
class SerializeTraits<Vector4f> : public SerializeTraitsForXYZW<Vector4f, &Ludra::CommonString::gLiteral_Vector4f>
{
};
template <>
class SerializeTraits<Quaternionf> : public SerializeTraitsForXYZW<Quaternionf, &Ludra::CommonString::gLiteral_Quaternionf>
{
};

// The float colour: node flag 0x200000 and meta flag 0x1 on every channel.
template <>
class SerializeTraits<ColorRGBAf> : public SerializeTraitsBaseForValueType<ColorRGBAf>
{
public:
    // The 8-bit colour uses this same type name. In a tree the two differ by their fields and by
    // the version, which the 8-bit one sets to 2.
    static const char* GetTypeString(const void* = nullptr) { return Ludra::CommonString::gLiteral_ColorRGBA; }
    template <class TransferFunction>
    static void Transfer(ColorRGBAf& c, TransferFunction& transfer)
    {
        transfer.AddMetaFlag(kMetaVectorNode);
        transfer.Transfer(c.r, "r", kHideInEditorMask);
        transfer.Transfer(c.g, "g", kHideInEditorMask);
        transfer.Transfer(c.b, "b", kHideInEditorMask);
        transfer.Transfer(c.a, "a", kHideInEditorMask);
    }
};

// The 8-bit colour: version 2, one "rgba" word whose bytes keep the stored
// order r, g, b, a whatever the stream's byte order.
template <>
class SerializeTraits<ColorRGBA32> : public SerializeTraitsBaseForValueType<ColorRGBA32>
{
public:
    static const char* GetTypeString(const void* = nullptr) { return Ludra::CommonString::gLiteral_ColorRGBA; }
    template <class TransferFunction>
    static void Transfer(ColorRGBA32& c, TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        // The transfer works on a copy of the packed word. When writing, that copy is all that is
        // needed; when reading, the colour is assigned only at the end, after the checks below.
        uint32_t rgba = c.GetUInt32();
        transfer.Transfer(rgba, "rgba", kHideInEditorMask);
        if (transfer.IsReading())
        {
            // An absent field leaves the colour as it was.
            if constexpr (requires { transfer.WasLastFieldRead(); })
            {
                // Only transfers that can miss a field offer this query. Leaving here matters
                // because the word then still holds the old colour, and the swap below would
                // reverse it: 1, 2, 3, 4 would become 4, 3, 2, 1.
                if (!transfer.WasLastFieldRead())
                    return;
            }
            // A swapping reader has already reversed the word as if it were a number. Stored bytes
            // 10, 20, 30, 40 arrive as 40, 30, 20, 10, and the second swap restores them. Some
            // readers know at compile time that they swap, others only at run time, so both are
            // asked.
            if (TransferFunction::kSwapsStream || transfer.ConvertEndianess())
                SwapEndianBytes(rgba);
            c = ColorRGBA32::FromUInt32(rgba);
        }
    }
};

template <>
class SerializeTraits<RectT<float>> : public SerializeTraitsBaseForValueType<RectT<float>>
{
public:
    static const char* GetTypeString(const void* = nullptr) { return Ludra::CommonString::gLiteral_Rectf; }
    template <class TransferFunction>
    static void Transfer(RectT<float>& r, TransferFunction& transfer)
    {
        // The version is recorded in the type's node, where a reader can tell this layout of
        // origin and size from one with another number.
        transfer.SetVersion(2);
        transfer.Transfer(r.x, "x");
        transfer.Transfer(r.y, "y");
        transfer.Transfer(r.width, "width");
        transfer.Transfer(r.height, "height");
    }
};

template <>
class SerializeTraits<AABB> : public SerializeTraitsBaseForValueType<AABB>
{
public:
    static const char* GetTypeString(const void* = nullptr) { return "AABB"; }
    template <class TransferFunction>
    static void Transfer(AABB& box, TransferFunction& transfer)
    {
        // Both members are transferred as values with traits of their own, so each becomes a
        // nested node and not three loose floats.
        transfer.Transfer(box.m_Center, "m_Center");
        transfer.Transfer(box.m_Extent, "m_Extent");
    }
};

// Row by row ("e00", "e01", ...), the transpose of the column-major memory.
template <>
class SerializeTraits<Matrix4x4f> : public SerializeTraitsBaseForValueType<Matrix4x4f>
{
public:
    // Replaces the base's true. A block copy would put the columns into the stream where the rows
    // belong and so store the transpose.
    static constexpr bool kIsPlainData = false;
    static const char* GetTypeString(const void* = nullptr) { return "Matrix4x4f"; }
    template <class TransferFunction>
    static void Transfer(Matrix4x4f& m, TransferFunction& transfer)
    {
        static const char* const kNames[16] = {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
                                               "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33"};
        // Row 1, column 2 uses name 1 * 4 + 2 = 6, "e12". Get has to give access to the element
        // itself, since the same loop fills the matrix when reading.
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                transfer.Transfer(m.Get(row, column), kNames[row * 4 + column]);
    }
};

// 27 floats "sh[ 0]" to "sh[26]" (a blank before the one-digit indices), in
// memory order.
template <>
class SerializeTraits<SphericalHarmonicsL2> : public SerializeTraitsBaseForValueType<SphericalHarmonicsL2>
{
public:
    static const char* GetTypeString(const void* = nullptr) { return "SphericalHarmonicsL2"; }
    template <class TransferFunction>
    static void Transfer(SphericalHarmonicsL2& value, TransferFunction& transfer)
    {
        // The blank is part of the stored name: a reader that matches fields by name finds "sh[
        // 3]" but not "sh[3]".
        static const char* const kNames[27] = {
            "sh[ 0]", "sh[ 1]", "sh[ 2]", "sh[ 3]", "sh[ 4]", "sh[ 5]", "sh[ 6]", "sh[ 7]", "sh[ 8]",
            "sh[ 9]", "sh[10]", "sh[11]", "sh[12]", "sh[13]", "sh[14]", "sh[15]", "sh[16]", "sh[17]",
            "sh[18]", "sh[19]", "sh[20]", "sh[21]", "sh[22]", "sh[23]", "sh[24]", "sh[25]", "sh[26]"};
        // The table has 27 names, so kFloatCount must not exceed that. As the floats go out in
        // memory order, the plain-data promise of the base still holds.
        for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
            transfer.Transfer(value.sh[i], kNames[i]);
    }
};
