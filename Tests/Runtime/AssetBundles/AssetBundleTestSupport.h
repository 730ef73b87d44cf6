// Shared by this library's tests: engine start-up with the bundle class, a
// persistent manager per test, and bundles written as web streams.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/File/AsyncReadManagerThreaded.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Serialize/Persistent/PathNamePersistentManager.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/VirtualFileSystem/VirtualFileSystem.h"
#include "Runtime/WebStream/LudraWebStream.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "tools/assetwriter/AssetWriter/AssetBundleWriter.h"
#include "tools/assetwriter/AssetWriter/WebStreamWriter.h"

namespace bundletest
{
// Starts the engine parts once per test process, then gives each test a persistent manager and a
// way to turn a bundle builder into a decoded web stream. The environment runs before the first
// test, so fixtures can rely on registered classes, the file system and the async reader. Download
// serializes the bundle, packs it with the extra files into an archive and feeds that to a new
// stream.
class BundleEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        SetLogEntryHandler(&testlog::Record<false>);
        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        RegisterPlayerClasses();
        RegisterAssetBundleClasses();
        RegisterAllClasses();
        Object::InitializeAllClasses();
        Object::CallInitializeClass();
        Object::CallPostInitializeClass();
        FileSystem::Start();
        InitializeAsyncReadManager();
    }
    void TearDown() override
    {
        // Shutdown mirrors start-up: streams stop first, then the reader, then the file system.
        // The log handler goes last, so messages logged on the way down are still recorded.
        StopAllLudraWebStreams();
        CleanupAsyncReadManager();
        FileSystem::Shutdown();
        SetLogEntryHandler(nullptr);
    }
};

// Being inline, this variable registers one environment however many test sources include the
// header; googletest takes ownership and deletes it.
inline ::testing::Environment* const gBundleEnvironment = ::testing::AddGlobalTestEnvironment(new BundleEnvironment);

class BundleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testlog::Clear();
        GetFileSystem().MountMemoryFileSystem();
        // One manager for the process: objects a test keeps alive keep their
        // identifiers, which a new manager would hand out again.
        static PathNamePersistentManager* persistent = new PathNamePersistentManager(0, 2);
        m_Persistent = persistent;
        SetPersistentManagerForInit(m_Persistent);
    }
    // Only the installed pointer is cleared; the manager itself lives on for the next test.
    void TearDown() override { SetPersistentManagerForInit(nullptr); }

    // The builder's main file plus extra files, as a web stream fed whole
    // and decoded.
    LudraWebStream* Download(BundleFileBuilder& builder, const std::vector<WebStreamFile>& extra = {},
                             bool compressed = true, bool publish = false)
    {
        dynamic_array<uint8_t> file(kMemTempAlloc);
        std::string error;
        EXPECT_TRUE(builder.Write(file, SerializedFileWriteOptions(), error)) << error;
        std::vector<WebStreamFile> files = {
            {AssetBundleMainFileName(builder.Bundle().name), std::vector<uint8_t>(file.begin(), file.end())}};
        files.insert(files.end(), extra.begin(), extra.end());
        WebStreamOptions options;
        options.compressed = compressed;
        WebStreamResult archive;
        EXPECT_TRUE(WriteWebStream(files, options, archive)) << archive.error;
        LudraWebStream* stream = new LudraWebStream(std::string(), Hash128(), archive.expectedCRC);
        // This reference passes to the caller; the fixture keeps no record of the stream and does
        // not release it.
        stream->Retain();
        stream->SetPublishCompletedFiles(publish);
        stream->FeedDownloadData(archive.bytes.data(), archive.bytes.size(), true);
        // Decoding may still be running on another thread, so the failure check below has to wait
        // for it. EXPECT does not leave the function, so a failed step still returns the stream.
        stream->WaitForThreadDecompression();
        EXPECT_FALSE(stream->IsFailed()) << stream->GetError();
        return stream;
    }

    PathNamePersistentManager* m_Persistent = nullptr;
};
}  // namespace bundletest
