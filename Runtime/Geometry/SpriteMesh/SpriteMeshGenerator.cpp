/*
 * Turns the alpha of a pixel block into simplified outlines and, on request, into one triangle
 * mesh. MakeShape builds two equal masks: contour uses one up boundary by boundary, while the
 * other stays unchanged and tells solid regions from holes. Each traced boundary becomes a path,
 * whose constructor fits, offsets and measures it before simplify reduces a fresh copy of that
 * result. The paths stay in m_Paths, which Decompose, FindBounds and GetOptimizedPath read, so
 * these have nothing to work on until MakeShape has run. Inside a path, normals must be current
 * before costs are computed, and select refills the shared queue with the vertices to refresh.
 */
#include "Runtime/Geometry/SpriteMesh/SpriteMeshGenerator.h"

#include "Runtime/Geometry/SpriteMesh/PolygonTessellator.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstddef>
#include <cstring>
#include <queue>

#include "Runtime/Math/Color.h"

namespace
{
using vertex = SpriteMeshGenerator::vertex;

// Shared cut-off for edge lengths, denominators and merged vertex positions, all measured in
// pixels or products of pixels.
constexpr float kEpsilon = 1e-5f;
constexpr float kStraightTolerance = 1e-4f;
// The neighbours of a corner, counter-clockwise from west (y up).
constexpr int kNeighbourX[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
constexpr int kNeighbourY[8] = {0, -1, -1, -1, 0, 1, 1, 1};

int Sign(float v)
{
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// (k + 1) mod 8 for the neighbour k of offset a - b; -1 when a equals b.
int dir(const Vector2f& a, const Vector2f& b)
{
    // The index is 4 plus three times the x sign minus the y sign. For a directly west of b it is
    // 4 - 3 - 0 = 1, which gives code 1, the neighbour after west.
    static const int kCodes[9] = {0, 1, 2, 7, -1, 3, 6, 5, 4};
    return kCodes[4 + 3 * Sign(a.x - b.x) - Sign(a.y - b.y)];
}

// Positive when b points counter-clockwise from a; its size is twice the area of the triangle the
// two vectors span.
float Cross(const Vector2f& a, const Vector2f& b)
{
    return a.x * b.y - a.y * b.x;
}

float Length(const Vector2f& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// Equal within `ulps` units in the last place, as integers ordered like the floats.
bool AlmostEqualUlps(float a, float b, int ulps)
{
    int32_t ia = 0;
    int32_t ib = 0;
    // Negative floats have the sign bit set and grow downwards as integers. Mirroring them below
    // zero gives one continuous order in which -0.0 and 0.0 both become 0.
    std::memcpy(&ia, &a, 4);
    std::memcpy(&ib, &b, 4);
    if (ia < 0)
        ia = int32_t(0x80000000u - uint32_t(ia));
    if (ib < 0)
        ib = int32_t(0x80000000u - uint32_t(ib));
    // The subtraction is done in 64 bits because values of opposite sign can differ by more than
    // an int32_t holds. Against 0.0f, ten units are about 1.4e-44, so that comparison is in effect
    // a test for zero.
    return std::llabs(int64_t(ia) - int64_t(ib)) <= ulps;
}

// Distance from p to the segment a-b, the projection clamped to its ends.
float SegmentDistance(const Vector2f& p, const Vector2f& a, const Vector2f& b)
{
    const Vector2f ab(b.x - a.x, b.y - a.y);
    const float lengthSquared = ab.x * ab.x + ab.y * ab.y;
    float t = 0;
    // Coinciding ends leave t at 0, which turns the result into the distance to a and avoids a
    // division by zero.
    if (lengthSquared > 0)
        t = std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / lengthSquared, 0.0f, 1.0f);
    return Length(Vector2f(p.x - (a.x + t * ab.x), p.y - (a.y + t * ab.y)));
}

// The distance is to the segment, not to the endless line, so the tip of a spike is not straight.
// With a = (0,0), middle = (10,0) and b = (5,0) the nearest point is (5,0), the distance is 5 and
// the corner stays.
bool IsStraightLine(const Vector2f& a, const Vector2f& middle, const Vector2f& b)
{
    return SegmentDistance(middle, a, b) <= kStraightTolerance;
}

// The first neighbour of `current`, in index order from the code of
// previous -> current, that is set in the work mask.
bool trace(const SpriteMeshGenerator::mask& work, const Vector2f& previous, const Vector2f& current, Vector2f& next)
{
    // The search starts one neighbour after the one we came from, so previous itself is tried
    // last. Arriving from the west it tries south-west, south and so on, and goes back west only
    // at the tip of a one-corner-wide spur.
    const int start = dir(previous, current);
    if (start < 0)
        return false;
    for (int k = 0; k < 8; ++k)
    {
        const int index = (start + k) & 7;
        const int x = int(current.x) + kNeighbourX[index];
        const int y = int(current.y) + kNeighbourY[index];
        if (work.tst(x, y))
        {
            next = Vector2f(float(x), float(y));
            return true;
        }
    }
    return false;
}

// Inverts the region the contour encloses in the work mask, so that a hole
// inside it becomes a set region later tracing finds.
void invmask(SpriteMeshGenerator::mask& work, const std::vector<vertex>& v)
{
    const size_t n = v.size();
    if (n == 0)
        return;
    // Every row is flipped from this fixed column up to the contour. Cells crossed by both sides
    // of the region flip twice and keep their value, while cells between the sides flip once.
    const int x0 = int(v[0].p.x);
    float previousY = v[n - 1].p.y;
    size_t i = 0;
    while (i < n)
    {
        Vector2f current = v[i].p;
        const float cy = current.y;
        size_t j = i + 1;
        for (; j < n && v[j].p.y == cy; ++j)
        {
            // A run of corners on one row counts once. A rising contour uses its rightmost corner
            // and a falling one its leftmost, so the traced direction matters and the list must
            // not be reversed before this call.
            if ((v[j].p.x > current.x && previousY < cy) || (v[j].p.x < current.x && previousY > cy))
                current = v[j].p;
        }
        const int from = std::min(x0, int(current.x));
        const int to = std::max(x0, int(current.x));
        for (int x = from; x < to; ++x)
            work.inv(x, int(cy));
        // A run the contour enters and leaves from the same side leaves the row as it was.
        if (previousY != cy && j < n && v[j].p.y == previousY && from < to)
            for (int x = from; x < to; ++x)
                work.inv(x, int(cy));
        previousY = cy;
        i = j;
    }
    // The contour's own corners may have been flipped either way, so they are cleared last. A
    // filled square therefore disappears whole: its inner corners were flipped off and its border
    // is cleared here.
    for (const vertex& corner : v)
        work.rst(int(corner.p.x), int(corner.p.y));
}

// One contour of the work mask: its corners, sign and unsigned area; false
// when no set corner is left. Outer boundaries run counter-clockwise, holes clockwise.
bool contour(SpriteMeshGenerator::mask& work, const SpriteMeshGenerator::mask& reference, std::vector<vertex>& v,
             int& sign, float& area)
{
    for (;;)
    {
        v.clear();
        int x = 0;
        int y = 0;
        if (!work.first(x, y))
            return false;
        const Vector2f start {float(x), float(y)};
        // The start corner is set in the work mask in either case. If the untouched mask has it
        // set too, the region is solid; if not, it was set by an earlier inversion and is a hole.
        sign = reference.tst(x, y) ? '+' : '-';
        area = 0;
        // The start has the lowest set bit, so the corner to its west is clear or off the grid and
        // can serve as the place the trace came from.
        Vector2f previous {float(x - 1), float(y)};
        Vector2f current = start;
        // Each corner is visited at most a few times; the bound only guards the loop.
        const size_t limit = size_t(work.width) * size_t(work.height) * 4 + 8;
        for (size_t steps = 0; steps < limit; ++steps)
        {
            vertex corner;
            corner.p = current;
            v.push_back(corner);
            Vector2f next;
            if (!trace(work, previous, current, next))
                break;
            // Each step adds its share of the shoelace sum, so a counter-clockwise trace ends with
            // a positive area and a clockwise one with a negative area.
            area += 0.5f * (current.x * next.y - current.y * next.x);
            if (next.x == start.x && next.y == start.y)
                break;
            previous = current;
            current = next;
        }
        // Runs before the size test, because a contour that stays in the mask would be found again
        // by the next search.
        invmask(work, v);
        // The area is that of the corner polygon: a single pixel gives 1 and is dropped, a block
        // of 2 by 2 pixels gives 4 and is kept.
        if (std::fabs(area) < 4)
            continue;
        if ((sign == '+' && area < 0) || (sign == '-' && area > 0))
            std::reverse(v.begin(), v.end());
        area = std::fabs(area);
        return true;
    }
}

// City-block distance of every pixel to the nearest set one, in two passes.
std::vector<int> mdist(const std::vector<bool>& set, int w, int h)
{
    std::vector<int> d(size_t(w) * size_t(h), 0);
    // Larger than any distance inside the block, which is at most w + h - 2, so it marks pixels
    // that no set pixel has reached yet.
    const int far = w + h;
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j)
        {
            const size_t k = size_t(i) * w + j;
            if (set[k])
            {
                d[k] = 0;
                continue;
            }
            int value = far;
            if (i > 0)
                value = std::min(value, d[k - w] + 1);
            if (j > 0)
                value = std::min(value, d[k - 1] + 1);
            d[k] = value;
        }
    // The first pass carried distances from lower rows and from the left; this one brings them
    // from the other two sides. A row of five with pixel 2 set goes from 6 6 0 1 2 to 2 1 0 1 2.
    for (int i = h - 1; i >= 0; --i)
        for (int j = w - 1; j >= 0; --j)
        {
            const size_t k = size_t(i) * w + j;
            if (i + 1 < h)
                d[k] = std::min(d[k], d[k + w] + 1);
            if (j + 1 < w)
                d[k] = std::min(d[k], d[k + 1] + 1);
        }
    return d;
}

// A run of outline vertices from first to last, going round the end of the list if needed. split
// is the vertex farthest from the chord, or -1 for an empty run, and count is the number of steps
// in the run.
struct path_segment
{
    int first;
    int last;
    int split;
    int count;
};

// Puts the run with the most steps on top of the heap, whatever its deviation, so the vertices
// that are kept spread along the outline.
struct compare_path_segment
{
    bool operator()(const path_segment& a, const path_segment& b) const { return a.count < b.count; }
};
}  // namespace

// --- mask ---

SpriteMeshGenerator::mask::mask(const ColorRGBA32* pixels, int w, int h, uint8_t alphaTolerance, uint32_t extrude)
    : width(w + 1), height(h + 1), m_Bits(uint32_t((w + 1) * (h + 1)))
{
    std::vector<bool> set(size_t(w) * size_t(h), false);
    // The comparison is strict: a tolerance of 0 keeps alpha 1 and above, and 255 keeps nothing.
    for (size_t k = 0; k < set.size(); ++k)
        set[k] = pixels[k].a > alphaTolerance;
    if (extrude != 0)
    {
        const std::vector<int> d = mdist(set, w, h);
        for (size_t k = 0; k < set.size(); ++k)
            set[k] = uint32_t(d[k]) <= extrude;
    }
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j)
        {
            if (!set[size_t(i) * w + j])
                continue;
            // A pixel covers four corners, and a row of the grid is one longer than a row of
            // pixels. In a block 4 wide, pixel (2, 1) sets bits 7, 8, 12 and 13.
            m_Bits.set(uint32_t(j + i * width));
            m_Bits.set(uint32_t(j + 1 + i * width));
            m_Bits.set(uint32_t(j + (i + 1) * width));
            m_Bits.set(uint32_t(j + 1 + (i + 1) * width));
        }
}

// Corners off the grid read as clear, which lets trace probe all eight neighbours along the
// border.
bool SpriteMeshGenerator::mask::tst(int x, int y) const
{
    return x >= 0 && y >= 0 && x < width && y < height && m_Bits.test(uint32_t(x + y * width));
}

void SpriteMeshGenerator::mask::inv(int x, int y)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    const uint32_t bit = uint32_t(x + y * width);
    const bool set = !m_Bits.test(bit);
    // Setting a bit can put it below the word where the search resumes, so m_FirstWord moves down
    // with it. Clearing a bit cannot break that rule, which is why rst leaves the field alone.
    m_Bits.set(bit, set);
    if (set)
        m_FirstWord = std::min(m_FirstWord, bit >> 5);
}

void SpriteMeshGenerator::mask::rst(int x, int y)
{
    if (x >= 0 && y >= 0 && x < width && y < height)
        m_Bits.reset(uint32_t(x + y * width));
}

bool SpriteMeshGenerator::mask::first(int& x, int& y)
{
    const uint32_t* words = m_Bits.blocks();
    for (uint32_t k = m_FirstWord; k < m_Bits.num_blocks(); ++k)
    {
        // Empty words must be skipped before __builtin_ctz, whose result is undefined for 0.
        if (words[k] == 0)
            continue;
        m_FirstWord = k;
        const uint32_t index = k * 32 + uint32_t(__builtin_ctz(words[k]));
        if (index >= m_Bits.size())
            return false;
        x = int(index % uint32_t(width));
        y = int(index / uint32_t(width));
        return true;
    }
    return false;
}

// --- path ---

SpriteMeshGenerator::path::path(const std::vector<vertex>& traced, int w, int h, int s, float a, float offset)
    : vertices(traced), width(w), height(h), sign(s), area(a)
{
    // The order matters: the box has to measure the fitted and offset outline, and base keeps that
    // same outline so that each simplify call starts from it and not from an earlier result.
    opt(offset);
    computeBoundingBox();
    base = vertices;
}

int SpriteMeshGenerator::path::wrap(int i) const
{
    const int n = int(vertices.size());
    // The remainder of a negative number is negative in C++, hence the second step: with 5
    // vertices, -1 becomes 4. The list must not be empty.
    return ((i % n) + n) % n;
}

// Splits the run at its farthest corner until each piece is close enough to straight. Just the
// last index of a piece is stored, because its first was stored as the last of the piece before;
// going round the closed outline thus yields each joint once.
void SpriteMeshGenerator::path::fit(const std::vector<vertex>& v, int first, int last,
                                    std::vector<int>& selection) const
{
    const int n = int(v.size());
    if (last == first || last == (first + 1) % n)
    {
        selection.push_back(last);
        return;
    }
    const Vector2f chord(v[last].p.x - v[first].p.x, v[last].p.y - v[first].p.y);
    int farthest = first;
    float largest = -1;
    for (int m = first;; m = (m + 1) % n)
    {
        const float value =
            std::fabs(Cross(chord, Vector2f(v[m].p.x - v[first].p.x, v[m].p.y - v[first].p.y)));
        if (value > largest)
        {
            largest = value;
            farthest = m;
        }
        if (m == last)
            break;
    }
    // The cross product is deviation times chord length, so this limit allows half a pixel
    // measured along the minor axis. For the chord (10, 4) the limit is 5; corner (6, 2) gives |10
    // * 2 - 4 * 6| = 4 and is absorbed.
    const double threshold =
        0.5 * std::max(std::fabs(double(v[last].p.x) - v[first].p.x), std::fabs(double(v[first].p.y) - v[last].p.y));
    if (largest <= float(threshold) || farthest == first || farthest == last)
    {
        selection.push_back(last);
        return;
    }
    fit(v, first, farthest, selection);
    fit(v, farthest, last, selection);
}

// Cuts the traced contour where its direction changes too much, fits each run by itself, then
// moves the remaining vertices along their normals.
void SpriteMeshGenerator::path::opt(float offset)
{
    const int n = int(vertices.size());
    if (n < 3)
        return;
    std::vector<int> breakpoints {0};
    bool flags[8] = {};
    int setCount = 0;
    int f = -1;
    for (int i = 0; i < n; ++i)
    {
        const int d = dir(vertices[i].p, vertices[(i + 1) % n].p);
        if (d < 0)
            continue;
        if (!flags[d])
        {
            flags[d] = true;
            ++setCount;
        }
        if (f < 0)
        {
            f = d;
            continue;
        }
        // A run may use its first direction and one of the two beside it. East, north-east, east
        // goes on; a south-east step would be the third direction and ends the run.
        if ((d == (f + 7) % 8 || d == f || d == (f + 1) % 8) && setCount < 3)
            continue;
        std::fill(std::begin(flags), std::end(flags), false);
        setCount = 0;
        breakpoints.push_back(i);
        // The step that ended the run does not set the new reference direction; the step after it
        // does.
        f = -1;
    }
    const std::vector<vertex> traced = vertices;
    std::vector<int> selection;
    for (size_t k = 0; k < breakpoints.size(); ++k)
        fit(traced, breakpoints[k], breakpoints[(k + 1) % breakpoints.size()], selection);
    vertices.clear();
    for (int index : selection)
        vertices.push_back(traced[index]);
    // All normals are computed before any vertex moves, since each one depends on the positions of
    // both neighbours.
    for (int i = 0; i < int(vertices.size()); ++i)
        dec(i);
    for (vertex& v : vertices)
        v.p = Vector2f(v.p.x + offset * v.n.x, v.p.y + offset * v.n.y);
}

void SpriteMeshGenerator::path::computeBoundingBox()
{
    bbox[0] = bbox[1] = FLT_MAX;
    bbox[2] = bbox[3] = FLT_MIN;
    for (const vertex& v : vertices)
    {
        bbox[0] = std::min(bbox[0], v.p.x);
        bbox[1] = std::min(bbox[1], v.p.y);
        bbox[2] = std::max(bbox[2], v.p.x);
        bbox[3] = std::max(bbox[3], v.p.y);
    }
    // The offset can push vertices past the border, so the box is limited to the block.
    bbox[0] = std::clamp(bbox[0], 0.0f, float(width));
    bbox[2] = std::clamp(bbox[2], 0.0f, float(width));
    bbox[1] = std::clamp(bbox[1], 0.0f, float(height));
    bbox[3] = std::clamp(bbox[3], 0.0f, float(height));
}

// Adds the unit normals of the two adjoining edges and normalises the sum. Between edges running
// east and then north these are (0, -1) and (1, 0), giving about (0.71, -0.71), away from the
// region on the left. Edges that are too short add nothing, and normals that cancel out leave a
// zero normal, so the vertex stays put when offset.
void SpriteMeshGenerator::path::dec(int i)
{
    if (vertices.size() < 3)
        return;
    const Vector2f& p = vertices[wrap(i - 1)].p;
    const Vector2f& c = vertices[wrap(i)].p;
    const Vector2f& q = vertices[wrap(i + 1)].p;
    Vector2f a(0, 0);
    Vector2f b(0, 0);
    const Vector2f pc(p.x - c.x, p.y - c.y);
    const Vector2f cq(c.x - q.x, c.y - q.y);
    if (Length(pc) > kEpsilon)
        a = Vector2f(-pc.y / Length(pc), pc.x / Length(pc));
    if (Length(cq) > kEpsilon)
        b = Vector2f(-cq.y / Length(cq), cq.x / Length(cq));
    const Vector2f sum(a.x + b.x, a.y + b.y);
    const float length = Length(sum);
    vertices[wrap(i)].n = length > kEpsilon ? Vector2f(sum.x / length, sum.y / length) : Vector2f(0, 0);
}

// With the solid side on the left, a corner left of the line from its predecessor to its successor
// is a notch. For (0,0), (10,0), (10,10) the cross product is -100, so the corner is convex.
void SpriteMeshGenerator::path::inf(int i)
{
    if (vertices.size() < 3)
        return;
    const Vector2f& p = vertices[wrap(i - 1)].p;
    const Vector2f& c = vertices[wrap(i)].p;
    const Vector2f& q = vertices[wrap(i + 1)].p;
    const float cross = Cross(Vector2f(q.x - p.x, q.y - p.y), Vector2f(c.x - p.x, c.y - p.y));
    bool reflex = cross > 0;
    // A corner on the line has no turn to judge by, so the heading of that line decides: rising,
    // or level and running towards smaller x, counts as reflex. The result is never 0, and
    // simplify picks the cost function by it.
    if (cross == 0)
    {
        const float dy = p.y - q.y;
        reflex = dy == 0 ? q.x - p.x < 0 : dy < 0;
    }
    vertices[wrap(i)].convexity = reflex ? 1 : -1;
}

// Cutting off a notch joins its neighbours directly and moves nothing, hence a push of 0. The cost
// is twice the area filled: for p = (0,0), s = (5,2), q = (10,0) it is 20.
void SpriteMeshGenerator::path::cve_cost(int i)
{
    if (vertices.size() < 3)
        return;
    const Vector2f& p = vertices[wrap(i - 1)].p;
    const Vector2f& s = vertices[wrap(i)].p;
    const Vector2f& q = vertices[wrap(i + 1)].p;
    const float e = (q.x - p.x) * (s.y - p.y) - (p.x - s.x) * (p.y - q.y);
    vertex& v = vertices[wrap(i)];
    v.cost = e > 0 || AlmostEqualUlps(e, 0.0f, 10) ? e : -1.0f;
    v.push = 0;
}

// Removing a convex corner would cut into the region, so both neighbours are pushed out along
// their normals by the same t until the line between them passes through the corner. It reads
// those normals, which must be up to date, and needs five vertices so that the two on either side
// are distinct.
void SpriteMeshGenerator::path::cvx_cost(int i)
{
    if (vertices.size() < 5)
        return;
    vertex& target = vertices[wrap(i)];
    const Vector2f& P = vertices[wrap(i - 1)].p;
    const Vector2f& N = vertices[wrap(i + 1)].p;
    const Vector2f& C = target.p;
    const Vector2f& a = vertices[wrap(i - 1)].n;
    const Vector2f& b = vertices[wrap(i + 1)].n;
    auto reject = [&target] {
        target.cost = -1;
        target.push = 0;
    };
    // Neighbour normals at a right angle or wider, or with the same direction, rule the removal
    // out.
    const float dot = a.x * b.x + a.y * b.y;
    if (dot < 0 || AlmostEqualUlps(dot, 0.0f, 10) || AlmostEqualUlps(dot, 1.0f, 10))
        return reject();
    // The condition that both moved neighbours and the corner lie on one line is A * t * t - B * t
    // + K = 0.
    const float A = a.y * b.x - b.y * a.x;
    const float B = a.y * (P.x - N.x) - a.x * (P.y - N.y) + (b.x - a.x) * (C.y - P.y) - (b.y - a.y) * (C.x - P.x);
    const float K = (P.x - N.x) * (C.y - P.y) - (P.y - N.y) * (C.x - P.x);
    float t = 0;
    if (std::fabs(A) < kEpsilon)
    {
        if (std::fabs(B) <= kEpsilon)
            return reject();
        t = K / B;
        if (!(t > -1))
            t = -1;
    }
    else
    {
        // Take P = (0,0), C = (5,-2), N = (10,0) with normals (-0.6,-0.8) and (0.6,-0.8). Then A =
        // -0.96, B = 5.6, K = 20, and the roots are about -8.33 and 2.5. A push of 2.5 moves the
        // neighbours to (-1.5,-2) and (11.5,-2), level with C.
        const float discriminant = B * B - 4 * A * K;
        if (discriminant < 0)
            return reject();
        const float root = std::sqrt(discriminant);
        const float r1 = (B + root) * (0.5f / A);
        const float r2 = (B - root) * (0.5f / A);
        // Of two positive pushes the smaller adds less area; otherwise the larger root is the one
        // that can still be usable, and a negative one is turned down below.
        t = r1 > 0 && r2 > 0 ? std::min(r1, r2) : std::max(r1, r2);
    }
    if (t < 0 && !AlmostEqualUlps(t, 0.0f, 10))
        return reject();
    const Vector2f P1(P.x + t * a.x, P.y + t * a.y);
    const Vector2f N1(N.x + t * b.x, N.y + t * b.y);
    const Vector2f& P2 = vertices[wrap(i - 2)].p;
    const Vector2f& N2 = vertices[wrap(i + 2)].p;
    // Each term is twice the signed area of one triangle between the old and the new outline. The
    // sum is on the same scale as cve_cost, so min_cost can compare both kinds of removal.
    const float T1 = (P1.x - P2.x) * (P.y - P2.y) - (P2.x - P.x) * (P2.y - P1.y);
    const float T2 = (C.x - P1.x) * (P.y - P1.y) - (P1.x - P.x) * (P1.y - C.y);
    const float T3 = (N.y - C.y) * (N1.x - C.x) - (C.x - N.x) * (C.y - N1.y);
    const float T4 = (N.y - N1.y) * (N2.x - N1.x) - (N1.x - N.x) * (N1.y - N2.y);
    target.cost = (T3 + (T2 + T1)) + T4;
    target.push = t;
}

int SpriteMeshGenerator::path::min_cost() const
{
    int best = -1;
    float lowest = FLT_MAX;
    for (int i = 0; i < int(vertices.size()); ++i)
    {
        const vertex& v = vertices[i];
        // Area already given away next to a vertex counts against it, which keeps removals from
        // piling up in one place. On a tie the lower index wins.
        if (v.cost >= 0 && v.cost + v.accumulatedCost < lowest)
        {
            lowest = v.cost + v.accumulatedCost;
            best = i;
        }
    }
    return best;
}

bool SpriteMeshGenerator::path::self_intersect(const Vector2f& A, const Vector2f& B) const
{
    const int n = int(vertices.size());
    auto same = [](const Vector2f& u, const Vector2f& w) { return u.x == w.x && u.y == w.y; };
    for (int k = 0; k < n; ++k)
    {
        const Vector2f& E0 = vertices[k].p;
        const Vector2f& E1 = vertices[(k + 1) % n].p;
        // Edges that share an end with the tested segment meet it there by design and are skipped.
        // Elsewhere a mere touch counts as an intersection, and nearly parallel edges are passed
        // over.
        if (same(E0, A) || same(E1, B) || same(E0, B) || same(E1, A))
            continue;
        const float den = (B.x - A.x) * (E1.y - E0.y) - (B.y - A.y) * (E1.x - E0.x);
        if (std::fabs(den) < kEpsilon)
            continue;
        const double ua = double((A.y - E0.y) * (E1.x - E0.x) - (A.x - E0.x) * (E1.y - E0.y)) / den;
        const double ub = double((B.x - A.x) * (A.y - E0.y) - (B.y - A.y) * (A.x - E0.x)) / den;
        if (ua >= 0 && ua <= 1 && ub >= 0 && ub <= 1)
            return true;
    }
    return false;
}

// Removes the cheapest vertex whose new edges cross nothing and returns 1, or returns 0 when no
// candidate is left or fewer than five vertices remain. It appends to queue, so the caller empties
// that first.
int SpriteMeshGenerator::path::select()
{
    const int n = int(vertices.size());
    if (n < 5)
        return 0;
    for (int attempt = 0; attempt <= n; ++attempt)
    {
        const int c = min_cost();
        if (c < 0)
            return 0;
        vertex& removed = vertices[c];
        std::vector<int> queued;
        if (removed.convexity <= 0)
        {
            const vertex& P = vertices[wrap(c - 1)];
            const vertex& N = vertices[wrap(c + 1)];
            const Vector2f P1(P.p.x + removed.push * P.n.x, P.p.y + removed.push * P.n.y);
            const Vector2f N1(N.p.x + removed.push * N.n.x, N.p.y + removed.push * N.n.y);
            // The three new edges are tested before anything is changed, so a refusal leaves the
            // outline as it was. The cost of -1 takes the vertex out of the running until it is
            // queued again.
            if (self_intersect(vertices[wrap(c - 2)].p, P1) || self_intersect(P1, N1) ||
                self_intersect(N1, vertices[wrap(c + 2)].p))
            {
                removed.cost = -1;
                continue;
            }
            vertices[wrap(c - 1)].p = P1;
            vertices[wrap(c + 1)].p = N1;
            queued = {wrap(c - 2), wrap(c - 1), wrap(c + 1), wrap(c + 2)};
        }
        else
        {
            if (self_intersect(vertices[wrap(c - 1)].p, vertices[wrap(c + 1)].p))
            {
                removed.cost = -1;
                continue;
            }
            queued = {c, wrap(c + 1)};
        }
        // removed refers into the vertex list, so its cost has to be read before the erase.
        vertices[wrap(c - 1)].accumulatedCost += removed.cost;
        vertices[wrap(c + 1)].accumulatedCost += removed.cost;
        vertices.erase(vertices.begin() + c);
        const int size = int(vertices.size());
        // Indices above the erased one slide down by one, and the modulo wraps the end. Removing
        // vertex 3 of 8 turns 1, 2, 4, 5 into 1, 2, 3, 4.
        for (int index : queued)
            queue.push_back((index > c ? index - 1 : index) % size);
        return 1;
    }
    return 0;
}

int SpriteMeshGenerator::path::find_max_distance(int from) const
{
    int best = from;
    float distance = -1;
    for (int i = 0; i < int(vertices.size()); ++i)
    {
        const float d = Length(Vector2f(vertices[i].p.x - vertices[from].p.x, vertices[i].p.y - vertices[from].p.y));
        // A later vertex wins a tie.
        if (d >= distance)
        {
            distance = d;
            best = i;
        }
    }
    return best;
}

// Keeps two far-apart vertices and then adds the farthest vertex of the longest run until the
// budget is spent. Kept vertices retain their order and are not moved.
void SpriteMeshGenerator::path::subdivide(int target)
{
    const int n = int(vertices.size());
    auto segment = [&](int first, int last) {
        path_segment s {first, last, -1, 0};
        if (first == last)
            return s;
        float best = -1;
        for (int i = first; i != last; i = (i + 1) % n)
        {
            const float d = SegmentDistance(vertices[i].p, vertices[first].p, vertices[last].p);
            if (d >= best)
            {
                best = d;
                s.split = i;
            }
            ++s.count;
        }
        return s;
    };
    const int C = find_max_distance(0);
    const int D = find_max_distance(C);
    std::vector<bool> kept(size_t(n), false);
    kept[size_t(C)] = kept[size_t(D)] = true;
    std::priority_queue<path_segment, std::vector<path_segment>, compare_path_segment> heap;
    for (const path_segment& s : {segment(C, D), segment(D, C)})
        if (s.split >= 0)
            heap.push(s);
    // The two anchors are already kept and at least two splits follow. With a target of 8 there
    // are six splits.
    int budget = std::max(target, 4) - 2;
    while (!heap.empty())
    {
        const path_segment top = heap.top();
        heap.pop();
        kept[size_t(top.split)] = true;
        // Each split spends budget even if its vertex was kept before, and this ends the loop: two
        // adjacent vertices split at the first of them and put the same run back on the heap.
        if (--budget <= 0)
            break;
        for (const path_segment& s : {segment(top.first, top.split), segment(top.split, top.last)})
            if (s.split >= 0)
                heap.push(s);
    }
    std::vector<vertex> result;
    for (int i = 0; i < n; ++i)
        if (kept[size_t(i)])
            result.push_back(vertices[i]);
    vertices = result;
}

void SpriteMeshGenerator::path::simplify(float detail, int mode)
{
    vertices = base;
    const int n = int(vertices.size());
    const float c = std::clamp(detail, 0.0f, 1.0f);
    // Higher detail values leave fewer vertices: 40 vertices at 0.75 give a target of 10.
    int target = int(float(n) * (1 - c));
    if (n >= 5)
    {
        if (mode != 1)
            subdivide(target);
        else
        {
            target = std::max(target, 5);
            queue.clear();
            for (int i = 0; i < n; ++i)
                queue.push_back(i);
            for (;;)
            {
                const int noted = int(vertices.size());
                // This loop must finish before costs are computed, because cvx_cost reads the
                // normals of both neighbours.
                for (int i : queue)
                {
                    dec(i);
                    inf(i);
                }
                for (int i : queue)
                {
                    if (vertices[size_t(i)].convexity < 1)
                        cvx_cost(i);
                    else
                        cve_cost(i);
                }
                queue.clear();
                // The count is taken before the removal: with a target of 10, the last pass starts
                // at 10 and ends at 9.
                if (select() != 1 || noted <= target)
                    break;
            }
            queue.clear();
        }
    }
    // Convex removals push vertices outward, so an outer boundary is cut back to the box measured
    // before simplification.
    if (mode == 1 && sign == '+')
        clip();
}

// Cuts the outline against one side of the box at a time, each pass working on the output of the
// last. Vertices are rebuilt from their positions, so normals and costs return to their defaults.
void SpriteMeshGenerator::path::clip()
{
    // Left, right, bottom, top: x >= min x, x <= max x, y >= min y, y <= max y.
    for (int edge = 0; edge < 4 && !vertices.empty(); ++edge)
    {
        const bool vertical = edge < 2;
        const float value = bbox[edge == 0 ? 0 : edge == 1 ? 2 : edge == 2 ? 1 : 3];
        auto inside = [&](const Vector2f& p) {
            switch (edge)
            {
                case 0: return p.x >= value;
                case 1: return p.x <= value;
                case 2: return p.y >= value;
                default: return p.y <= value;
            }
        };
        auto crossing = [&](const Vector2f& a, const Vector2f& b) {
            const float slope = (b.y - a.y) / (b.x - a.x);
            const double intercept = double(a.y) - double(a.x) * slope;
            vertex out;
            // The ends lie on opposite sides of the edge, so their x differs here and the slope
            // has a non-zero divisor. From (2,1) to (6,3) at x = 4 the slope is 0.5, the intercept
            // 0 and the result (4,2).
            if (vertical)
                out.p = Vector2f(value, float(slope * value + intercept));
            else if (std::isinf(slope) || std::isnan(slope))
                out.p = Vector2f(a.x, value);
            else
                out.p = Vector2f(float((value - intercept) / slope), value);
            return out;
        };
        const std::vector<vertex> input = vertices;
        vertices.clear();
        for (size_t i = 0; i < input.size(); ++i)
        {
            const Vector2f& cur = input[(i + input.size() - 1) % input.size()].p;
            const Vector2f& next = input[i].p;
            if (inside(next))
            {
                // Both calls pass the inside point first.
                if (!inside(cur))
                    vertices.push_back(crossing(next, cur));
                vertex kept;
                kept.p = next;
                vertices.push_back(kept);
            }
            else if (inside(cur))
                vertices.push_back(crossing(cur, next));
        }
    }
}

// --- generator ---

void SpriteMeshGenerator::MakeShape(const ColorRGBA32* pixels, int width, int height, float detail,
                                    uint8_t alphaTolerance, bool holeDetection, uint32_t extrude, float outlineOffset,
                                    int mode)
{
    m_Paths.clear();
    if (pixels == nullptr || width <= 0 || height <= 0)
        return;
    const mask reference(pixels, width, height, alphaTolerance, extrude);
    mask work(pixels, width, height, alphaTolerance, extrude);
    const float quarter = float(width * height) * 0.25f;
    float total = 0;
    std::vector<vertex> traced;
    int sign = 0;
    float area = 0;
    while (contour(work, reference, traced, sign, area))
    {
        // A skipped hole has already been inverted in the work mask, so solid islands inside it
        // are still found.
        if (sign == '-' && !holeDetection)
            continue;
        // A negative detail asks for an automatic level, and holes smaller than a quarter of the
        // block are then left out.
        if (area < quarter && sign == '-' && detail < 0)
            continue;
        m_Paths.emplace_back(traced, width, height, sign, area, outlineOffset);
        total += sign == '+' ? area : -area;
    }
    // Has to come before simplify, because the estimate counts the vertices of the unsimplified
    // outlines.
    if (detail < 0)
    {
        uint32_t bits = 0x39D55555u;  // 5 / 12288 as a float
        float factor = 0;
        std::memcpy(&factor, &bits, 4);
        detail = evaluateLOD(factor, total);
    }
    for (path& p : m_Paths)
    {
        p.simplify(detail, mode);
        for (vertex& v : p.vertices)
            v.p = Vector2f(std::floor(v.p.x + 0.5f), std::floor(v.p.y + 0.5f));
    }
}

float SpriteMeshGenerator::evaluateLOD(float factor, float totalArea) const
{
    float triangles = 0;
    for (const path& p : m_Paths)
        triangles += p.sign == '-' ? 2.0f : float(int(p.vertices.size()) - 2);
    // Nothing to estimate from: keep every vertex.
    if (!(triangles > 0))
        return 1.0f;
    // factor times area is the number of triangles aimed at, and the result is the share to give
    // up. With 5 / 12288, an area of 49152 and 40 estimated triangles, it is 1 - 20 / 40 = 0.5.
    const float lod = 1 - factor * totalArea / triangles;
    return lod < 0 ? 0.0f : std::min(1.0f, lod);
}

// Works on a copy, so the stored outline keeps its collinear vertices. The index is not checked.
SpriteMeshGenerator::path SpriteMeshGenerator::GetOptimizedPath(int index) const
{
    path copy = m_Paths[size_t(index)];
    ProcessVertices(copy.vertices);
    return copy;
}

void SpriteMeshGenerator::Decompose(std::vector<Vector2f>& vertices, std::vector<int>& indices) const
{
    if (m_Paths.empty())
        return;
    vertices.clear();
    indices.clear();
    PolygonTessellator tessellator;
    std::vector<Vector2f> points;
    for (size_t i = 0; i < m_Paths.size(); ++i)
    {
        const path reduced = GetOptimizedPath(int(i));
        points.clear();
        for (const vertex& v : reduced.vertices)
            points.push_back(v.p);
        tessellator.AddContour(points.data(), points.size());
    }
    // The outputs were cleared above, so a failed tessellation leaves them empty.
    if (!tessellator.Tessellate())
        return;
    const std::vector<Vector2f>& made = tessellator.GetVertices();
    for (int index : tessellator.GetTriangles())
    {
        const Vector2f& p = made[size_t(index)];
        size_t found = 0;
        while (found < vertices.size() &&
               !(std::fabs(vertices[found].x - p.x) <= kEpsilon && std::fabs(vertices[found].y - p.y) <= kEpsilon))
            ++found;
        if (found == vertices.size())
            vertices.push_back(p);
        indices.push_back(int(found));
    }
    // Rounding comes after merging and keeps the indices valid; vertices that round to the same
    // pixel remain separate entries.
    for (Vector2f& v : vertices)
        v = Vector2f(std::floor(v.x + 0.5f), std::floor(v.y + 0.5f));
}

// Joins the boxes taken when the paths were built, so simplification and rounding do not affect
// the result. Without paths, out is left untouched.
bool SpriteMeshGenerator::FindBounds(Rectf& out) const
{
    if (m_Paths.empty())
        return false;
    float box[4] = {m_Paths[0].bbox[0], m_Paths[0].bbox[1], m_Paths[0].bbox[2], m_Paths[0].bbox[3]};
    for (const path& p : m_Paths)
    {
        box[0] = std::min(box[0], p.bbox[0]);
        box[1] = std::min(box[1], p.bbox[1]);
        box[2] = std::max(box[2], p.bbox[2]);
        box[3] = std::max(box[3], p.bbox[3]);
    }
    out = Rectf(box[0], box[1], box[2] - box[0], box[3] - box[1]);
    return true;
}

void ProcessVertices(std::vector<SpriteMeshGenerator::vertex>& v)
{
    size_t i = 0;
    while (i + 2 < v.size())
    {
        // After a removal the index stays, so the same vertex is tested against its new successors
        // and a whole straight run collapses in one sweep.
        if (IsStraightLine(v[i].p, v[i + 1].p, v[i + 2].p))
            v.erase(v.begin() + std::ptrdiff_t(i + 1));
        else
            ++i;
    }
    // The sweep does not test the first and last vertices as middle points, so they are checked
    // here across the seam of the closed outline.
    if (v.size() >= 3 && IsStraightLine(v[v.size() - 1].p, v[0].p, v[1].p))
        v.erase(v.begin());
    if (v.size() >= 3 && IsStraightLine(v[v.size() - 2].p, v[v.size() - 1].p, v[0].p))
        v.pop_back();
}
