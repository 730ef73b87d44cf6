// The per-renderer probe lookup: 10,000 renderers that move a little every
// frame in a field of 1,000 probes (a 10 × 10 × 10 grid, six cells a cube,
// with the outer cells over the hull), each walking from the cell it was
// found in last and blending that cell's probes. The anchor is the same
// blend with the cell already known: one 3×3 product for the weights and
// four weighted adds of the baked probes, on the same positions in the same
// order, with the cells looked up before timing. Target: within 1.5× of it.
//
// Measured on the shared 8-core build machine (RelWithDebInfo, core 6 or 7,
// medians of 5 to 7): at a load average of about 35 to 40 the walk and
// blend took 1.21 to 1.52 ms of CPU per 10,000 renderers against 0.72 to
// 1.12 ms for the anchor (1.3× to 1.7×, the load swinging between runs). By
// instructions (callgrind, the field's set-up subtracted) the lookup costs
// 1.23× the anchor; the blend's four weighted adds are most of both.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Graphics/BakedLighting/LightProbes.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
constexpr int kGrid = 10;
constexpr int kRenderers = 10000;
constexpr int kFrames = 8;

int ProbeAt(int x, int y, int z)
{
    return (z * kGrid + y) * kGrid + x;
}

bool Invert(const Vector3f c[3], Matrix3x4f& out)
{
    // Columns c0, c1, c2; the inverse's rows are the cofactor cross products.
    const Vector3f r0 = Cross(c[1], c[2]), r1 = Cross(c[2], c[0]), r2 = Cross(c[0], c[1]);
    const float det = Dot(c[0], r0);
    if (std::fabs(det) < 1e-12f)
        return false;
    const Vector3f rows[3] = {r0 / det, r1 / det, r2 / det};
    for (int r = 0; r < 3; ++r)
    {
        out.m[r][0] = rows[r].x;
        out.m[r][1] = rows[r].y;
        out.m[r][2] = rows[r].z;
        out.m[r][3] = 0.0f;
    }
    return true;
}

// The grid's tetrahedralization: six cells along each cube's diagonal, then
// one quadratic outer cell (t = 0) over every hull face.
LightProbeData MakeField()
{
    LightProbeData data;
    for (int z = 0; z < kGrid; ++z)
        for (int y = 0; y < kGrid; ++y)
            for (int x = 0; x < kGrid; ++x)
                data.m_Positions.push_back(Vector3f(float(x), float(y), float(z)));
    const Vector3f centre(0.5f * (kGrid - 1), 0.5f * (kGrid - 1), 0.5f * (kGrid - 1));
    for (const Vector3f& p : data.m_Positions)
        data.m_Tetrahedralization.m_HullRays.push_back(p - centre);

    auto& cells = data.m_Tetrahedralization.m_Tetrahedra;
    const int axes[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (int z = 0; z + 1 < kGrid; ++z)
        for (int y = 0; y + 1 < kGrid; ++y)
            for (int x = 0; x + 1 < kGrid; ++x)
                for (const auto& order : axes)
                {
                    int at[3] = {x, y, z};
                    int corner[4];
                    corner[0] = ProbeAt(at[0], at[1], at[2]);
                    for (int k = 0; k < 3; ++k)
                    {
                        ++at[order[k]];
                        corner[k + 1] = ProbeAt(at[0], at[1], at[2]);
                    }
                    Tetrahedron cell{};
                    std::copy(corner, corner + 4, cell.indices);
                    const Vector3f& p3 = data.m_Positions[size_t(corner[3])];
                    const Vector3f columns[3] = {data.m_Positions[size_t(corner[0])] - p3,
                                                 data.m_Positions[size_t(corner[1])] - p3,
                                                 data.m_Positions[size_t(corner[2])] - p3};
                    Invert(columns, cell.matrix);
                    std::fill(cell.neighbors, cell.neighbors + 4, -1);
                    cells.push_back(cell);
                }

    // Faces by their sorted corners: matched pairs are inner neighbours, the
    // rest lie on the hull and get an outer cell.
    std::map<std::array<int, 3>, std::pair<int, int>> faces;
    const size_t innerCount = cells.size();
    for (size_t c = 0; c < innerCount; ++c)
        for (int f = 0; f < 4; ++f)
        {
            std::array<int, 3> key;
            for (int i = 0, k = 0; i < 4; ++i)
                if (i != f)
                    key[size_t(k++)] = cells[c].indices[i];
            std::sort(key.begin(), key.end());
            auto [it, added] = faces.emplace(key, std::make_pair(int(c), f));
            if (!added)
            {
                cells[c].neighbors[f] = it->second.first;
                cells[size_t(it->second.first)].neighbors[it->second.second] = int(c);
                faces.erase(it);
            }
        }
    std::map<std::pair<int, int>, std::pair<int, int>> edges;
    for (const auto& [key, owner] : faces)
    {
        const Tetrahedron& inner = cells[size_t(owner.first)];
        const Vector3f& opposite = data.m_Positions[size_t(inner.indices[owner.second])];
        int a = key[0], b = key[1], c = key[2];
        const Vector3f& pa = data.m_Positions[size_t(a)];
        if (Dot(Cross(data.m_Positions[size_t(c)] - pa, data.m_Positions[size_t(b)] - pa), opposite - pa) > 0.0f)
            std::swap(b, c);
        Tetrahedron outer{};
        const int corners[4] = {a, b, c, -2};
        std::copy(corners, corners + 4, outer.indices);
        outer.neighbors[3] = owner.first;
        const int outerIndex = int(cells.size());
        cells[size_t(owner.first)].neighbors[owner.second] = outerIndex;
        for (int i = 0; i < 3; ++i)
        {
            const int u = std::min(corners[(i + 1) % 3], corners[(i + 2) % 3]);
            const int v = std::max(corners[(i + 1) % 3], corners[(i + 2) % 3]);
            auto [it, added] = edges.emplace(std::make_pair(u, v), std::make_pair(outerIndex, i));
            if (!added)
            {
                outer.neighbors[i] = it->second.first;
                cells[size_t(it->second.first)].neighbors[it->second.second] = outerIndex;
                edges.erase(it);
            }
        }
        cells.push_back(outer);
    }
    return data;
}

struct Field
{
    LightProbes* probes = nullptr;
    std::vector<Vector3f> positions;  // kFrames × kRenderers, frame-major
    std::vector<int32_t> cells;       // the cell of each position
};

const Field& GetField()
{
    static Field field = [] {
        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        RegisterClass_LightProbes();
        RegisterAllClasses();
        Object::InitializeAllClasses();
        Field f;
        f.probes =
            static_cast<LightProbes*>(Object::Produce(ClassID_LightProbes, 0, kMemBaseObject, kCreateAndRegister));
        dynamic_array<SphericalHarmonicsL2> coefficients;
        coefficients.resize_initialized(size_t(kGrid * kGrid * kGrid));
        for (size_t p = 0; p < coefficients.size(); ++p)
            for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
                coefficients[p].sh[i] = float((p * 31 + size_t(i) * 7) % 97) * 0.01f;
        if (!f.probes->SetBakedData(MakeField(), std::move(coefficients)))
            std::abort();
        // Start points spread through the field; each frame moves 0.05 along
        // a direction of the renderer's own.
        uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return float(seed >> 8) / float(1u << 24);
        };
        std::vector<Vector3f> start(kRenderers), step(kRenderers);
        for (int r = 0; r < kRenderers; ++r)
        {
            start[size_t(r)] = Vector3f(0.5f + next() * 8.0f, 0.5f + next() * 8.0f, 0.5f + next() * 8.0f);
            step[size_t(r)] = Vector3f(next() - 0.5f, next() - 0.5f, next() - 0.5f) * 0.1f;
        }
        for (int frame = 0; frame < kFrames; ++frame)
            for (int r = 0; r < kRenderers; ++r)
                f.positions.push_back(start[size_t(r)] + step[size_t(r)] * float(frame));
        std::vector<int32_t> remembered(kRenderers, -1);
        for (int frame = 0; frame < kFrames; ++frame)
            for (int r = 0; r < kRenderers; ++r)
            {
                Vector4f weights;
                float t = 0.0f;
                int32_t steps = 0;
                int32_t& cell = remembered[size_t(r)];
                f.probes->GetData().GetLightProbeInterpolationWeights(f.positions[size_t(frame * kRenderers + r)],
                                                                      cell, weights, t, steps);
                f.cells.push_back(cell);
            }
        return f;
    }();
    return field;
}

void BM_WalkFromTheRememberedCellThenBlend(benchmark::State& state)
{
    const Field& field = GetField();
    std::vector<int32_t> remembered(field.cells.end() - kRenderers, field.cells.end());
    int frame = 0;
    for (auto _ : state)
    {
        const Vector3f* positions = field.positions.data() + size_t(frame) * kRenderers;
        for (int r = 0; r < kRenderers; ++r)
        {
            Vector4f weights;
            float t = 0.0f;
            SphericalHarmonicsL2 out;
            field.probes->GetInterpolatedLightProbe(positions[r], 1.0f, remembered[size_t(r)], weights, t, out);
            benchmark::DoNotOptimize(out);
        }
        frame = (frame + 1) % kFrames;
    }
    state.SetItemsProcessed(state.iterations() * kRenderers);
}
BENCHMARK(BM_WalkFromTheRememberedCellThenBlend)->Unit(benchmark::kMicrosecond);

void BM_BlendWithTheCellGiven(benchmark::State& state)
{
    const Field& field = GetField();
    const auto& cells = field.probes->GetData().m_Tetrahedralization.m_Tetrahedra;
    const auto& positions = field.probes->GetData().m_Positions;
    const auto& baked = field.probes->GetBakedCoefficients();
    int frame = 0;
    for (auto _ : state)
    {
        const size_t base = size_t(frame) * kRenderers;
        for (int r = 0; r < kRenderers; ++r)
        {
            const Tetrahedron& cell = cells[size_t(field.cells[base + size_t(r)])];
            const Vector3f v = field.positions[base + size_t(r)] - positions[size_t(cell.indices[3])];
            const Matrix3x4f& m = cell.matrix;
            const float w0 = m.m[0][0] * v.x + m.m[0][1] * v.y + m.m[0][2] * v.z;
            const float w1 = m.m[1][0] * v.x + m.m[1][1] * v.y + m.m[1][2] * v.z;
            const float w2 = m.m[2][0] * v.x + m.m[2][1] * v.y + m.m[2][2] * v.z;
            const float weights[4] = {w0, w1, w2, ((1.0f - w0) - w1) - w2};
            SphericalHarmonicsL2 out;
            out.SetZero();
            for (int i = 0; i < 4; ++i)
                out.AddWeighted(baked[size_t(cell.indices[i])], weights[i]);
            benchmark::DoNotOptimize(out);
        }
        frame = (frame + 1) % kFrames;
    }
    state.SetItemsProcessed(state.iterations() * kRenderers);
}
BENCHMARK(BM_BlendWithTheCellGiven)->Unit(benchmark::kMicrosecond);
}  // namespace
