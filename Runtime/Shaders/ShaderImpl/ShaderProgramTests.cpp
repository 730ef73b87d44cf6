/*
 * Checks which variant a program picks and what it remembers between picks. The helpers turn
 * keyword names into sets, wrap variants around them and send a wanted set through
 * GetMatchingSubProgram without a shader or pass. The tests compare the returned pointers with the
 * search count and the match cache size, which tells a cached answer from a fresh search. One test
 * installs a recording device so that a variant gets refused; the others install none.
 */
#include "Runtime/Shaders/ShaderImpl/ShaderProgram.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Shaders/ShaderKeywords.h"

using namespace Vendra;

namespace
{
ShaderKeywordSet Set(std::initializer_list<const char*> names)
{
    ShaderKeywordSet set;
    for (const char* name : names)
        set.Enable(keywords::Create(name));
    return set;
}

// No test deletes the result: AddSubProgram hands it over to the program.
SubProgram* Variant(const ShaderKeywordSet& set, const char* source = "plain program text")
{
    SubProgram* sub = new SubProgram(source, nullptr);
    sub->SetKeywords(set);
    return sub;
}

// Program's destructor is protected, so a test cannot hold one by value; the holder gives up the
// creating reference when its scope ends.
struct ProgramHolder
{
    Program* program = new Program(4, kShaderVertex);
    ~ProgramHolder() { program->Release(); }
    Program* operator->() { return program; }
};

SubProgram* Pick(Program& program, const ShaderKeywordSet& wanted, ShaderSnippetResult* resultOut = nullptr)
{
    ShaderKeywordSet matched;
    ShaderSnippetResult result;
    SubProgram* sub = program.GetMatchingSubProgram(nullptr, nullptr, wanted, matched, result);
    if (resultOut != nullptr)
        *resultOut = result;
    return sub;
}
}  // namespace

TEST(ShaderProgram, BestVariantScoresWantedAgainstUnwantedKeywords)
{
    ProgramHolder p;
    SubProgram* none = Variant(Set({}));
    SubProgram* a = Variant(Set({"VAR_A"}));
    p->AddSubProgram(none);
    p->AddSubProgram(a);
    EXPECT_EQ(Pick(*p.program, Set({"VAR_A"})), a);
    EXPECT_EQ(Pick(*p.program, Set({})), none);
    EXPECT_EQ(Pick(*p.program, Set({"VAR_B"})), none);

    ProgramHolder q;
    SubProgram* qa = Variant(Set({"VAR_A"}));
    SubProgram* qab = Variant(Set({"VAR_A", "VAR_B"}));
    q->AddSubProgram(qa);
    q->AddSubProgram(qab);
    // Two wanted keywords score 32 against 16 for VAR_A alone; VAR_C, which neither variant has,
    // changes nothing.
    EXPECT_EQ(Pick(*q.program, Set({"VAR_A", "VAR_B", "VAR_C"})), qab);

    ProgramHolder ties;
    SubProgram* first = Variant(Set({"VAR_A"}));
    ties->AddSubProgram(first);
    ties->AddSubProgram(Variant(Set({"VAR_B"})));
    // Both variants score 16, so the one added first has to win.
    EXPECT_EQ(Pick(*ties.program, Set({"VAR_A", "VAR_B"})), first);
}

TEST(ShaderProgram, RepeatedWantsHitTheCacheAlsoForNone)
{
    ProgramHolder p;
    p->AddSubProgram(Variant(Set({"VAR_A"})));
    const ShaderKeywordSet wanted = Set({"VAR_A"});
    Pick(*p.program, wanted);
    Pick(*p.program, wanted);
    EXPECT_EQ(p->GetSearchCount(), 1u);

    ProgramHolder empty;
    empty->SetGpuProgramID(3);
    // Null is an answer too: the second pick must take it from the cache, leaving the search count
    // at 1.
    EXPECT_EQ(Pick(*empty.program, wanted), nullptr);
    EXPECT_EQ(Pick(*empty.program, wanted), nullptr);
    EXPECT_EQ(empty->GetSearchCount(), 1u);
}

TEST(ShaderProgram, EveryKeywordSetIsAValidCacheKey)
{
    // Keywords 0 to 63 form the words (0xFFFFFFFF, 0xFFFFFFFF, 0, 0): an
    // ordinary request that must be cached like any other.
    ShaderKeywordSet low64;
    low64.words[0] = low64.words[1] = 0xFFFFFFFFu;
    ProgramHolder p;
    SubProgram* a = Variant(Set({}));
    p->AddSubProgram(a);
    EXPECT_EQ(Pick(*p.program, low64), a);
    EXPECT_EQ(Pick(*p.program, low64), a);
    EXPECT_EQ(p->GetSearchCount(), 1u);
    EXPECT_EQ(p->GetMatchCacheSize(), 1u);
    EXPECT_EQ(Pick(*p.program, Set({})), a);
    EXPECT_EQ(p->GetMatchCacheSize(), 2u);

    KeywordMatchCache cache;
    for (uint32_t i = 0; i < 1000; ++i)
    {
        // For i = 5 this sets word 1 to 5 and word 2 to ~5, so the 1000 keys all differ and spread
        // over the four words.
        ShaderKeywordSet k;
        k.words[i % 4] = i;
        k.words[(i + 1) % 4] = ~i;
        // The pointers are made-up numbers that are compared but never followed; i + 1 keeps the
        // first from being null.
        cache.Insert(k, reinterpret_cast<SubProgram*>(uintptr_t(i + 1)));
    }
    EXPECT_EQ(cache.Size(), 1000u);
    for (uint32_t i = 0; i < 1000; ++i)
    {
        ShaderKeywordSet k;
        k.words[i % 4] = i;
        k.words[(i + 1) % 4] = ~i;
        SubProgram* out = nullptr;
        ASSERT_TRUE(cache.Find(k, out));
        EXPECT_EQ(out, reinterpret_cast<SubProgram*>(uintptr_t(i + 1)));
    }
}

TEST(ShaderProgram, UnsupportedVariantsAreNeverChosenAgain)
{
    // The device must be there before the variant is tried, and the inner scope releases the
    // program before the device goes.
    InstallRecordingGfxDevice(kGfxRendererOpenGLES20);
    {
        ProgramHolder p;
        // A desktop program text the OpenGL ES device cannot make.
        SubProgram* desktop = Variant(Set({}), "!!GLSL desktop only");
        p->AddSubProgram(desktop);
        ShaderSnippetResult result;
        EXPECT_EQ(Pick(*p.program, Set({}), &result), desktop);
        EXPECT_EQ(result, kShaderSnippetUnsupported);
        // A refused variant is handed back once with the unsupported result but not cached,
        // otherwise the next pick would return it again.
        EXPECT_EQ(p->GetMatchCacheSize(), 0u);
        // With its only variant skipped the pick is null yet the result is fine, so a fine result
        // does not promise a sub-program.
        EXPECT_EQ(Pick(*p.program, Set({}), &result), nullptr);
        EXPECT_EQ(result, kShaderSnippetFine);

        p->RemoveVariants(p->GetUnsupportedVariants());
        EXPECT_EQ(p->GetSubProgramCount(), 0);
        EXPECT_FALSE(p->IsSupported(nullptr));
    }
    DestroyRealGfxDevice();
}

TEST(ShaderProgram, ShadowKeywordsMarkFullForwardShadows)
{
    ProgramHolder p;
    p->AddSubProgram(Variant(Set({"SHADOWS_SCREEN"})));
    p->ComputeSupportsShadows();
    EXPECT_TRUE(p->GetSupportsFullForwardShadows());
    EXPECT_TRUE(p->IsSupported(nullptr));
}
