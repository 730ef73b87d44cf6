// Test fixture: a started virtual file system and a temporary folder that
// holds everything the test writes (also the shell's data root).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "Runtime/File/AsyncReadManagerThreaded.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/VirtualFileSystem/VirtualFileSystem.h"

#include "Tests/Runtime/Core/LogCapture.h"

namespace filetest
{
// The read thread logs too: the capture is the shared, locked one.
inline bool CaptureLog(LogType type, const char* format, va_list args)
{
    return testlog::Record<false>(type, format, args);
}

// Counts lines rather than occurrences: a line that holds the text twice adds 1.
inline int CountLogged(const std::string& text)
{
    int count = 0;
    for (const std::string& line : testlog::Lines())
        count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
}
}  // namespace filetest

class FileSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = ::testing::TempDir() + "ludra_files_XXXXXX";
        // mkdtemp replaces the X's in place and creates the folder, so pattern holds the real path
        // afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Root = pattern;
        SetShellDataRoot(m_Root);
        // Cleared before the handler goes in, so the lines start with this test and include what
        // Start logs.
        testlog::Clear();
        SetLogEntryHandler(filetest::CaptureLog);
        FileSystem::Start();
        m_PreviousDirectory = GetFileSystem().SetCurrentDirectory(LudraStr(m_Root.c_str()));
    }

    void TearDown() override
    {
        // Needs the running file system, so it comes before Shutdown. The log handler goes after
        // Shutdown, which keeps shutdown messages captured.
        GetFileSystem().SetCurrentDirectory(m_PreviousDirectory);
        FileSystem::Shutdown();
        SetLogEntryHandler(nullptr);
        SetShellDataRoot(std::string());
        std::error_code error;
        // The error_code overload does not throw; a folder that cannot be removed does not fail
        // the test.
        std::filesystem::remove_all(m_Root, error);
    }

    std::string P(const std::string& relative) const { return m_Root + "/" + relative; }

    void WriteText(const std::string& relative, const std::string& text) const
    {
        std::filesystem::create_directories(std::filesystem::path(P(relative)).parent_path());
        // The temporary stream closes at the end of this statement, so the text can be read back
        // once the method returns.
        std::ofstream(P(relative), std::ios::binary) << text;
    }

    std::string ReadText(const std::string& relative) const
    {
        // A missing file reads as an empty string, the same as an empty file.
        std::ifstream in(P(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string m_Root;
    LudraStr m_PreviousDirectory;
};

// With the file read thread running for the test.
class ReadThreadTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        InitializeAsyncReadManager();
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the read manager goes while the file system is still running.
        CleanupAsyncReadManager();
        FileSystemTest::TearDown();
    }
};
