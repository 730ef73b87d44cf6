// Our stand-in for the platform's Game Center framework: the local player,
// other players, achievements and their descriptions, scores and
// leaderboard queries, and the two system screens, with exactly the calls
// the engine's Game Center bridge makes. The framework is not on this
// machine: loading it from its bundle path finds nothing unless a scripted
// kit is installed, whose answers a test sets. A scripted kit runs each
// completion handler on the calling thread, or on a worker thread that the
// call waits for (as the platform's handlers may run off the main thread).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace GameKit
{
// A failed operation's description; none when it succeeded.
using Error = std::optional<std::string>;
// A picture's PNG bytes; none when the player or achievement has none.
using Image = std::optional<std::string>;

struct Player
{
    std::string playerID;
    std::string alias;
    bool isFriend = false;
    Image photo;
};

struct Achievement
{
    std::string identifier;
    double percentComplete = 0;
    bool completed = false;
    bool hidden = false;
    double lastReportedDate = 0;  // seconds since 1970-01-01 00:00 UTC
    bool showsCompletionBanner = false;
};

struct AchievementDescription
{
    std::string identifier;
    std::string title;
    std::string achievedDescription;
    std::string unachievedDescription;
    bool hidden = false;
    int32_t maximumPoints = 0;
    Image image;
};

struct Score
{
    std::string category;
    int64_t value = 0;
    double date = 0;  // seconds since 1970-01-01 00:00 UTC
    std::string formattedValue;
    std::string playerID;
    int32_t rank = 0;
};

// A leaderboard query: its players (none: all), what it asks, and what the
// last load answered besides the scores.
struct Leaderboard
{
    std::vector<std::string> playerIDs;
    std::string category;
    int32_t timeScope = 2;
    int32_t playerScope = 0;
    int32_t rangeLocation = 1;
    int32_t rangeLength = 10;
    bool isLoading = false;
    uint32_t maxRange = 0;
    std::string title;
    std::optional<Score> localPlayerScore;
};

enum class HandlerThread
{
    Caller,
    Worker,
    // Held until RunHeld, as an answer still on its way.
    Held,
};

// The framework's calls, answered from what a test set.
class ScriptedKit
{
public:
    // The local player.
    bool authenticated = false;
    bool underage = false;
    std::string alias;
    std::string playerID;
    Image photo;
    // What authenticating makes of the player: signed in or not.
    bool authenticationSucceeds = true;
    std::vector<std::string> friendIDs;
    Error friendsError;
    // Every player the service knows, by identifier.
    std::map<std::string, Player> players;
    Error playersError;
    std::vector<Achievement> achievements;
    Error achievementsError;
    std::vector<AchievementDescription> descriptions;
    Error descriptionsError;
    Error reportError;
    Error resetError;
    std::vector<Score> scores;
    uint32_t maxRange = 0;
    std::string leaderboardTitle;
    std::optional<Score> localPlayerScore;
    Error scoresError;
    HandlerThread handlers = HandlerThread::Caller;

    // What the kit was asked, one line a call ("report achievement a 100"),
    // in order.
    std::vector<std::string> Calls() const;

    void Authenticate(std::function<void(Error)> completion);
    void LoadPhoto(const std::string& playerID, int32_t size, std::function<void(Image, Error)> completion);
    void LoadFriends(std::function<void(std::vector<std::string>, Error)> completion);
    void LoadPlayers(const std::vector<std::string>& identifiers,
                     std::function<void(std::vector<Player>, Error)> completion);
    void LoadAchievements(std::function<void(std::vector<Achievement>, Error)> completion);
    void LoadAchievementDescriptions(std::function<void(std::vector<AchievementDescription>, Error)> completion);
    void LoadDescriptionImage(const std::string& identifier, std::function<void(Image, Error)> completion);
    void ReportAchievement(const Achievement& achievement, std::function<void(Error)> completion);
    void ResetAchievements(std::function<void(Error)> completion);
    void ReportScore(const Score& score, std::function<void(Error)> completion);
    // Fills the query's answer (maximum range, title, the local player's
    // score) and gives the scores of its range, or of its players.
    void LoadScores(Leaderboard& query, std::function<void(std::vector<Score>, Error)> completion);
    // The system screens: shown until DismissScreen.
    void PresentAchievements(std::function<void()> finished);
    void PresentLeaderboard(const std::string& category, int32_t timeScope, std::function<void()> finished);
    bool DismissScreen();
    // Runs the oldest held completion handlers, up to count, on this thread;
    // the number run.
    int RunHeld(int count);

private:
    void Called(std::string line);
    void Run(std::function<void()> handler);

    mutable std::mutex m_Mutex;
    std::vector<std::string> m_Calls;
    std::function<void()> m_Finished;
    std::vector<std::function<void()>> m_Held;
};

// The framework at its bundle path, null when it is not there: the kit a
// test installed, none in the product.
ScriptedKit* LoadFramework(const char* bundlePath);
void InstallScriptedKit(ScriptedKit* kit);
}  // namespace GameKit
