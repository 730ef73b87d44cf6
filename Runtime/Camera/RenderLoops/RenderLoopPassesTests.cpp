// The rules of the forward and vertex-lit loops that need no frame: which
// passes an object gets, how they are ordered, and where the render
// manager's camera renderables fall between them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/Renderable.h"
#include "Runtime/Camera/RenderLoops/CameraRenderables.h"
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include "Runtime/Camera/RenderLoops/ForwardVertexRenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoopSorting.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPass.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Tests/Runtime/Camera/RenderLoopTestSupport.h"
#include "Tests/Runtime/Graphics/GraphicsTestSupport.h"

using namespace Vendra;

namespace
{
// Shaders are parsed from text here, so the fixture brings up the device first and the shader
// class on top of it, and takes them down in the opposite order. Tests that call the pass rules or
// the sorts on plain numbers use no fixture.
class LoopPassesTest : public graphicstest::DeviceTest
{
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        Shader::InitializeClass();
    }
    void TearDown() override
    {
        Shader::HandleShadersWithErrors();
        DeviceTest::TearDown();
    }
    // A shader of one sub-shader with a pass per light mode given.
    const SubShader& SubShaderOf(const std::vector<std::string>& lightModes)
    {
        // The list {"Vertex"} gives one Pass tagged LightMode Vertex. Passes are written in the
        // order of the list, so a mode's position in it is the pass index the tests expect back.
        std::string text = "Shader \"T\" { SubShader {";
        for (const std::string& mode : lightModes)
            text += " Pass { Tags { \"LightMode\" = \"" + mode + "\" } }";
        text += " } }";
        auto* shader = Make<Shader>();
        shader->SetScript(text);
        // The reference points into the shader made here, so it is good only while that shader
        // lives.
        return shader->GetIntShader()->GetSubShader(0);
    }
};

// The first two arguments are the render options at hand and the options the pass requires; both
// are 0 throughout the table, so that only the light mode and the object's state decide there.
TEST(ForwardPassRules, SuitabilityByLightModeAndObjectState)
{
    struct Case
    {
        int mode;
        // The rows with vertexLit set show what rgbm does: a lightmapped object takes VertexLM
        // when it is false and VertexLMRGBM when it is true, never both.
        bool lightmapped, rgbm, vertexLit, additional;
        bool expected;
    } cases[] = {
        {kLightModeAlways, false, false, false, false, true},
        {kLightModeForwardBase, true, false, false, false, true},
        {kLightModeForwardAdd, false, false, false, false, false},
        {kLightModeForwardAdd, false, false, false, true, true},
        {kLightModeVertex, false, false, false, false, false},
        {kLightModeShadowCaster, false, false, false, true, false},
        // A vertex-lit sub-shader follows the lightmapping state instead.
        {kLightModeVertex, false, false, true, false, true},
        {kLightModeVertex, true, false, true, false, false},
        {kLightModeVertexLM, false, false, true, false, false},
        {kLightModeVertexLM, true, false, true, false, true},
        {kLightModeVertexLM, true, true, true, false, false},
        {kLightModeVertexLMRGBM, true, true, true, false, true},
        {kLightModeVertexLMRGBM, true, false, true, false, false},
        {kLightModeForwardBase, false, false, true, true, false},
        {kLightModeAlways, true, true, true, false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsForwardPassSuitable(0, 0, c.mode, c.lightmapped, c.rgbm, c.vertexLit, c.additional), c.expected)
            << "mode " << c.mode << " lightmapped " << c.lightmapped << " rgbm " << c.rgbm << " vertex-lit "
            << c.vertexLit << " additional " << c.additional;
    // A pass asking for a render option the quality level lacks is never drawn.
    EXPECT_FALSE(IsForwardPassSuitable(0, 1, kLightModeForwardBase, false, false, false, false));
    EXPECT_TRUE(IsForwardPassSuitable(1, 1, kLightModeForwardBase, false, false, false, false));
    // The options are bits, not levels: 2 is greater than 1 but does not contain it, so even a
    // pass of mode Always is refused.
    EXPECT_FALSE(IsVertexLitPassSuitable(2, 1, kLightModeAlways, false, false));
}

// The first and multi bits describe the passes an object really gets, not those its sub-shader
// lists.
TEST_F(LoopPassesTest, ForwardPassRecordsMarkTheFirstAndSeveralPasses)
{
    dynamic_array<RenderPassData> passes;
    AppendForwardPasses(3, SubShaderOf({"ForwardBase", "ForwardAdd"}), 0, false, false, false, false, passes);
    // ForwardAdd is turned down for want of additional lights. One pass is left, and the multi bit
    // stays clear although the sub-shader has two.
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_EQ(passes[0].objectIndex, 3);
    EXPECT_EQ(PassIndexOf(passes[0].passData), 0);
    EXPECT_EQ(PassTypeOf(passes[0].passData), kLightModeForwardBase);
    EXPECT_NE(passes[0].passData & kPassFirstBit, 0u);
    EXPECT_EQ(passes[0].passData & kPassMultiBit, 0u);

    passes.resize_uninitialized(0);
    AppendForwardPasses(0, SubShaderOf({"ShadowCaster", "Always", "ForwardBase"}), 0, false, false, false, false,
                        passes);
    ASSERT_EQ(passes.size(), 2u);
    // ShadowCaster at index 0 is refused, yet the records keep the sub-shader's own indices 1 and
    // 2, and the first bit goes to index 1, the first pass accepted.
    EXPECT_EQ(PassIndexOf(passes[0].passData), 1);
    EXPECT_EQ(PassIndexOf(passes[1].passData), 2);
    EXPECT_NE(passes[0].passData & kPassFirstBit, 0u);
    EXPECT_EQ(passes[1].passData & kPassFirstBit, 0u);
    EXPECT_NE(passes[0].passData & kPassMultiBit, 0u);
    EXPECT_NE(passes[1].passData & kPassMultiBit, 0u);

    // With additional lights the additive pass joins.
    passes.resize_uninitialized(0);
    // The last flag, additional lights, is the only difference from the first call's sub-shader
    // and state, and it raises the count from one to two.
    AppendForwardPasses(0, SubShaderOf({"ForwardBase", "ForwardAdd"}), 0, false, false, false, true, passes);
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(PassTypeOf(passes[1].passData), kLightModeForwardAdd);
}

TEST_F(LoopPassesTest, VertexLitPassesFollowTheLightmappingState)
{
    const SubShader& sub = SubShaderOf({"Vertex", "VertexLM", "VertexLMRGBM"});
    // Returns the low byte of each record's pass data, which holds the pass index. Comparing whole
    // vectors also shows that no second pass was accepted.
    auto passIndices = [&](bool lightmapped, bool rgbm) {
        dynamic_array<RPDataVLit> passes;
        AppendVertexLitPasses(0, sub, 0, lightmapped, rgbm, passes);
        std::vector<int> out;
        for (const RPDataVLit& p : passes)
            out.push_back(int(p.passData & 0xFFu));
        return out;
    };
    EXPECT_EQ(passIndices(false, false), std::vector<int>{0});
    EXPECT_EQ(passIndices(true, false), std::vector<int>{1});
    EXPECT_EQ(passIndices(true, true), std::vector<int>{2});

    dynamic_array<RPDataVLit> two;
    AppendVertexLitPasses(5, SubShaderOf({"Always", "Vertex"}), 0, false, false, two);
    ASSERT_EQ(two.size(), 2u);
    // Masking both bits at once checks the clear ones too: the first record must carry both, the
    // second the multi bit alone.
    EXPECT_EQ(two[0].passData & (kVLitPassFirstBit | kVLitPassMultiBit), kVLitPassFirstBit | kVLitPassMultiBit);
    EXPECT_EQ(two[1].passData & (kVLitPassFirstBit | kVLitPassMultiBit), kVLitPassMultiBit);
}

// Sort distances are negated squared distances, so -4 stands for two units away and -9 for three,
// and the larger value is the nearer object. Fields not set here keep whatever a new
// RenderObjectData holds.
RenderObjectData Record(int queue, float sortDistance, int priority = 0, int materialIndex = 0)
{
    RenderObjectData o;
    o.queue = int16_t(queue);
    o.sortDistance = sortDistance;
    o.distanceSortPriority = int16_t(priority);
    o.materialIndex = int16_t(materialIndex);
    return o;
}

template <class PassRecord, class Sort>
std::vector<int> SortedObjects(const RenderObjectDataContainer& objects, uint32_t firstBit, Sort sort, bool opaque)
{
    // Each object gets a single pass with index 0 and the first bit set, so the passes themselves
    // never decide and the order returned comes from the objects' keys.
    dynamic_array<PassRecord> passes;
    for (size_t i = 0; i < objects.size(); ++i)
    {
        PassRecord p;
        p.objectIndex = int(i);
        p.passData = firstBit;
        passes.push_back(p);
    }
    sort(objects, passes, opaque);
    std::vector<int> order;
    for (const PassRecord& p : passes)
        order.push_back(p.objectIndex);
    return order;
}

// Runs are read four passes a step: a pass that breaks a run is found
// wherever it stands in a step, and the run ends before it.
TEST(ForwardPassRules, AppendingRunsEndAtTheFirstPassThatDoesNotAppend)
{
    // A pass carries a run on when both of these bits are set and the redo bit is clear.
    constexpr uint32_t kAppends = kPassJoinsBit | kPassAppendsBit;
    struct Case
    {
        uint32_t count;
        int breaker;  // the pass that does not append; -1 none
        uint32_t breakerBits;
    };
    // The breakers stand at different places in a step of four: 16 is the first of its step, 9 and
    // 17 the second, 15, 31 and 39 the last. They fail in different ways: no bits, joining without
    // appending, or both bits with a redo. The list of 5 breaks inside its first step and leaves a
    // remainder shorter than a step.
    const Case cases[] = {{40, -1, 0},          {40, 9, kAppends | kPassRedoBit}, {40, 15, kPassJoinsBit},
                          {40, 16, 0},          {40, 17, kAppends | kPassRedoBit}, {40, 31, 0},
                          {40, 39, kPassJoinsBit}, {5, 3, 0}};
    for (const Case& c : cases)
    {
        dynamic_array<RenderPassData> passes;
        for (uint32_t i = 0; i < c.count; ++i)
            passes.push_back(RenderPassData{int32_t(i), int(i) == c.breaker ? c.breakerBits : kAppends});
        dynamic_array<uint32_t> ends;
        FindAppendingRuns(passes, ends);
        // Ends are exclusive: a breaker at 9 ends the run 0 to 8 at 9, and without a breaker the
        // run ends at the count, 40. Only entry 0 is compared, as no breaker stands there and a
        // run therefore starts at it.
        const uint32_t expected = c.breaker < 0 ? c.count : uint32_t(c.breaker);
        EXPECT_EQ(ends[0], expected) << "breaker at " << c.breaker;
    }
}

namespace
{
// The runs read a pass at a time: what the word-wide reader must agree with.
void FindAppendingRunsPassByPass(const dynamic_array<RenderPassData>& passes, dynamic_array<uint32_t>& runEnds)
{
    // All three bits are masked but only two are expected, so a set redo bit makes the comparison
    // fail.
    constexpr uint32_t kMask = kPassJoinsBit | kPassAppendsBit | kPassRedoBit;
    constexpr uint32_t kAppends = kPassJoinsBit | kPassAppendsBit;
    const uint32_t count = passes.size();
    // Only the entries at run starts are written below; the others stay uninitialized and must not
    // be read.
    runEnds.resize_uninitialized(count);
    for (uint32_t p = 0; p < count;)
    {
        if ((passes[p].passData & kMask) != kAppends)
        {
            ++p;
            continue;
        }
        uint32_t end = p + 1;
        while (end < count && (passes[end].passData & kMask) == kAppends)
            ++end;
        // For passes that append, append, break, append, entry 0 becomes 2 and entry 3 becomes 4,
        // while entries 1 and 2 are left alone.
        runEnds[p] = end;
        p = end;
    }
}
}  // namespace

// The word-wide reader against the pass-by-pass one, at every run start:
// lengths about the 64-pass words and the four-pass steps, runs that
// cross words or end the list, other pass bits set, and object indices
// that look like an appending pass's word (read in the wrong lane they
// would join runs).
TEST(ForwardPassRules, AppendingRunsReadWordWideMatchThePassByPassReading)
{
    constexpr uint32_t kAppends = kPassJoinsBit | kPassAppendsBit;
    // Each of these fails the test for appending in its own way: neither bit, one of the two
    // missing, or both present with a redo.
    const uint32_t breakers[] = {0, kPassJoinsBit, kAppends | kPassRedoBit, kPassAppendsBit};
    // None of these may hold the redo bit: the rounds with 0 percent breakers rely on every pass
    // appending.
    const uint32_t others[] = {0, kPassFirstBit | 3, kPassMultiBit | kPassCollectsBit | 0x0500};
    const uint32_t counts[] = {0, 1, 3, 4, 5, 63, 64, 65, 127, 128, 129, 200, 1000};
    // Percent of passes that break a run.
    const uint32_t breakPercents[] = {0, 2, 10, 50, 100};
    // A fixed seed makes a failure repeatable. The unsigned product wraps by definition, and the
    // lowest eight bits are dropped because they repeat after short periods in such a generator.
    uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (const uint32_t count : counts)
        for (const uint32_t percent : breakPercents)
        {
            dynamic_array<RenderPassData> passes;
            for (uint32_t i = 0; i < count; ++i)
            {
                const bool breaks = next() % 100 < percent;
                const uint32_t bits = breaks ? breakers[next() % 4] : kAppends;
                passes.push_back(RenderPassData{i % 2 == 0 ? int32_t(kAppends) : int32_t(i),
                                                bits | others[next() % 3]});
            }
            dynamic_array<uint32_t> wide, plain;
            FindAppendingRuns(passes, wide);
            FindAppendingRunsPassByPass(passes, plain);
            // Both lists must have an entry per pass, or the comparison below would index past
            // their end.
            ASSERT_EQ(wide.size(), count);
            ASSERT_EQ(plain.size(), count);
            // Worked out from the pass data itself, so the run starts do not depend on either
            // reader.
            auto appends = [&](uint32_t q) {
                return (passes[q].passData & (kAppends | kPassRedoBit)) == kAppends;
            };
            uint32_t runs = 0;
            // A run starts at an appending pass that is first in the list or follows one that does
            // not append. Only there are the two results comparable, because the plain reader
            // leaves the other entries unwritten.
            for (uint32_t p = 0; p < count; ++p)
                if (appends(p) && (p == 0 || !appends(p - 1)))
                {
                    ++runs;
                    EXPECT_EQ(wide[p], plain[p]) << count << " passes, " << percent << "% breaking, run at " << p;
                }
            // With no breakers the whole list is one run. This also shows that the loop above did
            // compare something; an empty list has no run at all.
            if (percent == 0 && count > 0)
            {
                EXPECT_EQ(runs, 1u);
            }
        }
}

// The records go in exactly backwards, so a sort that does nothing fails.
TEST(LoopSorting, TransparentFarFirstThenPriorityThenSlotOpaqueNearFirst)
{
    RenderObjectDataContainer transparent;
    transparent.push_back(Record(3000, -4.0f, 2, 0));
    transparent.push_back(Record(3000, -4.0f, 1, 1));
    transparent.push_back(Record(3000, -4.0f, 1, 0));
    transparent.push_back(Record(3000, -9.0f, 5, 0));  // farther: larger squared distance
    transparent.push_back(Record(2600, -1.0f));        // a lower queue comes first whatever its distance
    // Record 4 leads by its queue 2600, then 3 by its distance of -9. The other three tie at -4:
    // priority 1 comes before 2, and among the two with priority 1 slot 0 (record 2) comes before
    // slot 1 (record 1).
    const std::vector<int> expected = {4, 3, 2, 1, 0};
    EXPECT_EQ(SortedObjects<RenderPassData>(transparent, kPassFirstBit, SortForwardPasses, false), expected);
    EXPECT_EQ(SortedObjects<RPDataVLit>(transparent, kVLitPassFirstBit, SortVertexLitPasses, false), expected);

    // Opaque records that differ only in distance: nearer (larger sort distance) first.
    RenderObjectDataContainer opaque;
    opaque.push_back(Record(2000, -9.0f));
    opaque.push_back(Record(2000, -8.0f));
    const std::vector<int> nearFirst = {1, 0};
    EXPECT_EQ(SortedObjects<RenderPassData>(opaque, kPassFirstBit, SortForwardPasses, true), nearFirst);
    EXPECT_EQ(SortedObjects<RPDataVLit>(opaque, kVLitPassFirstBit, SortVertexLitPasses, true), nearFirst);
}

// Object 0 is the nearer one, yet its second pass waits until object 1 has had its first.
TEST(LoopSorting, OpaqueFirstPassesComeBeforeSecondPasses)
{
    RenderObjectDataContainer objects;
    objects.push_back(Record(2000, -1.0f));
    objects.push_back(Record(2000, -2.0f));
    dynamic_array<RenderPassData> passes;
    // The low byte is the pass index, so this is pass 1 of object 0, put in ahead of its own pass
    // 0.
    passes.push_back(RenderPassData{0, 1u | kPassMultiBit});
    passes.push_back(RenderPassData{0, 0u | kPassFirstBit | kPassMultiBit});
    passes.push_back(RenderPassData{1, 0u | kPassFirstBit});
    SortForwardPasses(objects, passes, true);
    EXPECT_EQ(passes[0].objectIndex, 0);
    EXPECT_NE(passes[0].passData & kPassFirstBit, 0u);
    EXPECT_EQ(passes[1].objectIndex, 1);
    EXPECT_EQ(PassIndexOf(passes[2].passData), 1);
}

// The order spelled out key by key, as the loops define it; the sorts pack
// these keys into integers, and a wrong shift or sign there shows here.
template <class PassRecord>
bool ComesBefore(const RenderObjectData& a, const PassRecord& pa, const RenderObjectData& b, const PassRecord& pb,
                 bool opaque, bool forward)
{
    const uint32_t firstBit = forward ? kPassFirstBit : kVLitPassFirstBit;
    if (a.sortingKey != b.sortingKey)
        return a.sortingKey < b.sortingKey;
    // Queues compare as signed numbers: -5 comes before 2000.
    if (a.queue != b.queue)
        return a.queue < b.queue;
    // Without the opaque flag the exact distance decides ahead of the first bit, so a farther
    // object has all its passes drawn before a nearer one begins.
    if (!opaque)
    {
        // Floats compare -0.0 and 0.0 as equal, so a sort working on packed bits must not separate
        // the two at this key.
        if (a.sortDistance != b.sortDistance)
            return a.sortDistance < b.sortDistance;
        // The cast makes -1 into 65535, which puts it after 0 and 1 instead of before them; the
        // slot below is treated the same way.
        if (a.distanceSortPriority != b.distanceSortPriority)
            return uint16_t(a.distanceSortPriority) < uint16_t(b.distanceSortPriority);
        if (a.materialIndex != b.materialIndex)
            return uint16_t(a.materialIndex) < uint16_t(b.materialIndex);
    }
    if ((pa.passData & firstBit) != (pb.passData & firstBit))
        return (pa.passData & firstBit) != 0;
    // For opaque records only this coarse distance counts here. The exact one is left until state
    // has been compared, so objects in the same coarse step are grouped by lightmap, batch and
    // material first.
    if (CoarseSortDistance(a.sortDistance) != CoarseSortDistance(b.sortDistance))
        return CoarseSortDistance(a.sortDistance) < CoarseSortDistance(b.sortDistance);
    // The forward loop compares the whole lightmap word, the vertex-lit loop only the static index
    // taken from it.
    const uint32_t lightmapA = forward ? a.lightmapIndices : a.GetStaticLightmapIndex();
    const uint32_t lightmapB = forward ? b.lightmapIndices : b.GetStaticLightmapIndex();
    if (lightmapA != lightmapB)
        return lightmapA < lightmapB;
    // The two loops run in opposite directions: forward puts the larger batch index first,
    // vertex-lit the smaller.
    if (a.staticBatchIndex != b.staticBatchIndex)
        return forward ? a.staticBatchIndex > b.staticBatchIndex : a.staticBatchIndex < b.staticBatchIndex;
    // Vertex-lit records skip the shader and go straight to the material, so two records that
    // differ in shader are ordered by material id there.
    if (forward && GetShaderInstanceID(a) != GetShaderInstanceID(b))
        return GetShaderInstanceID(a) < GetShaderInstanceID(b);
    if (GetMaterialInstanceID(a) != GetMaterialInstanceID(b))
        return GetMaterialInstanceID(a) < GetMaterialInstanceID(b);
    if ((pa.passData & 0xFFu) != (pb.passData & 0xFFu))
        return (pa.passData & 0xFFu) < (pb.passData & 0xFFu);
    // Both comparisons are turned round against the transparent ones: the larger distance, which
    // is the nearer object, comes first, and so does the larger priority, with -1 counting as
    // 65535 again.
    if (opaque)
    {
        if (a.sortDistance != b.sortDistance)
            return a.sortDistance > b.sortDistance;
        if (a.distanceSortPriority != b.distanceSortPriority)
            return uint16_t(a.distanceSortPriority) > uint16_t(b.distanceSortPriority);
    }
    // Two passes of one object already differ in pass index, so with this last key no two distinct
    // records tie and there is exactly one right order.
    return pa.objectIndex < pb.objectIndex;
}

// The seed is taken by reference, so each call carries on the caller's sequence and the pass
// counts vary between calls.
template <class PassRecord, class Sort>
void ExpectSortedKeyByKey(const RenderObjectDataContainer& objects, uint32_t firstBit, uint32_t multiBit, Sort sort,
                          bool opaque, bool forward, uint32_t& seed)
{
    auto next = [&seed](uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    dynamic_array<PassRecord> passes;
    for (size_t i = 0; i < objects.size(); ++i)
    {
        const uint32_t count = 1 + next(2);
        for (uint32_t p = 0; p < count; ++p)
        {
            PassRecord record;
            record.objectIndex = int(i);
            // An object with two passes gets index 0 with the first and multi bits, then index 1
            // with the multi bit alone; an object with one pass gets only the first bit.
            record.passData = p | (p == 0 ? firstBit : 0u) | (count > 1 ? multiBit : 0u);
            passes.push_back(record);
        }
    }
    sort(objects, passes, opaque);
    // Checking neighbours is enough, as the order is transitive. It is also strict: a record
    // standing twice in a row fails, because nothing comes before itself.
    for (size_t i = 1; i < passes.size(); ++i)
    {
        const PassRecord& a = passes[i - 1];
        const PassRecord& b = passes[i];
        ASSERT_TRUE(ComesBefore(objects[size_t(a.objectIndex)], a, objects[size_t(b.objectIndex)], b, opaque, forward))
            << "records " << i - 1 << " and " << i << (opaque ? " (opaque)" : " (transparent)");
    }
}

TEST_F(LoopPassesTest, PassesSortKeyByKeyWithEveryKeyTied)
{
    // Few values per key, negative ones and both zeros among them, so that
    // records tie on every prefix of the keys and each key decides somewhere;
    // every other round only one or two keys differ.
    Shader* shaders[2] = {Make<Shader>(), Make<Shader>()};
    // Each material has a shader of its own, but the records below pick shader and material
    // separately, so the two keys vary independently.
    Material* materials[2] = {Material::CreateMaterial(*shaders[0], 0), Material::CreateMaterial(*shaders[1], 0)};
    const float distances[] = {-0.0f, 0.0f, -3.5f, 2.0f, -1e9f, 1e-30f};
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    for (int round = 0; round < 20; ++round)
    {
        RenderObjectDataContainer objects;
        for (int i = 0; i < 60; ++i)
        {
            // Priority and slot run from -1 to 1, so the unsigned comparison of negative values
            // gets exercised. The language does not fix the order in which these arguments draw
            // their numbers, but the check holds for whatever records come out.
            RenderObjectData o = Record(next(2) == 0 ? 2000 : -5, distances[next(6)], int(next(3)) - 1,
                                        int(next(3)) - 1);
            o.sortingKey = next(4) == 0 ? 0x80000001u : 0u;
            // The added 1 carries into the upper half: 0x0001FFFF comes before 0x00020000 as a
            // whole word but after it by the lower half, so a sort that compares the wrong part is
            // caught.
            o.lightmapIndices = next(2) == 0 ? 0xFFFFFFFFu : 0x0001FFFFu + next(2);
            o.staticBatchIndex = int32_t(next(3)) - 1;
            // Null shaders and materials are part of the mix, which is why the comparison takes
            // their ids through helpers that are given the record.
            o.shader = next(3) == 0 ? nullptr : shaders[next(2)];
            o.material = next(3) == 0 ? nullptr : materials[next(2)];
            if (round % 2 == 1)
            {
                // Every key but the distance (and in some rounds the
                // priority) shared: the sort compares only what differs.
                o.queue = 2000;
                o.materialIndex = 0;
                o.sortingKey = 0;
                o.lightmapIndices = 0xFFFFFFFFu;
                o.staticBatchIndex = 0;
                o.shader = shaders[0];
                o.material = materials[0];
                // Rounds 1, 5, 9, 13 and 17 share the priority as well, leaving only the distance,
                // the passes and the object index to decide; rounds 3, 7, 11, 15 and 19 keep it
                // varied.
                if (round % 4 == 1)
                    o.distanceSortPriority = 0;
            }
            objects.push_back(o);
        }
        for (bool opaque : {true, false})
        {
            ExpectSortedKeyByKey<RenderPassData>(objects, kPassFirstBit, kPassMultiBit, SortForwardPasses, opaque,
                                                 true, seed);
            ExpectSortedKeyByKey<RPDataVLit>(objects, kVLitPassFirstBit, kVLitPassMultiBit, SortVertexLitPasses,
                                             opaque, false, seed);
        }
    }
    // The materials come from CreateMaterial and not from the fixture's Make, so the test destroys
    // them itself.
    for (Material* material : materials)
        DestroySingleObject(material);
}

using looptest::LoggingRenderable;

// Objects and renderables write to one log, so its order shows where each renderable fell between
// the objects.
TEST(CameraRenderablesWalkTest, EachRenderableDrawsOnceBetweenItsQueues)
{
    std::vector<std::string> log;
    LoggingRenderable below(log, "-5"), geometry(log, "2000"), edge(log, "2500"), halo(log, "3000"),
        overlay(log, "5000");
    // The entries are listed by rising queue, and the two walks below share the list, each over
    // its own range.
    CameraRenderablesWalk::Container renderables = {
        {-5, &below}, {2000, &geometry}, {2500, &edge}, {3000, &halo}, {5000, &overlay}};
    // The walk hands the results through untouched; these renderables never read them.
    alignas(64) static unsigned char storage[64];
    const CullResults* results = reinterpret_cast<const CullResults*>(storage);
    ShaderPassContext& context = GetSharedPassContext();

    // Opaque stage: objects at queues 1000 and 2450.
    CameraRenderablesWalk opaque(renderables, 0);
    // The lowest renderable in this stage is at 2000, so nothing is drawn before the object at
    // 1000. The next call, up to 2450, draws the one at 2000.
    opaque.DrawUpTo(1000, *results, context);
    log.push_back("object 1000");
    opaque.DrawUpTo(2450, *results, context);
    log.push_back("object 2450");
    // Draws what is left below 2501, here the renderable at 2500, which no object's queue had
    // reached.
    opaque.Finish(0, 2501, *results, context);
    // Transparent stage: objects at queues 2502 and 3000; none at 5000.
    CameraRenderablesWalk transparent(renderables, 2501);
    transparent.DrawUpTo(2502, *results, context);
    log.push_back("object 2502");
    // The bound is inclusive: the renderable at 3000 is drawn before the object of the same queue.
    transparent.DrawUpTo(3000, *results, context);
    log.push_back("object 3000");
    // The upper end is exclusive, so the renderable at 5000 stays undrawn, and the one at 3000 is
    // not drawn a second time.
    transparent.Finish(2501, 5000, *results, context);

    // Neither -5 nor 5000 appears: the first lies below the opaque stage's start at 0, the second
    // on the transparent stage's open end.
    const std::vector<std::string> expected = {"object 1000", "2000", "object 2450", "2500",
                                               "object 2502", "3000", "object 3000"};
    EXPECT_EQ(log, expected);
}
}  // namespace
