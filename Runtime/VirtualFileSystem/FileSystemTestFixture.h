// Test fixture: a started virtual file system and a temporary folder that
// holds everything the test writes (also the shell's data root).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/ShellServices/ShellFolders.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/VirtualFileSystem/VirtualFileSystem.h"

namespace filetest
{
// A static inside an inline function is one object for the whole program, so the handler and the
// tests see the same lines. SetUp empties it for each test.
inline std::vector<std::string>& CapturedLog()
{
    static std::vector<std::string> lines;
    return lines;
}

inline bool CaptureLog(LogType, const char* format, va_list args)
{
    // A longer message is cut to 4095 characters, so text beyond that cannot be found by
    // CountLogged.
    char buffer[4096];
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    CapturedLog().push_back(buffer);
    return false;
}

// Counts lines, not occurrences: a line that holds the text twice adds 1.
inline int CountLogged(const std::string& text)
{
    int count = 0;
    for (const std::string& line : CapturedLog())
        count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
}
}

class FileSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An array and not a pointer to a literal, because mkdtemp writes the final name over the
        // X characters.
        char pattern[] = "/tmp/ludra_files_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        SetShellDataRoot(m_Root);
        filetest::CapturedLog().clear();
        // Installed before the file system starts, so that messages from its start-up are captured
        // too.
        SetLogEntryHandler(filetest::CaptureLog);
        FileSystem::Start();
        m_PreviousDirectory = GetFileSystem().SetCurrentDirectory(LudraStr(m_Root.c_str()));
    }

    void TearDown() override
    {
        // Needs a running file system, so it comes before Shutdown.
        GetFileSystem().SetCurrentDirectory(m_PreviousDirectory);
        FileSystem::Shutdown();
        SetLogEntryHandler(nullptr);
        SetShellDataRoot(std::string());
        std::error_code error;
        // The error_code overload does not throw, so files left behind do not fail the test.
        std::filesystem::remove_all(m_Root, error);
    }

    std::string P(const std::string& relative) const { return m_Root + "/" + relative; }

    void WriteText(const std::string& relative, const std::string& text) const
    {
        std::filesystem::create_directories(std::filesystem::path(P(relative)).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk when the
        // call returns.
        std::ofstream(P(relative), std::ios::binary) << text;
    }

    // A missing file reads as an empty string.
    std::string ReadText(const std::string& relative) const
    {
        std::ifstream in(P(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string m_Root;
    LudraStr m_PreviousDirectory;
};
