/*
 * Writes each particle module with changed settings and checks that it reads back the same in both
 * byte orders. An overload of Prepare moves the fields of its module to chosen values, and one
 * typed test then runs for every type in ModuleTypes. When an environment variable names a folder,
 * the same test also writes the stored forms there as seed files. ModuleList repeats ModuleTypes
 * as a tuple so that a type's place can be computed, and the two lists must keep the same order.
 */
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <type_traits>

#include <gtest/gtest.h>

#include "Runtime/ParticleSystem/Modules/ClampVelocityModule.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/Modules/ColorBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/ColorModule.h"
#include "Runtime/ParticleSystem/Modules/EmissionModule.h"
#include "Runtime/ParticleSystem/Modules/ExternalForcesModule.h"
#include "Runtime/ParticleSystem/Modules/ForceModule.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/Modules/RotationBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/RotationModule.h"
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"
#include "Runtime/ParticleSystem/Modules/SizeBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/SizeModule.h"
#include "Runtime/ParticleSystem/Modules/UVModule.h"
#include "Runtime/ParticleSystem/Modules/VelocityModule.h"
#include "Tests/Runtime/ParticleSystem/ParticleTestSupport.h"

namespace
{
// A curve that is neither a constant nor the default.
void Vary(MinMaxCurve& c, float scalar)
{
    // The extra key makes the number of keys part of what has to read back, besides their values.
    c.editorCurves.max.AddKey(AnimationCurve::Keyframe(0.5f, 3.0f, 0.25f, -0.5f));
    c.SetMinMaxState(kMMCTwoCurves);
    c.SetScalar(scalar);
}

void Vary(MinMaxGradient& g)
{
    g.minMaxState = kMMGRandomBetweenTwoGradients;
    // 1234 needs two bytes, so a missed byte swap changes the value.
    g.maxGradient.m_AlphaTime[1] = 1234;
}

template <class T>
void Prepare(T& m)
{
    m.SetEnabled(true);
}
// Overload resolution prefers these plain functions to the template on an equal match. A module
// type added to the lists without its own overload gets the template, which changes nothing but
// the enabled flag.
void Prepare(VelocityModule& m)
{
    m.SetEnabled(true);
    Vary(m.GetYCurve(), 2.0f);
    m.InWorldSpace() = true;
}
void Prepare(ForceModule& m)
{
    Vary(m.GetZCurve(), -1.0f);
    m.RandomizePerFrame() = true;
}
void Prepare(ClampVelocityModule& m)
{
    Vary(m.GetMagnitudeCurve(), 4.0f);
    m.SeparateAxis() = true;
    m.Dampen() = 0.25f;
}
void Prepare(ExternalForcesModule& m)
{
    m.Multiplier() = 2.5f;
}
void Prepare(ColorModule& m)
{
    Vary(m.GetGradient());
}
void Prepare(ColorBySpeedModule& m)
{
    Vary(m.GetGradient());
    m.Range() = Vector2f(1.0f, 3.0f);
}
void Prepare(SizeModule& m)
{
    Vary(m.GetCurve(), 0.5f);
}
void Prepare(SizeBySpeedModule& m)
{
    Vary(m.GetCurve(), 0.5f);
    m.Range() = Vector2f(2.0f, 3.0f);
}
void Prepare(RotationModule& m)
{
    Vary(m.GetCurve(), 6.0f);
}
void Prepare(RotationBySpeedModule& m)
{
    Vary(m.GetCurve(), 6.0f);
    m.Range() = Vector2f(0.5f, 9.0f);
}
void Prepare(UVModule& m)
{
    Vary(m.GetCurve(), 1.0f);
    m.TilesX() = 4;
    m.TilesY() = 3;
    m.RowIndex() = 2;
    m.Cycles() = 3.0f;
}
void Prepare(EmissionModule& m)
{
    Vary(m.GetEmissionData().rate, 20.0f);
    m.GetEmissionData().burstCount = 3;
    // Index 2 is the last slot that a burstCount of 3 covers.
    m.GetEmissionData().burstTime[2] = 1.5f;
    // 300 does not fit in one byte, so neither a narrowed field nor a missed swap can go
    // unnoticed.
    m.GetEmissionData().burstParticleCount[2] = 300;
}
void Prepare(InitialModule& m)
{
    Vary(m.GetSpeedCurve(), 5.0f);
    Vary(m.GetColor());
    m.SetGravityModifier(0.5f);
    m.SetMaxNumParticles(77);
}
void Prepare(CollisionModule& m)
{
    m.SetEnabled(true);
    m.Type() = CollisionModule::kWorldCollision;
    m.Bounce() = 0.5f;
    m.MinKillSpeed() = 2.0f;
    // Sets bits 0, 2, 16 and 17, so both halves of the word carry something and a wrong swap
    // shows.
    m.CollidesWith().m_Bits = 0x30005u;
    m.Quality() = 2;
    m.VoxelSize() = 0.75f;
    m.CollisionMessages() = true;
}
void Prepare(ShapeModule& m)
{
    m.SetType(ShapeModule::kCircle);
    m.Arc() = 45.0f;
    m.RandomDirection() = true;
}
}  // namespace

using ModuleList = std::tuple<InitialModule, ShapeModule, EmissionModule, SizeModule, RotationModule, ColorModule,
                              UVModule, VelocityModule, ForceModule, ExternalForcesModule, ClampVelocityModule,
                              SizeBySpeedModule, RotationBySpeedModule, ColorBySpeedModule, CollisionModule>;

template <class T>
class ModuleStoredFormTest : public ::testing::Test
{
protected:
    // Walks ModuleList at compile time until the type matches, so ShapeModule gives 1. A type that
    // is not in the list runs past the tuple's end and fails to compile.
    template <class M, size_t I = 0>
    static constexpr int IndexOf()
    {
        if constexpr (std::is_same_v<M, std::tuple_element_t<I, ModuleList>>)
            return int(I);
        else
            return IndexOf<M, I + 1>();
    }
};

using ModuleTypes = ::testing::Types<InitialModule, ShapeModule, EmissionModule, SizeModule, RotationModule,
                                     ColorModule, UVModule, VelocityModule, ForceModule, ExternalForcesModule,
                                     ClampVelocityModule, SizeBySpeedModule, RotationBySpeedModule,
                                     ColorBySpeedModule, CollisionModule>;
TYPED_TEST_SUITE(ModuleStoredFormTest, ModuleTypes);

TYPED_TEST(ModuleStoredFormTest, ReadsBackInBothByteOrders)
{
    TypeParam m;
    Prepare(m);
    particletest::ExpectRoundTrip(m);
    // LUDRA_PARTICLE_CORPUS=<folder> writes the fuzz target's seeds: a byte
    // naming the module (1 + its place in ModuleTypes, 17 for the collision
    // module; the top bit for the swapped order), then its stored form.
    const char* folder = std::getenv("LUDRA_PARTICLE_CORPUS");
    // In an ordinary run the test ends here, with the round trip already checked.
    if (folder == nullptr)
        return;
    const std::vector<uint8_t> bytes = transfertest::Write(m);
    TypeTree tree(kMemTypeTree);
    GenerateTypeTree(m, tree, 0);
    // The swap works in place, so it gets a copy and bytes keeps the native order for the first
    // file.
    std::vector<uint8_t> swapped = bytes;
    ASSERT_TRUE(SwapObjectBytesByTypeTree(tree, swapped.data(), swapped.size()));
    // Collision stands last in the list and would get 1 + 14 = 15 by its place, so its 17 is set
    // by hand. The others get 1 to 14.
    const int index = std::is_same_v<TypeParam, CollisionModule> ? 17 : 1 + this->template IndexOf<TypeParam>();
    for (bool swap : {false, true})
    {
        const std::string path = std::string(folder) + "/" + TypeParam::GetTypeString() + (swap ? "-swapped" : "");
        // fopen creates no folders, so the named folder must exist or the assertion below fails.
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        // The index stays below 0x80, which leaves the top bit free: a swapped collision module
        // starts with 17 | 0x80 = 0x91.
        std::fputc(index | (swap ? 0x80 : 0), file);
        const std::vector<uint8_t>& data = swap ? swapped : bytes;
        std::fwrite(data.data(), 1, data.size(), file);
        std::fclose(file);
    }
}
