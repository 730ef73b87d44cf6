// Writes a data folder the player starts on: "mainData" with the project
// settings and global managers, and one scene file per further level.
#pragma once

#include <string>

struct SampleDataOptions
{
    int levelCount = 3;  // levels in the build settings, "mainData" included
    std::string contentVersion = "1.6.0";
};

// Sets up the class registry itself: call it in a process (or a forked
// child) that has not started the engine. False when a file cannot be written.
bool WriteSampleDataFolder(const std::string& folder, const SampleDataOptions& options);
// Runs WriteSampleDataFolder in a forked child, so the calling process keeps
// a clean registry for its own engine start-up.
bool WriteSampleDataFolderInChild(const std::string& folder, const SampleDataOptions& options);
