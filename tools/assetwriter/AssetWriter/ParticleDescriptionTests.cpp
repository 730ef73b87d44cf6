/*
 * Builds particle system and renderer assets from text descriptions, reads them back and compares
 * them with the described values. The main path writes one description in several stored forms,
 * loads each file from memory into a fresh object, checks its fields against literals, then
 * serializes it again so the records can be compared byte for byte. Other tests feed descriptions
 * that must be refused and look at the returned result, in some cases at the exact error text. The
 * setters have to be registered before a description is written, and the particle and mesh classes
 * are installed by a static initializer.
 */
#include "tools/assetwriter/AssetWriter/ParticleDescription.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Graphics/Mesh/Asset/MeshClasses.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Serialize/Persistent/SerializedFile.h"
#include "Tests/Runtime/Serialize/Persistent/PersistentTestSupport.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"
#include "tools/assetwriter/AssetWriter/MeshDescription.h"

namespace
{
// Before the test environment registers every class: the particle classes,
// and the meshes particle renderers draw.
const bool gParticlesInstalled = (InstallParticleSystemModule(), RegisterMeshClasses(), true);

// Every module switched on with a value of its own.
const char kSystem[] =
    "object 1 ParticleSystem\n"
    "set lengthInSec 2.5\nset startDelay 0.25\nset speed 1.5\nset randomSeed 4000000000\n"
    "set looping 0\nset prewarm 1\nset playOnAwake 0\nset moveWithTransform 0\n"
    "set startLifetime 3\nset startSpeed 7\nset startSize 0.5\nset startRotation 1.25\n"
    "set startColor 200 100 50 25\nset gravityModifier 0.75\nset maxNumParticles 500\n"
    "set module EmissionModule 1\nset emissionType 0\nset rate 12\nset burst 0.5 20\nset burst 1.75 8\n"
    "set module ShapeModule 1\nset shapeType 5\nset radius 2\nset angle 30\nset length 4\nset arc 180\n"
    "set box 1 2 3\nset randomDirection 1\n"
    "set module VelocityModule 1\nset velocity 1 -2 3\n"
    "set module ForceModule 1\nset force 0 0.5 -1\n"
    "set module ClampVelocityModule 1\nset limitVelocity 6 0.5\n"
    "set module ExternalForcesModule 1\nset externalForces 2\n"
    "set module ColorModule 1\nset colorOverLifetime 10 20 30 40\n"
    "set module ColorBySpeedModule 1\nset colorBySpeed 30 60 90 120\nset colorBySpeedRange 1 9\n"
    "set module SizeModule 1\nset sizeOverLifetime 0.25\n"
    "set module SizeBySpeedModule 1\nset sizeBySpeed 2\nset sizeBySpeedRange 0 4\n"
    "set module RotationModule 1\nset rotationOverLifetime 0.5\n"
    "set module RotationBySpeedModule 1\nset rotationBySpeed 1.5\nset rotationBySpeedRange 2 3\n"
    "set module UVModule 1\nset textureSheet 4 2 3\n"
    "set module CollisionModule 1\nset collisionType 1\nset dampen 0.25\nset bounce 1.5\n"
    "set energyLossOnCollision 0.125\nset minKillSpeed 3\nset particleRadius 0.5\nset collidesWith 4294901760\n"
    "set quality 2\nset voxelSize 0.75\nset collisionMessages 1\n";

// A path that cannot be opened gives an empty vector rather than an error, so callers rely on
// their own check of the loaded file.
std::vector<uint8_t> ReadFile(const std::string& path)
{
    // Binary mode keeps the bytes as stored; text mode may translate line endings on some
    // platforms and so corrupt a serialized file.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The literals here mirror kSystem, so a value changed there has to be changed here too. Exact
// float comparison works because the described fractions, such as 0.125 or 1.75, are sums of
// powers of two and survive parsing and storing without rounding.
void ExpectDescribedFields(ParticleSystem& s, const std::string& form)
{
    // The same checks run for every stored form, so each failure message needs the name of the
    // form it came from.
    SCOPED_TRACE(form);
    const ParticleSystemReadOnlyState& main = s.GetReadOnlyState();
    EXPECT_EQ(main.lengthInSec, 2.5f);
    EXPECT_EQ(main.startDelay, 0.25f);
    EXPECT_EQ(main.speed, 1.5f);
    // 4000000000 lies above 2147483647, the largest signed 32-bit number, so a seed passed through
    // a signed int on the way would not compare equal.
    EXPECT_EQ(main.randomSeed, 4000000000u);
    EXPECT_FALSE(main.looping);
    EXPECT_TRUE(main.prewarm);
    EXPECT_FALSE(main.playOnAwake);
    EXPECT_FALSE(main.moveWithTransform);

    InitialModule& initial = s.GetInitialModule();
    EXPECT_EQ(initial.GetLifeTimeCurve().GetScalar(), 3.0f);
    EXPECT_EQ(initial.GetSpeedCurve().GetScalar(), 7.0f);
    EXPECT_EQ(initial.GetSizeCurve().GetScalar(), 0.5f);
    EXPECT_EQ(initial.GetRotationCurve().GetScalar(), 1.25f);
    EXPECT_EQ(initial.GetColor().maxColor, ColorRGBA32(200, 100, 50, 25));
    EXPECT_EQ(initial.GetGravityModifier(), 0.75f);
    EXPECT_EQ(initial.GetMaxNumParticles(), 500);

    const ParticleSystemEmissionData& emission = s.GetEmissionModule().GetEmissionDataRef();
    EXPECT_EQ(emission.rate.GetScalar(), 12.0f);
    // The next lines index the burst arrays, so a wrong count has to stop here. The assertion
    // leaves only this helper; the calling test goes on.
    ASSERT_EQ(emission.burstCount, 2);
    // Looks at the second burst's time and the first burst's count. With the bursts described as
    // 0.5 20 and 1.75 8, this catches a second burst that overwrote the first.
    EXPECT_EQ(emission.burstTime[1], 1.75f);
    EXPECT_EQ(emission.burstParticleCount[0], 20);

    ShapeModule& shape = s.GetShapeModule();
    EXPECT_EQ(shape.GetType(), 5);
    EXPECT_EQ(shape.Radius(), 2.0f);
    EXPECT_EQ(shape.Angle(), 30.0f);
    // The last number of "set box 1 2 3"; as the three differ, swapped axes would show.
    EXPECT_EQ(shape.BoxZ(), 3.0f);
    EXPECT_EQ(shape.Arc(), 180.0f);
    EXPECT_TRUE(shape.RandomDirection());

    // The casts give the braced list a single element type, without which the loop would not
    // compile. The list matches the "set module" lines of kSystem one for one, so a module added
    // there needs an entry here.
    for (const ParticleSystemModule* module :
         {static_cast<ParticleSystemModule*>(&s.GetEmissionModule()), static_cast<ParticleSystemModule*>(&shape),
          static_cast<ParticleSystemModule*>(&s.GetVelocityModule()),
          static_cast<ParticleSystemModule*>(&s.GetForceModule()),
          static_cast<ParticleSystemModule*>(&s.GetClampVelocityModule()),
          static_cast<ParticleSystemModule*>(&s.GetExternalForcesModule()),
          static_cast<ParticleSystemModule*>(&s.GetColorModule()),
          static_cast<ParticleSystemModule*>(&s.GetColorBySpeedModule()),
          static_cast<ParticleSystemModule*>(&s.GetSizeModule()),
          static_cast<ParticleSystemModule*>(&s.GetSizeBySpeedModule()),
          static_cast<ParticleSystemModule*>(&s.GetRotationModule()),
          static_cast<ParticleSystemModule*>(&s.GetRotationBySpeedModule()),
          static_cast<ParticleSystemModule*>(&s.GetUVModule()),
          static_cast<ParticleSystemModule*>(&s.GetCollisionModule())})
        EXPECT_TRUE(module->GetEnabled());
    // One axis stands for each vector: y of "1 -2 3" and z of "0 0.5 -1". Both are negative, so a
    // lost sign is noticed as well as a wrong axis.
    EXPECT_EQ(s.GetVelocityModule().GetYCurve().GetScalar(), -2.0f);
    EXPECT_EQ(s.GetForceModule().GetZCurve().GetScalar(), -1.0f);
    EXPECT_EQ(s.GetClampVelocityModule().GetMagnitudeCurve().GetScalar(), 6.0f);
    EXPECT_EQ(s.GetClampVelocityModule().Dampen(), 0.5f);
    EXPECT_EQ(s.GetExternalForcesModule().Multiplier(), 2.0f);
    EXPECT_EQ(s.GetColorModule().GetGradient().maxColor, ColorRGBA32(10, 20, 30, 40));
    EXPECT_EQ(s.GetColorBySpeedModule().GetGradient().maxColor, ColorRGBA32(30, 60, 90, 120));
    EXPECT_EQ(s.GetColorBySpeedModule().Range(), Vector2f(1, 9));
    EXPECT_EQ(s.GetSizeModule().GetCurve().GetScalar(), 0.25f);
    EXPECT_EQ(s.GetSizeBySpeedModule().GetCurve().GetScalar(), 2.0f);
    EXPECT_EQ(s.GetSizeBySpeedModule().Range(), Vector2f(0, 4));
    EXPECT_EQ(s.GetRotationModule().GetCurve().GetScalar(), 0.5f);
    EXPECT_EQ(s.GetRotationBySpeedModule().GetCurve().GetScalar(), 1.5f);
    EXPECT_EQ(s.GetRotationBySpeedModule().Range(), Vector2f(2, 3));
    // Tiles and cycles are 4, 2 and 3, all different, so arguments stored in the wrong order
    // cannot pass.
    EXPECT_EQ(s.GetUVModule().TilesX(), 4);
    EXPECT_EQ(s.GetUVModule().TilesY(), 2);
    EXPECT_EQ(s.GetUVModule().Cycles(), 3.0f);
    CollisionModule& collision = s.GetCollisionModule();
    EXPECT_EQ(collision.Type(), 1);
    EXPECT_EQ(collision.Dampen(), 0.25f);
    EXPECT_EQ(collision.Bounce(), 1.5f);
    EXPECT_EQ(collision.EnergyLossOnCollision(), 0.125f);
    EXPECT_EQ(collision.MinKillSpeed(), 3.0f);
    EXPECT_EQ(collision.ParticleRadius(), 0.5f);
    // The description gives the mask in decimal: 4294901760 is 0xFFFF0000, the upper sixteen bits.
    // The top bit is set, so the value has to travel as unsigned.
    EXPECT_EQ(collision.CollidesWith().m_Bits, 0xFFFF0000u);
    EXPECT_EQ(collision.Quality(), 2);
    EXPECT_EQ(collision.VoxelSize(), 0.75f);
    EXPECT_TRUE(collision.CollisionMessages());
}

// The downcast holds because the class asked for is ParticleSystem itself. The caller owns the
// result and ends it with DestroySingleObject.
ParticleSystem* NewSystem()
{
    return static_cast<ParticleSystem*>(Object::Produce(ClassID_ParticleSystem, 0, kMemBaseObject, kCreateAndRegister));
}
}  // namespace

// Two properties are checked for each form: the described values come back, and the object read
// from it serializes to the same record as the others.
TEST(ParticleDescriptionTest, ADescribedSystemReadsBackAlikeFromEveryStoredForm)
{
    ASSERT_TRUE(gParticlesInstalled);
    RegisterParticleDescriptionSetters();
    persistenttest::TempFolder folder;
    // Each pair is a file name and the extra lines that select its form. The name matters beyond
    // labelling: its ending "big" is what the byte order check further down looks at.
    const char* const forms[][2] = {{"little", ""},
                                    {"big", "byteorder big\n"},
                                    {"tree-little", "typetrees on\n"},
                                    {"tree-big", "typetrees on\nbyteorder big\n"}};
    // All forms go into one description, each as its own file with the same object. The third
    // block, for example, begins "file tree-little", "typetrees on", "object 1 ParticleSystem".
    std::string text;
    for (const auto& form : forms)
        text += std::string("file ") + form[0] + "\n" + form[1] + kSystem;
    std::istringstream description(text);
    DataDescriptionResult result;
    ASSERT_TRUE(WriteDataFolderFromDescription(description, folder.Path(""), result)) << result.error;

    std::vector<uint8_t> first;
    for (const auto& form : forms)
    {
        // The buffer lives until the end of the loop body, so it outlasts the SerializedFile that
        // is initialized over it and released below.
        const std::vector<uint8_t> bytes = ReadFile(folder.Path(form[0]));
        SerializedFile* file = SerializedFile::Create();
        ASSERT_TRUE(file->InitializeReadFromMemory(form[0], bytes.data(), bytes.size(), 0)) << form[0];
        // Swapping is expected just for the two big-endian files, which presumes that the test
        // runs on a little-endian host.
        EXPECT_EQ(file->IsSwapped(), std::string(form[0]).ends_with("big")) << form[0];
        ParticleSystem* read = NewSystem();
        file->ReadObject(1, kCreateAndRegister, true, nullptr, nullptr, *read);
        // The file is released before the fields are compared, so the object must hold its values
        // without it.
        file->Release();
        ExpectDescribedFields(*read, form[0]);
        // Writing the object again widens the check: fields that ExpectDescribedFields does not
        // look at, such as the shape's length, must still agree between the forms.
        const std::vector<uint8_t> record = transfertest::Write(*read);
        // The "little" form supplies the reference record, so its own comparison is trivially true
        // and the three later ones carry the check.
        if (first.empty())
            first = record;
        EXPECT_EQ(record, first) << form[0];
        DestroySingleObject(read);
    }

    // And through the converting reader, which finds each field by its name.
    ParticleSystem* source = NewSystem();
    transfertest::Read(*source, first);
    ParticleSystem* converted = NewSystem();
    // The callback leaves the type tree as it is, so the by-name reader works on an unaltered
    // layout and must reproduce every value.
    transfertest::SafeReadThroughTree(*source, *converted, [](TypeTree&) {});
    ExpectDescribedFields(*converted, "type tree");
    EXPECT_EQ(transfertest::Write(*converted), first);
    DestroySingleObject(source);
    DestroySingleObject(converted);
}

// A refusal must name the offending line and quote it, so the whole message is compared and not
// just the failure.
TEST(ParticleDescriptionTest, ValuesThatDoNotFitAreRefused)
{
    RegisterParticleDescriptionSetters();
    persistenttest::TempFolder folder;
    // Each entry breaks one rule: an unknown module, a switch above 1, a shape type above 12, a
    // color byte above 255, a negative count, zero tiles, a minimum above its maximum, a seed of 2
    // to the power 32, and two numbers where three are needed.
    for (const char* line : {"set module NoSuchModule 1", "set module ShapeModule 2", "set shapeType 13",
                             "set startColor 256 0 0 0", "set maxNumParticles -1", "set textureSheet 0 1 1",
                             "set colorBySpeedRange 5 1", "set randomSeed 4294967296", "set velocity 1 2"})
    {
        std::istringstream description(std::string("file a\nobject 1 ParticleSystem\n") + line + "\n");
        DataDescriptionResult result;
        EXPECT_FALSE(WriteDataFolderFromDescription(description, folder.Path(""), result)) << line;
        EXPECT_EQ(result.error, std::string("line 3: expected a value that fits the field in \"") + line + "\"");
    }
    std::istringstream bursts("file a\nobject 1 ParticleSystem\nset burst 0 1\nset burst 0 1\nset burst 0 1\n"
                              "set burst 0 1\nset burst 0 1\n");
    DataDescriptionResult result;
    EXPECT_FALSE(WriteDataFolderFromDescription(bursts, folder.Path(""), result));
    EXPECT_EQ(result.error, "line 7: expected a value that fits the field in \"set burst 0 1\"");
}

TEST(ParticleDescriptionTest, ADescribedRendererReadsBackFromBothByteOrders)
{
    ASSERT_TRUE(gParticlesInstalled);
    RegisterParticleDescriptionSetters();
    // The description also holds a Mesh object for the renderer to refer to, so its setters are
    // needed too.
    RegisterMeshDescriptionSetters();
    persistenttest::TempFolder folder;
    // The mesh references come before object 2 is described, so this also covers references to a
    // later object. Naming the same mesh twice fills two slots.
    const char kRenderer[] =
        "object 1 ParticleSystemRenderer\nset renderMode 4\nset sortMode 2\nset maxParticleSize 0.25\n"
        "set cameraVelocityScale 0.5\nset velocityScale 1.5\nset lengthScale 3\nset sortingFudge -2\n"
        "set normalDirection 0.75\nref mesh 2\nref mesh 2\n"
        "object 2 Mesh\nset vertices 0 0 0 1 0 0 0 1 0\nset triangles 0 1 2\n";
    std::string text;
    // The first letter of the form's name decides the byte order line, so a further form starting
    // with "b" would also be written big-endian.
    for (const char* form : {"little", "big"})
        text += std::string("file ") + form + "\n" + (form[0] == 'b' ? "byteorder big\n" : "") + kRenderer;
    std::istringstream description(text);
    DataDescriptionResult result;
    ASSERT_TRUE(WriteDataFolderFromDescription(description, folder.Path(""), result)) << result.error;
    for (const char* form : {"little", "big"})
    {
        const std::vector<uint8_t> bytes = ReadFile(folder.Path(form));
        SerializedFile* file = SerializedFile::Create();
        ASSERT_TRUE(file->InitializeReadFromMemory(form, bytes.data(), bytes.size(), 0)) << form;
        auto* read = static_cast<ParticleSystemRenderer*>(
            Object::Produce(ClassID_ParticleSystemRenderer, 0, kMemBaseObject, kCreateAndRegister));
        file->ReadObject(1, kCreateAndRegister, true, nullptr, nullptr, *read);
        file->Release();
        const ParticleSystemRendererData& d = read->GetData();
        // The description gives plain numbers: render mode 4 must come back as the mesh mode and
        // sort mode 2 as oldest on top.
        EXPECT_EQ(d.renderMode, kRenderMeshParticle) << form;
        EXPECT_EQ(d.sortMode, kSortOldestOnTop) << form;
        EXPECT_EQ(d.maxParticleSize, 0.25f) << form;
        EXPECT_EQ(d.cameraVelocityScale, 0.5f) << form;
        EXPECT_EQ(d.velocityScale, 1.5f) << form;
        EXPECT_EQ(d.lengthScale, 3.0f) << form;
        EXPECT_EQ(d.sortingFudge, -2.0f) << form;
        EXPECT_EQ(d.normalDirection, 0.75f) << form;
        DestroySingleObject(read);
    }
    // Four mesh slots; a mode past the last is refused.
    for (const char* lines : {"set renderMode 5\n", "set sortMode -1\n",
                              "ref mesh 2\nref mesh 2\nref mesh 2\nref mesh 2\nref mesh 2\n"})
    {
        // Object 2 is present in each case, so a missing reference target cannot be the cause of
        // the refusal.
        std::istringstream bad(std::string("file a\nobject 1 ParticleSystemRenderer\n") + lines +
                               "object 2 Mesh\nset vertices 0 0 0 1 0 0 0 1 0\n");
        EXPECT_FALSE(WriteDataFolderFromDescription(bad, folder.Path(""), result)) << lines;
    }
}

TEST(ParticleDescriptionTest, SubEmitterSlotsTakeParticleSystemsOnly)
{
    ASSERT_TRUE(gParticlesInstalled);
    RegisterParticleDescriptionSetters();
    RegisterMeshDescriptionSetters();
    persistenttest::TempFolder folder;
    std::string text = "file a\nobject 1 ParticleSystem\n";
    // All six slots refer to the same system, which shows that a system may fill more than one
    // slot.
    for (const char* slot : {"subEmitterBirth", "subEmitterBirth1", "subEmitterCollision", "subEmitterCollision1",
                             "subEmitterDeath", "subEmitterDeath1"})
        text += std::string("ref ") + slot + " 2\n";
    text += "object 2 ParticleSystem\n";
    std::istringstream good(text);
    DataDescriptionResult result;
    EXPECT_TRUE(WriteDataFolderFromDescription(good, folder.Path(""), result)) << result.error;
    // The slot name is one accepted above and the target exists, so the target's class, Mesh, is
    // what gets refused.
    std::istringstream bad("file b\nobject 1 ParticleSystem\nref subEmitterDeath 2\n"
                           "object 2 Mesh\nset vertices 0 0 0 1 0 0 0 1 0\n");
    EXPECT_FALSE(WriteDataFolderFromDescription(bad, folder.Path(""), result));
}

TEST(ParticleDescriptionTest, CollisionPlanesTakeSixTransforms)
{
    ASSERT_TRUE(gParticlesInstalled);
    RegisterParticleDescriptionSetters();
    RegisterMeshDescriptionSetters();
    persistenttest::TempFolder folder;
    DataDescriptionResult result;
    std::string six = "file a\nobject 1 ParticleSystem\n";
    // Six references to one Transform fill every plane; the same text then serves as the start of
    // the overflowing case.
    for (int i = 0; i < 6; ++i)
        six += "ref collisionPlane 2\n";
    std::istringstream good(six + "object 2 Transform\n");
    EXPECT_TRUE(WriteDataFolderFromDescription(good, folder.Path(""), result)) << result.error;
    // The first text adds a seventh plane to the six that fit; the second has a free slot but
    // points it at a Mesh instead of a Transform.
    for (const std::string& bad : {six + "ref collisionPlane 2\nobject 2 Transform\n",
                                   std::string("file b\nobject 1 ParticleSystem\nref collisionPlane 2\n"
                                               "object 2 Mesh\nset vertices 0 0 0 1 0 0 0 1 0\n")})
    {
        std::istringstream in(bad);
        EXPECT_FALSE(WriteDataFolderFromDescription(in, folder.Path(""), result)) << bad;
    }
}
