// The scripts' Game Center on the player's own frames: the records become
// the platform's classes, requests answer at once when nobody is signed in,
// and on the scripted kit the bridge's answers reach the scripts' callbacks,
// the queued ones one a frame and in order.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "LudraEngine/SocialPlatforms/GameCenter.h"
#include "Platform/Native/GameKit/GameKit.h"
#include "PlatformDependent/iPhonePlayer/GameCenter/GameCenter.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/LogWriter.h"
#include "Tests/ScreenHarness/ScreenHarness.h"

namespace
{
using namespace LudraEngine::SocialPlatforms;
using namespace LudraEngine::SocialPlatforms::GameCenter;
using Impl::Leaderboard;
using Impl::UserProfile;

// Each answer as an event line in the frame it came: "<what> <value>".
BoolCallback* Heard(const char* what)
{
    // The lambda keeps the pointer, not a copy of the text, so what has to outlive the callback;
    // the string literals used here do.
    return BoolCallback::FromLambda([what](bool ok) { Events().Add("%s %s", what, ok ? "true" : "false"); });
}

// A null array is noted as -1, so a line such as "achievements 0" proves that an empty array came
// and not a null one.
template <class Element>
Kelto::Delegate<void(Kelto::Array<Element*>*)>* HeardCount(const char* what)
{
    return Kelto::Delegate<void(Kelto::Array<Element*>*)>::FromLambda(
        [what](Kelto::Array<Element*>* items) { Events().Add("%s %d", what, items != nullptr ? items->m_Length : -1); });
}

// Gives -1 for a line that was never heard. A comparison with a neighbouring frame therefore needs
// a check that the first frame is a real one, as the test of the five triggers has.
int32_t FrameOf(const char* text)
{
    const int line = Events().Find(text);
    return line >= 0 ? Events().Frame(line) : -1;
}

// The script side's notes ("GameCenter: ..."), as the log takes them.
std::vector<std::string>& Notes()
{
    // The log handler is a plain function with no context argument, so what it collects has to be
    // reachable through a static.
    static std::vector<std::string> notes;
    return notes;
}

// Keeps only the lines that start with the prefix: rfind with position 0 can match nowhere else.
// The text is cut at 511 characters, enough for the part that is compared.
bool RecordNote(LogType, const char* format, va_list args)
{
    char text[512];
    va_list copy;
    // Formatting uses up the list it reads. Working on a copy leaves args readable for a caller
    // that formats the same entry again.
    va_copy(copy, args);
    std::vsnprintf(text, sizeof text, format, copy);
    va_end(copy);
    if (std::string(text).rfind("GameCenter: ", 0) == 0)
        Notes().push_back(text);
    return true;
}

// Each call makes a new object. Friends, descriptions and boards are read from the class's
// statics, so it does not matter which object a request was made on.
GameCenterPlatform* Platform()
{
    return Kelto::New<GameCenterPlatform>();
}

// The version is one of the options handed to Start, so a run has to choose it before its player
// exists.
ScreenHarness& StartOn(const char* systemVersion)
{
    ScreenHarnessOptions options;
    options.device.systemVersion = systemVersion;
    return ScreenHarness::Start(options);
}

// --- Without the framework: records, classes and unauthenticated requests ---

int RunRecordsAndUnsupportedPlatform()
{
    // 6.0 is above the 4.1 limit that RunAnOldSystem tests, so the refusals below come from the
    // absent framework and not from the version.
    ScreenHarness& harness = StartOn("6.0");

    struct ScoreCase
    {
        int32_t high, low;
        int64_t value;
    };
    // The low half has to be joined as unsigned. High 1 and low 5 give 4294967296 + 5 =
    // 4294967301; high 0 and low 0x80000000 give 2147483648, where a sign-extended low half would
    // make the result negative. Both halves at -1 give -1.
    for (const ScoreCase& c : {ScoreCase{1, 5, (int64_t{1} << 32) + 5},
                               ScoreCase{0, static_cast<int32_t>(0x80000000u), int64_t{1} << 31},
                               ScoreCase{-1, -1, -1}})
    {
        GcScoreData data{};
        data.m_ValueHigh = c.high;
        data.m_ValueLow = c.low;
        data.m_Date = 86400;
        data.m_Category = Kelto::Str("board");
        Impl::Score* score = data.ToScore();
        harness.Check(score->get_value() == c.value, ("score halves " + std::to_string(c.high) + " " +
                                                      std::to_string(c.low)).c_str());
        // 86400 is 24 * 60 * 60, exactly one day after the start of 1970. Hour and minute are
        // checked too, so an added time zone offset would show.
        const System::DateTime date = score->get_date();
        harness.Check(date.get_Year() == 1970 && date.get_Month() == 1 && date.get_Day() == 2 && date.get_Hour() == 0 &&
                          date.get_Minute() == 0,
                      "86400 seconds is 1970-01-02 00:00");
    }
    // 2 and -1 are there because a plain test for non-zero would take them for friends.
    for (const int32_t isFriend : {0, 1, 2, -1})
    {
        GcUserProfileData data{};
        data.userName = Kelto::Str("Ada");
        data.userID = Kelto::Str("G:1");
        data.isFriend = isFriend;
        harness.Check(data.ToUserProfile()->get_isFriend() == (isFriend == 1),
                      ("only 1 is a friend: " + std::to_string(isFriend)).c_str());
    }
    {
        GcUserProfileData data{};
        data.userName = Kelto::Str("Ada");
        // Two slots, so index 2 is the first one past the end and index 1, stored further down, is
        // the last valid one.
        auto* profiles = Kelto::Array<UserProfile*>::New(2);
        data.AddToArray(profiles, 2);
        data.AddToArray(profiles, -1);
        harness.Check((*profiles)[0].Get() == nullptr && (*profiles)[1].Get() == nullptr,
                      "an index outside the array changes nothing");
        data.AddToArray(profiles, 1);
        harness.Check((*profiles)[1].Get() != nullptr && (*profiles)[1]->get_userName()->ToUTF8() == "Ada",
                      "an index inside is stored");
    }
    Impl::Score* placeholder = Kelto::New<Impl::Score>(Kelto::Str("board"), int64_t{7});
    harness.Check(placeholder->get_userID()->ToUTF8() == UserProfile::kPlaceholderID && placeholder->get_rank() == -1,
                  "a score of a board and a value has the placeholder user and rank -1");
    // Only the start of the text is compared, so what follows the user is left open. The text
    // itself is the failure message, which shows the difference at once.
    harness.Check(placeholder->ToString()->ToUTF8().rfind("rank: -1 - value: 7 - leaderboardID: board - userID: 0", 0) == 0,
                  placeholder->ToString()->ToUTF8().c_str());

    // Unsupported here: nothing signs in, names are empty.
    GameCenterPlatform* platform = Platform();
    Impl::LocalUser* user = platform->get_localUser();
    harness.Check(user->get_id()->ToUTF8() == UserProfile::kPlaceholderID && !user->get_authenticated() &&
                      user->get_friends()->m_Length == 0,
                  "before authentication the local user is the placeholder, signed out, without friends");
    // No frame runs between this call and the check, so the answer has to come from inside the
    // call. The same holds for the achievements and the score below.
    platform->Authenticate(user, Heard("authenticated"));
    harness.Check(Events().Find("authenticated false") >= 0, "authentication answers false at once");
    harness.Check(GameCenterPlatform::Internal_UserName()->ToUTF8().empty() &&
                      GameCenterPlatform::Internal_UserID()->ToUTF8().empty(),
                  "names are empty");
    platform->LoadAchievements(HeardCount<Impl::Achievement>("achievements"));
    harness.Check(Events().Find("achievements 0") >= 0, "unauthenticated achievements are an empty array at once");
    platform->ReportScore(10, Kelto::Str("board"), Heard("score"));
    harness.Check(Events().Find("score false") >= 0, "an unauthenticated score answers false at once");
    harness.Check(!platform->GetLoading(platform->CreateLeaderboard()), "a board never loaded is not loading");
    // A count of 0 shows that none of the answers above also left a trigger behind for a later
    // frame.
    harness.Check(::GameCenter::QueuedCallbackCount() == 0, "nothing was started");

    // What the bridge hands over, checked against the arrays it made.
    GameCenterPlatform::ClearFriends(2);
    // The address is kept to tell a reused array from a new one of the same length.
    Kelto::Array<UserProfile*>* friends = GameCenterPlatform::s_friends.Get();
    GcUserProfileData ada{};
    ada.userName = Kelto::Str("Ada");
    ada.userID = Kelto::Str("G:1");
    GameCenterPlatform::SetFriends(ada, 0);
    // A new array is made only when the length differs. With 2 again, Ada stays in slot 0, so old
    // profiles remain visible until SetFriends writes over them.
    GameCenterPlatform::ClearFriends(2);
    harness.Check(GameCenterPlatform::s_friends.Get() == friends && (*friends)[0].Get() != nullptr,
                  "clearing with the current length keeps the array and its profiles");
    // The three slots made here are also the "3 profiles" that the note about the profile image
    // counts further down.
    GameCenterPlatform::ClearFriends(3);
    harness.Check(GameCenterPlatform::s_friends.Get() != friends, "another length makes a new array");
    // With one slot, index 1 is already out of range.
    GameCenterPlatform::ClearAchievementDescriptions(1);
    GcAchievementDescriptionData description{};
    description.m_Identifier = Kelto::Str("first");
    // Out of range, a description raises the index error as the script
    // array would; its image is logged and dropped.
    bool raised = false;
    // The script exception reaches C++ as a ScriptThrow. Catching it here keeps the run going, and
    // As tells the index error from another exception, for which raised would stay false.
    try
    {
        GameCenterPlatform::SetAchievementDescription(description, 1);
    }
    catch (const Kelto::ScriptThrow& thrown)
    {
        raised = thrown.As<System::IndexOutOfRangeException>() != nullptr;
    }
    harness.Check(raised, "a description index out of range raises the index error");
    GameCenterPlatform::SetAchievementDescriptionImage(nullptr, 5);
    // Slot 0 being null covers both calls: the description that raised was not stored elsewhere in
    // the cache, and the image for index 5 made no entry.
    harness.Check((*GameCenterPlatform::s_adCache)[0].Get() == nullptr,
                  "a description index out of range changes nothing");
    // A profile image out of range is told in two notes.
    FlushLogWriter();
    // The flush before this keeps earlier entries, such as the one for the description image, out
    // of Notes(). The flush after the call lets both notes arrive before the handler is taken
    // away.
    SetLogEntryHandler(&RecordNote);
    GameCenterPlatform::SetFriendImage(nullptr, 7);
    FlushLogWriter();
    SetLogEntryHandler(nullptr);
    // The size is tested first, so Notes()[0] is not read when nothing was noted.
    harness.Check(Notes().size() == 2 && Notes()[0].find("profile image index 7 out of range of 3 profiles") !=
                                             std::string::npos,
                  "a profile image index out of range logs both notes");
    // The cache had one slot, so a length of 0 also shows that the old array was replaced and not
    // kept.
    GameCenterPlatform::ClearAchievementDescriptions(-4);
    harness.Check(GameCenterPlatform::s_adCache->m_Length == 0, "a negative count makes an empty cache");
    return harness.Finish();
}

// --- On the scripted kit ---

int RunRequestsOnTheScriptedKit()
{
    // Static because the kit is installed by its address and because the lambda asked, further
    // down, names it without capturing it.
    static GameKit::ScriptedKit kit;
    kit.alias = "Zed";
    kit.playerID = "G:100";
    kit.friendIDs = {"G:1", "G:2"};
    // G:3 is the one player who is not among the friends. Loading G:3 by id therefore cannot be
    // answered from the friends list.
    kit.players = {{"G:1", {"G:1", "Ada", false, std::nullopt}}, {"G:2", {"G:2", "Bo", false, std::nullopt}},
                   {"G:3", {"G:3", "Cy", true, std::nullopt}}};
    // The percentage of "sixty" is what the progress checks further down are measured against: 50
    // is below it and 100 above.
    kit.achievements = {{"sixty", 60, false, false, 100, false}, {"done", 100, true, false, 200, false}};
    kit.descriptions = {{"sixty", "Sixty", "got it", "not yet", false, 10, std::nullopt}};
    kit.scores = {{"board", 5000, 0, "5,000", "G:1", 1}, {"board", 4000, 0, "4,000", "G:2", 2}};
    // 77 and "Best" are set nowhere else in this run, so finding them on the board proves that
    // they came from the kit's answer.
    kit.maxRange = 77;
    kit.leaderboardTitle = "Best";
    // Installed before the harness starts, so the player finds the framework from its first frame
    // on.
    GameKit::InstallScriptedKit(&kit);
    ScreenHarness& harness = StartOn("6.0");
    GameCenterPlatform* platform = Platform();

    platform->LoadAchievements(HeardCount<Impl::Achievement>("early achievements"));
    harness.Check(Events().Find("early achievements 0") >= 0 && kit.Calls().empty(),
                  "before signing in achievements are empty at once and nothing is asked");

    // Unlike the refusal without a framework, a sign-in that succeeds goes through the queue:
    // nothing is heard before a frame has run.
    platform->Authenticate(nullptr, Heard("authenticated"));
    harness.Check(Events().Find("authenticated true") < 0, "a sign-in is answered in a later frame");
    harness.RunFrames(1);
    harness.Check(Events().Find("authenticated true") >= 0, "signed in");
    harness.Check(platform->get_localUser()->get_userName()->ToUTF8() == "Zed" &&
                      platform->get_localUser()->get_id()->ToUTF8() == "G:100",
                  "the local user is filled");
    Events().Clear();
    // No frame runs before the check, so this answer cannot have come from the queue.
    platform->Authenticate(nullptr, Heard("again"));
    harness.Check(Events().Find("again true") >= 0, "signed in already: true inside the call");

    // Five loads, five queued triggers, five frames in a row.
    Leaderboard* board = platform->CreateLeaderboard();
    board->set_id(Kelto::Str("board"));
    // The order of these five calls is the order of the expected frames. If the friends are
    // answered in frame n, the users come in n + 1, the descriptions in n + 2, the score in n + 3
    // and the board in n + 4.
    platform->LoadFriends(nullptr, Heard("friends"));
    auto* ids = Kelto::Array<System::String*>::New(1);
    (*ids)[0] = Kelto::Str("G:3");
    platform->LoadUsers(ids, HeardCount<UserProfile>("users"));
    platform->LoadAchievementDescriptions(HeardCount<Impl::AchievementDescription>("descriptions"));
    platform->ReportScore(123, Kelto::Str("board"), Heard("score"));
    platform->LoadScores(static_cast<ILeaderboard*>(board), Heard("leaderboard"));
    // The kit's handlers have already run inside the calls; only the step into the scripts'
    // callbacks is still waiting.
    harness.Check(::GameCenter::QueuedCallbackCount() == 5, "five triggers queued");
    harness.RunFrames(6);
    const int32_t first = FrameOf("friends true");
    // The test for first > 0 also rejects the -1 of a missing line, which could otherwise pass as
    // the neighbour of frame 0.
    harness.Check(first > 0 && FrameOf("users 1") == first + 1 && FrameOf("descriptions 1") == first + 2 &&
                      FrameOf("score true") == first + 3 && FrameOf("leaderboard true") == first + 4,
                  "the triggers reach the scripts in five consecutive frames, in order");
    harness.Check(platform->get_localUser()->get_friends()->m_Length == 2 &&
                      (*platform->get_localUser()->get_friends())[1]->get_userName()->ToUTF8() == "Bo",
                  "the friends reach the local user");
    harness.Check(board->get_scores()->m_Length == 2 && board->get_maxRange() == 77 &&
                      board->get_title()->ToUTF8() == "Best",
                  "the board is filled");

    // Two overlapping requests of one kind both answer the later callback.
    Events().Clear();
    // There is one callback for each kind of request, not one for each request. The second call
    // replaces the first callback before either trigger is executed, so "later" is heard twice and
    // "earlier" not at all.
    platform->ReportScore(1, Kelto::Str("board"), Heard("earlier"));
    platform->ReportScore(2, Kelto::Str("board"), Heard("later"));
    harness.RunFrames(3);
    harness.Check(Events().CountOf("later true") == 2 && Events().CountOf("earlier true") == 0,
                  "both answers go to the later callback");

    // A category asks for the first score of all time; a user filter for the first ten of everyone.
    platform->LoadScores(Kelto::Str("board"), HeardCount<Impl::Score>("category"));
    harness.Check(Events().Find("category 2") >= 0, "scores by category are answered directly");
    Leaderboard* filtered = platform->CreateLeaderboard();
    filtered->set_id(Kelto::Str("board"));
    // The range (5, 3) and FriendsOnly are set to show that they are ignored: with a user filter
    // the kit is asked for 1 to 10 and everyone.
    filtered->set_range(Range(5, 3));
    filtered->set_userScope(UserScope::FriendsOnly);
    filtered->SetUserFilter(ids);
    platform->LoadScores(static_cast<ILeaderboard*>(filtered), Heard("filtered"));
    // Looks for an exact line among all calls since the kit was made, as the list is not cleared.
    // A check that something was not asked therefore covers the whole run so far.
    auto asked = [](const std::string& line) {
        for (const std::string& c : kit.Calls())
            if (c == line)
                return true;
        return false;
    };
    harness.Check(asked("scores board range 1 1 players 0 time 2"), "a category asks range (1, 1), all time");
    harness.Check(asked("scores board range 1 10 players 0 time 2 G:3"), "a user filter asks (1, 10), global");

    // Two loads of one board: the older one answers GetLoading.
    kit.handlers = GameKit::HandlerThread::Held;
    Leaderboard* twice = platform->CreateLeaderboard();
    platform->LoadScores(static_cast<ILeaderboard*>(twice), Heard("twice"));
    platform->LoadScores(static_cast<ILeaderboard*>(twice), Heard("twice"));
    // The four are board, filtered and twice two times. Finished loads keep their entries, and the
    // load by category makes none.
    harness.Check(GameCenterPlatform::m_GcBoards->get_Count() == 4, "each load is an entry of its own");
    kit.RunHeld(1);
    // The second load is still held here, yet the answer is false: the first entry found for the
    // board decides, and that one is finished.
    harness.Check(!platform->GetLoading(twice), "the older load answers: done");
    kit.RunHeld(1);
    kit.handlers = GameKit::HandlerThread::Caller;
    // Filtered's trigger has been waiting since no frame ran after it, and the two loads of twice
    // add theirs. All three must be gone before the steps below, which give each answer a single
    // frame.
    harness.RunFrames(3);

    // Progress against the cache.
    platform->LoadAchievements(HeardCount<Impl::Achievement>("achievements"));
    Events().Clear();
    platform->ReportProgress(Kelto::Str("sixty"), 50, Heard("fifty"));
    harness.RunFrames(1);
    harness.Check(Events().Find("fifty false") >= 0 && !asked("report achievement sixty 50"),
                  "50 % of an achievement at 60 % is not reported and answers false");
    // 100 is above the cached 60, so it goes out. Reading the last of the kit's calls shows that
    // this request was sent and not just answered.
    platform->ReportProgress(Kelto::Str("sixty"), 100, Heard("hundred"));
    harness.RunFrames(1);
    harness.Check(Events().Find("hundred true") >= 0 && kit.Calls().back() == "report achievement sixty 100",
                  "100 % is reported");
    // The reset reaches the kit but not the cache. The next report of 100 is compared with the
    // cached 100, is no progress and is answered false.
    GameCenterPlatform::ResetAllAchievements(Heard("reset"));
    harness.RunFrames(1);
    platform->ReportProgress(Kelto::Str("sixty"), 100, Heard("after reset"));
    harness.RunFrames(1);
    harness.Check(Events().Find("reset true") >= 0 && Events().Find("after reset false") >= 0,
                  "after a reset the cache still holds 100 %: nothing is reported");
    // Loading replaces the cached 100, so the same report counts as progress again.
    platform->LoadAchievements(HeardCount<Impl::Achievement>("reloaded"));
    platform->ReportProgress(Kelto::Str("sixty"), 100, Heard("reloaded progress"));
    harness.RunFrames(1);
    harness.Check(Events().Find("reloaded progress true") >= 0, "once reloaded it is reported");

    // A failed query answers false and leaves the board's scores.
    kit.scoresError = "offline";
    // The address is compared after the failure: the board must hold the very same array, not an
    // equal or an empty one.
    Kelto::Array<Impl::Score*>* kept = board->get_scores();
    platform->LoadScores(static_cast<ILeaderboard*>(board), Heard("failed board"));
    harness.RunFrames(1);
    harness.Check(Events().Find("failed board false") >= 0 && board->get_scores() == kept,
                  "a failed query answers false and keeps the scores");
    kit.scoresError.reset();

    // Handlers on a worker thread: direct answers there, attached; triggers on the main thread.
    kit.handlers = GameKit::HandlerThread::Worker;
    // These three are static so that the lambdas below can use them without a capture.
    static std::thread::id main = std::this_thread::get_id();
    static bool directOnWorker = false;
    static bool triggerOnMain = false;
    // A direct answer runs on whichever thread the kit's handler is on. Script callbacks of this
    // kind must not count on the main thread.
    platform->LoadAchievements(AchievementsCallback::FromLambda([](Kelto::Array<Impl::Achievement*>* items) {
        directOnWorker = std::this_thread::get_id() != main && items->m_Length == 1 &&
                         (*items)[0]->get_id()->ToUTF8() == "sixty";
    }));
    // Descriptions take the way through the queue, so although the handler runs on the worker the
    // callback is executed by a frame.
    platform->LoadAchievementDescriptions(DescriptionsCallback::FromLambda([](Kelto::Array<Impl::AchievementDescription*>* items) {
        triggerOnMain = std::this_thread::get_id() == main && items->m_Length == 1;
    }));
    harness.RunFrames(2);
    harness.Check(directOnWorker, "a direct answer runs on the worker, attached");
    harness.Check(triggerOnMain, "the load's trigger runs on the main thread");
    kit.handlers = GameKit::HandlerThread::Caller;
    return harness.Finish();
}

// Below system 4.1 Game Center is unsupported, whatever the framework.
int RunAnOldSystem()
{
    // The kit is installed and could sign in, so a refusal here can only come from the system
    // version.
    static GameKit::ScriptedKit kit;
    kit.alias = "Zed";
    kit.playerID = "G:100";
    GameKit::InstallScriptedKit(&kit);
    ScreenHarness& harness = StartOn("4.0");
    GameCenterPlatform* platform = Platform();
    // No frame runs before the check: the refusal has to come from inside the call.
    platform->Authenticate(nullptr, Heard("authenticated"));
    harness.Check(Events().Find("authenticated false") >= 0, "authentication answers false at once");
    harness.Check(GameCenterPlatform::Internal_UserName()->ToUTF8().empty() && !GameCenterPlatform::Internal_Authenticated(),
                  "no name, never signed in");
    // Even a question whose answer is thrown away would show in this list.
    harness.Check(kit.Calls().empty(), "the framework is not asked");
    return harness.Finish();
}
}  // namespace

TEST(GameCenter, RecordsBecomeClassesAndUnauthenticatedRequestsAnswerAtOnce)
{
    // The thread-safe style runs the test binary again for the child instead of only forking it.
    // The run thus has a process and statics of its own, and its exit status, the result of
    // Finish, is what is checked.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunRecordsAndUnsupportedPlatform()), ::testing::ExitedWithCode(0), "");
}

TEST(GameCenter, TheScriptedKitsAnswersReachTheCallbacksQueuedOnesOneAFrame)
{
    // The kit, the queue and the cached arrays are all static, so a process of its own keeps this
    // run from meeting what another left behind.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunRequestsOnTheScriptedKit()), ::testing::ExitedWithCode(0), "");
}

TEST(GameCenter, BelowSystem41NothingSignsIn)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunAnOldSystem()), ::testing::ExitedWithCode(0), "");
}
