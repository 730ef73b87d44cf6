// The native side of the scripts' Game Center platform: the calls of the
// script class GameCenterPlatform and of its leaderboard loads, done by the
// platform's framework (the GameKit layer), whose completion handlers hand
// their results to static methods of GameCenterPlatform by name.
//
// A result is delivered directly, on the handler's thread (attached to the
// script runtime when it is not the main thread), or queued: the player
// loop runs at most one queued callback a frame, in the order queued. The
// data of a load (clear, set, image) is direct, so it reaches the scripts
// before the load's queued trigger. A queued callback is taken off the queue
// under its lock and runs once the lock is released, so it may queue, on
// its own thread or by waiting for another.
#pragma once

#include <cstdint>

#include "Runtime/Scripting/ScriptingTypes.h"

namespace GameKit
{
struct Leaderboard;
}

namespace GameCenter
{
// The framework is looked for once; without it Game Center is unsupported.
bool InitGCClasses();

class GcLocalUser
{
public:
    static GcLocalUser& GetInstance();
    // The framework is there and the system is 4.1 or later.
    bool IsSupported() const { return m_Supported; }
    void Authenticate();
    bool GetAuthenticated() const;
    ScriptingString* GetUserName() const;
    ScriptingString* GetUserID() const;
    bool GetIsUnderage() const;
    // The cached picture when signed in and present, otherwise a new empty
    // one, which is cached.
    ScriptingObject* GetUserImage();
    void LoadFriends();
    void LoadUsers(ScriptingArray* identifiers);
    // Replaces the cached picture (a texture wrapper, or null).
    void SetUserImage(ScriptingObject* image);

private:
    GcLocalUser();
    bool m_Supported = false;
    ScriptingGCHandle m_Image{};
};

namespace GcAchievement
{
extern bool s_ShowBanner;
void LoadAchievements();
void ReportProgress(const char* identifier, double percent);
void ResetAllAchievements();
void ShowDefaultAchievementBanner(bool value);
}  // namespace GcAchievement

namespace GcAchievementDescription
{
void LoadAchievementDescriptions();
void ShowAchievementsUI();
}  // namespace GcAchievementDescription

namespace GcScore
{
void ReportScore(int64_t value, const char* category);
// The all-time first-ranked score of the category, to ScoreLoaderCallbackWrapper.
void LoadScores(const char* category);
}  // namespace GcScore

// One load of a script GcLeaderboard: the framework's query and, while it
// loads, the script object it fills.
class GcLeaderboard
{
public:
    // A query of all players, or (with identifiers) of those players.
    static GcLeaderboard* Create(ScriptingObject* self, ScriptingArray* identifiers);
    ~GcLeaderboard();
    GcLeaderboard(const GcLeaderboard&) = delete;
    GcLeaderboard& operator=(const GcLeaderboard&) = delete;

    void LoadScores(const char* category, int32_t from, int32_t count, int32_t playerScope, int32_t timeScope);
    bool Loading() const;
    static void ShowLeaderboardUI();
    static void ShowLeaderboardUI(const char* category, int32_t timeScope);

private:
    GcLeaderboard();
    // Lets the script object go once no answer is awaited for it.
    void ReleaseSelf();
    GameKit::Leaderboard* m_Query = nullptr;
    ScriptingGCHandle m_Self{};
    friend void PerformLoadScores(GcLeaderboard*, GameKit::Leaderboard*);
};

// Queues a static method of GameCenterPlatform, with an argument unless it is kNoArgument.
inline constexpr int32_t kNoArgument = -1000;
void TriggerCallbackOnMainThread(const char* method, int32_t argument = kNoArgument);
// Runs the oldest queued callback, if any; once per frame on the main thread.
void ExecuteGameCenterCallbacks();
// Queued callbacks not run yet.
int QueuedCallbackCount();
}  // namespace GameCenter
