/*
 * Describes one of each legacy particle component, writes them in both byte orders and reads the
 * raw files back through SerializedFile. The described values must come back unchanged, and a
 * second list of descriptions must be refused. The particle and mesh classes are installed during
 * static initialisation, while the setters are registered inside the test.
 */
#include "tools/assetwriter/AssetWriter/LegacyParticleDescription.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Graphics/Mesh/Asset/MeshClasses.h"
#include "Runtime/ParticlesLegacy/EllipsoidParticleEmitter.h"
#include "Runtime/ParticlesLegacy/MeshParticleEmitter.h"
#include "Runtime/ParticlesLegacy/ParticleAnimator.h"
#include "Runtime/ParticlesLegacy/ParticleRenderer.h"
#include "Runtime/ParticlesLegacy/ParticlesLegacyModule.h"
#include "Runtime/ParticlesLegacy/WorldParticleCollider.h"
#include "Runtime/Serialize/Persistent/SerializedFile.h"
#include "Tests/Runtime/Serialize/Persistent/PersistentTestSupport.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"
#include "tools/assetwriter/AssetWriter/MeshDescription.h"

namespace legacydescriptiontest
{
// Before the test environment registers every class.
const bool gLegacyInstalled = (InstallParticlesLegacyModule(), RegisterMeshClasses(), true);

// Reads the whole file in binary mode, so no byte is translated. A file that cannot be opened
// gives an empty vector instead of an error at this point.
std::vector<uint8_t> ReadLegacyFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Produces an empty object of T's class and lets the file fill it from the record with the given
// ID. The cast holds because the object is produced from T::kClassID. The caller has to destroy
// the result.
template <class T>
T& ReadLegacy(SerializedFile& file, int64_t id)
{
    T* object = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    file.ReadObject(id, kCreateAndRegister, true, nullptr, nullptr, *object);
    return *object;
}

TEST(LegacyParticleDescriptionTest, DescribedComponentsReadBackFromBothByteOrders)
{
    ASSERT_TRUE(gLegacyInstalled);
    RegisterLegacyParticleDescriptionSetters();
    // Needed for object 6, the Mesh that the mesh emitter refers to.
    RegisterMeshDescriptionSetters();
    persistenttest::TempFolder folder;
    // One object list serves both files. Object 5 refers to mesh 6 before that object is
    // described, so forward references are covered as well.
    const char kObjects[] =
        "object 1 EllipsoidParticleEmitter\nset minEmission 20\nset maxSize 0.5\nset rndVelocity 1 2 3\n"
        "set ellipsoid 0.5 0 0.5\nset oneShot 1\nset useWorldSpace 0\n"
        "object 2 ParticleAnimator\nset force 0 -9.8 0\nset damping 0.75\nset colorAnimation 2 10 20 30 40\n"
        "set doesAnimateColor 0\nset autodestruct 1\n"
        "object 3 WorldParticleCollider\nset bounceFactor 0.25\nset minKillVelocity 2\nset collidesWith 256\n"
        "set sendCollisionMessage 1\n"
        "object 4 ParticleRenderer\nset stretchParticles 3\nset uvAnimation 4 2 1.5\nset maxParticleSize 0.5\n"
        "object 5 MeshParticleEmitter\nset systematic 1\nset maxNormalVelocity 2\nref mesh 6\n"
        "object 6 Mesh\nset vertices 0 0 0 1 0 0 0 1 0\nset triangles 0 1 2\n";
    std::string text;
    // Builds one description with two files, named after their byte order. The first letter
    // decides the extra line: only "big" gets "byteorder big", while "little" relies on the
    // default.
    for (const char* form : {"little", "big"})
        text += std::string("file ") + form + "\n" + (form[0] == 'b' ? "byteorder big\n" : "") + kObjects;
    std::istringstream description(text);
    DataDescriptionResult result;
    ASSERT_TRUE(WriteDataFolderFromDescription(description, folder.Path(""), result)) << result.error;
    for (const char* form : {"little", "big"})
    {
        const std::vector<uint8_t> bytes = ReadLegacyFile(folder.Path(form));
        SerializedFile* file = SerializedFile::Create();
        ASSERT_TRUE(file->InitializeReadFromMemory(form, bytes.data(), bytes.size(), 0)) << form;
        auto& ellipsoid = ReadLegacy<EllipsoidParticleEmitter>(*file, 1);
        // Values such as 20, 0.5 and 0.25 are exact in binary, so plain equality is enough.
        EXPECT_EQ(ellipsoid.MinEmission(), 20.0f) << form;
        EXPECT_EQ(ellipsoid.MaxSize(), 0.5f) << form;
        EXPECT_EQ(ellipsoid.RndVelocity(), Vector3f(1, 2, 3)) << form;
        EXPECT_EQ(ellipsoid.Ellipsoid(), Vector3f(0.5f, 0, 0.5f)) << form;
        EXPECT_TRUE(ellipsoid.OneShot()) << form;
        EXPECT_FALSE(ellipsoid.UseWorldSpace()) << form;
        auto& animator = ReadLegacy<ParticleAnimator>(*file, 2);
        EXPECT_EQ(animator.Force(), Vector3f(0, -9.8f, 0)) << form;
        EXPECT_EQ(animator.Damping(), 0.75f) << form;
        // Key 2 was the one described; its four channels are distinct, which would expose swapped
        // bytes.
        EXPECT_EQ(animator.ColorAnimation(2), ColorRGBA32(10, 20, 30, 40)) << form;
        EXPECT_FALSE(animator.DoesAnimateColor()) << form;
        // Compared with 1 rather than tested as a flag, because the field holds an integer.
        EXPECT_EQ(animator.Autodestruct(), 1) << form;
        auto& collider = ReadLegacy<WorldParticleCollider>(*file, 3);
        EXPECT_EQ(collider.BounceFactor(), 0.25f) << form;
        EXPECT_EQ(collider.MinKillVelocity(), 2.0f) << form;
        // A single bit in the second byte shows at once whether the mask was written in the right
        // byte order.
        EXPECT_EQ(collider.CollidesWith().m_Bits, 256u) << form;
        EXPECT_TRUE(collider.SendCollisionMessage()) << form;
        auto& renderer = ReadLegacy<ParticleRenderer>(*file, 4);
        // The described number 3 has to arrive as the named mode.
        EXPECT_EQ(renderer.StretchParticles(), ParticleRenderer::kRenderStretch) << form;
        EXPECT_EQ(renderer.GetUVAnimation().xTile, 4) << form;
        EXPECT_EQ(renderer.GetUVAnimation().yTile, 2) << form;
        EXPECT_EQ(renderer.GetUVAnimation().cycles, 1.5f) << form;
        EXPECT_EQ(renderer.MaxParticleSize(), 0.5f) << form;
        auto& mesh = ReadLegacy<MeshParticleEmitter>(*file, 5);
        EXPECT_TRUE(mesh.Systematic()) << form;
        EXPECT_EQ(mesh.MaxNormalVelocity(), 2.0f) << form;
        // The file is released first; the components produced by ReadLegacy live on separately and
        // are destroyed one by one, before the next file is read.
        file->Release();
        Object* const read[] = {&ellipsoid, &animator, &collider, &renderer, &mesh};
        for (Object* o : read)
            DestroySingleObject(o);
    }
    // In turn: a mode above 5, a tile count of zero, a colour key above 4, a negative mask, and a
    // mesh reference to an object that is not a mesh.
    for (const char* line : {"object 1 ParticleRenderer\nset stretchParticles 6\n",
                             "object 1 ParticleRenderer\nset uvAnimation 0 1 1\n",
                             "object 1 ParticleAnimator\nset colorAnimation 5 0 0 0 0\n",
                             "object 1 WorldParticleCollider\nset collidesWith -1\n",
                             "object 1 MeshParticleEmitter\nref mesh 2\nobject 2 ParticleAnimator\n"})
    {
        // Each bad line gets its own small file description, so one refusal cannot hide another.
        std::istringstream bad(std::string("file a\n") + line);
        EXPECT_FALSE(WriteDataFolderFromDescription(bad, folder.Path(""), result)) << line;
    }
}
}  // namespace legacydescriptiontest
