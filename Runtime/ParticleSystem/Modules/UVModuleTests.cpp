/*
 * Checks the sheet index that Update writes and the limits that CheckConsistency applies. The
 * animation tests replace the curve with a straight line, so the index follows directly from age,
 * cycles and row. A 4 by 2 sheet gives each row half of the index range, which is where the 0.5
 * limits come from.
 */
#include <gtest/gtest.h>

#include "Runtime/ParticleSystem/Modules/UVModule.h"
#include "Tests/Runtime/ParticleSystem/ParticleTestSupport.h"

namespace
{
// frameOverTime a line from 0 to 1 over the particle's life.
void MakeLine(MinMaxCurve& c)
{
    // The curve's existing keys must go first, or they would bend the line.
    c.editorCurves.max.RemoveKeys(0, c.editorCurves.max.GetKeyCount());
    c.editorCurves.max.AddKey(AnimationCurve::Keyframe(0.0f, 0.0f, 1.0f, 1.0f));
    c.editorCurves.max.AddKey(AnimationCurve::Keyframe(1.0f, 1.0f, 1.0f, 1.0f));
    c.SetMinMaxState(kMMCCurve);
}
}  // namespace

TEST(UVModuleTest, WholeSheetWalksCyclesOverTheLife)
{
    struct Case
    {
        float cycles;
        float want;
    };
    // At half the life, one cycle gives 0.5; two cycles give 1.0, whose fraction is 0.
    for (const Case& c : {Case{1.0f, 0.5f}, Case{2.0f, 0.0f}})
    {
        UVModule m;
        m.TilesX() = 4;
        m.TilesY() = 2;
        m.Cycles() = c.cycles;
        MakeLine(m.GetCurve());
        ParticleSystemParticles ps;
        particletest::MakeStore(ps, 1, 0.5f);
        float sheet[1];
        m.Update(ps, sheet, 0, 1);
        EXPECT_NEAR(sheet[0], c.want, 1e-6f) << c.cycles;
    }
}

TEST(UVModuleTest, ReadingMakesCyclesWholeAndTilesAtLeastOne)
{
    struct Case
    {
        float cycles, want;
    };
    for (const Case& c : {Case{2.7f, 2.0f}, Case{0.5f, 1.0f}})
    {
        UVModule m;
        m.Cycles() = c.cycles;
        m.TilesX() = 0;
        // TilesY is still 1 from the constructor, so row 0 is the only valid one.
        m.RowIndex() = 7;
        m.GetCurve().SetScalar(1.5f);
        m.CheckConsistency();
        EXPECT_EQ(m.Cycles(), c.want);
        EXPECT_EQ(m.TilesX(), 1);
        EXPECT_EQ(m.RowIndex(), 0);
        EXPECT_EQ(m.GetCurve().GetScalar(), 1.0f);
    }
}

TEST(UVModuleTest, SingleRowStaysInItsRow)
{
    UVModule m;
    m.TilesX() = 4;
    m.TilesY() = 2;
    m.AnimationMode() = UVModule::kSingleRow;
    m.RandomRow() = false;
    m.RowIndex() = 1;
    MakeLine(m.GetCurve());
    ParticleSystemParticles ps;
    particletest::MakeStore(ps, 50);
    // The remaining life falls from 1 to 0.02, so the ages stop short of 1, where the fraction
    // would wrap to the row's start.
    for (size_t i = 0; i < 50; ++i)
        ps.lifetime[i] = 1.0f - float(i) / 50.0f;
    float sheet[50];
    m.Update(ps, sheet, 0, 50);
    for (float s : sheet)
    {
        EXPECT_GE(s, 0.5f);
        EXPECT_LT(s, 1.0f);
    }
    m.RandomRow() = true;
    m.Update(ps, sheet, 0, 50);
    int firstRow = 0;
    for (float s : sheet)
        firstRow += s < 0.5f ? 1 : 0;
    // The two bounds together require both rows to appear among the fifty particles.
    EXPECT_GT(firstRow, 0);
    EXPECT_LT(firstRow, 50);
}
