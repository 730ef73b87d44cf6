#include "Runtime/Terrain/SplatBlend.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "Runtime/Utilities/CpuFeatures.h"

namespace
{
// A blend of random layers and weights in one of many shapes.
struct RandomBlend
{
    std::vector<std::vector<ColorRGBA32>> texels;
    std::vector<SplatBlendLayer> layers;
    std::vector<uint8_t> weights;
    SplatBlend blend;

    explicit RandomBlend(std::mt19937& random)
    {
        const int counts[] = {1, 2, 3, 4, 5, 8, 9};
        const int sizes[] = {16, 17, 33, 64, 100};
        const int resolutions[] = {16, 32, 64, 100};
        const int sides[] = {1, 4, 13, 16, 64};
        const int n = counts[random() % 7];
        blend.size = sizes[random() % 5];
        blend.weightResolution = resolutions[random() % 4];
        blend.weightStep = uint32_t((int64_t(blend.weightResolution) * 65536) / blend.size);
        texels.resize(size_t(n));
        layers.resize(size_t(n));
        for (int k = 0; k < n; ++k)
        {
            SplatBlendLayer& layer = layers[size_t(k)];
            const int w = sides[random() % 5], h = sides[random() % 5];
            // Now and then fewer texels than the side gives: those rows read texel 0.
            const int count = random() % 4 == 0 ? 1 + int(random() % uint32_t(w * h)) : w * h;
            for (int i = 0; i < count; ++i)
                texels[size_t(k)].push_back(ColorRGBA32::FromUInt32(uint32_t(random())));
            layer.texels = texels[size_t(k)].data();
            layer.texelCount = uint32_t(count);
            layer.width = uint32_t(w);
            // 13 gives masks that are not one less than a power of two.
            layer.maskX = uint32_t(w * 65536 - 1);
            layer.maskY = uint32_t(h * 65536 - 1);
            if (random() % 5 == 0)
                layer.maskX = layer.maskY = 0, layer.width = 1;  // a missing texture's one texel
            // A texel a texel (runs broken where the row wraps) or any step.
            layer.stepX = random() % 3 == 0 ? 65536u : uint32_t(random() % (4 * 65536));
            layer.stepY = uint32_t(random() % (4 * 65536));
            layer.startX = uint32_t(random()) & layer.maskX;
            layer.startY = uint32_t(random()) & layer.maskY;
        }
        weights.resize(size_t(blend.weightResolution) * size_t(blend.weightResolution) * size_t(n));
        // Full weights now and then, so that sums pass 255 and are held there.
        for (uint8_t& w : weights)
            w = random() % 3 == 0 ? 255 : uint8_t(random());
        blend.layers = layers.data();
        blend.layerCount = n;
        blend.weights = weights.data();
        blend.weightCount = weights.size();
        blend.rowBytes = size_t(blend.size) * 4 + (random() % 2) * 12;
    }
    std::vector<uint8_t> Run(SplatBlendLanes lanes)
    {
        std::vector<uint8_t> pixels(blend.rowBytes * size_t(blend.size), 0xCD);
        blend.pixels = pixels.data();
        BlendBaseMapGamma(blend, lanes);
        return pixels;
    }
};
}  // namespace

// The laned blends write every byte the texel-by-texel blend writes, over
// layer counts, sizes, weight resolutions, steps, wrapping rows and short
// texel lists.
TEST(SplatBlendTest, LanedBlendsWriteWhatTheTexelByTexelBlendWrites)
{
    std::mt19937 random(136);
    for (int round = 0; round < 300; ++round)
    {
        RandomBlend blend(random);
        const std::vector<uint8_t> plain = blend.Run(SplatBlendLanes::kPlain);
        EXPECT_EQ(blend.Run(SplatBlendLanes::kSSE2), plain) << "round " << round;
        if (CpuHasAvx2())
        {
            EXPECT_EQ(blend.Run(SplatBlendLanes::kAVX2), plain) << "round " << round;
        }
    }
}

// No layers: opaque white; no weights: every layer at weight 0.
TEST(SplatBlendTest, NoLayersAreWhiteAndNoWeightsAreBlack)
{
    std::vector<uint8_t> pixels(16 * 16 * 4, 0);
    SplatBlend blend;
    blend.pixels = pixels.data();
    blend.rowBytes = 64;
    blend.size = 16;
    blend.weightResolution = 16;
    blend.weightStep = 65536;
    BlendBaseMapGamma(blend);
    EXPECT_EQ(pixels, std::vector<uint8_t>(pixels.size(), 255));
    const ColorRGBA32 white(255, 255, 255, 255);
    SplatBlendLayer layer;
    layer.texels = &white;
    layer.texelCount = 1;
    blend.layers = &layer;
    blend.layerCount = 1;
    BlendBaseMapGamma(blend);
    EXPECT_EQ(pixels, std::vector<uint8_t>(pixels.size(), 0));
}
