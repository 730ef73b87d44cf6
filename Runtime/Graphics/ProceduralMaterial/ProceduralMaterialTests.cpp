/*
 * Runs procedural materials from a package built in memory through linking and generation to
 * texture uploads, which a recording device keeps for the checks. The fixture holds the generation
 * thread back, so a test plays both sides itself: UpdateThreaded links and computes, and a later
 * Update uploads what is finished. Until that Update a texture still shows its placeholder, and
 * the tests use this gap to count uploads. Tests about the real thread turn its wakeups on and
 * wait for it instead. Graphics caps, device, log handler and data root are process-wide, so each
 * test sets them up and puts them back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "Platform/Native/Substance/SubstancePackage.h"
#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Graphics/ProceduralMaterial/ProceduralCacheFile.h"
#include "Runtime/Graphics/ProceduralMaterial/ProceduralMaterial.h"
#include "Runtime/Graphics/ProceduralMaterial/ProceduralModule.h"
#include "Runtime/Graphics/ProceduralMaterial/ProceduralTexture.h"
#include "Runtime/Graphics/ProceduralMaterial/SubstanceArchive.h"
#include "Runtime/Graphics/ProceduralMaterial/SubstanceSystem.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Player/ProceduralLoadHooks.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TransferFunctions/StreamedReadFromMemory.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/VirtualFileSystem/VirtualFileSystem.h"
#include "Runtime/WebStream/CachingManager.h"
#include "Tests/Runtime/Core/LogCapture.h"

namespace fs = std::filesystem;

namespace
{
// Every upload with its flags, the deletes between them.
struct UploadDevice : RecordingGfxDevice
{
    // One upload as the device received it. The pixels are copied, so a test can compare them
    // after the caller has freed or reused its buffer.
    struct Upload
    {
        TextureID id;
        int width;
        int height;
        int format;
        uint32_t flags;
        std::vector<uint8_t> bytes;
    };
    std::vector<Upload> uploads;
    std::vector<TextureID> deletes;
    void UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data, int dataSize, int width,
                         int height, int format, int mipCount, uint32_t flags, int usage, int colorSpace) override
    {
        // A size of zero or less gives an empty byte list; a negative one would otherwise make a
        // range that ends before it begins.
        uploads.push_back({texture, width, height, format, flags,
                           std::vector<uint8_t>(data, data + (dataSize > 0 ? dataSize : 0))});
        RecordingGfxDevice::UploadTexture2D(texture, dimension, data, dataSize, width, height, format, mipCount, flags,
                                            usage, colorSpace);
    }
    void DeleteTexture(TextureID texture) override
    {
        deletes.push_back(texture);
        RecordingGfxDevice::DeleteTexture(texture);
    }
    // Adds the comparison itself, so each match counts 1. Tests take the count before and after a
    // step, because the placeholder is already an upload of the same texture.
    size_t UploadsOf(TextureID id) const
    {
        size_t n = 0;
        for (const Upload& u : uploads)
            n += u.id == id;
        return n;
    }
};

class ProceduralEnvironment : public ::testing::Environment
{
public:
    // Called once by the test framework before the first test. The classes are registered before
    // InitializeAllClasses runs, as Make can only produce a class that is known by then.
    void SetUp() override
    {
        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        RegisterGraphicsClasses();
        RegisterShaderClasses();
        RegisterProceduralClasses();
        RegisterAllClasses();
        Object::InitializeAllClasses();
        Object::CallInitializeClass();
        Object::CallPostInitializeClass();
        FileSystem::Start();
    }
};
::testing::Environment* const gProceduralEnvironment = ::testing::AddGlobalTestEnvironment(new ProceduralEnvironment);

using namespace substancekit;

// A graph "tiles" of two colours and a tile count, whose checker is 16 x 16
// (working memory as given), and a graph "plain" with a solid of colour 1.
std::vector<uint8_t> TwoGraphPackage(uint32_t workingKiB = 0, float red = 1.0f)
{
    // Identifiers differ across the two graphs (inputs 11 to 13 and 31, outputs 21 and 41), so
    // both can be linked into one handle without a clash. Tests name the outputs by these numbers.
    Graph tiles;
    tiles.name = "tiles";
    Input a{11, "color1", 3, {red, 0, 0, 1}};
    Input b{12, "color2", 3, {0, 0, 1, 1}};
    Input count{13, "$tiles", 4, {2, 0, 0, 0}};
    tiles.inputs = {a, b, count};
    Output checker;
    checker.id = 21;
    checker.kind = kOutputChecker;
    // Sizes are given as powers of two: 4 stands for 16 pixels and the solid's 2 for 4 pixels.
    checker.widthLog2 = 4;
    checker.heightLog2 = 4;
    checker.workingKiB = workingKiB;
    checker.inputA = 11;
    checker.inputB = 12;
    checker.inputTiles = 13;
    tiles.outputs = {checker};
    Graph plain;
    // Its input has the same name as the first one of "tiles" but another identifier, so a name
    // alone does not pick an input of the package.
    plain.name = "plain";
    plain.inputs = {Input{31, "color1", 3, {0, 1, 0, 1}}};
    Output solid;
    solid.id = 41;
    solid.widthLog2 = 2;
    solid.heightLog2 = 2;
    solid.inputA = 31;
    plain.outputs = {solid};
    Package package;
    package.graphs = {tiles, plain};
    return WritePackage(package);
}

class ProceduralTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The log is emptied before the recording handler goes in, so messages of an earlier test
        // are not counted against this one.
        testlog::Clear();
        SetLogEntryHandler(&testlog::Record<false>);
        // A whole copy is kept because the next line changes the global; TearDown writes it back.
        m_Caps = gGraphicsCaps;
        gGraphicsCaps.maxTextureSize = 4096;
        // The fixture keeps a plain pointer for reading the records and does not delete it.
        // TearDown calls DestroyRealGfxDevice, after which the pointer must not be used.
        device = new UploadDevice;
        InstallGfxDevice(device);
        system = GetSubstanceSystem();
        ASSERT_NE(system, nullptr);
        // With wakeups off a queued material waits until the test calls UpdateThreaded, which
        // makes the number of steps and the order of uploads predictable.
        system->SetThreadWakeups(false);
        // mkdtemp writes the directory's final name over the six X characters, so the pattern has
        // to be a writable string and not a literal.
        std::string pattern = ::testing::TempDir() + "ludra_procedural_XXXXXX";
        m_Root = mkdtemp(pattern.data());
        SetShellDataRoot(m_Root);
    }
    void TearDown() override
    {
        // Newest first: a texture is made after its material and a material after its archive, so
        // each goes before the object it refers to. The device is still installed here, because
        // deleting textures can call it.
        for (size_t i = m_Made.size(); i-- > 0;)
            DestroySingleObject(m_Made[i]);
        // Nothing of this test is left in the system's queues.
        system->Update(true);
        system->SetThreadWakeups(true);
        DestroyRealGfxDevice();
        gGraphicsCaps = m_Caps;
        SetShellDataRoot(std::string());
        fs::remove_all(m_Root);
        SetLogEntryHandler(nullptr);
    }
    template <class T>
    T* Make()
    {
        // Each object made here is noted in m_Made and destroyed by TearDown. A test that destroys
        // one itself has to erase it from the list first, or it would be destroyed twice.
        T* t = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        t->Reset();
        m_Made.push_back(t);
        return t;
    }
    SubstanceArchive* Archive(const std::vector<uint8_t>& package)
    {
        SubstanceArchive* archive = Make<SubstanceArchive>();
        archive->SetPackageData(package.data(), package.size());
        return archive;
    }
    ProceduralTexture* Texture(uint32_t packageOutput, int format = 1)
    {
        ProceduralTexture* t = Make<ProceduralTexture>();
        // The output's number fills both halves of the 64-bit identifier: 21 becomes 21 * 2^32 +
        // 21 = 90194313237. The cast has to come before the shift, since shifting a 32-bit value
        // by 32 is undefined.
        t->SetSubstanceTextureUID(uint64_t(packageOutput) << 32 | packageOutput);
        t->SetSubstanceFormat(format);
        t->SetMipmapCount(1);
        // Waking the texture is what uploads its placeholder, so a texture from this helper has
        // been on the device once already.
        t->AwakeFromLoad(kDefaultAwakeFromLoad);
        return t;
    }
    // A material of the "tiles" graph (or another) with its inputs as the
    // asset writer stores them, not awake yet.
    ProceduralMaterial* Material(SubstanceArchive* archive, const char* prototype = "tiles", uint32_t output = 21,
                                 int behaviour = kGenerateOnDemand)
    {
        // The caller still has to call AwakeFromLoad, after any further settings such as the hash.
        // A null archive is allowed and gives a material without a package.
        ProceduralMaterial* m = Make<ProceduralMaterial>();
        m->SetSubstancePackage(archive);
        m->SetPrototypeName(prototype);
        m->SetLoadingBehavior(behaviour);
        ProceduralTexture* t = Texture(output);
        // The link is made in both directions: the texture learns its owner and the material lists
        // the texture.
        t->SetSubstanceMaterial(m);
        m->GetTextures().push_back(t);
        if (std::string(prototype) == "tiles")
        {
            // Resized once before references to the elements are taken, since growing the array
            // later could move them.
            m->GetInputs().resize(3);
            const char* names[3] = {"color1", "color2", "$tiles"};
            const int types[3] = {3, 3, 4};
            for (uint32_t i = 0; i < 3; ++i)
            {
                SubstanceInput& input = m->GetInputs()[i];
                input.name = names[i];
                input.internalType = types[i];
                input.internalIndex = i;
                // Each of the three inputs affects the checker, so a change to any one of them
                // calls for output 21 again.
                input.alteredTexturesUID = {21};
                input.maximum = 100;
            }
            // Only the tile count gets a value, the same 2 as in the package. The colours are not
            // set here, and the tests expect the package's own red and blue in the pixels.
            m->GetInputs()[2].value.scalar[0] = 2;
        }
        return m;
    }
    // Links and generates on this thread as the generation thread would,
    // then integrates on the main thread.
    void Generate(int records = 1)
    {
        // One call of UpdateThreaded is one step of work on the calling thread. Nothing is
        // uploaded until the test calls Update, so the state in between can be checked.
        for (int i = 0; i < records; ++i)
            system->UpdateThreaded();
    }
    UploadDevice* device = nullptr;
    SubstanceSystem* system = nullptr;
    GraphicsCaps m_Caps;
    // In order of creation, which TearDown relies on when it walks the list backwards.
    std::vector<Object*> m_Made;
    std::string m_Root;
};

TEST_F(ProceduralTest, ATextureWithoutBakedPixelsShowsTheRedPlaceholder)
{
    ProceduralTexture* t = Texture(21);
    // Texture() has already woken the object, so the upload must be there; the assertion also
    // guards back(), which is undefined on an empty list.
    ASSERT_FALSE(device->uploads.empty());
    const UploadDevice::Upload& placeholder = device->uploads.back();
    EXPECT_EQ(placeholder.id, t->GetTextureID());
    EXPECT_EQ(placeholder.width, 1);
    EXPECT_EQ(placeholder.height, 1);
    EXPECT_EQ(placeholder.format, kTexFormatARGB32);
    EXPECT_EQ(placeholder.bytes, (std::vector<uint8_t>{0xFF, 0x00, 0x00, 0xFF}));
    EXPECT_EQ(t->GetUploadState(), ProceduralTexture::kUploadedPlaceholder);
}

TEST_F(ProceduralTest, TheAnisotropicModeReachesProceduralTextures)
{
    ProceduralTexture* t = Texture(21);
    // Drops the calls made while the texture was created, so that only those caused by the two
    // mode changes are compared.
    device->ClearLog();
    // The fixture has a method called Texture as well, but a name before :: is looked up among
    // types and namespaces only, so this is the class. The setting is static and has to find the
    // texture by itself.
    Texture::SetAnisoLimit(2);
    Texture::SetAnisoLimit(1);
    const std::string prefix = std::to_string(t->GetTextureID()) + " 2 1 0 ";
    std::vector<std::string> levels;
    // rfind with position 0 tests whether the detail starts with the prefix. The level is the word
    // after it, up to the next space or, when there is none, to the end of the string.
    for (const RecordedCall& call : device->GetCalls())
        if (call.name == "SetTextureParams" && call.detail.rfind(prefix, 0) == 0)
            levels.push_back(call.detail.substr(prefix.size(), call.detail.find(' ', prefix.size()) - prefix.size()));
    EXPECT_EQ(levels, (std::vector<std::string>{"9", "1"}));
}

TEST_F(ProceduralTest, AGeneratedUploadKeepsTheDeviceTextureUntilItsSizeChanges)
{
    ProceduralTexture* t = Texture(21);
    // 1024 bytes, enough for 16 x 16 at four bytes a pixel; the 8 x 8 result below reads from the
    // same buffer and needs 256.
    std::vector<uint8_t> pixels(16 * 16 * 4, 7);
    SubstanceTexture_ result = {pixels.data(), 16, 16, 0, 0, 1, 0};
    t->UploadSubstanceTexture(result);
    EXPECT_EQ(device->uploads.back().flags, 2u);  // the placeholder's size differed
    // Counted after the first generated upload, so the one extra delete expected at the end
    // belongs to the change from 16 x 16 to 8 x 8 alone.
    const size_t deletes = device->deletes.size();
    t->UploadSubstanceTexture(result);
    EXPECT_EQ(device->uploads.back().flags, 0u);
    EXPECT_EQ(device->deletes.size(), deletes);
    SubstanceTexture_ larger = {pixels.data(), 8, 8, 0, 0, 1, 0};
    t->UploadSubstanceTexture(larger);
    EXPECT_EQ(device->uploads.back().flags, 2u);
    EXPECT_EQ(device->deletes.size(), deletes + 1);
    EXPECT_EQ(t->GetUploadState(), ProceduralTexture::kUploadedGenerated);
}

TEST_F(ProceduralTest, AStoredFormatAboveThreeReadsAsZero)
{
    ProceduralTexture* t = Texture(21);
    // The marker's four bytes are equal, so it can be found in the stream whatever the byte order.
    // It shows where the format lies without fixed offsets, which would shift when a field is
    // added.
    t->SetMipmapCount(0x5A5A5A5A);
    t->SetSubstanceFormat(1);
    dynamic_array<uint8_t> bytes;
    {
        MemoryCacheWriter cacher(bytes);
        StreamedBinaryWrite<false> write;
        // The writer is set up before Transfer and completed after it; only then does the buffer
        // hold the whole stream that is searched below.
        CachedWriter& writer = write.Init(0);
        writer.InitWrite(cacher);
        t->Transfer(write);
        writer.CompleteWriting();
    }
    const uint8_t marker[4] = {0x5A, 0x5A, 0x5A, 0x5A};
    const uint8_t* at = std::search(bytes.begin(), bytes.end(), marker, marker + 4);
    ASSERT_NE(at, bytes.end());
    bytes[uint32_t(at - bytes.begin()) + 4] = 7;  // "Format" follows "m_Mipmaps"
    // The altered bytes are read into a fresh object, so the zero comes from reading them and not
    // from a value the first texture held.
    ProceduralTexture* read = Make<ProceduralTexture>();
    ReadStreamedFromMemory<false>(bytes.data(), bytes.size(), [&](auto& transfer) { read->Transfer(transfer); });
    EXPECT_EQ(read->GetSubstanceFormat(), 0);
    read->FixNormalUsageAndFormatAtRuntime();
    EXPECT_EQ(read->GetUploadFormat(), kTexFormatPVRTC_RGBA4);
}

TEST_F(ProceduralTest, InputValuesFollowTheirTypesLimitsAndItems)
{
    ProceduralMaterial* m = Make<ProceduralMaterial>();
    // All three exist before the references below are taken, as in Material.
    m->GetInputs().resize(3);
    SubstanceInput& integer = m->GetInputs()[0];
    integer.name = "count";
    integer.internalType = 4;
    SubstanceInput& clamped = m->GetInputs()[1];
    clamped.name = "level";
    clamped.internalType = 0;
    clamped.flags = SubstanceInput::kClamp;
    clamped.minimum = 0;
    clamped.maximum = 1;
    SubstanceInput& choice = m->GetInputs()[2];
    choice.name = "mode";
    choice.type = 7;
    choice.internalType = 4;
    choice.enumValues = {{5, "five"}, {9, "nine"}};
    // Expected values for "count" fit adding a half and cutting towards zero: 2.5 gives 3, and
    // -1.3 gives -0.8 and so 0, where rounding to nearest would give -1. The largest int32,
    // 2147483647, has no exact float and reads back as 2147483648. For "mode", 7 is equally far
    // from 5 and 9 and takes 5.
    const struct
    {
        const char* name;
        float set;
        float stored;
    } cases[] = {{"count", 3e9f, 2147483648.0f},  // beyond int32 it saturates
                 {"count", 2.5f, 3}, {"count", -1.3f, 0}, {"level", 1.5f, 1},
                 {"level", -2, 0},   {"mode", 7, 5},      {"mode", 9, 9}};
    for (const auto& c : cases)
    {
        SubstanceValue value;
        value.scalar[0] = c.set;
        m->Callback_SetSubstanceInput(c.name, value);
        EXPECT_EQ(m->FindInput(c.name)->value.scalar[0], c.stored) << c.name << " " << c.set;
    }
    // The same value again changes nothing; an unknown name is ignored.
    for (SubstanceInput& input : m->GetInputs())
        input.flags = 0;
    // "count" holds 0 from its last case, -1.3. The flags were cleared first so that a change mark
    // left by the cases above cannot be taken for one made here.
    SubstanceValue same;
    same.scalar[0] = 0.2f;  // rounds to the 0 it holds
    m->Callback_SetSubstanceInput("count", same);
    m->Callback_SetSubstanceInput("nothing", same);
    EXPECT_EQ(m->FindInput("count")->flags & SubstanceInput::kChanged, 0u);
}

// Sharing is counted per material: two materials on one handle give a reference count of 2. When
// one prototype appears twice, both copies would carry the same identifiers within the handle, so
// the second gets others for its inputs and outputs.
TEST_F(ProceduralTest, TwoPrototypesShareOneHandleAndOnePrototypeTwiceGetsNewIdentifiers)
{
    SubstanceArchive* archive = Archive(TwoGraphPackage());
    ProceduralMaterial* tiles = Material(archive);
    ProceduralMaterial* plain = Material(archive, "plain", 41);
    tiles->AwakeFromLoad(kDefaultAwakeFromLoad);
    plain->AwakeFromLoad(kDefaultAwakeFromLoad);
    std::vector<ProceduralMaterial*> batch = {tiles, plain};
    ProceduralMaterial::PackSubstances(batch);
    ASSERT_NE(tiles->GetSubstanceHandle(), nullptr);
    EXPECT_EQ(tiles->GetSubstanceHandle(), plain->GetSubstanceHandle());
    EXPECT_EQ(tiles->GetSubstanceData()->referenceCount, 2);
    // Input identifiers were learnt by linking the package alone once.
    EXPECT_EQ(tiles->GetInputs()[2].internalIdentifier, 13u);

    ProceduralMaterial* first = Material(archive);
    ProceduralMaterial* second = Material(archive);
    first->AwakeFromLoad(kDefaultAwakeFromLoad);
    second->AwakeFromLoad(kDefaultAwakeFromLoad);
    std::vector<ProceduralMaterial*> twice = {first, second};
    ProceduralMaterial::PackSubstances(twice);
    ASSERT_NE(second->GetSubstanceHandle(), nullptr);
    EXPECT_EQ(first->GetSubstanceHandle(), second->GetSubstanceHandle());
    EXPECT_NE(second->GetInputs()[2].shuffledIdentifier, first->GetInputs()[2].shuffledIdentifier);
    EXPECT_NE(second->GetResolvedTextures()[0]->GetSourceOutputUID(),
              first->GetResolvedTextures()[0]->GetSourceOutputUID());
    // Linking must leave the archive unmarked again; this test itself links the same archive in
    // two batches.
    EXPECT_FALSE(archive->m_IsPushed);
}

TEST_F(ProceduralTest, GenerationPushesTruncatedIntegersAndUploadsTheChecker)
{
    SubstanceArchive* archive = Archive(TwoGraphPackage());
    ProceduralMaterial* m = Material(archive);
    m->AwakeFromLoad(kDefaultAwakeFromLoad);
    // Queued while not linked yet, so the steps below have to link the material as well as
    // generate it.
    system->QueueSubstance(m);
    system->QueueSubstance(m);  // one generation for both
    // 2.9 tiles reach the engine as 2: squares of 8 pixels.
    m->GetInputs()[2].value.scalar[0] = 2.9f;
    // The value was written straight into the input, past the setter that would have rounded 2.9
    // to 3, so the change has to be marked by hand.
    m->GetInputs()[2].flags |= SubstanceInput::kChanged;
    Generate(3);
    ProceduralTexture* t = m->GetResolvedTextures()[0];
    // Counted after the generation steps and before Update, so exactly the one upload of this
    // integration is measured, although the material was queued twice.
    const size_t before = device->UploadsOf(t->GetTextureID());
    system->Update(true);
    ASSERT_EQ(device->UploadsOf(t->GetTextureID()), before + 1);
    // A reference into the device's list: a further upload may move the elements, so it is read
    // before the next Update.
    const UploadDevice::Upload& upload = device->uploads.back();
    ASSERT_EQ(upload.width, 16);
    ASSERT_EQ(upload.format, kTexFormatRGBA32);
    // Bytes are addressed as x * 4 + channel in the first row: x 7 starts at byte 28, and the blue
    // of x 8 is byte 34.
    EXPECT_EQ(upload.bytes[0], 255);             // red at (0, 0)
    EXPECT_EQ(upload.bytes[7 * 4 + 0], 255);     // still red at x 7
    EXPECT_EQ(upload.bytes[8 * 4 + 2], 255);     // blue from x 8
    EXPECT_EQ(t->GetDataWidth(), 16);
    // Nothing changed since: the next generation computes nothing.
    system->QueueSubstance(m);
    Generate(1);
    system->Update(false);
    EXPECT_EQ(device->UploadsOf(t->GetTextureID()), before + 1);
}

// The generation thread itself: woken by Update, it links two materials of
// one package and generates them while the main thread waits and uploads.
TEST_F(ProceduralTest, TheGenerationThreadLinksAndGeneratesWhatTheMainThreadUploads)
{
    system->SetThreadWakeups(true);
    SubstanceArchive* archive = Archive(TwoGraphPackage());
    // kGenerateAtLoad makes AwakeFromLoad queue the material, so this test has no QueueSubstance
    // call.
    ProceduralMaterial* tiles = Material(archive, "tiles", 21, kGenerateAtLoad);
    ProceduralMaterial* plain = Material(archive, "plain", 41, kGenerateAtLoad);
    tiles->AwakeFromLoad(kDefaultAwakeFromLoad);
    plain->AwakeFromLoad(kDefaultAwakeFromLoad);
    // Waiting comes before Update: only finished results can be uploaded, and without the wait the
    // check would depend on the thread's speed.
    system->WaitFinished(nullptr);
    system->Update(false);
    for (ProceduralMaterial* m : {tiles, plain})
    {
        ASSERT_EQ(m->GetResolvedTextures().size(), 1u);
        EXPECT_EQ(m->GetResolvedTextures()[0]->GetUploadState(), ProceduralTexture::kUploadedGenerated);
    }
    EXPECT_EQ(device->uploads.back().width, 4);  // the plain solid, generated last
    system->SetThreadWakeups(false);
}

// An input set on the main thread (the input lock, then the queues') beside
// the generation thread queueing a material whose inputs wait (the pending
// queue's lock, then the input lock, to apply them): the two took the locks
// in opposite orders, which the thread sanitizer reports and which could
// deadlock. The second thread relinks its material and sets an input, so
// that each turn has inputs pending when the material is queued to load.
TEST_F(ProceduralTest, InputsSetWhileAnotherThreadQueuesPendingInputsTakeTheLocksInOneOrder)
{
    SubstanceArchive* archive = Archive(TwoGraphPackage());
    ProceduralMaterial* shown = Material(archive);
    ProceduralMaterial* loading = Material(archive);
    shown->AwakeFromLoad(kDefaultAwakeFromLoad);
    loading->AwakeFromLoad(kDefaultAwakeFromLoad);
    std::vector<ProceduralMaterial*> both = {shown, loading};
    ProceduralMaterial::PackSubstances(both);
    ASSERT_NE(shown->GetSubstanceHandle(), nullptr);
    constexpr int kTurns = 300;
    // No fatal assertion may stand between here and the join: it would return from the test with
    // the thread still joinable, which terminates the process. The lambda also refers to this
    // function's variables.
    std::thread generation([&] {
        SubstanceValue red;
        red.scalar[0] = 1;
        for (int i = 0; i < kTurns; ++i)
        {
            std::vector<ProceduralMaterial*> alone = {loading};
            ProceduralMaterial::PackSubstances(alone);
            // Alternates between 0 and 1, so each turn brings a value that differs from the one
            // before and is not dropped as unchanged.
            red.scalar[1] = float(i % 2);
            // The order matters: the input is queued after relinking and before QueueLoading, so
            // it is still waiting when the material is queued.
            system->QueueInput(loading, "color1", red);
            loading->Clean();
            system->QueueLoading(loading);
        }
    });
    for (int i = 0; i < kTurns; ++i)
        shown->SetSubstanceVector("color2", Vector4f(float(i % 2), 0, 1, 1));
    generation.join();
    // Read after the join, so no other thread is writing it. The last turn is 299, which is odd,
    // so the value must be 1.
    EXPECT_EQ(loading->FindInput("color1")->value.scalar[1], float((kTurns - 1) % 2));
}

// The loading thread counts each load it starts while the main thread asks
// whether the current load's materials are done (a plain count raced).
TEST_F(ProceduralTest, LoadsCountedOnTheLoadingThreadStampMaterialsMadeAfterThem)
{
    ProceduralMaterial* loading = Material(Archive(TwoGraphPackage()));
    loading->AwakeFromLoad(kDefaultAwakeFromLoad);
    // The counter belongs to the system and outlives single tests, so the checks compare with its
    // value at the start and not with a fixed number.
    const int32_t before = system->LoadOperationCounter();
    std::thread loader([&] {
        for (int i = 0; i < 100; ++i)
            system->CountLoadOperation();
    });
    for (int i = 0; i < 100; ++i)
        system->AreIntegratingQueuesEmpty();
    loader.join();
    EXPECT_EQ(system->LoadOperationCounter(), before + 100);
    // The stamp is there as soon as the material is made, without AwakeFromLoad, and equals the
    // counter of that moment.
    EXPECT_EQ(Material(nullptr)->GetLoadOperationStamp(), before + 100);
}

// A frame that must show what it queued: the frame's one step waits for
// the generation thread, for a material of the load under way as for one
// an earlier load left queued (the wait of a load looks only at its own).
TEST_F(ProceduralTest, AFrameThatCompletesItsWorkShowsWhatItQueuedGenerated)
{
    system->SetThreadWakeups(true);
    SetProceduralCompletesEachFrame(true);
    SubstanceArchive* archive = Archive(TwoGraphPackage());
    for (const bool earlierLoad : {false, true})
    {
        ProceduralMaterial* m = Material(archive, "tiles", 21, kGenerateAtLoad);
        m->AwakeFromLoad(kDefaultAwakeFromLoad);
        // Counting a load after the material was queued leaves its stamp one behind the counter,
        // which makes it a leftover of an earlier load.
        if (earlierLoad)
            system->CountLoadOperation();
        system->UpdateFrame();
        ASSERT_EQ(m->GetResolvedTextures().size(), 1u);
        EXPECT_EQ(m->GetResolvedTextures()[0]->GetUploadState(), ProceduralTexture::kUploadedGenerated)
            << (earlierLoad ? "queued by an earlier load" : "queued by this load");
    }
    SetProceduralCompletesEachFrame(false);
    system->SetThreadWakeups(false);
}

TEST_F(ProceduralTest, FiftyFinishedRecordsUploadFortyOneAndThenNine)
{
    SubstanceArchive* archive = Archive(TwoGraphPackage());
    std::vector<ProceduralMaterial*> materials;
    for (int i = 0; i < 50; ++i)
    {
        ProceduralMaterial* m = Material(archive, "plain", 41);
        m->AwakeFromLoad(kDefaultAwakeFromLoad);
        system->QueueSubstance(m);
        materials.push_back(m);
    }
    // One step more than there are records, because these materials were not packed beforehand and
    // still have to be linked.
    Generate(51);
    // Taken after the placeholders went out, so only generated pixels count. Each "plain" material
    // has one output and gives one upload: the first Update takes 41 and the second the other 9.
    const size_t before = device->uploads.size();
    system->Update(false);
    EXPECT_EQ(device->uploads.size() - before, 41u);
    system->Update(false);
    EXPECT_EQ(device->uploads.size() - before, 50u);
}

TEST_F(ProceduralTest, StoppingDropsQueuedGenerationsButIntegratesFinishedOnes)
{
    SubstanceArchive* archive = Archive(TwoGraphPackage());
    ProceduralMaterial* done = Material(archive, "plain", 41);
    ProceduralMaterial* waiting = Material(archive);
    done->AwakeFromLoad(kDefaultAwakeFromLoad);
    waiting->AwakeFromLoad(kDefaultAwakeFromLoad);
    std::vector<ProceduralMaterial*> batch = {done, waiting};
    // Linked in advance, so that a single step is enough to generate "done" and the test decides
    // exactly which of the two is finished.
    ProceduralMaterial::PackSubstances(batch);
    system->QueueSubstance(done);
    Generate(1);
    system->QueueSubstance(waiting);
    // At this point one result is finished but not uploaded and one material is only queued.
    // Stopping uploads the first and forgets the second.
    system->Update(true);
    EXPECT_EQ(done->GetResolvedTextures()[0]->GetUploadState(), ProceduralTexture::kUploadedGenerated);
    // A further step and Update would bring out the dropped material if it were still queued; its
    // placeholder shows that it is not.
    Generate(1);
    system->Update(false);
    EXPECT_EQ(waiting->GetResolvedTextures()[0]->GetUploadState(), ProceduralTexture::kUploadedPlaceholder);
}

TEST_F(ProceduralTest, RunningOutOfMemoryGrowsTheWorkBudgetToNoLimit)
{
    // 300 * 1024 KiB is 300 MiB, more than each limited budget: 64, 128 and 256 MiB all fail in
    // turn, so the work ends at step 3, without a limit.
    SubstanceArchive* archive = Archive(TwoGraphPackage(300 * 1024));
    ProceduralMaterial* m = Material(archive);
    m->AwakeFromLoad(kDefaultAwakeFromLoad);
    system->QueueSubstance(m);
    EXPECT_EQ(m->GetProceduralMemoryWorkBudget(), 0);  // 64 MiB
    Generate(2);
    EXPECT_EQ(m->GetProceduralMemoryWorkBudget(), 3);  // 128, 256, then no limit
    system->Update(false);
}

TEST_F(ProceduralTest, TheDiskCacheServesEveryTextureAndReplacesABrokenFile)
{
    Hash128 hash;
    hash.bytes[0] = 1;
    hash.bytes[1] = 2;
    hash.bytes[2] = 255;
    // Each call builds a new archive and material but keeps the hash, so all of them meet in the
    // same cache folder whatever the package contains.
    const auto generate = [&](float red) {
        SubstanceArchive* archive = Archive(TwoGraphPackage(0, red));
        ProceduralMaterial* m = Material(archive, "tiles", 21, kGenerateAtLoadAndCache);
        m->SetHash(hash);
        m->AwakeFromLoad(kDefaultAwakeFromLoad);
        Generate(2);
        system->Update(false);
        return m;
    };
    ProceduralMaterial* first = generate(1.0f);
    const std::string folder = first->GetCacheFolder();
    // Two hexadecimal digits for each of the 16 bytes: the three set above give 0102ff and the
    // other 13 give 26 zeros.
    EXPECT_EQ(fs::path(folder).filename().string(), "0102ff" + std::string(26, '0'));
    ASSERT_TRUE(fs::exists(folder + "/21.cache"));
    EXPECT_EQ(device->uploads.back().bytes[0], 255);
    // Another package (its red at half) is not computed: the cache serves it.
    generate(0.5f);
    // The red channel tells the sources apart: 255 comes from the file of the first run, while
    // computing this package would give 0.5 * 255, rounded to 128.
    EXPECT_EQ(device->uploads.back().bytes[0], 255);
    // A cut file is deleted and the texture computed anew.
    fs::resize_file(folder + "/21.cache", 20);
    generate(0.5f);
    EXPECT_EQ(device->uploads.back().bytes[0], 128);
    // The size of a complete file, 16 + 1024 = 1040 bytes, shows that the recomputed texture was
    // also stored again.
    EXPECT_EQ(fs::file_size(folder + "/21.cache"), 16u + 16u * 16u * 4u);
    // The download cache reads its index on a thread of its own: joined
    // here, since the process-wide cache outlives the test.
    GetCachingManager().GetCurrentCache().WaitUntilReady();
}

TEST_F(ProceduralTest, CacheFilesMustAgreeWithTheirLength)
{
    const uint8_t whole[16] = {0, 0, 0, 0, 4, 0, 4, 0, 0, 0, 1, 0, 64, 0, 0, 0};
    ProceduralCacheHeader header;
    ASSERT_TRUE(ParseProceduralCacheHeader(whole, sizeof whole, header));
    // A 4 x 4 image at four bytes a pixel takes 64 bytes, so the file must be 80 bytes long with
    // its header; one byte less is refused.
    EXPECT_TRUE(CheckProceduralCacheFile(header, 16 + 64, kTexFormatRGBA32));
    EXPECT_FALSE(CheckProceduralCacheFile(header, 16 + 63, kTexFormatRGBA32));
    // Header and file length agree with each other here, but 60 bytes are not what the dimensions
    // and format require.
    header.pixelBytes = 60;
    EXPECT_FALSE(CheckProceduralCacheFile(header, 16 + 60, kTexFormatRGBA32));
    // A record claiming more levels than a 4 x 4 chain has (3) is refused
    // whatever its length.
    header.mipmapCount = 4;
    // The sizes of levels 4 x 4, 2 x 2, 1 x 1 and a repeated 1 x 1. The total matches the file
    // length, so only the number of levels can cause the refusal.
    header.pixelBytes = 64 + 16 + 4 + 4;
    EXPECT_FALSE(CheckProceduralCacheFile(header, 16 + 88, kTexFormatRGBA32));
    EXPECT_FALSE(ParseProceduralCacheHeader(whole, 15, header));
}

TEST_F(ProceduralTest, AClonesTexturesAreItsOwnFromItsFirstRebuild)
{
    ProceduralMaterial* m = Material(Archive(TwoGraphPackage()));
    m->AwakeFromLoad(kDefaultAwakeFromLoad);
    Generate(3);
    system->Update(false);
    ProceduralMaterial* clone = m->Clone();
    ASSERT_NE(clone, nullptr);
    // Clone does not go through Make, so the new object is added by hand for TearDown to destroy.
    m_Made.push_back(clone);
    EXPECT_TRUE(clone->HasFlag(ProceduralMaterial::kIsClone));
    EXPECT_TRUE(clone->HasFlag(ProceduralMaterial::kClonePending));
    EXPECT_FALSE(clone->HasFlag(ProceduralMaterial::kBroken));
    ProceduralTexture* shared = m->GetResolvedTextures()[0];
    EXPECT_EQ(clone->GetResolvedTextures()[0], shared);  // shows the source's pixels until rebuilt

    clone->RebuildTextures();
    EXPECT_FALSE(clone->HasFlag(ProceduralMaterial::kClonePending));
    ProceduralTexture* own = clone->GetResolvedTextures()[0];
    ASSERT_NE(own, nullptr);
    // The rebuild created this texture. Added after the clone, it is destroyed before it.
    m_Made.push_back(own);
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->GetOwner(), clone);
    const size_t before = device->UploadsOf(own->GetTextureID());
    // The clone is not queued by the test: RebuildTextures has to have asked for the generation
    // that these steps carry out.
    Generate(3);
    system->Update(false);
    EXPECT_GT(device->UploadsOf(own->GetTextureID()), before);

    // A material that could not be linked stays broken in its clones.
    m->SetFlag(ProceduralMaterial::kBroken, true);
    ProceduralMaterial* brokenClone = m->Clone();
    m_Made.push_back(brokenClone);
    EXPECT_TRUE(brokenClone->HasFlag(ProceduralMaterial::kBroken));
}

TEST_F(ProceduralTest, AMaterialWithoutItsTexturesOrPackageIsBroken)
{
    ProceduralMaterial* bare = Make<ProceduralMaterial>();
    bare->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_TRUE(bare->HasFlag(ProceduralMaterial::kBroken));
    // This one has its texture and inputs and lacks only the package, which is enough to break it.
    ProceduralMaterial* lost = Material(nullptr);
    lost->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_TRUE(lost->HasFlag(ProceduralMaterial::kBroken));
    // Queueing a broken material must leave nothing behind, or waiting for empty queues would not
    // end.
    system->QueueSubstance(lost);
    EXPECT_TRUE(system->AreIntegratingQueuesEmpty());
}

// The engine's clean-up deletes objects in any order: a texture whose
// material went first no longer reaches it (at exit the main road read the
// freed material through its texture).
TEST_F(ProceduralTest, ReleasingImageInputsSkipsMaterialsDestroyedSince)
{
    // Under the address sanitizer a release that reached the destroyed
    // material through its pointer reads freed memory.
    ProceduralMaterial* gone = Material(Archive(TwoGraphPackage()));
    ProceduralMaterial* kept = Material(Archive(TwoGraphPackage()));
    // Serves only as the key under which both materials are filed. No object lies at this address,
    // so it must not be dereferenced.
    SubstanceHandle_* handle = reinterpret_cast<SubstanceHandle_*>(uintptr_t(0x1000));
    system->AddMaterialWithImageInput(handle, gone);
    system->AddMaterialWithImageInput(handle, kept);
    // Taken off the list before it is destroyed, so that TearDown does not destroy it again. Its
    // texture stays listed and outlives it until then.
    m_Made.erase(std::find(m_Made.begin(), m_Made.end(), gone));
    DestroySingleObject(gone);
    system->ReleaseImageInputs(handle);
    // The second call covers a handle whose materials have been released already.
    system->ReleaseImageInputs(handle);
    EXPECT_EQ(Object::IDToPointer(kept->GetInstanceID()), kept);
}

TEST_F(ProceduralTest, ATextureThatOutlivesItsMaterialForgetsIt)
{
    ProceduralMaterial* m = Material(Archive(TwoGraphPackage()));
    m->AwakeFromLoad(kDefaultAwakeFromLoad);
    // Fetched while the material exists. Destroying the material does not destroy its texture,
    // which stays in m_Made, so the pointer can still be used below.
    ProceduralTexture* t = m->GetTextures()[0];
    ASSERT_EQ(t->GetOwner(), m);
    m_Made.erase(std::find(m_Made.begin(), m_Made.end(), m));
    DestroySingleObject(m);
    EXPECT_EQ(t->GetOwner(), nullptr);
}
}  // namespace
