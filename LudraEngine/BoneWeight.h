// The four bone influences of one skinned-mesh vertex, in the engine's
// per-vertex layout (four weights, then four bone indices).
#pragma once

#include "Runtime/Kelto/System/Object.h"

namespace LudraEngine
{
// A plain value of four weight and index pairs: m_Weight0 belongs to m_BoneIndex0, and so on by
// number. The order of the fields is part of the contract with the engine, checked in
// BoneWeight.cpp.
struct BoneWeight
{
    // Only floats and integers are stored, which is what PointerFree declares. A member that
    // refers to a script object would make that option untrue.
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    // The weights come first; inserting a field before or among them shifts the indices and breaks
    // the layout check.
    KELTO_MEMBER(float, m_Weight0, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(float, m_Weight1, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(float, m_Weight2, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(float, m_Weight3, .Flags(Kelto::kFieldPrivate));
    // The indices follow the weights directly, in the same order.
    KELTO_MEMBER(int32_t, m_BoneIndex0, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, m_BoneIndex1, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, m_BoneIndex2, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, m_BoneIndex3, .Flags(Kelto::kFieldPrivate));

    // These accessors read and write the fields as they are. Nothing here normalises the weights,
    // so changing one leaves the other three and their sum to the caller.
    KELTO_PROPERTY_DECL(float, weight0, const { return m_Weight0; }, { m_Weight0 = value; })
    KELTO_PROPERTY_DECL(float, weight1, const { return m_Weight1; }, { m_Weight1 = value; })
    KELTO_PROPERTY_DECL(float, weight2, const { return m_Weight2; }, { m_Weight2 = value; })
    KELTO_PROPERTY_DECL(float, weight3, const { return m_Weight3; }, { m_Weight3 = value; })
    KELTO_PROPERTY_DECL(int32_t, boneIndex0, const { return m_BoneIndex0; }, { m_BoneIndex0 = value; })
    KELTO_PROPERTY_DECL(int32_t, boneIndex1, const { return m_BoneIndex1; }, { m_BoneIndex1 = value; })
    KELTO_PROPERTY_DECL(int32_t, boneIndex2, const { return m_BoneIndex2; }, { m_BoneIndex2 = value; })
    KELTO_PROPERTY_DECL(int32_t, boneIndex3, const { return m_BoneIndex3; }, { m_BoneIndex3 = value; })

    // Indices equal and weights equal as Vector4 (tolerant).
    KELTO_METHOD_DECL(static bool, op_Equality, (BoneWeight lhs, BoneWeight rhs));
    // The exact negation of op_Equality, so it is tolerant in the same way.
    KELTO_METHOD_DECL(static bool, op_Inequality, (BoneWeight lhs, BoneWeight rhs));
    // Indices equal and weights equal exactly.
    KELTO_METHOD_DECL(bool, Equals, (System::Object* other)) const;
    // Goes with Equals, not with the tolerant operator: two values that op_Equality accepts may
    // hash differently.
    KELTO_METHOD_DECL(int32_t, GetHashCode, ()) const;
};
}  // namespace LudraEngine
