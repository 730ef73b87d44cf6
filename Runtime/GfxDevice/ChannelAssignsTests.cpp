/*
 * Covers the channel name lookup, the masks and table behind bindings, and the sharing of
 * declarations by layout. The binding test is one running sequence on a single object, so each
 * expectation depends on the calls before it.
 */
#include "Runtime/GfxDevice/ChannelAssigns.h"

#include <gtest/gtest.h>

TEST(ChannelAssigns, ShaderChannelNames)
{
    // Case is ignored but the whole name must match, so VERTEXX fails; the long name exceeds what
    // the lookup's 16-byte buffer takes and is turned down before any comparison.
    const struct
    {
        const char* name;
        int channel;
    } cases[] = {{"VERTEX", 0}, {"normal", 1}, {"Color", 2}, {"texcoord", 3}, {"TEXCOORD3", 6}, {"tangent", 7},
                 {"TEXCOORD4", -1}, {"", -1}, {"VERTEXX", -1}, {"a very long name that matches nothing", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(GetShaderChannelFromName(c.name), c.channel) << c.name;
    EXPECT_EQ(GetShaderChannelFromName(nullptr), -1);
}

TEST(ChannelAssigns, BindAndUnbind)
{
    ChannelAssigns a;
    EXPECT_EQ(a.GetTargetMap(), 0u);
    EXPECT_EQ(a.GetSourceMap(), 0u);
    EXPECT_EQ(a.GetSourceForTarget(kVertexCompColor), kShaderChannelNone);
    a.Bind(kShaderChannelColor, kVertexCompColor);
    EXPECT_EQ(a.GetTargetMap(), 1u << kVertexCompColor);
    EXPECT_EQ(a.GetSourceMap(), 1u << kShaderChannelColor);
    EXPECT_EQ(a.GetSourceForTarget(kVertexCompColor), kShaderChannelColor);
    // With no component the target map stays at 1 << 1 = 2, while the source map grows from 4 to 4
    // | 2 = 6.
    a.Bind(kShaderChannelNormal, kVertexCompNone);
    EXPECT_EQ(a.GetTargetMap(), 1u << kVertexCompColor);
    EXPECT_EQ(a.GetSourceMap(), (1u << kShaderChannelColor) | (1u << kShaderChannelNormal));
    a.Unbind(kVertexCompColor);
    EXPECT_EQ(a.GetTargetMap(), 0u);
    EXPECT_EQ(a.GetSourceForTarget(kVertexCompColor), kShaderChannelNone);
    EXPECT_EQ(a.GetSourceMap(), (1u << kShaderChannelColor) | (1u << kShaderChannelNormal));
}

TEST(ChannelAssigns, DeclarationsAreSharedPerLayout)
{
    VertexDeclarationWithLayoutCache cache;
    VertexChannelsInfo a;
    a.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    VertexChannelsInfo b = a;
    // Colour starts at byte 12, right after the three position floats; this extra channel is what
    // makes the layouts differ.
    b.channels[kShaderChannelColor] = {0, 12, kChannelFormatColor, 4};
    VertexDeclaration* da = cache.GetVertexDecl(a);
    EXPECT_EQ(cache.GetVertexDecl(a), da);
    VertexDeclaration* db = cache.GetVertexDecl(b);
    EXPECT_NE(da, db);
    EXPECT_EQ(cache.GetCount(), 2u);
    // The cast holds because this cache creates nothing but VertexDeclarationWithLayout.
    EXPECT_TRUE(static_cast<VertexDeclarationWithLayout*>(db)->GetLayout() == b);
    cache.Clear();
    EXPECT_EQ(cache.GetCount(), 0u);
}
