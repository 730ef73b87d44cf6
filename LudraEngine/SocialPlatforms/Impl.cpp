#include "LudraEngine/SocialPlatforms/Impl.h"

#include <cinttypes>
#include <cstdio>
#include <string>

#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/SocialPlatforms/Text.h"
#include "Runtime/Kelto/Runtime/Kelto.h"

namespace LudraEngine::SocialPlatforms::Impl
{
void UserProfile::Ctor()
{
    Ctor(Kelto::Str(kPlaceholderName), Kelto::Str(kPlaceholderID), false, UserState::Offline,
         Kelto::New<Texture2D>(32, 32));
}

void UserProfile::Ctor(System::String* name, System::String* id, bool isFriend, UserState state, Texture2D* image)
{
    m_UserName = name;
    m_ID = id;
    m_IsFriend = isFriend;
    m_State = state;
    m_Image = image;
}

System::String* UserProfile::ToString()
{
    return text::Joined({text::Of(m_ID), text::Of(m_UserName), text::Of(m_IsFriend), text::Of(m_State)});
}

void LocalUser::Ctor()
{
    UserProfile::Ctor();
    m_Friends = Kelto::Array<UserProfile*>::New(0);
    m_Authenticated = false;
    m_Underage = false;
}

void Achievement::Ctor(System::String* id, double percentCompleted, bool completed, bool hidden,
                       System::DateTime lastReportedDate)
{
    id_ = id;
    percentCompleted_ = percentCompleted;
    m_Completed = completed;
    m_Hidden = hidden;
    m_LastReportedDate = lastReportedDate;
}

void Achievement::Ctor(System::String* id, double percent)
{
    Ctor(id, percent, false, false, System::DateTime{0, System::DateTimeKind::Unspecified});
}

void Achievement::Ctor()
{
    Ctor(Kelto::Str(kDefaultID), 0.0);
}

System::String* Achievement::ToString()
{
    return text::Joined({text::Of(id_), text::Of(percentCompleted_), text::Of(m_Completed), text::Of(m_Hidden),
                         text::Of(m_LastReportedDate)});
}

void AchievementDescription::Ctor(System::String* id, System::String* title, Texture2D* image,
                                  System::String* achievedDescription, System::String* unachievedDescription,
                                  bool hidden, int32_t points)
{
    id_ = id;
    m_Title = title;
    m_Image = image;
    m_AchievedDescription = achievedDescription;
    m_UnachievedDescription = unachievedDescription;
    m_Hidden = hidden;
    m_Points = points;
}

System::String* AchievementDescription::ToString()
{
    return text::Joined({text::Of(id_), text::Of(m_Title), text::Of(m_AchievedDescription),
                         text::Of(m_UnachievedDescription), text::Of(m_Points), text::Of(m_Hidden)});
}

void Score::Ctor(System::String* leaderboardID, int64_t value, System::String* userID, System::DateTime date,
                 System::String* formattedValue, int32_t rank)
{
    leaderboardID_ = leaderboardID;
    value_ = value;
    m_UserID = userID;
    m_Date = date;
    m_FormattedValue = formattedValue;
    m_Rank = rank;
}

void Score::Ctor(System::String* leaderboardID, int64_t value)
{
    Ctor(leaderboardID, value, Kelto::Str(UserProfile::kPlaceholderID), System::DateTime::get_Now(), Kelto::Str(""), -1);
}

System::String* Score::ToString()
{
    return text::Joined({text::Labelled("rank", text::Of(m_Rank)), text::Labelled("value", text::Of(value_)),
                         text::Labelled("leaderboardID", text::Of(leaderboardID_)),
                         text::Labelled("userID", text::Of(m_UserID)), text::Labelled("date", text::Of(m_Date))});
}

void Leaderboard::Ctor()
{
    id_ = Kelto::Str(kDefaultID);
    range_ = Range(1, 10);
    userScope_ = UserScope::Global;
    timeScope_ = TimeScope::AllTime;
    m_Loading = false;
    m_LocalUserScore = Kelto::New<Score>(Kelto::Str(kDefaultID), int64_t{0});
    m_MaxRange = 0;
    m_Scores = Kelto::Array<Score*>::New(0);
    m_Title = Kelto::Str(kDefaultID);
    m_UserIDs = Kelto::Array<System::String*>::New(0);
}

System::String* Leaderboard::ToString()
{
    const int32_t scores = m_Scores.Get() != nullptr ? m_Scores->m_Length : 0;
    const int32_t filter = m_UserIDs.Get() != nullptr ? m_UserIDs->m_Length : 0;
    return text::Joined({text::Labelled("id", text::Of(id_)), text::Labelled("title", text::Of(m_Title)),
                         text::Labelled("loading", text::Of(m_Loading)),
                         text::Labelled("range.from", text::Of(range_.from)),
                         text::Labelled("range.count", text::Of(range_.count)),
                         text::Labelled("maxRange", text::Of(int64_t{m_MaxRange})),
                         text::Labelled("scores", text::Of(scores)), text::Labelled("userScope", text::Of(userScope_)),
                         text::Labelled("timeScope", text::Of(timeScope_)), text::Labelled("userFilter", text::Of(filter))});
}
}  // namespace LudraEngine::SocialPlatforms::Impl

namespace LudraEngine::SocialPlatforms
{
KELTO_DEFINE_ENUM(UserState, "LudraEngine.dll", "LudraEngine.SocialPlatforms", "UserState")
KELTO_DEFINE_ENUM(UserScope, "LudraEngine.dll", "LudraEngine.SocialPlatforms", "UserScope")
KELTO_DEFINE_ENUM(TimeScope, "LudraEngine.dll", "LudraEngine.SocialPlatforms", "TimeScope")
}  // namespace LudraEngine::SocialPlatforms

KELTO_DEFINE(LudraEngine::SocialPlatforms::Range)
KELTO_DEFINE(LudraEngine::SocialPlatforms::ILeaderboard)
KELTO_DEFINE(LudraEngine::SocialPlatforms::ISocialPlatform)
KELTO_DEFINE(LudraEngine::SocialPlatforms::Impl::UserProfile)
KELTO_DEFINE(LudraEngine::SocialPlatforms::Impl::LocalUser)
KELTO_DEFINE(LudraEngine::SocialPlatforms::Impl::Achievement)
KELTO_DEFINE(LudraEngine::SocialPlatforms::Impl::AchievementDescription)
KELTO_DEFINE(LudraEngine::SocialPlatforms::Impl::Score)
KELTO_DEFINE(LudraEngine::SocialPlatforms::Impl::Leaderboard)
