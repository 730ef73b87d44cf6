// The data a social platform delivers: players (the local one with its
// friends), achievements and their descriptions, scores and leaderboards.
// Every text default and label below is this code's own; the placeholder
// identifier is one fixed text ("0"), which the platform compares against
// to tell a local user it has not filled yet.
#pragma once

#include <cstdint>

#include "LudraEngine/SocialPlatforms/SocialPlatforms.h"
#include "LudraEngine/Texture.h"
#include "Runtime/Kelto/System/DateTime.h"

namespace LudraEngine::SocialPlatforms::Impl
{
class UserProfile : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    static constexpr const char* kPlaceholderName = "Unknown";
    static constexpr const char* kPlaceholderID = "0";

    KELTO_MEMBER(System::String*, m_UserName, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, m_ID, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(bool, m_IsFriend, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(UserState, m_State, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Texture2D*, m_Image, .Flags(Kelto::kFieldPrivate));

    // A placeholder player with a new 32 x 32 picture.
    KELTO_OVERLOAD_DECL(void, Ctor, ());
    KELTO_OVERLOAD_DECL(void, Ctor, (System::String* name, System::String* id, bool isFriend, UserState state,
                                     Texture2D* image));
    KELTO_METHOD_DECL(System::String*, get_userName, ()) { return m_UserName; }
    KELTO_METHOD_DECL(System::String*, get_id, ()) { return m_ID; }
    KELTO_METHOD_DECL(bool, get_isFriend, ()) { return m_IsFriend; }
    KELTO_METHOD_DECL(UserState, get_state, ()) { return m_State; }
    KELTO_METHOD_DECL(Texture2D*, get_image, ()) { return m_Image; }
    KELTO_METHOD_DECL(void, SetUserName, (System::String* name)) { m_UserName = name; }
    KELTO_METHOD_DECL(void, SetUserID, (System::String* id)) { m_ID = id; }
    KELTO_METHOD_DECL(void, SetImage, (Texture2D* image)) { m_Image = image; }
    // "id - name - friend - state".
    KELTO_METHOD_DECL(System::String*, ToString, ()) override;
};

class LocalUser : public UserProfile
{
    KELTO_SCRIPT_CLASS(UserProfile)
public:
    KELTO_MEMBER(Kelto::Array<UserProfile*>*, m_Friends, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(bool, m_Authenticated, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(bool, m_Underage, .Flags(Kelto::kFieldPrivate));

    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_METHOD_DECL(void, SetFriends, (Kelto::Array<UserProfile*>* friends)) { m_Friends = friends; }
    KELTO_METHOD_DECL(void, SetAuthenticated, (bool value)) { m_Authenticated = value; }
    KELTO_METHOD_DECL(void, SetUnderage, (bool value)) { m_Underage = value; }
    KELTO_METHOD_DECL(Kelto::Array<UserProfile*>*, get_friends, ()) { return m_Friends; }
    KELTO_METHOD_DECL(bool, get_authenticated, ()) { return m_Authenticated; }
    KELTO_METHOD_DECL(bool, get_underage, ()) { return m_Underage; }
};

class Achievement : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    static constexpr const char* kDefaultID = "unknown";

    KELTO_MEMBER(bool, m_Completed, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(bool, m_Hidden, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::DateTime, m_LastReportedDate, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, id_, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(double, percentCompleted_, .Flags(Kelto::kFieldPrivate));

    KELTO_OVERLOAD_DECL(void, Ctor, (System::String* id, double percentCompleted, bool completed, bool hidden,
                                     System::DateTime lastReportedDate));
    // Not completed, not hidden, the smallest date.
    KELTO_OVERLOAD_DECL(void, Ctor, (System::String* id, double percent));
    KELTO_OVERLOAD_DECL(void, Ctor, ());
    KELTO_PROPERTY_DECL(System::String*, id, { return id_; }, { id_ = value; })
    KELTO_PROPERTY_DECL(double, percentCompleted, { return percentCompleted_; }, { percentCompleted_ = value; })
    KELTO_METHOD_DECL(bool, get_completed, ()) { return m_Completed; }
    KELTO_METHOD_DECL(bool, get_hidden, ()) { return m_Hidden; }
    KELTO_METHOD_DECL(System::DateTime, get_lastReportedDate, ()) { return m_LastReportedDate; }
    KELTO_METHOD_DECL(System::String*, ToString, ()) override;
};

class AchievementDescription : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(System::String*, m_Title, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Texture2D*, m_Image, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, m_AchievedDescription, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, m_UnachievedDescription, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(bool, m_Hidden, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, m_Points, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, id_, .Flags(Kelto::kFieldPrivate));

    KELTO_METHOD_DECL(void, Ctor, (System::String* id, System::String* title, Texture2D* image,
                                   System::String* achievedDescription, System::String* unachievedDescription,
                                   bool hidden, int32_t points));
    KELTO_PROPERTY_DECL(System::String*, id, { return id_; }, { id_ = value; })
    KELTO_METHOD_DECL(System::String*, get_title, ()) { return m_Title; }
    KELTO_METHOD_DECL(Texture2D*, get_image, ()) { return m_Image; }
    KELTO_METHOD_DECL(System::String*, get_achievedDescription, ()) { return m_AchievedDescription; }
    KELTO_METHOD_DECL(System::String*, get_unachievedDescription, ()) { return m_UnachievedDescription; }
    KELTO_METHOD_DECL(bool, get_hidden, ()) { return m_Hidden; }
    KELTO_METHOD_DECL(int32_t, get_points, ()) { return m_Points; }
    KELTO_METHOD_DECL(void, SetImage, (Texture2D* image)) { m_Image = image; }
    KELTO_METHOD_DECL(System::String*, ToString, ()) override;
};

class Score : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(System::DateTime, m_Date, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, m_FormattedValue, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, m_UserID, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, m_Rank, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, leaderboardID_, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int64_t, value_, .Flags(Kelto::kFieldPrivate));

    KELTO_OVERLOAD_DECL(void, Ctor, (System::String* leaderboardID, int64_t value, System::String* userID,
                                     System::DateTime date, System::String* formattedValue, int32_t rank));
    // The placeholder user, now, no formatted value, rank -1.
    KELTO_OVERLOAD_DECL(void, Ctor, (System::String* leaderboardID, int64_t value));
    KELTO_PROPERTY_DECL(System::String*, leaderboardID, { return leaderboardID_; }, { leaderboardID_ = value; })
    KELTO_PROPERTY_DECL(int64_t, value, { return value_; }, { value_ = value; })
    KELTO_METHOD_DECL(System::DateTime, get_date, ()) { return m_Date; }
    KELTO_METHOD_DECL(System::String*, get_formattedValue, ()) { return m_FormattedValue; }
    KELTO_METHOD_DECL(System::String*, get_userID, ()) { return m_UserID; }
    KELTO_METHOD_DECL(int32_t, get_rank, ()) { return m_Rank; }
    KELTO_METHOD_DECL(System::String*, ToString, ()) override;
};

class Leaderboard : public System::Object, public ILeaderboard
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<ILeaderboard>()))
public:
    static constexpr const char* kDefaultID = "unknown";

    KELTO_MEMBER(bool, m_Loading, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Score*, m_LocalUserScore, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(uint32_t, m_MaxRange, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Kelto::Array<Score*>*, m_Scores, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, m_Title, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Kelto::Array<System::String*>*, m_UserIDs, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, id_, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(UserScope, userScope_, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Range, range_, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(TimeScope, timeScope_, .Flags(Kelto::kFieldPrivate));

    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_METHOD_DECL(System::String*, get_id, ()) override { return id_; }
    KELTO_METHOD_DECL(void, set_id, (System::String* value)) { id_ = value; }
    KELTO_METHOD_DECL(UserScope, get_userScope, ()) override { return userScope_; }
    KELTO_METHOD_DECL(void, set_userScope, (UserScope value)) { userScope_ = value; }
    KELTO_METHOD_DECL(Range, get_range, ()) override { return range_; }
    KELTO_METHOD_DECL(void, set_range, (Range value)) { range_ = value; }
    KELTO_METHOD_DECL(TimeScope, get_timeScope, ()) override { return timeScope_; }
    KELTO_METHOD_DECL(void, set_timeScope, (TimeScope value)) { timeScope_ = value; }
    KELTO_METHOD_DECL(bool, get_loading, ()) { return m_Loading; }
    KELTO_METHOD_DECL(Score*, get_localUserScore, ()) { return m_LocalUserScore; }
    KELTO_METHOD_DECL(uint32_t, get_maxRange, ()) { return m_MaxRange; }
    KELTO_METHOD_DECL(Kelto::Array<Score*>*, get_scores, ()) { return m_Scores; }
    KELTO_METHOD_DECL(System::String*, get_title, ()) { return m_Title; }
    KELTO_METHOD_DECL(void, SetLocalUserScore, (Score* score)) { m_LocalUserScore = score; }
    KELTO_METHOD_DECL(void, SetMaxRange, (uint32_t maxRange)) { m_MaxRange = maxRange; }
    KELTO_METHOD_DECL(void, SetScores, (Kelto::Array<Score*>* scores)) { m_Scores = scores; }
    KELTO_METHOD_DECL(void, SetTitle, (System::String* title)) { m_Title = title; }
    KELTO_METHOD_DECL(void, SetUserFilter, (Kelto::Array<System::String*>* userIDs)) { m_UserIDs = userIDs; }
    KELTO_METHOD_DECL(Kelto::Array<System::String*>*, GetUserFilter, ()) { return m_UserIDs; }
    KELTO_METHOD_DECL(System::String*, ToString, ()) override;
};
}  // namespace LudraEngine::SocialPlatforms::Impl
