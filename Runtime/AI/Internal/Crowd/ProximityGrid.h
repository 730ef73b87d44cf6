// A hashed 2D grid of agent and obstacle bounds (x and z) answering which
// items lie near a box. Filled on the main thread, read by the jobs. The
// item pool holds at most 65535 items; a full pool takes no more.
#pragma once

#include <cstdint>

class dtProximityGrid
{
public:
    dtProximityGrid();
    ~dtProximityGrid();
    dtProximityGrid(const dtProximityGrid&) = delete;
    dtProximityGrid& operator=(const dtProximityGrid&) = delete;

    bool init(int poolSize);
    void resetCellSize(float cellSizeX, float cellSizeZ);
    // Bounds: minimum x, minimum z, maximum x, maximum z.
    void addItem(uint16_t id, const float* bounds);
    // Ids of the items near the box, nearest cells first, each once (in
    // bucket order, duplicates kept, when the box covers one cell).
    int queryItems(const float* bounds, uint16_t* ids, int maxIds) const;

    int getItemCount() const { return m_poolHead; }
    float getInvCellSizeX() const { return m_invCellSizeX; }
    float getInvCellSizeZ() const { return m_invCellSizeZ; }

private:
    struct Item
    {
        uint16_t id;
        uint16_t next;
        int16_t x, z;
    };
    void cellRange(const float* bounds, int& minx, int& minz, int& maxx, int& maxz) const;
    int appendCell(int x, int z, bool unique, uint16_t* ids, int n, int maxIds) const;

    float m_invCellSizeX, m_invCellSizeZ;
    Item* m_pool;
    int m_poolHead;
    int m_poolSize;
    uint16_t* m_buckets;
    int m_bucketsSize;
    int m_bounds[4];
};

dtProximityGrid* dtAllocProximityGrid();
void dtFreeProximityGrid(dtProximityGrid* grid);
