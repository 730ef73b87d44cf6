#include "Runtime/Export/iOS/GameCenterBindings.h"

#include <string>

#include "PlatformDependent/iPhonePlayer/GameCenter/GameCenter.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Scripting/Scripting.h"

namespace
{
using GameCenter::GcLocalUser;
using Board = ScriptingObjectWithIntPtrField<GameCenter::GcLeaderboard>;

void Authenticate()
{
    GcLocalUser::GetInstance().Authenticate();
}

bool Authenticated()
{
    return GcLocalUser::GetInstance().GetAuthenticated();
}

ScriptingString* UserName()
{
    return GcLocalUser::GetInstance().GetUserName();
}

ScriptingString* UserID()
{
    return GcLocalUser::GetInstance().GetUserID();
}

bool Underage()
{
    return GcLocalUser::GetInstance().GetIsUnderage();
}

ScriptingObject* UserImage()
{
    return GcLocalUser::GetInstance().GetUserImage();
}

void LoadFriends()
{
    GcLocalUser::GetInstance().LoadFriends();
}

void LoadUsers(ScriptingArray* identifiers)
{
    GcLocalUser::GetInstance().LoadUsers(identifiers);
}

void LoadAchievementDescriptions()
{
    GcLocalUser::GetInstance();
    GameCenter::GcAchievementDescription::LoadAchievementDescriptions();
}

void LoadAchievements()
{
    GcLocalUser::GetInstance();
    GameCenter::GcAchievement::LoadAchievements();
}

void ReportProgress(ScriptingString* identifier, double percent)
{
    GcLocalUser::GetInstance();
    GameCenter::GcAchievement::ReportProgress(ICallString(identifier).AsUTF8().c_str(), percent);
}

void ReportScore(int64_t score, ScriptingString* category)
{
    GcLocalUser::GetInstance();
    GameCenter::GcScore::ReportScore(score, ICallString(category).AsUTF8().c_str());
}

void LoadScores(ScriptingString* category)
{
    GcLocalUser::GetInstance();
    GameCenter::GcScore::LoadScores(ICallString(category).AsUTF8().c_str());
}

void ShowAchievementsUI()
{
    GameCenter::GcAchievementDescription::ShowAchievementsUI();
}

void ShowLeaderboardUI()
{
    GameCenter::GcLeaderboard::ShowLeaderboardUI();
}

void ShowSpecificLeaderboardUI(ScriptingString* category, int32_t timeScope)
{
    GameCenter::GcLeaderboard::ShowLeaderboardUI(ICallString(category).AsUTF8().c_str(), timeScope);
}

void ResetAllAchievements()
{
    GcLocalUser::GetInstance();
    GameCenter::GcAchievement::ResetAllAchievements();
}

void ShowDefaultAchievementBanner(bool value)
{
    GameCenter::GcAchievement::ShowDefaultAchievementBanner(value);
}

// A load's query is made once; a second load of the same object reuses it.
GameCenter::GcLeaderboard& QueryOf(ScriptingObject* self, ScriptingArray* identifiers)
{
    GcLocalUser::GetInstance();
    Board board(self);
    if (board.GetPtr() == nullptr)
        board.SetPtr(GameCenter::GcLeaderboard::Create(self, identifiers));
    return board.GetReference();
}

void Leaderboard_LoadScores(ScriptingObject* self, ScriptingString* category, int32_t from, int32_t count,
                            int32_t playerScope, int32_t timeScope)
{
    QueryOf(self, nullptr).LoadScores(ICallString(category).AsUTF8().c_str(), from, count, playerScope, timeScope);
}

void Leaderboard_LoadScoresWithUsers(ScriptingObject* self, ScriptingString* category, int32_t timeScope,
                                     ScriptingArray* identifiers)
{
    // Players given by identifier: the first ten ranks of everyone.
    QueryOf(self, identifiers).LoadScores(ICallString(category).AsUTF8().c_str(), 1, 10, 0, timeScope);
}

bool Leaderboard_Loading(ScriptingObject* self)
{
    const GameCenter::GcLeaderboard* board = Board(self).GetPtr();
    return board != nullptr && board->Loading();
}

void Leaderboard_Dispose(ScriptingObject* self)
{
    Board board(self);
    delete board.GetPtr();
    board.SetPtr(nullptr);
}

#define LUDRA_GC_FN(F_) reinterpret_cast<const void*>(&F_)
#define LUDRA_GC_PLATFORM "LudraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::"
#define LUDRA_GC_BOARD "LudraEngine.SocialPlatforms.GameCenter.GcLeaderboard::"
}  // namespace

void RegisterGameCenterInternalCalls()
{
    const struct
    {
        const char* name;
        const void* function;
    } calls[] = {
        {LUDRA_GC_PLATFORM "Internal_Authenticate", LUDRA_GC_FN(Authenticate)},
        {LUDRA_GC_PLATFORM "Internal_Authenticated", LUDRA_GC_FN(Authenticated)},
        {LUDRA_GC_PLATFORM "Internal_UserName", LUDRA_GC_FN(UserName)},
        {LUDRA_GC_PLATFORM "Internal_UserID", LUDRA_GC_FN(UserID)},
        {LUDRA_GC_PLATFORM "Internal_Underage", LUDRA_GC_FN(Underage)},
        {LUDRA_GC_PLATFORM "Internal_UserImage", LUDRA_GC_FN(UserImage)},
        {LUDRA_GC_PLATFORM "Internal_LoadFriends", LUDRA_GC_FN(LoadFriends)},
        {LUDRA_GC_PLATFORM "Internal_LoadUsers", LUDRA_GC_FN(LoadUsers)},
        {LUDRA_GC_PLATFORM "Internal_LoadAchievementDescriptions", LUDRA_GC_FN(LoadAchievementDescriptions)},
        {LUDRA_GC_PLATFORM "Internal_LoadAchievements", LUDRA_GC_FN(LoadAchievements)},
        {LUDRA_GC_PLATFORM "Internal_ReportProgress", LUDRA_GC_FN(ReportProgress)},
        {LUDRA_GC_PLATFORM "Internal_ReportScore", LUDRA_GC_FN(ReportScore)},
        {LUDRA_GC_PLATFORM "Internal_LoadScores", LUDRA_GC_FN(LoadScores)},
        {LUDRA_GC_PLATFORM "Internal_ShowAchievementsUI", LUDRA_GC_FN(ShowAchievementsUI)},
        {LUDRA_GC_PLATFORM "Internal_ShowLeaderboardUI", LUDRA_GC_FN(ShowLeaderboardUI)},
        {LUDRA_GC_PLATFORM "Internal_ShowSpecificLeaderboardUI", LUDRA_GC_FN(ShowSpecificLeaderboardUI)},
        {LUDRA_GC_PLATFORM "Internal_ResetAllAchievements", LUDRA_GC_FN(ResetAllAchievements)},
        {LUDRA_GC_PLATFORM "Internal_ShowDefaultAchievementBanner", LUDRA_GC_FN(ShowDefaultAchievementBanner)},
        {LUDRA_GC_BOARD "Internal_LoadScores", LUDRA_GC_FN(Leaderboard_LoadScores)},
        {LUDRA_GC_BOARD "Internal_LoadScoresWithUsers", LUDRA_GC_FN(Leaderboard_LoadScoresWithUsers)},
        {LUDRA_GC_BOARD "Loading", LUDRA_GC_FN(Leaderboard_Loading)},
        {LUDRA_GC_BOARD "Dispose", LUDRA_GC_FN(Leaderboard_Dispose)},
    };
    for (const auto& call : calls)
        Kelto::AddInternalCall(call.name, call.function);
}
