#include "Runtime/Graphics/CameraFacing/LineBuilder.h"
#include "Runtime/Graphics/CameraFacing/LineBuildPaths.h"

#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Utilities/CpuFeatures.h"

DefaultMeshVertexFormat gLineVertexFormat(kLineVertexChannels);

ColorRGBA32 GradientColorAt(const ColorRGBA32* keys, float t)
{
    const uint32_t x = uint32_t(t * 262143.0f);
    const uint32_t k = x >> 16;
    const int f = int((x >> 8) & 0xFF);
    const ColorRGBA32& a = keys[k];
    const ColorRGBA32& b = keys[k < 4 ? k + 1 : 4];
    // Rounded towards minus infinity, so the blend never leaves [a, b].
    auto channel = [f](uint8_t from, uint8_t to) { return uint8_t(int(from) + (((int(to) - int(from)) * f) >> 8)); };
    return ColorRGBA32(channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a));
}

namespace
{
// ToColorRGBA32's rounding for one channel, inline in the loop.
inline uint8_t LineChannelToByte(float v)
{
    v = v < 0.0f ? 0.0f : v;
    return v >= 1.0f ? uint8_t(255) : uint8_t(v * 255.0f + 0.5f);
}

#if defined(__SSE2__)
// Four points a step with the scalar loop's operations in the scalar loop's
// order (no fused products), so every vertex is bit for bit the same. The
// points are read four at a time and turned into lanes, each block's camera
// positions carried into the next, and the two vertices of each point
// written as three whole rows. Blocks run from point first while the block
// after them exists; the scalar loop ends the line. Returns the first point
// left.

// Four packed points as lanes of x, y and z.
inline void LoadLinePoints(const Vector3f* p, __m128& x, __m128& y, __m128& z)
{
    const float* f = &p->x;
    const __m128 a = _mm_loadu_ps(f), b = _mm_loadu_ps(f + 4), c = _mm_loadu_ps(f + 8);
    x = _mm_shuffle_ps(a, _mm_shuffle_ps(b, c, _MM_SHUFFLE(1, 1, 2, 2)), _MM_SHUFFLE(2, 0, 3, 0));
    y = _mm_shuffle_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(0, 0, 1, 1)), _mm_shuffle_ps(b, c, _MM_SHUFFLE(2, 2, 3, 3)),
                       _MM_SHUFFLE(2, 0, 2, 0));
    z = _mm_shuffle_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(1, 1, 2, 2)), _mm_shuffle_ps(c, c, _MM_SHUFFLE(3, 3, 0, 0)),
                       _MM_SHUFFLE(2, 0, 2, 0));
}

// Lanes 1 to 3 of a, then lane 0 of b: the next point of each lane.
inline __m128 NextLane(__m128 a, __m128 b)
{
    return _mm_shuffle_ps(a, _mm_shuffle_ps(a, b, _MM_SHUFFLE(0, 0, 3, 3)), _MM_SHUFFLE(2, 0, 2, 1));
}

// The lanes folded into the box as the scalar loop compares.
inline float FoldLanes(const float* lanes, int n, float first, bool lower)
{
    float r = first;
    for (int k = 0; k < n; ++k)
        r = (lower ? lanes[k] < r : lanes[k] > r) ? lanes[k] : r;
    return r;
}

int BuildLineBlocks(const float* m, const Vector3f* points, int first, int count, const ColorRGBAf& start,
                    const ColorRGBAf& end, float startHalf, float endHalf, LineVertex* out, Vector3f& lo,
                    Vector3f& hi)
{
    if (count - first < 8)
        return first;
    const __m128 m0 = _mm_set1_ps(m[0]), m1 = _mm_set1_ps(m[1]), m2 = _mm_set1_ps(m[2]);
    const __m128 m4 = _mm_set1_ps(m[4]), m5 = _mm_set1_ps(m[5]), m6 = _mm_set1_ps(m[6]);
    const __m128 m8 = _mm_set1_ps(m[8]), m9 = _mm_set1_ps(m[9]), m10 = _mm_set1_ps(m[10]);
    const __m128 m12 = _mm_set1_ps(m[12]), m13 = _mm_set1_ps(m[13]), m14 = _mm_set1_ps(m[14]);
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), full = _mm_set1_ps(255.0f);
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 last = _mm_set1_ps(float(count - 1));
    const __m128 sh = _mm_set1_ps(startHalf), eh = _mm_set1_ps(endHalf);
    const __m128 sr = _mm_set1_ps(start.r), sg = _mm_set1_ps(start.g), sb = _mm_set1_ps(start.b),
                 sa = _mm_set1_ps(start.a);
    const __m128 er = _mm_set1_ps(end.r), eg = _mm_set1_ps(end.g), eb = _mm_set1_ps(end.b), ea = _mm_set1_ps(end.a);
    __m128 lox = _mm_set1_ps(lo.x), loy = _mm_set1_ps(lo.y), loz = _mm_set1_ps(lo.z);
    __m128 hix = _mm_set1_ps(hi.x), hiy = _mm_set1_ps(hi.y), hiz = _mm_set1_ps(hi.z);
    auto camera = [&](__m128 x, __m128 y, __m128 z, __m128& cx, __m128& cy, __m128& cz) {
        cx = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(m0, x), _mm_mul_ps(m4, y)), _mm_mul_ps(m8, z)), m12);
        cy = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(m1, x), _mm_mul_ps(m5, y)), _mm_mul_ps(m9, z)), m13);
        cz = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(m2, x), _mm_mul_ps(m6, y)), _mm_mul_ps(m10, z)), m14);
    };
    // A channel as LineChannelToByte rounds it. Its clamps never act here:
    // both colours come from bytes and the blend's weights are in [0, 1], so
    // a channel is at least 0 and at most a few units in the last place above
    // 1, which still truncates to 255.
    auto toByte = [&](__m128 v) { return _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(v, full), half)); };
    __m128 x, y, z, px, py, pz;
    LoadLinePoints(points + first, x, y, z);
    camera(x, y, z, px, py, pz);
    __m128i index = _mm_add_epi32(_mm_setr_epi32(0, 1, 2, 3), _mm_set1_epi32(first));
    // Two passes over a run of blocks: the sides first (each waits on a
    // square root and a division), then the vertices. One pass of both was
    // too long for the processor to start the next block's square root
    // while the last one's vertices were still being written, so every
    // block waited out the whole chain.
    struct SideBlock
    {
        __m128 px, py, pz, nx, ny;
    };
    constexpr int kRun = 16;
    SideBlock sides[kRun];
    int i = first;
    while (i + 8 <= count)
    {
        // Blocks run while the block after them exists.
        const int blocks = (count - i - 4) / 4 < kRun ? (count - i - 4) / 4 : kRun;
        for (int k = 0; k < blocks; ++k)
        {
            lox = _mm_min_ps(x, lox), loy = _mm_min_ps(y, loy), loz = _mm_min_ps(z, loz);
            hix = _mm_max_ps(x, hix), hiy = _mm_max_ps(y, hiy), hiz = _mm_max_ps(z, hiz);
            __m128 nx4, ny4, nz4, cx, cy, cz;
            LoadLinePoints(points + i + 4 * k + 4, nx4, ny4, nz4);
            camera(nx4, ny4, nz4, cx, cy, cz);
            const __m128 dx = _mm_sub_ps(px, NextLane(px, cx));
            const __m128 dy = _mm_sub_ps(py, NextLane(py, cy));
            const __m128 dz = _mm_sub_ps(pz, NextLane(pz, cz));
            __m128 nx = _mm_sub_ps(_mm_mul_ps(py, dz), _mm_mul_ps(pz, dy));
            __m128 ny = _mm_sub_ps(_mm_mul_ps(pz, dx), _mm_mul_ps(px, dz));
            const __m128 s = _mm_add_ps(_mm_mul_ps(nx, nx), _mm_mul_ps(ny, ny));
            // A zero length scales by 1 instead, which leaves the side as it is.
            const __m128 nonzero = _mm_cmpneq_ps(s, zero);
            const __m128 inverse = _mm_div_ps(one, _mm_sqrt_ps(s));
            const __m128 scale = _mm_or_ps(_mm_and_ps(nonzero, inverse), _mm_andnot_ps(nonzero, one));
            SideBlock& side = sides[k];
            side.px = px, side.py = py, side.pz = pz;
            side.nx = _mm_mul_ps(nx, scale);
            side.ny = _mm_mul_ps(ny, scale);
            x = nx4, y = ny4, z = nz4;
            px = cx, py = cy, pz = cz;
        }
        for (int k = 0; k < blocks; ++k, i += 4)
        {
            const SideBlock& side = sides[k];
            const __m128 t = _mm_div_ps(_mm_cvtepi32_ps(index), last);
            const __m128 u = _mm_sub_ps(one, t);
            const __m128 h = _mm_add_ps(_mm_mul_ps(u, sh), _mm_mul_ps(t, eh));
            const __m128i r = toByte(_mm_add_ps(_mm_mul_ps(u, sr), _mm_mul_ps(t, er)));
            const __m128i g = toByte(_mm_add_ps(_mm_mul_ps(u, sg), _mm_mul_ps(t, eg)));
            const __m128i b = toByte(_mm_add_ps(_mm_mul_ps(u, sb), _mm_mul_ps(t, eb)));
            const __m128i a = toByte(_mm_add_ps(_mm_mul_ps(u, sa), _mm_mul_ps(t, ea)));
            __m128 c = _mm_castsi128_ps(_mm_or_si128(_mm_or_si128(r, _mm_slli_epi32(g, 8)),
                                                      _mm_or_si128(_mm_slli_epi32(b, 16), _mm_slli_epi32(a, 24))));
            const __m128 ox = _mm_mul_ps(side.nx, h), oy = _mm_mul_ps(side.ny, h);
            // Each point's two vertices are three rows: (ax ay z c) (t 1 bx by) (z c t 0).
            __m128 ax = _mm_sub_ps(side.px, ox), ay = _mm_sub_ps(side.py, oy), z0 = side.pz, c0 = c;
            __m128 t1 = t, ones = one, bx = _mm_add_ps(side.px, ox), by = _mm_add_ps(side.py, oy);
            __m128 z2 = side.pz, c2 = c, t2 = t, zeros = zero;
            _MM_TRANSPOSE4_PS(ax, ay, z0, c0);
            _MM_TRANSPOSE4_PS(t1, ones, bx, by);
            _MM_TRANSPOSE4_PS(z2, c2, t2, zeros);
            float* o = reinterpret_cast<float*>(out + 2 * i);
            _mm_storeu_ps(o, ax), _mm_storeu_ps(o + 4, t1), _mm_storeu_ps(o + 8, z2);
            _mm_storeu_ps(o + 12, ay), _mm_storeu_ps(o + 16, ones), _mm_storeu_ps(o + 20, c2);
            _mm_storeu_ps(o + 24, z0), _mm_storeu_ps(o + 28, bx), _mm_storeu_ps(o + 32, t2);
            _mm_storeu_ps(o + 36, c0), _mm_storeu_ps(o + 40, by), _mm_storeu_ps(o + 44, zeros);
            index = _mm_add_epi32(index, _mm_set1_epi32(4));
        }
    }
    alignas(16) float l[4];
    auto fold = [&](__m128 v, float from, bool lower) {
        _mm_store_ps(l, v);
        return FoldLanes(l, 4, from, lower);
    };
    lo = Vector3f(fold(lox, lo.x, true), fold(loy, lo.y, true), fold(loz, lo.z, true));
    hi = Vector3f(fold(hix, hi.x, false), fold(hiy, hi.y, false), fold(hiz, hi.z, false));
    return i;
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define LUDRA_LINE_EIGHT_LANES 1
// The same blocks eight points a step where the processor has 256-bit
// integer and float vectors: lane k is point i + k, so each 128-bit half is
// one of the four-point blocks above, with the same operations in the same
// order (no fused products: the target adds no FMA). Helpers rather than
// lambdas, which would not take the target.
#define LINE_WIDE __attribute__((target("avx2")))

LINE_WIDE inline void LoadLinePoints8(const Vector3f* p, __m256& x, __m256& y, __m256& z)
{
    const float* f = &p->x;
    const __m256 a = _mm256_set_m128(_mm_loadu_ps(f + 12), _mm_loadu_ps(f));
    const __m256 b = _mm256_set_m128(_mm_loadu_ps(f + 16), _mm_loadu_ps(f + 4));
    const __m256 c = _mm256_set_m128(_mm_loadu_ps(f + 20), _mm_loadu_ps(f + 8));
    x = _mm256_shuffle_ps(a, _mm256_shuffle_ps(b, c, _MM_SHUFFLE(1, 1, 2, 2)), _MM_SHUFFLE(2, 0, 3, 0));
    y = _mm256_shuffle_ps(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(0, 0, 1, 1)),
                          _mm256_shuffle_ps(b, c, _MM_SHUFFLE(2, 2, 3, 3)), _MM_SHUFFLE(2, 0, 2, 0));
    z = _mm256_shuffle_ps(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(1, 1, 2, 2)),
                          _mm256_shuffle_ps(c, c, _MM_SHUFFLE(3, 3, 0, 0)), _MM_SHUFFLE(2, 0, 2, 0));
}

struct LineMatrix8
{
    __m256 m0, m1, m2, m4, m5, m6, m8, m9, m10, m12, m13, m14;
};

LINE_WIDE inline void CameraPoints8(const LineMatrix8& m, __m256 x, __m256 y, __m256 z, __m256& cx, __m256& cy,
                                    __m256& cz)
{
    cx = _mm256_add_ps(
        _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(m.m0, x), _mm256_mul_ps(m.m4, y)), _mm256_mul_ps(m.m8, z)), m.m12);
    cy = _mm256_add_ps(
        _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(m.m1, x), _mm256_mul_ps(m.m5, y)), _mm256_mul_ps(m.m9, z)), m.m13);
    cz = _mm256_add_ps(
        _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(m.m2, x), _mm256_mul_ps(m.m6, y)), _mm256_mul_ps(m.m10, z)), m.m14);
}

// A channel blended and rounded as toByte above does.
LINE_WIDE inline __m256i LineChannel8(__m256 u, __m256 t, float from, float to)
{
    const __m256 v = _mm256_add_ps(_mm256_mul_ps(u, _mm256_set1_ps(from)), _mm256_mul_ps(t, _mm256_set1_ps(to)));
    return _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(v, _mm256_set1_ps(255.0f)), _mm256_set1_ps(0.5f)));
}

// Four rows transposed within each half.
LINE_WIDE inline void Transpose8(__m256& r0, __m256& r1, __m256& r2, __m256& r3)
{
    const __m256 t0 = _mm256_unpacklo_ps(r0, r1), t1 = _mm256_unpacklo_ps(r2, r3);
    const __m256 t2 = _mm256_unpackhi_ps(r0, r1), t3 = _mm256_unpackhi_ps(r2, r3);
    r0 = _mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(1, 0, 1, 0));
    r1 = _mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(3, 2, 3, 2));
    r2 = _mm256_shuffle_ps(t2, t3, _MM_SHUFFLE(1, 0, 1, 0));
    r3 = _mm256_shuffle_ps(t2, t3, _MM_SHUFFLE(3, 2, 3, 2));
}

// Two rows of each half, the low halves' at o and the high halves' 48 floats
// (four points' vertices) on.
LINE_WIDE inline void StoreRowPair8(float* o, __m256 first, __m256 second)
{
    _mm256_storeu_ps(o, _mm256_permute2f128_ps(first, second, 0x20));
    _mm256_storeu_ps(o + 48, _mm256_permute2f128_ps(first, second, 0x31));
}

LINE_WIDE inline float FoldLanes8(__m256 v, float from, bool lower)
{
    alignas(32) float l[8];
    _mm256_store_ps(l, v);
    return FoldLanes(l, 8, from, lower);
}

// Blocks in a run, and the length of a run's camera columns: one block more,
// for the last block's next points.
constexpr int kRun8 = 16;
constexpr int kCameraColumn8 = (kRun8 + 1) * 8;

// Eight points' camera positions into the columns' block k, the points
// into the box's lanes.
LINE_WIDE inline void CameraColumns8(const LineMatrix8& m, const Vector3f* p, float (*cam)[kCameraColumn8], int k,
                                     __m256& lox, __m256& loy, __m256& loz, __m256& hix, __m256& hiy, __m256& hiz)
{
    __m256 x, y, z, cx, cy, cz;
    LoadLinePoints8(p, x, y, z);
    lox = _mm256_min_ps(x, lox), loy = _mm256_min_ps(y, loy), loz = _mm256_min_ps(z, loz);
    hix = _mm256_max_ps(x, hix), hiy = _mm256_max_ps(y, hiy), hiz = _mm256_max_ps(z, hiz);
    CameraPoints8(m, x, y, z, cx, cy, cz);
    _mm256_store_ps(cam[0] + 8 * k, cx);
    _mm256_store_ps(cam[1] + 8 * k, cy);
    _mm256_store_ps(cam[2] + 8 * k, cz);
}

LINE_WIDE int BuildLineBlocks8(const float* mp, const Vector3f* points, int count, const ColorRGBAf& start,
                               const ColorRGBAf& end, float startHalf, float endHalf, LineVertex* out, Vector3f& lo,
                               Vector3f& hi)
{
    if (count < 16)
        return 0;
    LineMatrix8 m;
    m.m0 = _mm256_set1_ps(mp[0]), m.m1 = _mm256_set1_ps(mp[1]), m.m2 = _mm256_set1_ps(mp[2]);
    m.m4 = _mm256_set1_ps(mp[4]), m.m5 = _mm256_set1_ps(mp[5]), m.m6 = _mm256_set1_ps(mp[6]);
    m.m8 = _mm256_set1_ps(mp[8]), m.m9 = _mm256_set1_ps(mp[9]), m.m10 = _mm256_set1_ps(mp[10]);
    m.m12 = _mm256_set1_ps(mp[12]), m.m13 = _mm256_set1_ps(mp[13]), m.m14 = _mm256_set1_ps(mp[14]);
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f);
    const __m256 last = _mm256_set1_ps(float(count - 1));
    const __m256 sh = _mm256_set1_ps(startHalf), eh = _mm256_set1_ps(endHalf);
    __m256 lox = _mm256_set1_ps(lo.x), loy = _mm256_set1_ps(lo.y), loz = _mm256_set1_ps(lo.z);
    __m256 hix = _mm256_set1_ps(hi.x), hiy = _mm256_set1_ps(hi.y), hiz = _mm256_set1_ps(hi.z);
    // A run of blocks goes in three passes over columns: the camera
    // positions (one block more, for the last block's next points), then
    // each point's side, place along the line, half width and colour, then
    // the vertices. Each block's square root and two divisions start chains
    // that used to end in its vertex stores, longer than the processor could
    // keep in flight for more than one block; a pass of its own lets it
    // overlap them. The next point of each lane is the column read one
    // place on.
    alignas(32) float cam[3][kCameraColumn8];
    enum { kOffsetX, kOffsetY, kAlong, kColor, kColumns };
    alignas(32) float column[kColumns][kRun8 * 8];
    CameraColumns8(m, points, cam, 0, lox, loy, loz, hix, hiy, hiz);
    __m256i index = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    int i = 0;
    while (i + 16 <= count)
    {
        // Blocks run while the block after them exists.
        const int blocks = (count - i - 8) / 8 < kRun8 ? (count - i - 8) / 8 : kRun8;
        for (int k = 1; k <= blocks; ++k)
            CameraColumns8(m, points + i + 8 * k, cam, k, lox, loy, loz, hix, hiy, hiz);
        for (int k = 0; k < blocks; ++k)
        {
            const __m256 px = _mm256_load_ps(cam[0] + 8 * k), py = _mm256_load_ps(cam[1] + 8 * k),
                         pz = _mm256_load_ps(cam[2] + 8 * k);
            const __m256 dx = _mm256_sub_ps(px, _mm256_loadu_ps(cam[0] + 8 * k + 1));
            const __m256 dy = _mm256_sub_ps(py, _mm256_loadu_ps(cam[1] + 8 * k + 1));
            const __m256 dz = _mm256_sub_ps(pz, _mm256_loadu_ps(cam[2] + 8 * k + 1));
            const __m256 nx = _mm256_sub_ps(_mm256_mul_ps(py, dz), _mm256_mul_ps(pz, dy));
            const __m256 ny = _mm256_sub_ps(_mm256_mul_ps(pz, dx), _mm256_mul_ps(px, dz));
            const __m256 s = _mm256_add_ps(_mm256_mul_ps(nx, nx), _mm256_mul_ps(ny, ny));
            // A zero length scales by 1 instead, which leaves the side as it is.
            const __m256 nonzero = _mm256_cmp_ps(s, zero, _CMP_NEQ_UQ);
            const __m256 scale = _mm256_blendv_ps(one, _mm256_div_ps(one, _mm256_sqrt_ps(s)), nonzero);
            const __m256 t = _mm256_div_ps(_mm256_cvtepi32_ps(index), last);
            const __m256 u = _mm256_sub_ps(one, t);
            const __m256 h = _mm256_add_ps(_mm256_mul_ps(u, sh), _mm256_mul_ps(t, eh));
            const __m256i r = LineChannel8(u, t, start.r, end.r);
            const __m256i g = LineChannel8(u, t, start.g, end.g);
            const __m256i b = LineChannel8(u, t, start.b, end.b);
            const __m256i a = LineChannel8(u, t, start.a, end.a);
            const __m256i c = _mm256_or_si256(_mm256_or_si256(r, _mm256_slli_epi32(g, 8)),
                                              _mm256_or_si256(_mm256_slli_epi32(b, 16), _mm256_slli_epi32(a, 24)));
            _mm256_store_ps(column[kOffsetX] + 8 * k, _mm256_mul_ps(_mm256_mul_ps(nx, scale), h));
            _mm256_store_ps(column[kOffsetY] + 8 * k, _mm256_mul_ps(_mm256_mul_ps(ny, scale), h));
            _mm256_store_ps(column[kAlong] + 8 * k, t);
            _mm256_store_si256(reinterpret_cast<__m256i*>(column[kColor] + 8 * k), c);
            index = _mm256_add_epi32(index, _mm256_set1_epi32(8));
        }
        for (int k = 0; k < blocks; ++k, i += 8)
        {
            const __m256 px = _mm256_load_ps(cam[0] + 8 * k), py = _mm256_load_ps(cam[1] + 8 * k);
            const __m256 pz = _mm256_load_ps(cam[2] + 8 * k);
            const __m256 ox = _mm256_load_ps(column[kOffsetX] + 8 * k), oy = _mm256_load_ps(column[kOffsetY] + 8 * k);
            const __m256 t = _mm256_load_ps(column[kAlong] + 8 * k), c = _mm256_load_ps(column[kColor] + 8 * k);
            __m256 ax = _mm256_sub_ps(px, ox), ay = _mm256_sub_ps(py, oy), z0 = pz, c0 = c;
            __m256 t1 = t, ones = one, bx = _mm256_add_ps(px, ox), by = _mm256_add_ps(py, oy);
            __m256 z2 = pz, c2 = c, t2 = t, zeros = zero;
            Transpose8(ax, ay, z0, c0);
            Transpose8(t1, ones, bx, by);
            Transpose8(z2, c2, t2, zeros);
            // The rows in the order the four-point block stores them; the
            // low halves are points i to i + 3, the high halves the next four.
            float* o = reinterpret_cast<float*>(out + 2 * i);
            StoreRowPair8(o, ax, t1);
            StoreRowPair8(o + 8, z2, ay);
            StoreRowPair8(o + 16, ones, c2);
            StoreRowPair8(o + 24, z0, bx);
            StoreRowPair8(o + 32, t2, c0);
            StoreRowPair8(o + 40, by, zeros);
        }
        // The block after the run starts the next one.
        for (int axis = 0; axis < 3; ++axis)
            _mm256_store_ps(cam[axis], _mm256_load_ps(cam[axis] + 8 * blocks));
    }
    lo = Vector3f(FoldLanes8(lox, lo.x, true), FoldLanes8(loy, lo.y, true), FoldLanes8(loz, lo.z, true));
    hi = Vector3f(FoldLanes8(hix, hi.x, false), FoldLanes8(hiy, hi.y, false), FoldLanes8(hiz, hi.z, false));
    return i;
}
#undef LINE_WIDE
#endif
#endif
}  // namespace

bool LineBuildPathAvailable(LineBuildPath path)
{
    switch (path)
    {
        case LineBuildPath::kPointByPoint:
            return true;
        case LineBuildPath::kFourLanes:
#if defined(__SSE2__)
            return true;
#else
            return false;
#endif
        case LineBuildPath::kEightLanes:
#if defined(LUDRA_LINE_EIGHT_LANES)
            return CpuHasAvx2();
#else
            return false;
#endif
    }
    return false;
}

void Build3DLine(LineParameters& parameters, const Vector3f* points, int count)
{
#if defined(LUDRA_LINE_EIGHT_LANES)
    if (CpuHasAvx2())
        return Build3DLineVia(LineBuildPath::kEightLanes, parameters, points, count);
#endif
    Build3DLineVia(LineBuildPath::kFourLanes, parameters, points, count);
}

void Build3DLineVia(LineBuildPath path, LineParameters& parameters, const Vector3f* points, int count)
{
    if (count < 2)
        return;
    // Plain floats throughout: the loop runs once per point of every line
    // and trail in every camera.
    const float* m = parameters.cameraTransform.GetPtr();
    const float m0 = m[0], m1 = m[1], m2 = m[2], m4 = m[4], m5 = m[5], m6 = m[6];
    const float m8 = m[8], m9 = m[9], m10 = m[10], m12 = m[12], m13 = m[13], m14 = m[14];
    const ColorRGBAf start = ToColorRGBAf(parameters.m_StartColor);
    const ColorRGBAf end = ToColorRGBAf(parameters.m_EndColor);
    const ColorRGBA32* gradient = parameters.gradient;
    const float startHalf = parameters.startWidth * 0.5f;
    const float endHalf = parameters.endWidth * 0.5f;
    LineVertex* const vertices = static_cast<LineVertex*>(parameters.outVertices);
    MinMaxAABB& box = *parameters.outAABB;
    Vector3f lo = box.m_Min;
    Vector3f hi = box.m_Max;
    const float last = float(count - 1);
    auto camera = [&](const Vector3f& v, float& x, float& y, float& z)
    {
        x = m0 * v.x + m4 * v.y + m8 * v.z + m12;
        y = m1 * v.x + m5 * v.y + m9 * v.z + m13;
        z = m2 * v.x + m6 * v.y + m10 * v.z + m14;
    };
    int first = 0;
    // The two colours blend the same way at every point: lanes of points at
    // a time, the widest first. Each leaves at least the last four points to
    // the loop below, which starts again from its first point's position.
    if (gradient == nullptr)
    {
#if defined(LUDRA_LINE_EIGHT_LANES)
        if (path == LineBuildPath::kEightLanes && CpuHasAvx2())
            first = BuildLineBlocks8(m, points, count, start, end, startHalf, endHalf, vertices, lo, hi);
#endif
#if defined(__SSE2__)
        if (path != LineBuildPath::kPointByPoint)
            first = BuildLineBlocks(m, points, first, count, start, end, startHalf, endHalf, vertices, lo, hi);
#endif
    }
    (void)path;
    LineVertex* out = vertices + 2 * first;
    float nx0, ny0, nz0;
    float dx = 0.0f, dy = 0.0f, dz = 0.0f;
    camera(points[first], nx0, ny0, nz0);
    for (int i = first; i < count; ++i)
    {
        const float px = nx0, py = ny0, pz = nz0;
        if (i < count - 1)
        {
            camera(points[i + 1], nx0, ny0, nz0);
            dx = px - nx0;
            dy = py - ny0;
            dz = pz - nz0;
        }
        // The side of the segment as the camera sees it: x and y of P x D.
        float nx = py * dz - pz * dy;
        float ny = pz * dx - px * dz;
        const float s = nx * nx + ny * ny;
        if (s != 0.0f)
        {
            const float inverse = 1.0f / std::sqrt(s);
            nx *= inverse;
            ny *= inverse;
        }
        const float t = float(i) / last;
        const float u = 1.0f - t;
        const float h = u * startHalf + t * endHalf;
        ColorRGBA32 c;
        if (gradient != nullptr)
            c = GradientColorAt(gradient, t);
        else
            c = ColorRGBA32(LineChannelToByte(u * start.r + t * end.r), LineChannelToByte(u * start.g + t * end.g),
                            LineChannelToByte(u * start.b + t * end.b), LineChannelToByte(u * start.a + t * end.a));
        const float ox = nx * h, oy = ny * h;
        out[0].position = Vector3f(px - ox, py - oy, pz);
        out[0].color = c;
        out[0].u = t;
        out[0].v = 1.0f;
        out[1].position = Vector3f(px + ox, py + oy, pz);
        out[1].color = c;
        out[1].u = t;
        out[1].v = 0.0f;
        out += 2;
        const Vector3f& q = points[i];
        lo.x = q.x < lo.x ? q.x : lo.x;
        lo.y = q.y < lo.y ? q.y : lo.y;
        lo.z = q.z < lo.z ? q.z : lo.z;
        hi.x = q.x > hi.x ? q.x : hi.x;
        hi.y = q.y > hi.y ? q.y : hi.y;
        hi.z = q.z > hi.z ? q.z : hi.z;
    }
    box.m_Min = lo;
    box.m_Max = hi;
}

bool DrawCameraFacingLine(Renderer& renderer, LineParameters& parameters, const Vector3f* points, int count,
                          MinMaxAABB& bounds, const ChannelAssigns& channels)
{
    const Camera* camera = GetRenderManager().GetCurrentCameraPtr();
    if (count < 2 || camera == nullptr)
        return false;
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    const uint32_t vertices = uint32_t(count) * 2;
    void* chunk = nullptr;
    if (!vbo.GetChunk(sizeof(LineVertex), vertices, 0, kPrimitiveTriangleStrip, &chunk, nullptr))
        return false;
    parameters.outVertices = chunk;
    parameters.outAABB = &bounds;
    parameters.cameraTransform = camera->GetWorldToCameraMatrix();
    Build3DLine(parameters, points, count);
    parameters.outVertices = nullptr;
    parameters.outAABB = nullptr;
    vbo.ReleaseChunk(vertices, 0);
    // The vertices are in the camera's space: the view matrix takes them back.
    device.SetWorldMatrix(camera->GetCameraToWorldMatrix());
    if (const MaterialPropertyBlock* block = renderer.GetPropertyBlock())
        device.SetMaterialProperties(*block);
    vbo.DrawChunk(channels, gLineVertexFormat.GetVertexFormat()->GetVertexDeclaration(channels.GetSourceMap(), nullptr));
    return true;
}

LinePointBuffer::LinePointBuffer(int count)
{
    const size_t bytes = size_t(count > 0 ? count : 0) * sizeof(Vector3f);
    if (bytes + 15 < kStackBytes)
    {
        m_Points = reinterpret_cast<Vector3f*>(m_Stack);
        return;
    }
    m_Points = static_cast<Vector3f*>(malloc_internal(bytes, 16, kMemTempAlloc, 0, __FILE__, __LINE__));
    m_OnHeap = true;
}

LinePointBuffer::~LinePointBuffer()
{
    if (m_OnHeap)
        free_alloc_internal(m_Points, kMemTempAlloc);
}
