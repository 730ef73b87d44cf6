// The social-platform interface as scripts see it: the players' states and
// the scopes and ranges of leaderboard queries, and the interfaces a
// platform and its leaderboards implement (Game Center's is the one here).
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Delegate.h"
#include "Runtime/Kelto/System/Object.h"

namespace LudraEngine::SocialPlatforms
{
namespace Impl
{
// Forward declarations are enough, since the signatures below handle these classes by pointer.
class LocalUser;
class UserProfile;
class Achievement;
class AchievementDescription;
class Score;
}  // namespace Impl

// The values run from 0 without gaps because text::Of uses them as indexes into a table of names;
// a new state needs a name at the same position there and a larger bound.
enum class UserState : int32_t
{
    Online = 0,
    OnlineAndAway = 1,
    OnlineAndBusy = 2,
    Offline = 3,
    Playing = 4,
};
KELTO_ENUM(UserState)

enum class UserScope : int32_t
{
    Global = 0,
    FriendsOnly = 1,
};
KELTO_ENUM(UserScope)

enum class TimeScope : int32_t
{
    // Also an index into a name table in text::Of, so order and spacing matter here too.
    Today = 0,
    Week = 1,
    AllTime = 2,
};
KELTO_ENUM(TimeScope)

// The ranks a leaderboard query asks for, from 1.
struct Range
{
    // Two plain integers with no references in them, which is what lets the options declare the
    // type free of pointers.
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    Range() = default;
    // The second argument is a count, not a last rank: Range(11, 10) asks for ranks 11 to 20.
    constexpr Range(int32_t fromValue, int32_t valueCount) : from(fromValue), count(valueCount) {}
    KELTO_MEMBER(int32_t, from);
    KELTO_MEMBER(int32_t, count);
};

using BoolCallback = Kelto::Delegate<void(bool)>;
using ProfilesCallback = Kelto::Delegate<void(Kelto::Array<Impl::UserProfile*>*)>;
using AchievementsCallback = Kelto::Delegate<void(Kelto::Array<Impl::Achievement*>*)>;
using DescriptionsCallback = Kelto::Delegate<void(Kelto::Array<Impl::AchievementDescription*>*)>;
using ScoresCallback = Kelto::Delegate<void(Kelto::Array<Impl::Score*>*)>;

// Describes one leaderboard query. A platform receives it in LoadScores and GetLoading and can
// read the board, the players, the ranks and the period from it.
class ILeaderboard
{
    KELTO_SCRIPT_INTERFACE()
public:
    virtual System::String* get_id() = 0;
    virtual UserScope get_userScope() = 0;
    virtual Range get_range() = 0;
    virtual TimeScope get_timeScope() = 0;

protected:
    // Protected and not virtual: code holding an ILeaderboard pointer can't delete through it, so
    // the interface conveys no ownership.
    ~ILeaderboard() = default;
};

// A platform's requests; each answers through its callback.
class ISocialPlatform
{
    KELTO_SCRIPT_INTERFACE()
public:
    virtual Impl::LocalUser* get_localUser() = 0;
    // Returns nothing itself; the outcome reaches the caller as the callback's bool.
    virtual void Authenticate(Impl::LocalUser* user, BoolCallback* callback) = 0;
    virtual void LoadFriends(Impl::LocalUser* user, BoolCallback* callback) = 0;
    virtual void LoadUsers(Kelto::Array<System::String*>* userIds, ProfilesCallback* callback) = 0;
    virtual void LoadAchievementDescriptions(DescriptionsCallback* callback) = 0;
    virtual void LoadAchievements(AchievementsCallback* callback) = 0;
    virtual void ReportProgress(System::String* id, double progress, BoolCallback* callback) = 0;
    virtual void ReportScore(int64_t score, System::String* board, BoolCallback* callback) = 0;
    // This overload hands the scores to the callback as an array, while the one taking a board
    // reports just a bool.
    virtual void LoadScores(System::String* category, ScoresCallback* callback) = 0;
    virtual void LoadScores(ILeaderboard* board, BoolCallback* callback) = 0;
    virtual bool GetLoading(ILeaderboard* board) = 0;
    virtual void ShowAchievementsUI() = 0;
    virtual void ShowLeaderboardUI() = 0;

protected:
    ~ISocialPlatform() = default;
};
}  // namespace LudraEngine::SocialPlatforms
