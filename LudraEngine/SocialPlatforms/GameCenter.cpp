/*
 * Carries script requests to the Game Center service through engine internal calls and turns the
 * answers into script objects. A request stores its callback in a static field, one for each kind
 * of request, and then makes its Internal_ call. Simple answers return through one wrapper call;
 * friends, users and achievement descriptions arrive as a sequence in which Clear sizes a static
 * array, Set calls fill it and Trigger delivers it. A new request of the same kind replaces the
 * stored callback. GcLeaderboard ties one score load to the script leaderboard that receives its
 * results.
 */
#include "LudraEngine/SocialPlatforms/GameCenter.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "LudraEngine/InternalCall.h"
#include "LudraEngine/LudraEngineAssembly.h"
#include "Runtime/Kelto/Runtime/Kelto.h"

namespace LudraEngine::SocialPlatforms::GameCenter
{
namespace
{
using Impl::UserProfile;

void Log(const std::string& message)
{
    Debug::Log(Kelto::Str("GameCenter: " + message));
}

// False for a null array as well, so callers can log and drop a stray index before touching the
// array.
bool Inside(System::Array* array, int32_t number)
{
    return array != nullptr && number >= 0 && number < array->m_Length;
}

// Seconds are widened to 64 bits before the multiplication: at 10,000,000 ticks a second a 32-bit
// product would overflow after 214 seconds. Negative seconds give times before 1970.
System::DateTime SinceEpoch(int32_t seconds)
{
    return System::DateTime{System::DateTime::kUnixEpochTicks + int64_t{seconds} * System::DateTime::kTicksPerSecond,
                            System::DateTimeKind::Unspecified};
}

// Turns an array of engine records into an equally long array of script objects, in the same
// order. Null records count as none, so the result is an empty array rather than null.
template <class Result, class Record, class Convert>
Kelto::Array<Result*>* ConvertAll(Kelto::Array<Record>* records, Convert convert)
{
    const int32_t n = records != nullptr ? records->m_Length : 0;
    Kelto::Array<Result*>* converted = Kelto::Array<Result*>::New(n);
    for (int32_t i = 0; i < n; ++i)
    {
        // A local copy, so convert gets a reference to this record and not to the array's own
        // element.
        Record record = (*records)[i];
        (*converted)[i] = convert(record);
    }
    return converted;
}

// A null callback means that nobody wants the answer. A stored callback is not cleared by
// answering; it stays until the next request of its kind replaces it.
template <class Callback, class... A>
void Answer(Callback* callback, A... args)
{
    if (callback != nullptr)
        callback->Invoke(args...);
}
}  // namespace

// --- Records ---

Impl::UserProfile* GcUserProfileData::ToUserProfile()
{
    // Only the value 1 makes a friend, and every profile starts as Offline whatever the record
    // holds.
    return Kelto::New<UserProfile>(userName.Get(), userID.Get(), isFriend == 1, UserState::Offline, image.Get());
}

// Needs an array already sized by the matching Clear call; with a null array or an index outside
// it the profile is logged and dropped.
void GcUserProfileData::AddToArray(Kelto::Array<Impl::UserProfile*>* array, int32_t number)
{
    if (!Inside(array, number))
        return Log("profile index " + std::to_string(number) + " out of range");
    (*array)[number] = ToUserProfile();
}

Impl::AchievementDescription* GcAchievementDescriptionData::ToAchievementDescription()
{
    return Kelto::New<Impl::AchievementDescription>(m_Identifier.Get(), m_Title.Get(), m_Image.Get(),
                                                    m_AchievedDescription.Get(), m_UnachievedDescription.Get(),
                                                    m_Hidden != 0, m_Points);
}

// The report date comes as seconds since the Unix epoch and both flags as integers, where anything
// but 0 is true.
Impl::Achievement* GcAchievementData::ToAchievement()
{
    return Kelto::New<Impl::Achievement>(m_Identifier.Get(), m_PercentCompleted, m_Completed != 0, m_Hidden != 0,
                                         SinceEpoch(m_LastReportedDate));
}

Impl::Score* GcScoreData::ToScore()
{
    // The score arrives as two signed 32-bit halves. Each goes through uint32_t first, since a
    // negative low half would otherwise be sign-extended over the high one. High 1 and low -1 give
    // 4294967296 + 4294967295 = 8589934591.
    const int64_t value = static_cast<int64_t>((uint64_t{static_cast<uint32_t>(m_ValueHigh)} << 32) |
                                               uint64_t{static_cast<uint32_t>(m_ValueLow)});
    return Kelto::New<Impl::Score>(m_Category.Get(), value, m_PlayerID.Get(), SinceEpoch(m_Date),
                                   m_FormattedValue.Get(), m_Rank);
}

// --- Leaderboard loads ---

void GcLeaderboard::Finalize()
{
    // Dispose is reached from here and not from the answer to a load, so Loading can still be
    // asked after the scores have come.
    FinalizeAfter(this, [this] { Dispose(); });
}

// Replaces the scores of the script leaderboard this load was made for. Like the other setters
// here, it ignores the result when there is no such leaderboard.
void GcLeaderboard::SetScores(Kelto::Array<GcScoreData>* scoreDatas)
{
    if (m_GenericLeaderboard.Get() != nullptr)
        m_GenericLeaderboard->SetScores(ConvertAll<Impl::Score>(scoreDatas, [](GcScoreData& d) { return d.ToScore(); }));
}

void GcLeaderboard::SetLocalScore(GcScoreData scoreData)
{
    if (m_GenericLeaderboard.Get() != nullptr)
        m_GenericLeaderboard->SetLocalUserScore(scoreData.ToScore());
}

void GcLeaderboard::SetMaxRange(uint32_t maxRange)
{
    if (m_GenericLeaderboard.Get() != nullptr)
        m_GenericLeaderboard->SetMaxRange(maxRange);
}

void GcLeaderboard::SetTitle(System::String* title)
{
    if (m_GenericLeaderboard.Get() != nullptr)
        m_GenericLeaderboard->SetTitle(title);
}

void GcLeaderboard::Internal_LoadScores(System::String* category, int32_t from, int32_t count, int32_t playerScope,
                                        int32_t timeScope)
{
    // The string names the engine function by its script signature, which leaves out the object
    // itself, while the pointer type takes it as the first argument. The compiler cannot check one
    // against the other, so both must change together.
    LUDRA_ICALL(fn, void (*)(GcLeaderboard*, System::String*, int32_t, int32_t, int32_t, int32_t),
                "LudraEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScores(System.String,System.Int32,"
                "System.Int32,System.Int32,System.Int32)");
    fn(this, category, from, count, playerScope, timeScope);
}

void GcLeaderboard::Internal_LoadScoresWithUsers(System::String* category, int32_t timeScope,
                                                 Kelto::Array<System::String*>* userIDs)
{
    LUDRA_ICALL(fn, void (*)(GcLeaderboard*, System::String*, int32_t, Kelto::Array<System::String*>*),
                "LudraEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScoresWithUsers(System.String,"
                "System.Int32,System.String[])");
    fn(this, category, timeScope, userIDs);
}

// Asks the engine each time; no loading flag is kept on this side.
bool GcLeaderboard::Loading()
{
    LUDRA_ICALL(fn, bool (*)(GcLeaderboard*), "LudraEngine.SocialPlatforms.GameCenter.GcLeaderboard::Loading()");
    return fn(this);
}

void GcLeaderboard::Dispose()
{
    LUDRA_ICALL(fn, void (*)(GcLeaderboard*), "LudraEngine.SocialPlatforms.GameCenter.GcLeaderboard::Dispose()");
    fn(this);
}

// --- The platform: the local user and authentication ---

Impl::LocalUser* GameCenterPlatform::get_localUser()
{
    // The user is made on first use, so callers get an object even before anyone signs in.
    if (m_LocalUser.Get() == nullptr)
        m_LocalUser = Kelto::New<Impl::LocalUser>();
    // The placeholder id marks a user not filled in yet. Once PopulateLocalUser has stored a real
    // id this test fails, and later calls return the user without copying everything again.
    if (Internal_Authenticated() && m_LocalUser->get_id()->ToUTF8() == UserProfile::kPlaceholderID)
        PopulateLocalUser();
    return m_LocalUser;
}

// Copies the engine's present view of the player into the existing user object, so references that
// scripts already hold see the new values.
void GameCenterPlatform::PopulateLocalUser()
{
    if (m_LocalUser.Get() == nullptr)
        m_LocalUser = Kelto::New<Impl::LocalUser>();
    m_LocalUser->SetAuthenticated(Internal_Authenticated());
    m_LocalUser->SetUserName(Internal_UserName());
    m_LocalUser->SetUserID(Internal_UserID());
    m_LocalUser->SetUnderage(Internal_Underage());
    m_LocalUser->SetImage(Internal_UserImage());
}

// Gate for the requests that need a signed-in player. Going through get_localUser matters: it
// fills in a user that still has the placeholder id, so a sign-in completed since the last look
// counts. After that the stored flag decides.
bool GameCenterPlatform::VerifyAuthentication()
{
    if (Kelto::New<GameCenterPlatform>()->get_localUser()->get_authenticated())
        return true;
    Log("not authenticated");
    return false;
}

void GameCenterPlatform::Authenticate(Impl::LocalUser*, BoolCallback* callback)
{
    // Stored before the internal call, so that an answer given during that call already finds it.
    // The other requests keep the same order.
    s_AuthenticateCallback = callback;
    Internal_Authenticate();
}

// Makes no sign-in check of its own; the result reaches the callback through
// TriggerFriendsCallbackWrapper.
void GameCenterPlatform::LoadFriends(Impl::LocalUser*, BoolCallback* callback)
{
    s_FriendsCallback = callback;
    Internal_LoadFriends();
}

// --- Requests that need the player signed in ---

void GameCenterPlatform::LoadUsers(Kelto::Array<System::String*>* userIds, ProfilesCallback* callback)
{
    // When not signed in, the caller is answered at once with an empty array. The engine is not
    // asked, and a callback stored by an earlier request stays in place.
    if (!VerifyAuthentication())
        return Answer(callback, Kelto::Array<UserProfile*>::New(0));
    s_UsersCallback = callback;
    Internal_LoadUsers(userIds);
}

void GameCenterPlatform::LoadAchievementDescriptions(DescriptionsCallback* callback)
{
    if (!VerifyAuthentication())
        return Answer(callback, Kelto::Array<Impl::AchievementDescription*>::New(0));
    s_AchievementDescriptionLoaderCallback = callback;
    Internal_LoadAchievementDescriptions();
}

void GameCenterPlatform::LoadAchievements(AchievementsCallback* callback)
{
    if (!VerifyAuthentication())
        return Answer(callback, Kelto::Array<Impl::Achievement*>::New(0));
    s_AchievementLoaderCallback = callback;
    Internal_LoadAchievements();
}

void GameCenterPlatform::ReportProgress(System::String* id, double progress, BoolCallback* callback)
{
    // Here the immediate answer is false, the same value a failed report gives.
    if (!VerifyAuthentication())
        return Answer(callback, false);
    s_ProgressCallback = callback;
    Internal_ReportProgress(id, progress);
}

void GameCenterPlatform::ReportScore(int64_t score, System::String* board, BoolCallback* callback)
{
    if (!VerifyAuthentication())
        return Answer(callback, false);
    s_ScoreCallback = callback;
    Internal_ReportScore(score, board);
}

// Loads the scores of a category straight into an array for the callback; the overload below fills
// a leaderboard object instead.
void GameCenterPlatform::LoadScores(System::String* category, ScoresCallback* callback)
{
    if (!VerifyAuthentication())
        return Answer(callback, Kelto::Array<Impl::Score*>::New(0));
    s_ScoreLoaderCallback = callback;
    Internal_LoadScores(category);
}

void GameCenterPlatform::LoadScores(ILeaderboard* board, BoolCallback* callback)
{
    if (!VerifyAuthentication())
        return Answer(callback, false);
    s_LeaderboardCallback = callback;
    // A null board raises here, before a load is made. The concrete class is needed because the
    // filter and the scopes are read from it and the load writes its results to it.
    Impl::Leaderboard* generic = Kelto::Cast<Impl::Leaderboard>(Kelto::ToObject(Kelto::NotNull(board)));
    GcLeaderboard* load = Kelto::New<GcLeaderboard>(generic);
    // Listed before the load starts, so GetLoading can find it from the first moment.
    Boards()->Add(load);
    Kelto::Array<System::String*>* filter = generic->GetUserFilter();
    // A filter with names asks for just those players, and then the range and user scope are not
    // sent. With a null or empty filter the range counts: from 1 and count 10 are passed on as
    // they are, with both scopes as integers.
    if (filter != nullptr && filter->m_Length > 0)
        load->Internal_LoadScoresWithUsers(generic->get_id(), int32_t(generic->get_timeScope()), filter);
    else
        load->Internal_LoadScores(generic->get_id(), generic->get_range().from, generic->get_range().count,
                                  int32_t(generic->get_userScope()), int32_t(generic->get_timeScope()));
}

// Looks for the load that holds this board and asks the engine about it. False covers three cases:
// not signed in, no load found for the board, or a load that is no longer running.
bool GameCenterPlatform::GetLoading(ILeaderboard* board)
{
    if (!VerifyAuthentication())
        return false;
    auto* generic = dynamic_cast<Impl::Leaderboard*>(board);
    GcBoardList* boards = Boards();
    // The first load in the list that holds the board decides.
    for (int32_t i = 0; i < boards->get_Count(); ++i)
        if (boards->get_Item(i)->Contains(generic))
            return boards->get_Item(i)->Loading();
    return false;
}

// Makes the list on first use, so that LoadScores and GetLoading need no null test.
GcBoardList* GameCenterPlatform::Boards()
{
    if (m_GcBoards.Get() == nullptr)
        m_GcBoards = Kelto::New<GcBoardList>();
    return m_GcBoards;
}

// --- Screens, resets, new objects ---

void GameCenterPlatform::ShowAchievementsUI()
{
    Internal_ShowAchievementsUI();
}

void GameCenterPlatform::ShowLeaderboardUI()
{
    Internal_ShowLeaderboardUI();
}

void GameCenterPlatform::ShowLeaderboardUI(System::String* leaderboardID, TimeScope timeScope)
{
    // The scope crosses as a plain integer, so the order of the TimeScope values must agree with
    // the engine's.
    Internal_ShowSpecificLeaderboardUI(leaderboardID, int32_t(timeScope));
}

// Goes to the engine without a sign-in check; the outcome returns through
// TriggerResetAchievementCallback.
void GameCenterPlatform::ResetAllAchievements(BoolCallback* callback)
{
    s_ResetAchievements = callback;
    Internal_ResetAllAchievements();
}

void GameCenterPlatform::ShowDefaultAchievementCompletionBanner(bool value)
{
    Internal_ShowDefaultAchievementBanner(value);
}

// A blank object on the script side; the engine hears of it only when it is passed to LoadScores.
Impl::Leaderboard* GameCenterPlatform::CreateLeaderboard()
{
    return Kelto::New<Impl::Leaderboard>();
}

Impl::Achievement* GameCenterPlatform::CreateAchievement()
{
    return Kelto::New<Impl::Achievement>();
}

// --- What the bridge calls ---

void GameCenterPlatform::AuthenticateCallbackWrapper(int32_t result)
{
    // Without a callback the user is not refreshed here; get_localUser does that when it is next
    // asked and still finds the placeholder id.
    if (s_AuthenticateCallback.Get() == nullptr)
        return;
    // Before the callback, so that it can already read the player's name, id and sign-in flag.
    PopulateLocalUser();
    s_AuthenticateCallback->Invoke(result == 1);
}

// Returns an array of exactly the wanted length. One that already fits comes back as it is, old
// entries included, and the Set calls then overwrite them. With 3 entries held, size 3 keeps the
// array, size 5 makes a new one of 5 empty slots, and size -2 is logged and treated as 0.
Kelto::Array<UserProfile*>* GameCenterPlatform::SafeClearArray(Kelto::Array<UserProfile*>* array, int32_t size)
{
    if (size < 0)
    {
        Log("negative count " + std::to_string(size));
        size = 0;
    }
    if (array != nullptr && array->m_Length == size)
        return array;
    return Kelto::Array<UserProfile*>::New(size);
}

// Images come separately from the profiles, so the profile must be in its slot first; an image for
// a slot still empty is dropped without a log.
void GameCenterPlatform::SafeSetUserImage(Kelto::Array<UserProfile*>* array, Texture2D* texture, int32_t number)
{
    if (!Inside(array, number))
    {
        Log("profile image index " + std::to_string(number) + " out of range of " +
            std::to_string(array != nullptr ? array->m_Length : 0) + " profiles");
        return Log("no profile takes image " + std::to_string(number) + "; it is dropped");
    }
    if (UserProfile* profile = (*array)[number].Get())
        profile->SetImage(texture);
}

// First step of a friends answer: SetFriends and SetFriendImage work on the array prepared here.
void GameCenterPlatform::ClearFriends(int32_t size)
{
    s_friends = SafeClearArray(s_friends, size);
}

void GameCenterPlatform::SetFriends(GcUserProfileData data, int32_t number)
{
    data.AddToArray(s_friends, number);
}

void GameCenterPlatform::SetFriendImage(Texture2D* texture, int32_t number)
{
    SafeSetUserImage(s_friends, texture, number);
}

void GameCenterPlatform::TriggerFriendsCallbackWrapper(int32_t result)
{
    // The local user gets the list before the callback runs, so the callback can read the friends
    // from it. This happens whatever the result says.
    if (s_friends.Get() != nullptr)
        Kelto::New<GameCenterPlatform>()->get_localUser()->SetFriends(s_friends);
    Answer(s_FriendsCallback.Get(), result == 1);
}

void GameCenterPlatform::ClearUsers(int32_t size)
{
    s_users = SafeClearArray(s_users, size);
}

void GameCenterPlatform::SetUser(GcUserProfileData data, int32_t number)
{
    data.AddToArray(s_users, number);
}

void GameCenterPlatform::SetUserImage(Texture2D* texture, int32_t number)
{
    SafeSetUserImage(s_users, texture, number);
}

void GameCenterPlatform::TriggerUsersCallbackWrapper()
{
    // Hands over the cached array itself, not a copy; it is null when ClearUsers has never run.
    Answer(s_UsersCallback.Get(), s_users.Get());
}

// Sizes the cache by the same rules as SafeClearArray, for another element type. It must run
// before the descriptions are set, since that step indexes the cache without a null test.
void GameCenterPlatform::ClearAchievementDescriptions(int32_t size)
{
    if (size < 0)
    {
        Log("negative count " + std::to_string(size));
        size = 0;
    }
    if (s_adCache.Get() == nullptr || s_adCache->m_Length != size)
        s_adCache = Kelto::Array<Impl::AchievementDescription*>::New(size);
}

void GameCenterPlatform::SetAchievementDescription(GcAchievementDescriptionData data, int32_t number)
{
    // An index outside the cache raises the runtime's index error.
    (*s_adCache)[number] = data.ToAchievementDescription();
}

void GameCenterPlatform::SetAchievementDescriptionImage(Texture2D* texture, int32_t number)
{
    // A stray image is only logged, unlike a stray description, which raises.
    if (!Inside(s_adCache, number))
        return Log("image index " + std::to_string(number) + " out of range");
    if (Impl::AchievementDescription* description = (*s_adCache)[number].Get())
        description->SetImage(texture);
}

void GameCenterPlatform::TriggerAchievementDescriptionCallback()
{
    // A null cache means that no Clear call came, and then the callback is not called. An empty
    // cache is a real answer: it is logged and delivered.
    if (s_AchievementDescriptionLoaderCallback.Get() == nullptr || s_adCache.Get() == nullptr)
        return;
    if (s_adCache->m_Length == 0)
        Log("no achievement descriptions");
    s_AchievementDescriptionLoaderCallback->Invoke(s_adCache);
}

void GameCenterPlatform::AchievementCallbackWrapper(Kelto::Array<GcAchievementData>* result)
{
    if (s_AchievementLoaderCallback.Get() == nullptr)
        return;
    // Only logs: ConvertAll turns a null result into an empty array, so the callback is still
    // called.
    if (result == nullptr || result->m_Length == 0)
        Log("no achievements");
    s_AchievementLoaderCallback->Invoke(
        ConvertAll<Impl::Achievement>(result, [](GcAchievementData& d) { return d.ToAchievement(); }));
}

void GameCenterPlatform::ProgressCallbackWrapper(bool success)
{
    Answer(s_ProgressCallback.Get(), success);
}

void GameCenterPlatform::ScoreCallbackWrapper(bool success)
{
    Answer(s_ScoreCallback.Get(), success);
}

void GameCenterPlatform::ScoreLoaderCallbackWrapper(Kelto::Array<GcScoreData>* result)
{
    // Tested before converting, so no score objects are made when nobody waits for them.
    if (s_ScoreLoaderCallback.Get() != nullptr)
        s_ScoreLoaderCallback->Invoke(ConvertAll<Impl::Score>(result, [](GcScoreData& d) { return d.ToScore(); }));
}

// Tells only whether the load worked; the scores go into the leaderboard through the GcLeaderboard
// setters.
void GameCenterPlatform::LeaderboardCallbackWrapper(bool success)
{
    Answer(s_LeaderboardCallback.Get(), success);
}

void GameCenterPlatform::TriggerResetAchievementCallback(bool result)
{
    Answer(s_ResetAchievements.Get(), result);
}

// --- The bridge's internal calls ---

void GameCenterPlatform::Internal_Authenticate()
{
    LUDRA_ICALL(fn, void (*)(),
                "LudraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Authenticate()");
    fn();
}

// Asked of the engine on every call, which is how get_localUser notices that the player has signed
// in.
bool GameCenterPlatform::Internal_Authenticated()
{
    LUDRA_ICALL(fn, bool (*)(),
                "LudraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Authenticated()");
    return fn();
}

System::String* GameCenterPlatform::Internal_UserName()
{
    LUDRA_ICALL(fn, System::String* (*)(),
                "LudraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserName()");
    return fn();
}

System::String* GameCenterPlatform::Internal_UserID()
{
    LUDRA_ICALL(fn, System::String* (*)(),
                "LudraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserID()");
    return fn();
}

bool GameCenterPlatform::Internal_Underage()
{
    LUDRA_ICALL(fn, bool (*)(),
                "LudraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Underage()");
    return fn();
}

Texture2D* GameCenterPlatform::Internal_UserImage()
{
    LUDRA_ICALL(fn, Texture2D* (*)(),
                "LudraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserImage()");
    return fn();
}

void GameCenterPlatform::Internal_LoadFriends()
{
    LUDRA_ICALL(fn, void (*)(),
                "LudraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadFriends()");
    fn();
}

void GameCenterPlatform::Internal_LoadUsers(Kelto::Array<System::String*>* userIds)
{
    LUDRA_ICALL(fn, void (*)(Kelto::Array<System::String*>*),
                "LudraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadUsers(System.String[])");
    fn(userIds);
}

void GameCenterPlatform::Internal_LoadAchievementDescriptions()
{
    LUDRA_ICALL(fn, void (*)(),
                "LudraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadAchievementDescriptions()");
    fn();
}

void GameCenterPlatform::Internal_LoadAchievements()
{
    LUDRA_ICALL(fn, void (*)(),
                "LudraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadAchievements()");
    fn();
}

void GameCenterPlatform::Internal_ReportProgress(System::String* id, double progress)
{
    LUDRA_ICALL(fn, void (*)(System::String*, double),
                "LudraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ReportProgress(System.String,System.Double)");
    fn(id, progress);
}

// The score goes first and the board's id second, the reverse of Internal_ReportProgress, where
// the id leads.
void GameCenterPlatform::Internal_ReportScore(int64_t score, System::String* category)
{
    LUDRA_ICALL(fn, void (*)(int64_t, System::String*),
                "LudraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ReportScore(System.Int64,System.String)");
    fn(score, category);
}

void GameCenterPlatform::Internal_LoadScores(System::String* category)
{
    LUDRA_ICALL(fn, void (*)(System::String*),
                "LudraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadScores(System.String)");
    fn(category);
}

void GameCenterPlatform::Internal_ShowAchievementsUI()
{
    LUDRA_ICALL(fn, void (*)(),
                "LudraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowAchievementsUI()");
    fn();
}

void GameCenterPlatform::Internal_ShowLeaderboardUI()
{
    LUDRA_ICALL(fn, void (*)(),
                "LudraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowLeaderboardUI()");
    fn();
}

// Opens one board by id, where Internal_ShowLeaderboardUI takes no choice of board or time scope.
void GameCenterPlatform::Internal_ShowSpecificLeaderboardUI(System::String* leaderboardID, int32_t timeScope)
{
    LUDRA_ICALL(fn, void (*)(System::String*, int32_t),
                "LudraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowSpecificLeaderboardUI(System.String,System.Int32)");
    fn(leaderboardID, timeScope);
}

void GameCenterPlatform::Internal_ResetAllAchievements()
{
    LUDRA_ICALL(fn, void (*)(),
                "LudraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ResetAllAchievements()");
    fn();
}

void GameCenterPlatform::Internal_ShowDefaultAchievementBanner(bool value)
{
    LUDRA_ICALL(fn, void (*)(bool),
                "LudraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowDefaultAchievementBanner(System.Boolean)");
    fn(value);
}
}  // namespace LudraEngine::SocialPlatforms::GameCenter

KELTO_DEFINE(LudraEngine::SocialPlatforms::GameCenter::GcUserProfileData)
KELTO_DEFINE(LudraEngine::SocialPlatforms::GameCenter::GcAchievementDescriptionData)
KELTO_DEFINE(LudraEngine::SocialPlatforms::GameCenter::GcAchievementData)
KELTO_DEFINE(LudraEngine::SocialPlatforms::GameCenter::GcScoreData)
KELTO_DEFINE(LudraEngine::SocialPlatforms::GameCenter::GcLeaderboard)
KELTO_DEFINE(LudraEngine::SocialPlatforms::GameCenter::GameCenterPlatform)
