/*
 * Checks that spelling case does not matter, that ids count up from 0, and that cleanup makes
 * remembered ids intern again.
 */
#include "Runtime/Shaders/ShaderImpl/ShaderTags.h"

#include <gtest/gtest.h>

using namespace Vendra;

TEST(ShaderTags, CaseInsensitiveIdsNamedByTheFirstSpelling)
{
    // The registry is shared by the whole process, so exact ids can be expected only after
    // emptying it.
    CleanupShaderTags();
    const int queue = GetShaderTagID("Queue");
    EXPECT_EQ(queue, 0);
    EXPECT_EQ(GetShaderTagID("QUEUE"), queue);
    EXPECT_EQ(GetShaderTagName(queue), "Queue");
    EXPECT_EQ(GetShaderTagID("Transparent"), 1);
    EXPECT_EQ(shadertag::Queue(), queue);
    EXPECT_EQ(GetShaderTagName(99), "<unknown tag>");
    EXPECT_EQ(GetShaderTagID("LightMode"), shadertag::LightMode());

    // Shutdown empties the registry: ids restart and the kept look-ups intern again.
    CleanupShaderTags();
    EXPECT_EQ(GetShaderTagName(queue), "<unknown tag>");
    EXPECT_EQ(shadertag::True(), 0);
    EXPECT_EQ(shadertag::Queue(), 1);
    EXPECT_EQ(GetShaderTagName(1), "QUEUE");
}
