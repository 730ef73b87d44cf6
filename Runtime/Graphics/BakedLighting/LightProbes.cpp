/*
 * Loads, checks and queries the baked light probes. Data comes in through Transfer or
 * SetBakedData, and both end in DropInconsistentData, which keeps it whole or empties the object;
 * the queries index cells and probe sets on the strength of that check. A lookup by position walks
 * to a cell, blends its corner probes in linear space and converts the sum once if the active
 * space is gamma. Realtime coefficients are a borrowed array, linked after the baked data is set
 * and unlinked when SetBakedData replaces it. The two lookups by hash are binary searches and
 * depend on sorted tables.
 */
#include "Runtime/Graphics/BakedLighting/LightProbes.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Core/RenderStateVersion.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Serialize/SerializeHash128.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Utilities/LogAssert.h"

// Must stay above the Transfer templates that reach a matrix: a specialization has to be declared
// before its first use.
template <>
class SerializeTraits<Matrix3x4f> : public SerializeTraitsBaseForValueType<Matrix3x4f>
{
public:
    static const char* GetTypeString(const void* = nullptr) { return "Matrix3x4f"; }
    template <class TransferFunction>
    static void Transfer(Matrix3x4f& matrix, TransferFunction& transfer)
    {
        static const char* const kNames[12] = {"e00", "e01", "e02", "e03", "e10", "e11",
                                               "e12", "e13", "e20", "e21", "e22", "e23"};
        // The matrix is stored as twelve named floats, not as an array: row 1, column 2 takes name
        // 1 · 4 + 2 = 6, "e12".
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                transfer.Transfer(matrix.m[row][column], kNames[row * 4 + column]);
    }
};

// The same calls serve reading and writing, so their names and order make up the stored form. Each
// array element is a field of its own, with the brackets as part of its name.
template <class TransferFunction>
void Tetrahedron::Transfer(TransferFunction& transfer)
{
    static const char* const kIndices[4] = {"indices[0]", "indices[1]", "indices[2]", "indices[3]"};
    static const char* const kNeighbors[4] = {"neighbors[0]", "neighbors[1]", "neighbors[2]", "neighbors[3]"};
    for (int i = 0; i < 4; ++i)
        transfer.Transfer(indices[i], kIndices[i]);
    for (int i = 0; i < 4; ++i)
        transfer.Transfer(neighbors[i], kNeighbors[i]);
    transfer.Transfer(matrix, "matrix");
}

template <class TransferFunction>
void ProbeSetIndex::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Hash, "m_Hash");
    transfer.Transfer(m_Offset, "m_Offset");
    transfer.Transfer(m_Size, "m_Size");
}

template <class TransferFunction>
void ProbeSetTetrahedralization::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Tetrahedra, "m_Tetrahedra");
    transfer.Transfer(m_HullRays, "m_HullRays");
}

// Nothing is checked here: the invariants are tested by LightProbes::Transfer after a read, so a
// caller that reads this struct directly gets the data as stored.
template <class TransferFunction>
void LightProbeData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Tetrahedralization, "m_Tetrahedralization");
    transfer.Transfer(m_ProbeSets, "m_ProbeSets");
    transfer.Transfer(m_Positions, "m_Positions");
    // Kept as the stored, sorted array of pairs: lookups halve it.
    transfer.TransferWithTypeString(m_NonTetrahedralizedProbeSetIndexMap, "m_NonTetrahedralizedProbeSetIndexMap",
                                    "map");
}

namespace
{
// The sign is tested before the cast, so a negative index never turns into a large unsigned one; a
// count of 0 admits no index.
bool IsIndexBelow(int32_t index, size_t count)
{
    return index >= 0 && size_t(index) < count;
}

// The first broken invariant, or null.
const char* FindProbeDataFault(const LightProbeData& data, size_t coefficientCount)
{
    const size_t positions = data.m_Positions.size();
    const size_t cells = data.m_Tetrahedralization.m_Tetrahedra.size();
    const size_t rays = data.m_Tetrahedralization.m_HullRays.size();
    if (coefficientCount != positions)
        return "the baked coefficients do not match the probe positions";
    for (const Tetrahedron& cell : data.m_Tetrahedralization.m_Tetrahedra)
    {
        // In an outer cell indices[3] holds the kind of polynomial, not a probe.
        const int corners = cell.IsOuter() ? 3 : 4;
        for (int i = 0; i < corners; ++i)
        {
            if (!IsIndexBelow(cell.indices[i], positions))
                return "a cell corner names no probe";
            // The rays are indexed by probe but may be fewer than the positions, so a corner valid
            // for one array still has to be tested against the other.
            if (cell.IsOuter() && !IsIndexBelow(cell.indices[i], rays))
                return "an outer cell corner has no hull ray";
        }
        // All four neighbours are checked for outer cells too, since the walk can leave by any
        // face and uses the neighbour as an index without a test.
        for (int32_t neighbor : cell.neighbors)
        {
            if (!IsIndexBelow(neighbor, cells))
                return "a cell neighbour names no cell";
        }
    }
    for (const ProbeSetIndex& set : data.m_ProbeSets)
    {
        // Both values are widened before the addition: offset 2147483647 with size 1 would
        // overflow an int32_t. An empty set that starts right at the end of the positions passes.
        if (set.m_Offset < 0 || set.m_Size < 0 || size_t(set.m_Offset) + size_t(set.m_Size) > positions)
            return "a probe set lies outside the probes";
    }
    const auto& map = data.m_NonTetrahedralizedProbeSetIndexMap;
    for (size_t i = 0; i < map.size(); ++i)
    {
        if (!IsIndexBelow(map[i].second, data.m_ProbeSets.size()))
            return "the probe set map names no probe set";
        // Equal neighbouring hashes pass; only a descending pair breaks the order that the binary
        // search needs.
        if (i > 0 && map[i].first < map[i - 1].first)
            return "the probe set map is not sorted";
    }
    return nullptr;
}

bool IsGammaSpace()
{
    return Texture::GetActiveColorSpace() == kGammaColorSpace;
}
}  // namespace

LightProbes::LightProbes(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}

template <class TransferFunction>
void LightProbes::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The asset refers to no objects.
    if constexpr (std::is_same_v<TransferFunction, RemapPPtrTransfer>)
        return;
    transfer.Transfer(m_Data, "m_Data");
    transfer.Transfer(m_BakedCoefficients, "m_BakedCoefficients");
    // Runs once both fields are in, because the check compares the number of coefficients with the
    // number of positions.
    if constexpr (TransferFunction::kIsReading)
        DropInconsistentData();
}
const ObjectTransferRedirects<LightProbes> LightProbes::kTransferRedirects;
// Tests and tools write and read the data's stored form directly.
template void LightProbeData::Transfer(StreamedBinaryWrite<false>&);
// The template bodies are in this source file, so other translation units can link only to the
// instantiations made here.
template void LightProbeData::Transfer(StreamedBinaryRead<false>&);

bool LightProbes::DropInconsistentData()
{
    // New data: what probe-lit renderers are drawn with may change.
    MarkRenderStateChanged();
    // The fault is a string literal, so it does not depend on the data that is cleared below.
    const char* fault = FindProbeDataFault(m_Data, m_BakedCoefficients.size());
    if (fault == nullptr)
        return true;
    ErrorStringObject(std::string("Light probes '") + GetName() + "' hold no probes: " + fault, GetInstanceID());
    // The empty state keeps the invariants itself, with zero coefficients for zero positions. The
    // pending sets and the realtime link go as well, as they belonged to the probes just dropped.
    m_Data = LightProbeData();
    m_BakedCoefficients.clear();
    m_PendingProbeSets.clear();
    m_RealtimeCoefficients = nullptr;
    return false;
}

bool LightProbes::SetBakedData(LightProbeData data, dynamic_array<SphericalHarmonicsL2> coefficients)
{
    m_Data = std::move(data);
    m_BakedCoefficients = std::move(coefficients);
    // The linked array was matched to the old number of positions, so it is let go even when the
    // new data is accepted; the caller has to attach one again.
    m_RealtimeCoefficients = nullptr;
    return DropInconsistentData();
}

// Overwrites `out` rather than adding to it. An index past both arrays gives zero harmonics and
// still returns true.
bool LightProbes::GetCombinedProbe(unsigned index, float realtimeWeight, SphericalHarmonicsL2& out) const
{
    if (index < m_BakedCoefficients.size())
        out = m_BakedCoefficients[index];
    else
        out.SetZero();
    // The array's size is tested at each call, as it belongs to someone else and may have changed
    // since it was attached.
    if (m_RealtimeCoefficients != nullptr && index < m_RealtimeCoefficients->size())
        out.AddWeighted((*m_RealtimeCoefficients)[index], realtimeWeight);
    return true;
}

bool LightProbes::GetCombinedProbeInActiveSpace(unsigned index, float realtimeWeight, SphericalHarmonicsL2& out) const
{
    // The sum is formed in linear space first and converted after, so baked and realtime light are
    // added before the gamma curve.
    GetCombinedProbe(index, realtimeWeight, out);
    if (IsGammaSpace())
        out.LinearToGammaSpace();
    return true;
}

// `cell` must be a valid index, as it is used without a test. The conversion at the end covers
// whatever `out` already held, so a caller that wants the blend alone clears it first.
void LightProbes::InterpolateLightProbeCoefficients(int32_t cell, const Vector4f& weights, float realtimeWeight,
                                                    SphericalHarmonicsL2& out) const
{
    const Tetrahedron& tetrahedron = m_Data.m_Tetrahedralization.m_Tetrahedra[cell];
    const int corners = tetrahedron.IsOuter() ? 3 : 4;
    if (m_RealtimeCoefficients == nullptr)
    {
        // The combined probe is the baked one: added in place, not copied.
        for (int i = 0; i < corners; ++i)
        {
            // A negative index becomes a huge unsigned value and fails the size test, so that
            // corner is skipped.
            const unsigned index = unsigned(tetrahedron.indices[i]);
            if (index < m_BakedCoefficients.size())
                out.AddWeighted(m_BakedCoefficients[index], weights[i]);
        }
    }
    else
    {
        SphericalHarmonicsL2 probe;
        for (int i = 0; i < corners; ++i)
        {
            // Takes the linear version, not GetCombinedProbeInActiveSpace, which would convert
            // each probe and then the sum again. `probe` is overwritten on each pass and needs no
            // clearing.
            GetCombinedProbe(unsigned(tetrahedron.indices[i]), realtimeWeight, probe);
            out.AddWeighted(probe, weights[i]);
        }
    }
    if (IsGammaSpace())
        out.LinearToGammaSpace();
}

void LightProbes::GetInterpolatedLightProbe(const Vector3f& position, float realtimeWeight, int32_t& cell,
                                            Vector4f& weights, float& t, SphericalHarmonicsL2& out) const
{
    // Cleared first, so each path that blends nothing leaves zero harmonics.
    out.SetZero();
    const size_t cells = m_Data.m_Tetrahedralization.m_Tetrahedra.size();
    // This return leaves `t` as the caller had it.
    if (cells == 0 || m_Data.m_Positions.empty())
    {
        cell = -1;
        weights = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    int32_t steps = 0;
    m_Data.GetLightProbeInterpolationWeights(position, cell, weights, t, steps);
    // A degenerate cell's weights are NaN: nothing is blended from it.
    const bool finite = !std::isnan(weights.x) && !std::isnan(weights.y) && !std::isnan(weights.z) &&
                        !std::isnan(weights.w);
    // A walk that ended by ping-pong or at its step bound can hand over negative weights; they are
    // blended as they are.
    if (IsIndexBelow(cell, cells) && finite)
        InterpolateLightProbeCoefficients(cell, weights, realtimeWeight, out);
}

std::pair<int32_t, int32_t> LightProbes::GetNonTetrahedralizedProbeSetIndexOffsetAndSize(const Hash128& hash) const
{
    const auto& map = m_Data.m_NonTetrahedralizedProbeSetIndexMap;
    auto it = std::lower_bound(map.begin(), map.end(), hash,
                               [](const HashPair<int32_t>& entry, const Hash128& key) { return entry.first < key; });
    // lower_bound gives the first entry not below the hash, which may be a larger one: with hashes
    // 2 and 5, a search for 4 lands on 5 and must be turned down.
    if (it == map.end() || it->first != hash)
        return {-1, 0};
    // Needs no range test, since the map's indices were checked when the data came in.
    const ProbeSetIndex& set = m_Data.m_ProbeSets[size_t(it->second)];
    return {set.m_Offset, set.m_Size};
}

// Replaces the earlier table. The sort is what GetPendingCoefficientsOffset relies on; it is not
// stable, so which of several sets with equal hashes is found is not fixed.
void LightProbes::SetPendingData(const dynamic_array<ProbeSetIndex>& probeSets)
{
    m_PendingProbeSets.clear();
    for (const ProbeSetIndex& set : probeSets)
        m_PendingProbeSets.push_back(HashPair<ProbeSetIndex>{set.m_Hash, set});
    std::sort(m_PendingProbeSets.begin(), m_PendingProbeSets.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
}

// Works on the table passed in, which must be sorted by hash. Offsets in checked data are never
// negative, so −1 can only mean a missing hash.
int32_t LightProbes::GetPendingCoefficientsOffset(const PendingTable& table, const Hash128& hash)
{
    auto it = std::lower_bound(table.begin(), table.end(), hash,
                               [](const auto& entry, const Hash128& key) { return entry.first < key; });
    if (it == table.end() || it->first != hash)
        return -1;
    return it->second.m_Offset;
}

// Keeps the pointer, not a copy. With 4 probes an array of 3 is passed over without a message, yet
// the render state is marked as changed even then.
void LightProbes::SetRealtimeCoefficients(const dynamic_array<SphericalHarmonicsL1>* coefficients)
{
    MarkRenderStateChanged();
    if (coefficients == nullptr)
        m_RealtimeCoefficients = nullptr;
    else if (coefficients->size() == m_Data.m_Positions.size())
        m_RealtimeCoefficients = coefficients;
}

void LightProbes::RegisterClass()
{
    RegisterObjectClass<LightProbes>("LightProbes", false);
}

// Passes LightProbes::RegisterClass on as a callback and does not call it here.
void RegisterClass_LightProbes()
{
    RegisterInitializeClassCallback(ClassID_LightProbes, &LightProbes::RegisterClass, nullptr, nullptr, nullptr);
}
