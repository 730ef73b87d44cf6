/*
 * Exercises name interning from the outside: identifiers by kind, reading names back, the device's
 * access to the same registry, hash lookup and concurrent use. The registry is shared by the whole
 * process and is not reset between the tests, so they compare identifiers with each other and
 * assume no particular ordinary number.
 */
#include "Runtime/Shaders/ShaderImpl/FastPropertyName.h"

#include "Runtime/GfxDevice/GpuProgram.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

using Vendra::FastPropertyName;

TEST(FastPropertyName, BuiltinNamesCarryTheirKindAndIndex)
{
    // The first two rows are two spellings of one matrix, hence the same tag and index.
    const struct
    {
        const char* name;
        uint32_t tag;
        int index;
    } cases[] = {
        {"ludra_World2Shadow0", kShaderPropBuiltinMatrix, 5},
        {"_World2Shadow", kShaderPropBuiltinMatrix, 5},
        {"glstate_light2_spotDirection", kShaderPropBuiltinVector, 18},
        {"_Time", kShaderPropBuiltinVector, 68},
        {"_glesLightColor7", kShaderPropBuiltinVector, 179},
        {"white", kShaderPropBuiltinTexEnv, 0},
        {"_PlanarReflectionTex2", kShaderPropBuiltinTexEnv, 23},
    };
    for (const auto& c : cases)
    {
        FastPropertyName p(c.name);
        // The mask keeps the kind bits and BuiltinIndex the rest: "_Time" is 0x40000044, tag
        // 0x40000000 and index 68.
        EXPECT_EQ(uint32_t(p.index) & kShaderPropBuiltinMask, c.tag) << c.name;
        EXPECT_EQ(p.BuiltinIndex(), c.index) << c.name;
    }
    EXPECT_STREQ(FastPropertyName("_World2Shadow").GetName(), "_World2Shadow");
    // The identifier does not record which spelling was used, so the alias reads back as the
    // table's own name.
    EXPECT_STREQ(FastPropertyName("ludra_World2Shadow0").GetName(), "_World2Shadow");
}

TEST(FastPropertyName, OrdinaryNamesGetStableIdentifiers)
{
    FastPropertyName a("_MainTexQQ");
    FastPropertyName b("_ColorQQ");
    FastPropertyName again("_MainTexQQ");
    // Lookup is case-sensitive: this differs from the built-in "_Time" by one letter and becomes
    // an ordinary name.
    FastPropertyName caseChanged("_time");
    EXPECT_FALSE(a.IsBuiltin());
    EXPECT_FALSE(caseChanged.IsBuiltin());
    EXPECT_NE(a.index, b.index);
    EXPECT_EQ(a.index, again.index);
    EXPECT_STREQ(a.GetName(), "_MainTexQQ");
    EXPECT_STREQ(b.GetName(), "_ColorQQ");
}

TEST(FastPropertyName, TheDeviceInternsThroughIt)
{
    EXPECT_EQ(InternShaderPropertyName("_ColorQQ"), FastPropertyName("_ColorQQ").index);
    EXPECT_STREQ(GetShaderPropertyServices().getName(FastPropertyName("_Time").index), "_Time");
}

TEST(FastPropertyName, UninitialisedAndUnknownIdentifiersAreNamedNonInit)
{
    FastPropertyName none;
    EXPECT_STREQ(none.GetName(), "<noninit>");
    FastPropertyName never;
    // The top two bits are clear, so this counts as an ordinary identifier, far past the end of
    // the name table.
    never.index = 0x3FFFFFF0;
    EXPECT_STREQ(never.GetName(), "<noninit>");
}

TEST(FastPropertyName, OneTextOneIdentifierAndTheTimeVector)
{
    FastPropertyName a("_OneTextOne");
    FastPropertyName b("_OneTextOne");
    EXPECT_EQ(a.index, b.index);
    FastPropertyName time("_Time");
    EXPECT_EQ(uint32_t(time.index), 0x40000000u + 68u);
    EXPECT_STREQ(time.GetName(), "_Time");
}

TEST(FastPropertyName, TwentyEightBitHashes)
{
    EXPECT_EQ(Vendra::GenerateFastPropertyName28BitHash(""), 0u);
    // CRC-32 of "123456789" is 0xCBF43926.
    EXPECT_EQ(Vendra::GenerateFastPropertyName28BitHash("123456789"), 0x0BF43926u);

    // Interned before the lookup, since a hash can be resolved only to a name already in the
    // registry.
    FastPropertyName named("_HashedByName");
    FastPropertyName found;
    found.InitBy28BitHash(Vendra::GenerateFastPropertyName28BitHash("_HashedByName"));
    EXPECT_EQ(found.index, named.index);
    const FastPropertyName time("_Time");
    FastPropertyName builtin;
    builtin.InitBy28BitHash(Vendra::GenerateFastPropertyName28BitHash("_Time"));
    EXPECT_EQ(builtin.index, time.index);

    FastPropertyName unknown;
    // Starts from a valid-looking value to show that a failed lookup overwrites it with -1.
    unknown.index = 5;
    unknown.InitBy28BitHash(Vendra::GenerateFastPropertyName28BitHash("_NeverInternedAnywhere"));
    EXPECT_EQ(unknown.index, -1);
}

TEST(FastPropertyName, ThreadsInterningTogetherAgreeOnIdentifiers)
{
    constexpr int kThreads = 4;
    constexpr int kNames = 200;
    std::vector<std::vector<int32_t>> seen(kThreads, std::vector<int32_t>(kNames));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &seen] {
            for (int i = 0; i < kNames; ++i)
            {
                // As 7 and 200 share no factor, each thread visits all 200 names once, in an order
                // shifted by its number: thread 1 starts with 1, 8, 15. The threads therefore race
                // to intern the same texts.
                const std::string name = "_Threaded" + std::to_string((i * 7 + t) % kNames);
                // Each thread writes only to its own row, so the results need no lock; they are
                // read after the joins.
                seen[size_t(t)][size_t((i * 7 + t) % kNames)] = FastPropertyName(name.c_str()).index;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 0; i < kNames; ++i)
    {
        for (int t = 1; t < kThreads; ++t)
            EXPECT_EQ(seen[size_t(t)][size_t(i)], seen[0][size_t(i)]);
        // Reading the text back also catches two names that were given one identifier, which the
        // comparison between threads would miss.
        EXPECT_EQ(std::string(FastPropertyName(("_Threaded" + std::to_string(i)).c_str()).GetName()),
                  "_Threaded" + std::to_string(i));
    }
}
