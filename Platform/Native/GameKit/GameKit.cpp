/*
 * Answers sign-in, friend, player, achievement and score requests from fields set beforehand, and
 * keeps a text log of what was asked. A request logs itself through Called, picks its answer from
 * those fields and hands the completion to Run, which calls it at once, calls it on a joined
 * worker thread or queues it for RunHeld. The two screen requests store their callback instead,
 * and DismissScreen fires it. InstallScriptedKit has to come before LoadFramework for that to
 * return a kit.
 */
#include "Platform/Native/GameKit/GameKit.h"

#include <thread>

namespace GameKit
{
namespace
{
ScriptedKit* gInstalled = nullptr;

// std::to_string writes six decimals, so the trailing zeros go first and then a bare point: 100
// becomes "100.000000", "100." and "100", while 12.5 stays "12.5".
std::string Number(double value)
{
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}
}  // namespace

ScriptedKit* LoadFramework(const char*)
{
    return gInstalled;
}

void InstallScriptedKit(ScriptedKit* kit)
{
    // Only the pointer is kept, so the caller owns the kit and must keep it alive while installed.
    // Null uninstalls it.
    gInstalled = kit;
}

std::vector<std::string> ScriptedKit::Calls() const
{
    // The lock covers the log alone. Callers get a copy, which later requests do not change.
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Calls;
}

void ScriptedKit::Called(std::string line)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Calls.push_back(std::move(line));
}

void ScriptedKit::Run(std::function<void()> handler)
{
    if (handlers == HandlerThread::Caller)
        return handler();
    if (handlers == HandlerThread::Held)
        return m_Held.push_back(std::move(handler));
    // Joining at once means the handler has finished when the request returns, so it runs off the
    // calling thread but never alongside it.
    std::thread worker(std::move(handler));
    worker.join();
}

int ScriptedKit::RunHeld(int count)
{
    int run = 0;
    while (run < count && !m_Held.empty())
    {
        // The handler leaves the queue before it runs, so it may make new requests that are held
        // in turn. Those count as well: with count 2 and one handler held, a request made by that
        // handler is answered in the same call.
        std::function<void()> next = std::move(m_Held.front());
        m_Held.erase(m_Held.begin());
        next();
        ++run;
    }
    return run;
}

void ScriptedKit::Authenticate(std::function<void(Error)> completion)
{
    Called("authenticate");
    // Set before the completion is run or held. The completion gets no error either way, so a
    // refused sign-in shows only in this flag.
    authenticated = authenticationSucceeds;
    Run([completion] { completion(std::nullopt); });
}

void ScriptedKit::LoadPhoto(const std::string& id, int32_t size, std::function<void(Image, Error)> completion)
{
    Called("photo " + id + " " + std::to_string(size));
    Image found;
    if (id == playerID)
        found = photo;
    else if (const auto p = players.find(id); p != players.end())
        found = p->second.photo;
    Run([completion, found] { completion(found, found ? Error() : Error("no photo")); });
}

void ScriptedKit::LoadFriends(std::function<void(std::vector<std::string>, Error)> completion)
{
    Called("friends");
    // The error and the list are read when the handler runs, so a held answer reflects the fields
    // as they are at RunHeld.
    Run([this, completion] { completion(friendsError ? std::vector<std::string>() : friendIDs, friendsError); });
}

void ScriptedKit::LoadPlayers(const std::vector<std::string>& identifiers,
                              std::function<void(std::vector<Player>, Error)> completion)
{
    std::string line = "players";
    std::vector<Player> found;
    for (const std::string& id : identifiers)
    {
        line += " " + id;
        // Unknown identifiers are left out, so the answer can be shorter than the request but
        // keeps its order.
        if (const auto p = players.find(id); p != players.end())
            found.push_back(p->second);
    }
    Called(line);
    Run([this, completion, found] { completion(playersError ? std::vector<Player>() : found, playersError); });
}

void ScriptedKit::LoadAchievements(std::function<void(std::vector<Achievement>, Error)> completion)
{
    Called("achievements");
    Run([this, completion] {
        completion(achievementsError ? std::vector<Achievement>() : achievements, achievementsError);
    });
}

void ScriptedKit::LoadAchievementDescriptions(
    std::function<void(std::vector<AchievementDescription>, Error)> completion)
{
    Called("descriptions");
    Run([this, completion] {
        completion(descriptionsError ? std::vector<AchievementDescription>() : descriptions, descriptionsError);
    });
}

void ScriptedKit::LoadDescriptionImage(const std::string& identifier, std::function<void(Image, Error)> completion)
{
    Called("description image " + identifier);
    Image found;
    // There is no early exit, so among descriptions with the same identifier the last one's image
    // is used.
    for (const AchievementDescription& d : descriptions)
        if (d.identifier == identifier)
            found = d.image;
    Run([completion, found] { completion(found, found ? Error() : Error("no image")); });
}

void ScriptedKit::ReportAchievement(const Achievement& achievement, std::function<void(Error)> completion)
{
    Called("report achievement " + achievement.identifier + " " + Number(achievement.percentComplete) +
           (achievement.showsCompletionBanner ? " banner" : ""));
    if (!reportError)
    {
        bool known = false;
        for (Achievement& a : achievements)
            if (a.identifier == achievement.identifier)
            {
                // For a known achievement only the percentage changes; its other fields keep their
                // values. An unknown one is added whole.
                a.percentComplete = achievement.percentComplete;
                known = true;
            }
        if (!known)
            achievements.push_back(achievement);
    }
    Run([this, completion] { completion(reportError); });
}

void ScriptedKit::ResetAchievements(std::function<void(Error)> completion)
{
    Called("reset achievements");
    if (!resetError)
        achievements.clear();
    Run([this, completion] { completion(resetError); });
}

void ScriptedKit::ReportScore(const Score& score, std::function<void(Error)> completion)
{
    Called("report score " + score.category + " " + std::to_string(score.value));
    Run([this, completion] { completion(reportError); });
}

void ScriptedKit::LoadScores(Leaderboard& query, std::function<void(std::vector<Score>, Error)> completion)
{
    std::string line = "scores " + query.category + " range " + std::to_string(query.rangeLocation) + " " +
                       std::to_string(query.rangeLength) + " players " + std::to_string(query.playerScope) + " time " +
                       std::to_string(query.timeScope);
    for (const std::string& id : query.playerIDs)
        line += " " + id;
    Called(line);
    if (!scoresError)
    {
        // The query is filled before the completion can run, and stays untouched when an error is
        // set.
        query.maxRange = maxRange;
        query.title = leaderboardTitle;
        query.localPlayerScore = localPlayerScore;
    }
    Run([this, completion] { completion(scoresError ? std::vector<Score>() : scores, scoresError); });
}

void ScriptedKit::PresentAchievements(std::function<void()> finished)
{
    Called("show achievements");
    m_Finished = std::move(finished);
}

void ScriptedKit::PresentLeaderboard(const std::string& category, int32_t timeScope, std::function<void()> finished)
{
    Called("show leaderboard " + (category.empty() ? std::string("all") : category) + " " + std::to_string(timeScope));
    m_Finished = std::move(finished);
}

bool ScriptedKit::DismissScreen()
{
    if (!m_Finished)
        return false;
    // Moved out and cleared before the call, so the callback may present another screen without
    // its new callback being wiped afterwards.
    std::function<void()> finished = std::move(m_Finished);
    m_Finished = nullptr;
    finished();
    return true;
}
}  // namespace GameKit
