// Outlines around the opaque area of a block of RGBA32 pixels: the boundary is
// traced on the grid of pixel corners, pre-fitted with straight runs, pushed
// outward so that it encloses the opaque pixels, simplified to a vertex budget
// that follows a detail level and rounded to whole pixels. Coordinates are in
// pixels of the block, origin at its first pixel (row 0 at the bottom), y up.
// One generator serves one request.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Containers/dynamic_bitset.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

struct ColorRGBA32;

class SpriteMeshGenerator
{
public:
    struct vertex
    {
        Vector2f p = Vector2f(0, 0);
        Vector2f n = Vector2f(0, 0);  // unit normal pointing away from the opaque side
        int convexity = 0;            // +1 reflex, -1 convex
        float accumulatedCost = 0;
        float cost = 0;  // -1: may not be removed
        float push = 0;  // how far a convex removal moves the neighbours
    };

    // A grid of pixel corners, one more than the pixels in each direction.
    class mask
    {
    public:
        mask(const ColorRGBA32* pixels, int width, int height, uint8_t alphaTolerance, uint32_t extrude);
        bool tst(int x, int y) const;
        void inv(int x, int y);
        void rst(int x, int y);
        // The set corner of the lowest bit index; false when none is set.
        bool first(int& x, int& y);
        int width = 0;
        int height = 0;

    private:
        dynamic_bitset m_Bits;
        // No set bit lies in a word below this one: tracing takes contours
        // from the lowest bit up, so each search goes on from the last.
        uint32_t m_FirstWord = 0;
    };

    class path
    {
    public:
        path(const std::vector<vertex>& traced, int width, int height, int sign, float area, float offset);
        void simplify(float detail, int mode);

        std::vector<vertex> vertices;
        int width = 0;
        int height = 0;
        int sign = '+';  // '+' outer boundary, '-' hole
        float area = 0;
        float bbox[4] = {0, 0, 0, 0};  // min x, min y, max x, max y
        std::vector<vertex> base;
        std::vector<int> queue;

        // Internal steps, public for their tests.
        void dec(int i);
        void inf(int i);
        void cve_cost(int i);
        void cvx_cost(int i);
        int min_cost() const;
        int select();
        bool self_intersect(const Vector2f& a, const Vector2f& b) const;
        void clip();

    private:
        void opt(float offset);
        void fit(const std::vector<vertex>& traced, int first, int last, std::vector<int>& selection) const;
        void computeBoundingBox();
        int find_max_distance(int from) const;
        void subdivide(int target);
        int wrap(int i) const;
    };

    void MakeShape(const ColorRGBA32* pixels, int width, int height, float detail, uint8_t alphaTolerance,
                   bool holeDetection, uint32_t extrude, float outlineOffset, int mode);
    int GetPathCount() const { return static_cast<int>(m_Paths.size()); }
    const path& GetPath(int index) const { return m_Paths[index]; }
    // Outline `index` with its collinear vertices removed.
    path GetOptimizedPath(int index) const;
    bool FindBounds(Rectf& out) const;
    // Triangulates every outline together (non-zero winding), vertices merged
    // within 1e-5 and rounded to whole pixels; outputs untouched without outlines.
    void Decompose(std::vector<Vector2f>& vertices, std::vector<int>& indices) const;
    float evaluateLOD(float factor, float totalArea) const;

private:
    std::vector<path> m_Paths;
};

// Drops every vertex that lies on the segment between its neighbours.
void ProcessVertices(std::vector<SpriteMeshGenerator::vertex>& vertices);
