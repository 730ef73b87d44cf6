/*
 * Maps boxes to grid cells and finds the ids filed in the cells near a query box. Each cell a box
 * covers takes one pool entry, chained by index into a hash bucket, and queries follow those
 * chains or scan the pool directly. The grid must be initialised first, then emptied with
 * resetCellSize before each refill, since stored cell coordinates depend on the cell size. The
 * extent of all filed cells is tracked so that queries can be cut down to it.
 */
#include "Runtime/AI/Internal/Crowd/ProximityGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "Runtime/AI/Internal/NavMesh/NavMeshAlloc.h"
#include "Runtime/AI/Internal/NavMesh/NavMeshGeometry.h"

namespace
{
// Ends a bucket chain. The pool is capped at 65535 entries, so the highest index is 65534 and
// never equals this, and filling the buckets with 0xff bytes sets them all to it.
const uint16_t kEmpty = 0xffff;
// Cells are 16-bit; a box past them is held at the edge.
const int kCellLimit = 32767;

int HashPos2(int x, int z, int n)
{
    // The mask works as a modulo only when n is a power of two. Unsigned arithmetic makes negative
    // cells and overflow well defined. Different cells can share a bucket, so readers must compare
    // the coordinates too.
    return int((uint32_t(x) * 73856093u ^ uint32_t(z) * 19349663u) & uint32_t(n - 1));
}

// Where the cell at offset (x, z) from the centre comes in the query's square
// spiral: ring k = max(|x|, |z|) starts at (k, 1 - k) after (2k - 1)^2 cells
// and runs up the x = k side, back along z = k, down x = -k and along z = -k.
int64_t SpiralIndex(int x, int z)
{
    const int64_t k = std::max(std::abs(x), std::abs(z));
    if (k == 0)
        return 0;
    // Ring 1 has base 1: (1, 0) gives 1, (1, 1) gives 2, (-1, 1) gives 4, (-1, -1) gives 6 and (1,
    // -1) gives 8, so ring 2 starts at 9. The order must stay the same as the walk in queryItems,
    // or its two paths would return different ids when maxIds cuts them short.
    const int64_t base = (2 * k - 1) * (2 * k - 1);
    if (x == k && z > -k)
        return base + (z - (1 - k));
    if (z == k && x < k)
        return base + 2 * k + (k - 1 - x);
    if (x == -k && z < k)
        return base + 4 * k + (k - 1 - z);
    return base + 6 * k + (x + k - 1);
}

struct RankedItem
{
    int64_t key;
    uint16_t id;
};

// The comparisons are negated so that NaN also takes the first return, and the float is in range
// before it is converted. Floor keeps -0.5 in cell -1, where truncation would merge it into cell
// 0.
int Cell(float v)
{
    if (!(v > -float(kCellLimit)))
        return -kCellLimit;
    if (!(v < float(kCellLimit)))
        return kCellLimit;
    return int(std::floor(v));
}
} // namespace

dtProximityGrid* dtAllocProximityGrid()
{
    void* memory = dtAlloc(sizeof(dtProximityGrid));
    return memory != nullptr ? new (memory) dtProximityGrid : nullptr;
}

void dtFreeProximityGrid(dtProximityGrid* grid)
{
    if (grid == nullptr)
        return;
    grid->~dtProximityGrid();
    dtFree(grid);
}

dtProximityGrid::dtProximityGrid()
    : m_invCellSizeX(1), m_invCellSizeZ(1), m_pool(nullptr), m_poolHead(0), m_poolSize(0), m_buckets(nullptr),
      m_bucketsSize(0), m_bounds{65535, 65535, -65535, -65535}
{
}

dtProximityGrid::~dtProximityGrid()
{
    dtFree(m_buckets);
    dtFree(m_pool);
}

// Both arrays are allocated before the old ones are released, so a failure leaves the existing
// grid usable.
bool dtProximityGrid::init(int poolSize)
{
    poolSize = poolSize < 65535 ? poolSize : 65535;
    if (poolSize <= 0)
        return false;
    // HashPos2 needs a power of two: a pool of 100 gets 128 buckets.
    const int bucketsSize = int(dtNextPow2(unsigned(poolSize)));
    uint16_t* buckets = static_cast<uint16_t*>(dtAlloc(sizeof(uint16_t) * size_t(bucketsSize)));
    Item* pool = static_cast<Item*>(dtAlloc(sizeof(Item) * size_t(poolSize)));
    if (buckets == nullptr || pool == nullptr)
    {
        dtFree(buckets);
        dtFree(pool);
        return false;
    }
    dtFree(m_buckets);
    dtFree(m_pool);
    m_buckets = buckets;
    m_bucketsSize = bucketsSize;
    m_pool = pool;
    m_poolSize = poolSize;
    m_invCellSizeX = 1.0f;
    m_invCellSizeZ = 1.0f;
    resetCellSize(1.0f, 1.0f);
    return true;
}

// Empties the grid as well as changing the scale. Both sizes must be nonzero, as they are divided
// by.
void dtProximityGrid::resetCellSize(float cellSizeX, float cellSizeZ)
{
    if (m_buckets != nullptr)
        std::memset(m_buckets, 0xff, sizeof(uint16_t) * size_t(m_bucketsSize));
    m_poolHead = 0;
    // An inverted extent beyond any cell: the first item replaces all four values, and a query on
    // the empty grid finds its minimum above its maximum and returns 0.
    m_bounds[0] = 65535;
    m_bounds[1] = 65535;
    m_bounds[2] = -65535;
    m_bounds[3] = -65535;
    m_invCellSizeX = 1.0f / cellSizeX;
    m_invCellSizeZ = 1.0f / cellSizeZ;
}

void dtProximityGrid::cellRange(const float* bounds, int& minx, int& minz, int& maxx, int& maxz) const
{
    minx = Cell(bounds[0] * m_invCellSizeX);
    minz = Cell(bounds[1] * m_invCellSizeZ);
    maxx = Cell(bounds[2] * m_invCellSizeX);
    maxz = Cell(bounds[3] * m_invCellSizeZ);
}

// A box over 3 by 2 cells takes six pool entries, and getItemCount counts those entries, not ids.
// When the pool runs out midway, the cells already filed stay, so the item can be found through
// those alone.
void dtProximityGrid::addItem(uint16_t id, const float* bounds)
{
    int minx, minz, maxx, maxz;
    cellRange(bounds, minx, minz, maxx, maxz);
    m_bounds[0] = minx < m_bounds[0] ? minx : m_bounds[0];
    m_bounds[1] = minz < m_bounds[1] ? minz : m_bounds[1];
    m_bounds[2] = maxx > m_bounds[2] ? maxx : m_bounds[2];
    m_bounds[3] = maxz > m_bounds[3] ? maxz : m_bounds[3];
    for (int z = minz; z <= maxz; ++z)
    {
        for (int x = minx; x <= maxx; ++x)
        {
            if (m_poolHead >= m_poolSize)
                return;
            const int h = HashPos2(x, z, m_bucketsSize);
            const uint16_t idx = uint16_t(m_poolHead++);
            Item& item = m_pool[idx];
            item.id = id;
            item.x = int16_t(x);
            item.z = int16_t(z);
            // Pushing at the head makes later items come first in a bucket, an order the ranked
            // path of queryItems reproduces.
            item.next = m_buckets[h];
            m_buckets[h] = idx;
        }
    }
}

// Appends after the n ids already present and returns the new count. With unique set, the whole
// list is searched, since the same item may have been added from another cell.
int dtProximityGrid::appendCell(int x, int z, bool unique, uint16_t* ids, int n, int maxIds) const
{
    const int h = HashPos2(x, z, m_bucketsSize);
    for (uint16_t idx = m_buckets[h]; idx != kEmpty && n < maxIds; idx = m_pool[idx].next)
    {
        const Item& item = m_pool[idx];
        if (item.x != x || item.z != z)
            continue;
        bool seen = false;
        for (int i = 0; unique && i < n && !seen; ++i)
            seen = ids[i] == item.id;
        if (!seen)
            ids[n++] = item.id;
    }
    return n;
}

int dtProximityGrid::queryItems(const float* bounds, uint16_t* ids, int maxIds) const
{
    if (m_buckets == nullptr || maxIds <= 0)
        return 0;
    int minx, minz, maxx, maxz;
    cellRange(bounds, minx, minz, maxx, maxz);
    minx = minx > m_bounds[0] ? minx : m_bounds[0];
    minz = minz > m_bounds[1] ? minz : m_bounds[1];
    maxx = maxx < m_bounds[2] ? maxx : m_bounds[2];
    maxz = maxz < m_bounds[3] ? maxz : m_bounds[3];
    if (minx > maxx || minz > maxz)
        return 0;
    if (minx == maxx && minz == maxz)
        return appendCell(minx, minz, false, ids, 0, maxIds);

    const int width = maxx - minx + 1;
    const int height = maxz - minz + 1;
    // Both paths measure from this centre. The division truncates, so with an even number of cells
    // it lies half a cell off the middle.
    const int cx = (minx + maxx) / 2;
    const int cz = (minz + maxz) / 2;
    // More cells than items could fill: rank the items by where the spiral
    // would meet them (their cell's place in it, then bucket order, where a
    // later item comes first) instead of walking the empty cells, so the
    // answer is the spiral's, nearest cells first.
    RankedItem* ranked = nullptr;
    // With 10 entries the limit is 104 cells, so an 11 by 10 range is ranked. If the temporary
    // memory is refused, the spiral walk below gives the same answer, only slower.
    if (int64_t(width) * height > int64_t(m_poolHead) * 4 + 64)
        ranked = static_cast<RankedItem*>(dtAllocTemp(sizeof(RankedItem) * size_t(m_poolHead > 0 ? m_poolHead : 1)));
    if (ranked != nullptr)
    {
        int m = 0;
        for (int i = 0; i < m_poolHead; ++i)
        {
            const Item& item = m_pool[i];
            if (item.x < minx || item.x > maxx || item.z < minz || item.z > maxz)
                continue;
            // The spiral place fills the high part and the pool index breaks ties in reverse. In
            // spiral cell 2, entry 3 gets 131072 + 65532 = 196604 and entry 7 gets 196600, so the
            // later one sorts first. Large ranges need the 64-bit key.
            ranked[m++] = RankedItem{SpiralIndex(item.x - cx, item.z - cz) * 65536 + (65535 - i), item.id};
        }
        std::sort(ranked, ranked + m, [](const RankedItem& a, const RankedItem& b) { return a.key < b.key; });
        int n = 0;
        for (int i = 0; i < m && n < maxIds; ++i)
        {
            bool seen = false;
            for (int k = 0; k < n && !seen; ++k)
                seen = ids[k] == ranked[i].id;
            if (!seen)
                ids[n++] = ranked[i].id;
        }
        dtFreeTemp(ranked);
        return n;
    }
    // An odd side gives whole rings around the centre that cover the range: four cells 0 to 3 have
    // centre 1 and offsets -1 to 2, and side 5 reaches -2 to 2.
    const int side = (width | 1) > (height | 1) ? (width | 1) : (height | 1);
    int x = 0, z = 0, dx = 0, dz = -1;
    int n = 0;
    for (int64_t step = 0; step < int64_t(side) * side && n < maxIds; ++step)
    {
        const int px = cx + x, pz = cz + z;
        if (px >= minx && px <= maxx && pz >= minz && pz <= maxz)
            n = appendCell(px, pz, true, ids, n, maxIds);
        // Turns at the corners of each ring and, through x == 1 - z, just after stepping out onto
        // the next one.
        if (x == z || (x < 0 && x == -z) || (x > 0 && x == 1 - z))
        {
            const int t = dx;
            dx = -dz;
            dz = t;
        }
        x += dx;
        z += dz;
    }
    return n;
}
