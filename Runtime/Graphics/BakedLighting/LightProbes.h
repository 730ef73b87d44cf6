// The baked light probes of a scene (class 258): probe positions with their
// harmonics, the tetrahedralization that the interpolation walks, and the
// probe sets (runs of consecutive probes named by a hash) that the realtime
// GI runtime addresses.
//
// Invariants of a loaded asset, checked whenever data comes in (a reader or
// SetBakedData); data that breaks one is dropped whole, so no walk or lookup
// ever leaves its arrays:
// - every corner of an inner cell, and the first three of an outer cell
//   (indices[3] < 0), name a probe position;
// - every neighbour names a cell;
// - every corner of an outer cell has a hull ray;
// - there are as many baked coefficient sets as positions;
// - every probe set lies inside the positions, and the non-tetrahedralized
//   map is sorted by hash and names probe sets.
#pragma once

#include <cstdint>
#include <utility>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Math/SphericalHarmonicsL2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Utilities/Hash128.h"

// Three rows of four; stored row by row as "e00" ... "e23", as held.
struct Matrix3x4f
{
    float m[3][4];
};

// One cell of the tetrahedralization. Inner cell: the matrix's 3×3 part is
// the inverse of the matrix with columns p0 − p3, p1 − p3, p2 − p3. Outer
// cell (a hull triangle extruded along its corners' hull rays): indices[3]
// is −1 for a cubic, another negative value for a quadratic, and the matrix
// rows give the polynomial's coefficients as affine functions of the point;
// neighbors[3] is the inner cell behind the hull triangle.
struct Tetrahedron
{
    int32_t indices[4];
    int32_t neighbors[4];
    Matrix3x4f matrix;

    bool IsOuter() const { return indices[3] < 0; }
    static const char* GetTypeString() { return "Tetrahedron"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct ProbeSetIndex
{
    Hash128 m_Hash;
    int32_t m_Offset = 0;
    int32_t m_Size = 0;

    static const char* GetTypeString() { return "ProbeSetIndex"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// An entry of a map from hash to a value, stored as a "pair".
template <class Value>
struct HashPair
{
    Hash128 first;
    Value second;

    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

struct ProbeSetTetrahedralization
{
    dynamic_array<Tetrahedron> m_Tetrahedra;
    // Indexed by probe; only the entries of hull probes are read.
    dynamic_array<Vector3f> m_HullRays;

    static const char* GetTypeString() { return "ProbeSetTetrahedralization"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct LightProbeData
{
    ProbeSetTetrahedralization m_Tetrahedralization;
    dynamic_array<ProbeSetIndex> m_ProbeSets;
    dynamic_array<Vector3f> m_Positions;
    // Sorted by hash: the entry of m_ProbeSets for sets read by index only.
    dynamic_array<HashPair<int32_t>> m_NonTetrahedralizedProbeSetIndexMap;

    unsigned GetNumProbes() const { return unsigned(m_Positions.size()); }

    // Walks from `cell` (a hint; out of range starts at 0) to the cell that
    // holds `position`. `t` is written only when an outer cell is evaluated;
    // `steps` counts the moves.
    void GetLightProbeInterpolationWeights(const Vector3f& position, int32_t& cell, Vector4f& weights, float& t,
                                           int32_t& steps) const;

    static const char* GetTypeString() { return "LightProbeData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// The weights of a point in the outer cell over hull triangle (a, b, c):
// (0, 0, 0, −1) with t = the orientation value when the point lies behind
// the triangle, else the barycentrics in the triangle extruded by t, w3 = 0.
void GetBarycentricCoordinatesForOuterCell(const Vector3f* const corners[3], const dynamic_array<Vector3f>& hullRays,
                                           const Vector3f& position, const Tetrahedron& cell, Vector4f& weights,
                                           float& t);

class LightProbes final : public NamedObject
{
public:
    static constexpr int32_t kClassID = ClassID_LightProbes;
    using Super = NamedObject;
    static void RegisterClass();
    static const ObjectTransferRedirects<LightProbes> kTransferRedirects;

    // Probe sets by hash, sorted; equal hashes are kept.
    using PendingTable = dynamic_array<HashPair<ProbeSetIndex>>;

    LightProbes(MemLabelId label, ObjectCreationMode mode);
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Takes the data when it keeps the invariants above; otherwise logs
    // once, holds no probes and returns false.
    bool SetBakedData(LightProbeData data, dynamic_array<SphericalHarmonicsL2> coefficients);
    const LightProbeData& GetData() const { return m_Data; }
    const dynamic_array<SphericalHarmonicsL2>& GetBakedCoefficients() const { return m_BakedCoefficients; }

    // The baked entry (zero past the baked ones) plus the realtime entry
    // times `realtimeWeight` when an attached array covers the index.
    bool GetCombinedProbe(unsigned index, float realtimeWeight, SphericalHarmonicsL2& out) const;
    // The same, in gamma space when the active colour space is gamma.
    bool GetCombinedProbeInActiveSpace(unsigned index, float realtimeWeight, SphericalHarmonicsL2& out) const;

    // Adds the cell's probes (three for an outer cell) by `weights` to `out`,
    // then converts the sum to gamma space when the active space is gamma.
    void InterpolateLightProbeCoefficients(int32_t cell, const Vector4f& weights, float realtimeWeight,
                                           SphericalHarmonicsL2& out) const;
    // The harmonics at `position`: walks from the hint in `cell` and blends
    // the found cell. Without cells: cell −1, zero weights, zero harmonics;
    // a cell with NaN weights (degenerate) blends nothing either.
    void GetInterpolatedLightProbe(const Vector3f& position, float realtimeWeight, int32_t& cell, Vector4f& weights,
                                   float& t, SphericalHarmonicsL2& out) const;

    // (offset, size) of the set of a non-tetrahedralized hash; (−1, 0) when
    // the hash is not mapped.
    std::pair<int32_t, int32_t> GetNonTetrahedralizedProbeSetIndexOffsetAndSize(const Hash128& hash) const;

    void ApplyFromSceneLoad() { SetPendingData(m_Data.m_ProbeSets); }
    void SetPendingData(const dynamic_array<ProbeSetIndex>& probeSets);
    const PendingTable& GetPendingData() const { return m_PendingProbeSets; }
    // The offset of the hash's set; −1 when the table lacks it.
    static int32_t GetPendingCoefficientsOffset(const PendingTable& table, const Hash128& hash);

    // Null detaches; an array is attached only when it has one entry per
    // probe position, otherwise the earlier link stays. The runtime that owns
    // the array detaches it before freeing it.
    void SetRealtimeCoefficients(const dynamic_array<SphericalHarmonicsL1>* coefficients);
    const dynamic_array<SphericalHarmonicsL1>* GetRealtimeCoefficients() const { return m_RealtimeCoefficients; }

private:
    // False (and logged, and emptied) when the data breaks an invariant.
    bool DropInconsistentData();

    LightProbeData m_Data;
    PendingTable m_PendingProbeSets;
    dynamic_array<SphericalHarmonicsL2> m_BakedCoefficients;
    const dynamic_array<SphericalHarmonicsL1>* m_RealtimeCoefficients = nullptr;
};

namespace LightProbeUtils
{
// Weights of `point` for the corners of `triangle`, from the projection
// onto the plane of the two axes the normal leans on least.
Vector3f BarycentricCoordinates3DTriangle(const Vector3f triangle[3], const Vector3f& point);
}  // namespace LightProbeUtils

void RegisterClass_LightProbes();
