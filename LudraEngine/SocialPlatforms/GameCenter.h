// Game Center as the scripts' social platform. Each request keeps its
// caller's callback in one slot per kind (a later request of a kind takes
// the slot, so overlapping requests both answer the later callback; slots
// are never cleared) and starts the request in the platform layer's bridge
// through an internal call. The bridge answers by calling the static
// members below by name, or those of one GcLeaderboard: records in the
// bridge's plain layout, turned here into the platform's classes.
//
// Counts and indices from the bridge are checked against the arrays its
// clear calls made: one out of range is logged and changes nothing.
// Player names are other players' text: they are kept as they came and
// reach no markup here.
#pragma once

#include <cstdint>

#include "LudraEngine/SocialPlatforms/Impl.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"

namespace LudraEngine::SocialPlatforms::GameCenter
{
struct GcUserProfileData
{
    KELTO_SCRIPT_VALUE()
public:
    KELTO_MEMBER(System::String*, userName);
    KELTO_MEMBER(System::String*, userID);
    KELTO_MEMBER(int32_t, isFriend);  // 1: a friend; any other value is not
    KELTO_MEMBER(Texture2D*, image);

    KELTO_METHOD_DECL(Impl::UserProfile*, ToUserProfile, ());
    // Logs and changes nothing for a number outside the array.
    KELTO_METHOD_DECL(void, AddToArray, (Kelto::Array<Impl::UserProfile*>* array, int32_t number));
};

struct GcAchievementDescriptionData
{
    KELTO_SCRIPT_VALUE()
public:
    KELTO_MEMBER(System::String*, m_Identifier);
    KELTO_MEMBER(System::String*, m_Title);
    KELTO_MEMBER(Texture2D*, m_Image);
    KELTO_MEMBER(System::String*, m_AchievedDescription);
    KELTO_MEMBER(System::String*, m_UnachievedDescription);
    KELTO_MEMBER(int32_t, m_Hidden);
    KELTO_MEMBER(int32_t, m_Points);

    KELTO_METHOD_DECL(Impl::AchievementDescription*, ToAchievementDescription, ());
};

struct GcAchievementData
{
    KELTO_SCRIPT_VALUE()
public:
    KELTO_MEMBER(System::String*, m_Identifier);
    KELTO_MEMBER(double, m_PercentCompleted);
    KELTO_MEMBER(int32_t, m_Completed);
    KELTO_MEMBER(int32_t, m_Hidden);
    KELTO_MEMBER(int32_t, m_LastReportedDate);  // seconds since 1970-01-01 00:00

    KELTO_METHOD_DECL(Impl::Achievement*, ToAchievement, ());
};

struct GcScoreData
{
    KELTO_SCRIPT_VALUE()
public:
    KELTO_MEMBER(System::String*, m_Category);
    KELTO_MEMBER(int32_t, m_ValueLow);
    KELTO_MEMBER(int32_t, m_ValueHigh);
    KELTO_MEMBER(int32_t, m_Date);  // seconds since 1970-01-01 00:00
    KELTO_MEMBER(System::String*, m_FormattedValue);
    KELTO_MEMBER(System::String*, m_PlayerID);
    KELTO_MEMBER(int32_t, m_Rank);

    KELTO_METHOD_DECL(Impl::Score*, ToScore, ());
};

// One load of a leaderboard's scores: the bridge's query (0 until loaded,
// and again once disposed) and the board it fills.
class GcLeaderboard : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_FINALIZER()
public:
    KELTO_MEMBER(void*, m_InternalLeaderboard, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(Impl::Leaderboard*, m_GenericLeaderboard, .Flags(Kelto::kFieldPrivate));

    KELTO_METHOD_DECL(void, Ctor, (Impl::Leaderboard* board)) { m_GenericLeaderboard = board; }
    KELTO_METHOD_DECL(void, Finalize, ()) override;
    KELTO_METHOD_DECL(bool, Contains, (Impl::Leaderboard* board)) { return m_GenericLeaderboard.Get() == board; }
    KELTO_METHOD_DECL(void, SetScores, (Kelto::Array<GcScoreData>* scoreDatas));
    KELTO_METHOD_DECL(void, SetLocalScore, (GcScoreData scoreData));
    KELTO_METHOD_DECL(void, SetMaxRange, (uint32_t maxRange));
    KELTO_METHOD_DECL(void, SetTitle, (System::String* title));
    KELTO_METHOD_DECL(void, Internal_LoadScores, (System::String* category, int32_t from, int32_t count,
                                                  int32_t playerScope, int32_t timeScope));
    KELTO_METHOD_DECL(void, Internal_LoadScoresWithUsers, (System::String* category, int32_t timeScope,
                                                           Kelto::Array<System::String*>* userIDs));
    KELTO_METHOD_DECL(bool, Loading, ());
    KELTO_METHOD_DECL(void, Dispose, ());
};

using GcBoardList = System::Collections::Generic::List<GcLeaderboard*>;

class GameCenterPlatform : public System::Object, public ISocialPlatform
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<ISocialPlatform>()))
public:
    KELTO_STATIC_MEMBER(BoolCallback*, s_AuthenticateCallback, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(BoolCallback*, s_FriendsCallback, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(DescriptionsCallback*, s_AchievementDescriptionLoaderCallback, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(AchievementsCallback*, s_AchievementLoaderCallback, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(BoolCallback*, s_ProgressCallback, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(BoolCallback*, s_ScoreCallback, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(ScoresCallback*, s_ScoreLoaderCallback, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(BoolCallback*, s_LeaderboardCallback, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(ProfilesCallback*, s_UsersCallback, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(Kelto::Array<Impl::AchievementDescription*>*, s_adCache, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(Kelto::Array<Impl::UserProfile*>*, s_friends, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(Kelto::Array<Impl::UserProfile*>*, s_users, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(BoolCallback*, s_ResetAchievements, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(Impl::LocalUser*, m_LocalUser, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(GcBoardList*, m_GcBoards, .Flags(Kelto::kFieldPrivate));

    KELTO_METHOD_DECL(void, Ctor, ()) {}

    // Requests. The user arguments are ignored: there is one local player.
    KELTO_METHOD_DECL(Impl::LocalUser*, get_localUser, ()) override;
    KELTO_METHOD_DECL(void, Authenticate, (Impl::LocalUser * user, BoolCallback* callback)) override;
    KELTO_METHOD_DECL(void, LoadFriends, (Impl::LocalUser * user, BoolCallback* callback)) override;
    KELTO_METHOD_DECL(void, LoadUsers, (Kelto::Array<System::String*>* userIds, ProfilesCallback* callback)) override;
    KELTO_METHOD_DECL(void, LoadAchievementDescriptions, (DescriptionsCallback * callback)) override;
    KELTO_METHOD_DECL(void, LoadAchievements, (AchievementsCallback * callback)) override;
    KELTO_METHOD_DECL(void, ReportProgress, (System::String* id, double progress, BoolCallback* callback)) override;
    KELTO_METHOD_DECL(void, ReportScore, (int64_t score, System::String* board, BoolCallback* callback)) override;
    // The first-ranked score of all time only.
    KELTO_OVERLOAD_DECL(void, LoadScores, (System::String* category, ScoresCallback* callback)) override;
    // A board of another class than Leaderboard raises InvalidCastException.
    KELTO_OVERLOAD_DECL(void, LoadScores, (ILeaderboard* board, BoolCallback* callback)) override;
    // Answers for the oldest load of the board.
    KELTO_METHOD_DECL(bool, GetLoading, (ILeaderboard* board)) override;
    KELTO_METHOD_DECL(void, ShowAchievementsUI, ()) override;
    KELTO_OVERLOAD_DECL(void, ShowLeaderboardUI, ()) override;
    KELTO_STATIC_OVERLOAD_DECL(void, ShowLeaderboardUI, (System::String* leaderboardID, TimeScope timeScope));
    KELTO_METHOD_DECL(static void, ResetAllAchievements, (BoolCallback* callback));
    KELTO_METHOD_DECL(static void, ShowDefaultAchievementCompletionBanner, (bool value));
    KELTO_METHOD_DECL(Impl::Leaderboard*, CreateLeaderboard, ());
    KELTO_METHOD_DECL(Impl::Achievement*, CreateAchievement, ());

    // What the bridge calls.
    KELTO_METHOD_DECL(static void, AuthenticateCallbackWrapper, (int32_t result));
    KELTO_METHOD_DECL(static void, ClearFriends, (int32_t size));
    KELTO_METHOD_DECL(static void, SetFriends, (GcUserProfileData data, int32_t number));
    KELTO_METHOD_DECL(static void, SetFriendImage, (Texture2D * texture, int32_t number));
    KELTO_METHOD_DECL(static void, TriggerFriendsCallbackWrapper, (int32_t result));
    KELTO_METHOD_DECL(static void, ClearUsers, (int32_t size));
    KELTO_METHOD_DECL(static void, SetUser, (GcUserProfileData data, int32_t number));
    KELTO_METHOD_DECL(static void, SetUserImage, (Texture2D * texture, int32_t number));
    KELTO_METHOD_DECL(static void, TriggerUsersCallbackWrapper, ());
    KELTO_METHOD_DECL(static void, ClearAchievementDescriptions, (int32_t size));
    KELTO_METHOD_DECL(static void, SetAchievementDescription, (GcAchievementDescriptionData data, int32_t number));
    KELTO_METHOD_DECL(static void, SetAchievementDescriptionImage, (Texture2D * texture, int32_t number));
    KELTO_METHOD_DECL(static void, TriggerAchievementDescriptionCallback, ());
    KELTO_METHOD_DECL(static void, AchievementCallbackWrapper, (Kelto::Array<GcAchievementData>* result));
    KELTO_METHOD_DECL(static void, ProgressCallbackWrapper, (bool success));
    KELTO_METHOD_DECL(static void, ScoreCallbackWrapper, (bool success));
    KELTO_METHOD_DECL(static void, ScoreLoaderCallbackWrapper, (Kelto::Array<GcScoreData>* result));
    KELTO_METHOD_DECL(static void, LeaderboardCallbackWrapper, (bool success));
    KELTO_METHOD_DECL(static void, TriggerResetAchievementCallback, (bool result));

    // The bridge's side.
    KELTO_METHOD_DECL(static void, Internal_Authenticate, ());
    KELTO_METHOD_DECL(static bool, Internal_Authenticated, ());
    KELTO_METHOD_DECL(static System::String*, Internal_UserName, ());
    KELTO_METHOD_DECL(static System::String*, Internal_UserID, ());
    KELTO_METHOD_DECL(static bool, Internal_Underage, ());
    KELTO_METHOD_DECL(static Texture2D*, Internal_UserImage, ());
    KELTO_METHOD_DECL(static void, Internal_LoadFriends, ());
    KELTO_METHOD_DECL(static void, Internal_LoadUsers, (Kelto::Array<System::String*>* userIds));
    KELTO_METHOD_DECL(static void, Internal_LoadAchievementDescriptions, ());
    KELTO_METHOD_DECL(static void, Internal_LoadAchievements, ());
    KELTO_METHOD_DECL(static void, Internal_ReportProgress, (System::String* id, double progress));
    KELTO_METHOD_DECL(static void, Internal_ReportScore, (int64_t score, System::String* category));
    KELTO_METHOD_DECL(static void, Internal_LoadScores, (System::String* category));
    KELTO_METHOD_DECL(static void, Internal_ShowAchievementsUI, ());
    KELTO_METHOD_DECL(static void, Internal_ShowLeaderboardUI, ());
    KELTO_METHOD_DECL(static void, Internal_ShowSpecificLeaderboardUI, (System::String* leaderboardID, int32_t timeScope));
    KELTO_METHOD_DECL(static void, Internal_ResetAllAchievements, ());
    KELTO_METHOD_DECL(static void, Internal_ShowDefaultAchievementBanner, (bool value));

private:
    static bool VerifyAuthentication();
    static void PopulateLocalUser();
    // The array itself when it has that length, a new one otherwise.
    static Kelto::Array<Impl::UserProfile*>* SafeClearArray(Kelto::Array<Impl::UserProfile*>* array, int32_t size);
    static void SafeSetUserImage(Kelto::Array<Impl::UserProfile*>* array, Texture2D* texture, int32_t number);
    static GcBoardList* Boards();
};
}  // namespace LudraEngine::SocialPlatforms::GameCenter
