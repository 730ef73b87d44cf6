/*
 * Runs the persistent manager against small serialized files written to a temporary folder, and
 * checks which objects come back, under which identifiers, with which messages. The fixture writes
 * a file with chosen local identifiers and references, turns a path and local identifier into an
 * instance identifier, and resolves that as a reference would be. Other tests split this in two: a
 * read that only fills the activation queue, then integration that makes the objects visible and
 * awakes them. Log lines, awake records and the unresolved-reference count live outside the
 * manager, so tests clear them first or compare with a starting value.
 */
#include "Runtime/Serialize/Persistent/PathNamePersistentManager.h"

#include <gtest/gtest-spi.h>

#include "Runtime/File/DataFileFailures.h"
#include "Runtime/Serialize/Persistent/LoadProgress.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Tests/Runtime/Serialize/Persistent/PersistentTestSupport.h"
#include "tools/assetwriter/AssetWriter/SerializedFileWriter.h"

using namespace persistenttest;

namespace
{
// Each test gets a new manager, so file indices start at 0 and identifiers at 2 again; the exact
// numbers expected below rest on that.
class PersistentManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testlog::Clear();
        Awakes().clear();
        m_Manager = new PathNamePersistentManager(0, 2);
    }
    void TearDown() override
    {
        // Objects go before the manager that numbered them. The lookup skips identifiers that
        // never gave an object, and ones listed twice, whose object is already gone by the second
        // pass.
        for (int32_t id : m_Loaded)
        {
            if (Object* object = Object::IDToPointer(id))
                DestroySingleObject(object);
        }
        delete m_Manager;
        // The flag is static and would carry over into the next test if one ended early with it
        // set.
        TestObject::dereferenceWhileReading = false;
    }

    // Writes objects with the given local identifiers; object i refers to
    // the object named by refs[i] ((file index, identifier), 0 for none).
    std::string WriteFile(const std::string& name, const std::vector<int64_t>& ids,
                          const std::vector<LocalSerializedObjectIdentifier>& refs = {},
                          const std::vector<std::string>& externals = {})
    {
        // Each object is serialized by its own Transfer, then the 12 bytes of its reference are
        // overwritten: a 4-byte file index and an 8-byte local identifier. That lets a test store
        // pairs that no live object could supply, such as a file or object that does not exist.
        // Objects beyond the end of refs keep the reference Transfer wrote.
        SerializedFileWriter writer;
        writer.AddType(TestObject::kClassID, nullptr);
        for (size_t i = 0; i < ids.size(); ++i)
        {
            TestObject* object = MakeTestObject(int32_t(ids[i]));
            dynamic_array<uint8_t> bytes(kMemTempAlloc);
            MemoryCacheWriter cache(bytes);
            StreamedBinaryWrite<false> write;
            write.Init(0).InitWrite(cache);
            // Fields, then the stored reference pair in place of the live one.
            object->Transfer(write);
            // The bytes are patched and measured below, so the cached writer has to finish with
            // the buffer first.
            write.GetCachedWriter().CompleteWriting();
            if (i < refs.size())
            {
                // The reference follows value, ratio, name (padded) and list.
                const size_t nameBytes = (4 + object->name.size() + 3) & ~size_t(3);
                // The 8 is value and ratio, and the lone 4 is the list's length. For "object 1"
                // the name takes (4 + 8 + 3) & ~3 = 12 bytes, so with an empty list the reference
                // starts at 8 + 12 + 4 = 24. A field added to TestObject ahead of the reference
                // must be added here too.
                const size_t at = 8 + nameBytes + 4 + 4 * object->list.size();
                std::memcpy(bytes.data() + at, &refs[i].localSerializedFileIndex, 4);
                std::memcpy(bytes.data() + at + 4, &refs[i].localIdentifierInFile, 8);
            }
            writer.AddObject(ids[i], TestObject::kClassID, TestObject::kClassID, bytes.data(), bytes.size());
            DestroySingleObject(object);
        }
        for (const std::string& external : externals)
        {
            // Order matters: a stored file index of 1 means the first external added, 2 the
            // second, while 0 is the file itself.
            FileIdentifier identifier;
            identifier.pathName = external.c_str();
            writer.AddExternal(identifier);
        }
        const std::string path = m_Folder.Path(name);
        SerializedFileWriteOptions options;
        options.typeTrees = false;
        EXPECT_TRUE(writer.WriteToFile(path.c_str(), options));
        return path;
    }

    TestObject* Load(int32_t id)
    {
        // Listed before it is resolved, so TearDown finds the object even when the test stops at a
        // failed assertion right after this call.
        m_Loaded.push_back(id);
        return static_cast<TestObject*>(ResolvePPtrInstanceID(id));
    }

    TempFolder m_Folder;
    PathNamePersistentManager* m_Manager = nullptr;
    std::vector<int32_t> m_Loaded;
};
}  // namespace

// A data folder that cannot be made is a failure, and its removal at the
// end reaches nothing: not the folder it would have been made in.
TEST(PersistentTestFolder, OneThatCannotBeMadeFailsAndRemovesNothing)
{
    const std::string caller = ::testing::TempDir();
    const std::string file = caller + "not-a-folder";
    // The stream is a temporary that closes at the end of the statement, so the plain file is on
    // disk before a folder is tried beneath it.
    std::ofstream(file) << "a file where the folder would go";
    std::ofstream(caller + "beside.txt") << "kept";
    setenv("TEST_TMPDIR", file.c_str(), 1);
    // Passes only if the block raises exactly one non-fatal failure containing this text. The
    // braces also run the folder's destructor here, before the check that the neighbouring file
    // survived.
    EXPECT_NONFATAL_FAILURE({ TempFolder folder; }, "no temporary folder could be made");
    // TempDir ends in a separator, which is cut off to give the variable its plain folder form.
    setenv("TEST_TMPDIR", caller.substr(0, caller.size() - 1).c_str(), 1);
    EXPECT_TRUE(std::filesystem::exists(caller + "beside.txt"));
    std::filesystem::remove(file);
    std::filesystem::remove(caller + "beside.txt");
}

TEST_F(PersistentManagerTest, IdentifiersAreEvenFromTwoAndFrom10002AfterTheManagers)
{
    // Numbers go up by two for each new pair, whichever file it is in: 2, 4, then 6 for b.assets.
    // The spelling "A.Assets" finds the existing pair, since paths match without regard to case.
    EXPECT_EQ(m_Manager->GetInstanceIDFromPathAndFileID("a.assets", 1), 2);
    EXPECT_EQ(m_Manager->GetInstanceIDFromPathAndFileID("a.assets", 7), 4);
    EXPECT_EQ(m_Manager->GetInstanceIDFromPathAndFileID("A.Assets", 1), 2);
    EXPECT_EQ(m_Manager->GetInstanceIDFromPathAndFileID("b.assets", 1), 6);
    // With false the path is looked up and not added; an unknown path would give -1.
    EXPECT_EQ(m_Manager->InsertPathName("A.ASSETS", false), m_Manager->InsertPathName("a.assets", false));
    EXPECT_EQ(m_Manager->PathIDToPathName(0), "a.assets");
    m_Manager->DoneLoadingManagers();
    EXPECT_EQ(m_Manager->GetInstanceIDFromPathAndFileID("c.assets", 1), 10002);

    SerializedObjectIdentifier identifier;
    EXPECT_TRUE(m_Manager->InstanceIDToSerializedObjectIdentifier(4, identifier));
    EXPECT_EQ(identifier.localIdentifierInFile, 7);
    // 8 is the next even number, but no pair has been given it yet.
    EXPECT_FALSE(m_Manager->InstanceIDToSerializedObjectIdentifier(8, identifier));
    // After the file's pairs are removed the same object gets a new number.
    EXPECT_TRUE(m_Manager->RemoveObjectsFromPath("a.assets"));
    EXPECT_EQ(m_Manager->GetInstanceIDFromPathAndFileID("a.assets", 1), 10004);
}

TEST_F(PersistentManagerTest, ReadingAReferenceLoadsItsObjectAndResolvesFileReferences)
{
    // Three cases: index 0 is the same file, index 1 the first external, and index 3 lies past the
    // single external listed, so it must read as null.
    LocalSerializedObjectIdentifier toSecond{0, 2};
    LocalSerializedObjectIdentifier toOther{1, 4};
    LocalSerializedObjectIdentifier missingExternal{3, 4};
    const std::string path = WriteFile("level.assets", {1, 2, 3}, {toSecond, toOther, missingExternal}, {"other.assets"});
    WriteFile("other.assets", {4});
    const int32_t first = m_Manager->GetInstanceIDFromPathAndFileID(path.c_str(), 1);
    TestObject* object = Load(first);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->value, 1);
    EXPECT_EQ(object->name, "object 1");
    const int32_t second = object->ref.instanceID;
    EXPECT_EQ(second, m_Manager->GetInstanceIDFromPathAndFileID(path.c_str(), 2));
    TestObject* other = Load(second);
    ASSERT_NE(other, nullptr);
    const int32_t external = other->ref.instanceID;
    // Only the number is compared. Object 4 itself is never loaded, which is why three awakes, not
    // four, are expected below.
    EXPECT_EQ(external, m_Manager->GetInstanceIDFromPathAndFileID("other.assets", 4));
    EXPECT_EQ(Load(m_Manager->GetInstanceIDFromPathAndFileID(path.c_str(), 3))->ref.instanceID, 0);
    ASSERT_EQ(Awakes().size(), 3u);
    EXPECT_EQ(Awakes()[0].mode, kLoadedFromFileAwakeFromLoad);
    for (const AwakeRecord& awake : Awakes())
        EXPECT_EQ(awake.checks, 1) << awake.instanceID;
}

TEST_F(PersistentManagerTest, ExternalPathsOutsideTheDataFolderAreNotFollowed)
{
    const std::string path = WriteFile("level.assets", {1}, {LocalSerializedObjectIdentifier{1, 4}}, {"../outside.assets"});
    TestObject* object = Load(m_Manager->GetInstanceIDFromPathAndFileID(path.c_str(), 1));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->ref.instanceID, 0);
    EXPECT_TRUE(LogContains("Ignoring a reference to a file outside the data folder: \"../outside.assets\""));
    // The refused path was not even given a file index.
    EXPECT_EQ(m_Manager->InsertPathName("../outside.assets", false), -1);
}

TEST_F(PersistentManagerTest, LoadFileStreamTwiceFailsTheSecondTime)
{
    const std::string path = WriteFile("bundle.assets", {1});
    // The first argument is the name the file is known by from then on, the second the file on
    // disk that is really opened.
    EXPECT_TRUE(m_Manager->LoadFileStream("archive:/bundle/one", path.c_str(), kTransferPlayerData, 0, -1));
    EXPECT_FALSE(m_Manager->LoadFileStream("archive:/bundle/one", path.c_str(), kTransferPlayerData, 0, -1));
    EXPECT_TRUE(LogContains("Tryng to load a stream which is already loaded."));
    EXPECT_TRUE(m_Manager->IsStreamLoaded("archive:/bundle/one"));
    EXPECT_TRUE(m_Manager->HasMemoryOrCachedSerializedFile("archive:/bundle/one"));

    // Kept open and files with destroyed objects survive the unused-file sweep.
    const std::string plain = WriteFile("plain.assets", {1, 2});
    const std::string dirty = WriteFile("dirty.assets", {1, 2});
    // Asking for a class is enough to open the file, which gives the sweep below an unused stream
    // to close.
    EXPECT_EQ(m_Manager->GetClassIDFromPathAndFileID(plain.c_str(), 1), TestObject::kClassID);
    const int32_t doomed = m_Manager->GetInstanceIDFromPathAndFileID(dirty.c_str(), 2);
    m_Manager->MakeObjectUnpersistent(doomed, kDestroyFromFile);
    dynamic_array<int64_t> ids(kMemTempAlloc);
    m_Manager->GetAllFileIDs(dirty.c_str(), ids);
    // Object 2 is hidden from the listing once destroyed, though the file on disk still holds it.
    EXPECT_EQ(ids.size(), 1u);
    m_Manager->UnloadNonDirtyStreams();
    // Only plain.assets goes. The two left are the explicitly loaded stream and dirty.assets,
    // whose record of the destroyed object would be lost by closing it.
    EXPECT_TRUE(LogContains("Unloading 1 Unused Serialized files (Serialized files now loaded: 2)"));
    EXPECT_FALSE(m_Manager->IsStreamLoaded(plain.c_str()));
    // Passing true drops the record of destroyed objects, so reopening the unchanged file lists
    // both again.
    EXPECT_TRUE(m_Manager->UnloadStream(dirty.c_str(), true));
    ids.clear();
    m_Manager->GetAllFileIDs(dirty.c_str(), ids);
    EXPECT_EQ(ids.size(), 2u);
}

namespace
{
// Shared between the test and the loading thread. The test reads result and the callback flag only
// after the thread has exited; value is atomic. The path is a borrowed pointer, so its string must
// outlive the thread.
struct LoadJob
{
    PersistentManager* manager;
    const char* path;
    LoadProgress progress;
    std::atomic<float> value {0};
    int result = -1;
    bool loadingThreadCallback = true;
};

void* LoadOnThread(void* data)
{
    auto* job = static_cast<LoadJob*>(data);
    job->progress.progress = &job->value;
    job->progress.totalProgress = 0.9f;
    job->progress.userData = job;
    // The lambda captures nothing, so the job reaches it through userData. One call on the main
    // thread turns the flag false for good, but it also stays true if no call is made.
    job->progress.callback = [](Object*, void* user) {
        static_cast<LoadJob*>(user)->loadingThreadCallback &= !Thread::CurrentThreadIsMainThread();
    };
    job->result = job->manager->LoadFileCompletelyThreaded(job->path, nullptr, nullptr, -1, false, job->progress);
    return nullptr;
}
}  // namespace

TEST_F(PersistentManagerTest, ObjectsLoadOnTheLoadingThreadAndIntegrateOnTheMainThread)
{
    // Objects 1 and 3 refer to each other and object 2 to nothing, so the load has to cope with a
    // cycle.
    const std::string path = WriteFile("level.assets", {1, 2, 3}, {{0, 3}, {0, 0}, {0, 1}});
    LoadJob job{m_Manager, path.c_str(), LoadProgress()};
    Thread thread;
    ASSERT_TRUE(thread.Run(&LoadOnThread, &job));
    thread.WaitForExit(false);
    EXPECT_EQ(job.result, 0);
    EXPECT_TRUE(job.loadingThreadCallback);
    // The load had 0.9 as its total, so a finished read leaves progress there and not at 1.
    EXPECT_FLOAT_EQ(job.value.load(), 0.9f);
    EXPECT_EQ(m_Manager->GetActivationQueueSize(), 3u);
    EXPECT_TRUE(Awakes().empty());

    const int32_t first = m_Manager->GetInstanceIDFromPathAndFileID(path.c_str(), 1);
    // Between the two phases an object is hidden from the ordinary lookup and can be reached only
    // through the manager.
    EXPECT_EQ(Object::IDToPointer(first), nullptr);
    EXPECT_NE(m_Manager->GetPartiallyLoadedObject(first), nullptr);
    // Read objects are there once their file is closed, which stays closed.
    m_Manager->UnloadNonDirtyStreams();
    EXPECT_TRUE(m_Manager->IsObjectAvailable(first));
    EXPECT_FALSE(m_Manager->IsStreamLoaded(path.c_str()));
    TestObject* object = Load(first);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(Object::IDToPointer(first), object);
    // Resolving one object integrates that one alone; object 3, which it refers to, stays queued
    // until the call below.
    ASSERT_EQ(Awakes().size(), 1u);
    EXPECT_EQ(Awakes()[0].mode, kLoadedFromFileAwakeFromLoad);
    EXPECT_TRUE(Awakes()[0].mainThread);
    EXPECT_EQ(Awakes()[0].checks, 1);

    m_Manager->LoadAndIntegrateAllPreallocatedObjects();
    EXPECT_EQ(m_Manager->GetActivationQueueSize(), 0u);
    m_Loaded.push_back(m_Manager->GetInstanceIDFromPathAndFileID(path.c_str(), 2));
    m_Loaded.push_back(m_Manager->GetInstanceIDFromPathAndFileID(path.c_str(), 3));
    ASSERT_EQ(Awakes().size(), 3u);
    EXPECT_EQ(Awakes()[2].checks, 1);
    EXPECT_EQ(static_cast<TestObject*>(Object::IDToPointer(m_Loaded.back()))->ref.instanceID, first);
}

TEST_F(PersistentManagerTest, DereferencingDuringATransferGivesNullAndTheRecursionError)
{
    const std::string path = WriteFile("level.assets", {1, 2}, {{0, 2}});
    TestObject::dereferenceWhileReading = true;
    // A value that is neither null nor a real object, so the null expected below can only have
    // been written by the dereference during the read.
    TestObject::dereferenced = reinterpret_cast<Object*>(0x1);
    const int32_t first = m_Manager->GetInstanceIDFromPathAndFileID(path.c_str(), 1);
    TestObject* object = Load(first);
    TestObject::dereferenceWhileReading = false;
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(TestObject::dereferenced, nullptr);
    EXPECT_TRUE(LogContains("Recursive Serialization is not supported. You can't dereference a PPtr while loading."));
    EXPECT_EQ(object->value, 1);
}

TEST_F(PersistentManagerTest, SceneLoadsNumberObjectsFromAFreshRange)
{
    const std::string path = WriteFile("level0", {1, 5, 9});
    // Moves numbering up to 10002, the base of the scene's range.
    m_Manager->DoneLoadingManagers();
    int64_t fileIDs[] = {1, 5, 9};
    int32_t instanceIDs[3] = {};
    LoadProgress progress;
    progress.itemCount = 3;
    EXPECT_EQ(m_Manager->LoadFileCompletelyThreaded(path.c_str(), fileIDs, instanceIDs, 3, true, progress), 0);
    // A scene object's number is the base plus twice its local identifier: 10002 + 2 * 1 = 10004,
    // 10002 + 2 * 5 = 10012, 10002 + 2 * 9 = 10020. Gaps between local identifiers therefore leave
    // gaps in the numbers.
    EXPECT_EQ(instanceIDs[0], 10004);
    EXPECT_EQ(instanceIDs[1], 10012);
    EXPECT_EQ(instanceIDs[2], 10020);
    m_Manager->LoadAndIntegrateAllPreallocatedObjects();
    for (int32_t id : instanceIDs)
    {
        m_Loaded.push_back(id);
        ASSERT_NE(Object::IDToPointer(id), nullptr);
        // Unlike objects of other files, scene objects keep no tie to the file once integrated.
        EXPECT_FALSE(Object::IDToPointer(id)->IsPersistent());
    }
    // The next number follows the whole range, not the count of objects: 10002 + 2 * (9 + 1) =
    // 10022.
    EXPECT_EQ(m_Manager->GetInstanceIDFromPathAndFileID("next.assets", 1), 10022);

    // Local identifiers whose range would leave 32-bit identifiers are refused.
    const std::string huge = WriteFile("level1", {1, int64_t(1) << 31});
    EXPECT_EQ(m_Manager->LoadFileCompletelyThreaded(huge.c_str(), nullptr, nullptr, -1, true, progress), 1);
    EXPECT_TRUE(LogContains("holds local identifiers too large to number its objects"));
    EXPECT_EQ(m_Manager->GetActivationQueueSize(), 0u);
}

TEST_F(PersistentManagerTest, ReloadFromDiskRefusesObjectsNotFromFiles)
{
    TestObject* object = MakeTestObject(5);
    object->value = 42;
    EXPECT_FALSE(m_Manager->ReloadFromDisk(object));
    EXPECT_TRUE(LogContains("Trying to reload asset from disk that is not stored on disk"));
    EXPECT_EQ(object->value, 42);
    DestroySingleObject(object);

    const std::string path = WriteFile("level.assets", {1});
    TestObject* loaded = Load(m_Manager->GetInstanceIDFromPathAndFileID(path.c_str(), 1));
    ASSERT_NE(loaded, nullptr);
    loaded->value = 99;
    EXPECT_TRUE(m_Manager->ReloadFromDisk(loaded));
    // The reload writes into the same object, so the pointer held here stays valid and its changed
    // value is overwritten.
    EXPECT_EQ(loaded->value, 1);
    // What was read again is checked again before it awakes.
    EXPECT_EQ(Awakes().back().checks, 2);
}

TEST_F(PersistentManagerTest, UnresolvableReferencesReadAsNullWithAWarningForTheFirstFew)
{
    // The count covers the whole process, including managers of earlier tests, so only the
    // difference is meaningful.
    const int before = PersistentManager::GetUnresolvedReferenceCount();
    // Object 1 names external file 3, which the file does not list; object 2
    // names object 99 of its own file, which does not exist.
    const std::string path = WriteFile("level.assets", {1, 2}, {{3, 4}, {0, 99}}, {"other.assets"});
    TestObject* first = Load(m_Manager->GetInstanceIDFromPathAndFileID(path.c_str(), 1));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->ref.instanceID, 0);
    EXPECT_TRUE(LogContains("A reference cannot be resolved and reads as null: object 4 of external file 3, which \"" +
                            path + "\" does not list"));
    TestObject* second = Load(m_Manager->GetInstanceIDFromPathAndFileID(path.c_str(), 2));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Load(second->ref.instanceID), nullptr);
    EXPECT_TRUE(LogContains("A reference cannot be resolved and reads as null: object 99 of \"" + path +
                            "\" (the file has no such object)"));

    // Past the first few they are counted, with one line saying so.
    for (int64_t id = 100; id < 110; ++id)
        EXPECT_EQ(Load(m_Manager->GetInstanceIDFromPathAndFileID(path.c_str(), id)), nullptr);
    // The two references above plus identifiers 100 to 109 make 12.
    EXPECT_EQ(PersistentManager::GetUnresolvedReferenceCount(), before + 12);
    // Counts log lines that contain the text, not occurrences within a line.
    auto count = [](const std::string& text) {
        int n = 0;
        for (const std::string& line : Logged())
            n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    };
    // Five are listed per process, so those already counted before this test are taken off.
    // Starting from 0, five of the twelve get a line each and the rest share the single notice
    // checked next.
    EXPECT_EQ(count("A reference cannot be resolved and reads as null: "), 5 - before);
    EXPECT_EQ(count("More references cannot be resolved and read as null; they are counted, not listed"), 1);
}

// A file that lacks an object its own objects refer to is damaged (a flipped
// byte of its object table drops the object): reported whichever load
// reaches the reference first, the reading one or the threaded one that sets
// the object aside for the main thread.
TEST_F(PersistentManagerTest, AMissingObjectReachedByEitherLoadMarksItsFileAsFailed)
{
    for (const bool setAside : {false, true})
    {
        // The failure list is not tied to a manager, so it is emptied for each pass; otherwise the
        // first pass's entries would still be there in the second.
        ClearDataFileFailures();
        // A different file for each pass, because both share one manager and the second must meet
        // its missing object for the first time.
        const std::string path = WriteFile(setAside ? "aside.assets" : "read.assets", {1}, {{0, 99}});
        ASSERT_NE(Load(m_Manager->GetInstanceIDFromPathAndFileID(path.c_str(), 1)), nullptr);
        // A pair gets a number even when the file has no such object; the absence comes out when
        // the object is read.
        const int32_t missing = m_Manager->GetInstanceIDFromPathAndFileID(path.c_str(), 99);
        EXPECT_EQ(setAside ? m_Manager->PreallocateObjectThreaded(missing) : Load(missing), nullptr);
        bool named = false;
        for (const auto& [failed, reason] : GetDataFileFailures())
            named |= failed.find(path) != std::string::npos && reason == "has no object 99 that is referred to";
        EXPECT_TRUE(named) << (setAside ? "set aside" : "read");
    }
    ClearDataFileFailures();
}
