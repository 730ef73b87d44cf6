#include "Runtime/GfxDevice/ffp/FFPState.h"

#include <initializer_list>

namespace
{
// -1, 0, 1 as a is below, equal to or above b.
template <typename T>
int Order(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int OrderStages(const ffp::State& a, const ffp::State& b)
{
    const int count = a.stageCount < ffp::kMaxStages ? a.stageCount : ffp::kMaxStages;
    for (int i = 0; i < count; ++i)
    {
        if (int c = Order(a.colorCombiner[i], b.colorCombiner[i]))
            return c;
        if (int c = Order(a.alphaCombiner[i], b.alphaCombiner[i]))
            return c;
    }
    return 0;
}
}  // namespace

namespace ffp
{
bool FullStateCompare::operator()(const State& a, const State& b) const
{
    for (int c : {Order(a.lightKinds, b.lightKinds), Order(a.cubeStages, b.cubeStages),
                  Order(a.stageCount, b.stageCount), Order(a.lightCount, b.lightCount), Order(a.fogMode, b.fogMode),
                  Order(a.alphaFunc, b.alphaFunc), Order(a.flags, b.flags)})
        if (c != 0)
            return c < 0;
    return OrderStages(a, b) < 0;
}

bool VertexStateCompare::operator()(const State& a, const State& b) const
{
    for (int c : {Order(a.lightKinds, b.lightKinds), Order(a.cubeStages, b.cubeStages),
                  Order(a.stageCount, b.stageCount), Order(a.lightCount, b.lightCount), Order(a.fogMode, b.fogMode),
                  Order(a.flags, b.flags)})
        if (c != 0)
            return c < 0;
    return OrderStages(a, b) < 0;
}

bool FragmentStateCompare::operator()(const State& a, const State& b) const
{
    for (int c : {Order(a.cubeStages, b.cubeStages), Order(a.stageCount, b.stageCount), Order(a.fogMode, b.fogMode),
                  Order(a.alphaFunc, b.alphaFunc)})
        if (c != 0)
            return c < 0;
    return OrderStages(a, b) < 0;
}
}  // namespace ffp
