/*
 * Compares and hashes the bone influences of a vertex and ties their layout to the engine's
 * BoneInfluence. Two notions of equality live side by side: the operators compare the weights as a
 * Vector4, while Equals and GetHashCode work on each weight by itself.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/BoneWeight.h"

#include "LudraEngine/ValueHash.h"
#include "LudraEngine/Vector4.h"
#include "Runtime/Mesh/BoneInfluence.h"

namespace LudraEngine
{
// Checks the total size and where the indices begin. The order inside the group of weights and the
// group of indices has to be kept in step by hand.
static_assert(sizeof(BoneWeight) == sizeof(BoneInfluence) &&
              offsetof(BoneWeight, m_BoneIndex0) == offsetof(BoneInfluence, boneIndex));

namespace
{
// Packs the weights so that op_Equality can borrow Vector4's comparison.
Vector4 Weights(const BoneWeight& b)
{
    return {b.m_Weight0, b.m_Weight1, b.m_Weight2, b.m_Weight3};
}
bool SameIndices(const BoneWeight& l, const BoneWeight& r)
{
    return l.m_BoneIndex0 == r.m_BoneIndex0 && l.m_BoneIndex1 == r.m_BoneIndex1 && l.m_BoneIndex2 == r.m_BoneIndex2 &&
           l.m_BoneIndex3 == r.m_BoneIndex3;
}
}  // namespace

bool BoneWeight::op_Equality(BoneWeight lhs, BoneWeight rhs)
{
    return SameIndices(lhs, rhs) && Weights(lhs) == Weights(rhs);
}
bool BoneWeight::op_Inequality(BoneWeight lhs, BoneWeight rhs)
{
    return !op_Equality(lhs, rhs);
}
bool BoneWeight::Equals(System::Object* other) const
{
    // The class must match exactly before the box is opened, as Unbox is told to read a
    // BoneWeight.
    if (other == nullptr || other->GetKeltoClass() != KeltoStaticClass())
        return false;
    const BoneWeight& o = *Kelto::Unbox<BoneWeight>(other);
    return SameIndices(*this, o) && value::Same(m_Weight0, o.m_Weight0) && value::Same(m_Weight1, o.m_Weight1) &&
           value::Same(m_Weight2, o.m_Weight2) && value::Same(m_Weight3, o.m_Weight3);
}
int32_t BoneWeight::GetHashCode() const
{
    using value::Hash;
    using value::Shl;
    using value::Shr;
    // The differing shifts make the position of a value count. Indices 1, 2, 4 and 8 contribute 1
    // ^ 8 ^ 1 ^ 4 = 12 before the weights are mixed in.
    return m_BoneIndex0 ^ Shl(m_BoneIndex1, 2) ^ Shr(m_BoneIndex2, 2) ^ Shr(m_BoneIndex3, 1) ^ Shl(Hash(m_Weight0), 5) ^
           Shl(Hash(m_Weight1), 4) ^ Shr(Hash(m_Weight2), 4) ^ Shr(Hash(m_Weight3), 3);
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::BoneWeight)
