/*
 * Script calls for sign-in, friends, users, achievements, scores and leaderboards are passed on to
 * the GameKit layer, and its answers go back to script methods found by name. Each call first
 * checks that the framework was loaded and, if not, answers at once with a failure or empty
 * result, or does nothing for the screens. Completion handlers attach their thread to the script
 * runtime, turn the results into fixed-layout records and either invoke the script method on the
 * spot or queue it. ExecuteGameCenterCallbacks takes one queued call per run. The achievement
 * cache and the queue are shared between threads, each under its own mutex. GcLocalUser has to be
 * constructed before handlers run, because its constructor stores the domain they attach to.
 */
#include "PlatformDependent/iPhonePlayer/GameCenter/GameCenter.h"

#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Native/GameKit/GameKit.h"
#include "Platform/Native/UIKit/UIKit.h"
#include "Runtime/Allocator/AllocatorLabels.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Graphics/ImageFiles/ImageConversion.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/KeltoBridge/DelayedInvoke.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"
#include "Runtime/Scripting/Scripting.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/LogAssert.h"

namespace GameCenter
{
namespace
{
constexpr const char* kAssembly = "LudraEngine.dll";
constexpr const char* kNamespace = "LudraEngine.SocialPlatforms.GameCenter";
constexpr const char* kFrameworkPath = "/System/Library/Frameworks/GameKit.framework";
// Texture format 5: 32-bit ARGB, as the pictures are loaded.
constexpr int kImageFormat = 5;
constexpr int kEmptyImageSide = 76;

// The records in the script runtime's layout (the value types of
// GameCenterPlatform's interface); each array is checked against the
// runtime's element size before it is filled.
struct UserProfileRecord
{
    ScriptingString* userName;
    ScriptingString* userID;
    // With 8-byte pointers this sits at offset 16 and four bytes of padding follow, so image
    // starts at 24 and the record takes 32 bytes. Reordering or resizing a field shifts what the
    // scripts read.
    int32_t isFriend;
    ScriptingObject* image;
};
// Handed over one at a time with its index. The image stays null here and follows later through
// SetAchievementDescriptionImage.
struct DescriptionRecord
{
    ScriptingString* identifier;
    ScriptingString* title;
    ScriptingObject* image;
    ScriptingString* achievedDescription;
    ScriptingString* unachievedDescription;
    int32_t hidden;
    int32_t points;
};
// With 8-byte pointers the fields add up to 28 bytes and the double's alignment rounds that to 32,
// which is the element size RecordArray then expects from the runtime.
struct AchievementRecord
{
    ScriptingString* identifier;
    double percentCompleted;
    int32_t completed;
    int32_t hidden;
    int32_t lastReportedDate;
};
struct ScoreRecord
{
    ScriptingString* category;
    // Two halves of one 64-bit score. Putting it together again takes the high half shifted up by
    // 32 bits, joined with the low half read as unsigned.
    int32_t valueLow;
    int32_t valueHigh;
    int32_t date;
    ScriptingString* formattedValue;
    ScriptingString* playerID;
    int32_t rank;
};

// Null until InitGCClasses has loaded the framework, and for good if that failed. Code that uses
// it directly relies on an earlier Kit() or m_Supported check.
GameKit::ScriptedKit* gKit = nullptr;
bool gClassesLookedUp = false;
// Set by the GcLocalUser constructor and used by every ScopedThreadAttach here.
ScriptingDomain* gDomain = nullptr;

struct QueuedCallback
{
    std::string method;
    int32_t argument = kNoArgument;
};
// Guards s_callbackQueue, which handlers fill from their own threads while the player loop empties
// it.
Mutex s_callbackQueueMutex;
std::deque<QueuedCallback> s_callbackQueue;

// The achievement cache: absent until the first load or report builds it.
std::mutex gCacheMutex;
// An empty map differs from no map: a player without achievements still gets a built cache, so
// later reports do not load the list again.
std::optional<std::map<std::string, GameKit::Achievement>> gAchievementCache;

// These two flags are true from the moment a screen is presented until its finish handler runs,
// and a second request in between is ignored.
bool gAchievementScreen = false;
bool gLeaderboardScreen = false;

// Used with 4.1 for support as a whole and with 5.0 for player photos and completion banners.
bool SystemAtLeast(float version)
{
    return UIDevice::CurrentDevice().SystemVersionNumber() >= version;
}

// Looks the framework up on first use, so a caller only has to compare the result with null.
GameKit::ScriptedKit* Kit()
{
    InitGCClasses();
    return gKit;
}

ScriptingClass* PlatformClass()
{
    // Looked up on the first call and kept. Invoke asks for it only after attaching, so the lookup
    // runs on a thread the runtime knows.
    static ScriptingClass* const klass = scripting_class_from_fullname(kAssembly, kNamespace, "GameCenterPlatform");
    return klass;
}

ScriptingString* Text(const std::string& text)
{
    return scripting_string_new(text);
}

int32_t Seconds(double since1970)
{
    // The fraction is cut off, so 1300000000.9 becomes 1300000000. The input has to fit a signed
    // 32-bit number, at most 2147483647.
    return static_cast<int32_t>(since1970);
}

// Calls a static method of GameCenterPlatform (or a method of `target`) on
// this thread, attached to the runtime when it is not the main thread.
template <class Add>
void Invoke(ScriptingObject* target, const char* method, Add add)
{
    // Has to come first: the class lookup, the argument building in add and the call itself all
    // use the script runtime.
    ScopedThreadAttach attach(gDomain);
    if (!attach.Attached())
        return;
    // With a target the method is looked up on that object's own class, which is how the
    // leaderboard setters are reached. Without one it is a static method of GameCenterPlatform.
    ScriptingClass* klass = target != nullptr ? scripting_object_get_class(target) : PlatformClass();
    ScriptingInvocation invocation(klass, method);
    // Methods are found by name at run time, so a renamed script method shows up as this logged
    // error and the call is dropped.
    if (invocation.method.method == nullptr)
    {
        // Appended, not concatenated: GCC 12's bounds warning at -O2 misreads
        // the buffer of a concatenation that starts from a temporary.
        std::string message = "GameCenter: no script method ";
        message += method;
        return ErrorString(message);
    }
    invocation.object = target;
    // The order in which add appends arguments must match the parameter order of the script
    // method.
    add(invocation.arguments);
    // The exception ends with this function. Callers are not told that a script method threw, and
    // they go on with their next call.
    ScriptingException* exception = nullptr;
    invocation.Invoke(&exception, true);
}

void Direct(const char* method, int32_t argument)
{
    Invoke(nullptr, method, [argument](ScriptingArguments& a) { a.AddInt(argument); });
}

template <class Record>
void DirectRecord(const char* method, Record record, int32_t index)
{
    // Capturing by reference is enough because Invoke finishes before this function returns, so
    // record outlives the use of its address.
    Invoke(nullptr, method, [&](ScriptingArguments& a) {
        a.AddStruct(&record);
        a.AddInt(index);
    });
}

// The index names the slot of a record sent earlier, so pictures may arrive in any order.
void DirectObject(const char* method, ScriptingObject* object, int32_t index)
{
    Invoke(nullptr, method, [&](ScriptingArguments& a) {
        a.AddObject(object);
        a.AddInt(index);
    });
}

template <class Record>
ScriptingArray* RecordArray(const char* className, const std::vector<Record>& records)
{
    ScriptingClass* klass = scripting_class_from_fullname(kAssembly, kNamespace, className);
    // The copy below steps by sizeof(Record). If the runtime's elements were 24 bytes and the
    // record 32, each copy would spill into the next element, so a mismatch returns null and the
    // caller passes that null on to the script.
    if (klass == nullptr || scripting_class_array_element_size(klass) != int(sizeof(Record)))
    {
        std::string message = "GameCenter: the record ";
        message += className;
        message += " is not in the bridge's layout";
        ErrorString(message);
        return nullptr;
    }
    ScriptingArray* array = scripting_array_new(klass, sizeof(Record), records.size());
    // An empty array has no element 0 whose address could be taken for the range marking below.
    if (records.empty())
        return array;
    for (size_t i = 0; i < records.size(); ++i)
        std::memcpy(scripting_array_element_ptr(array, i, sizeof(Record)), &records[i], sizeof(Record));
    // The records' texts were copied in behind the barrier's back.
    Kelto::MarkRangeChanged(scripting_array_element_ptr(array, 0, sizeof(Record)), records.size() * sizeof(Record));
    return array;
}

void DirectArray(const char* method, ScriptingArray* array)
{
    Invoke(nullptr, method, [array](ScriptingArguments& a) { a.AddArray(array); });
}

// A texture of the picture, or the empty 76 x 76 one when there is none.
ScriptingObject* TextureOf(const GameKit::Image& png)
{
    // Photo handlers call this before any Invoke has attached their thread, so it attaches for
    // itself.
    ScopedThreadAttach attach(gDomain);
    auto* texture =
        static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    texture->Reset();
    // The empty size is set up before any loading, so the texture is usable even when no picture
    // bytes follow.
    texture->InitTexture(kEmptyImageSide, kEmptyImageSide, kImageFormat, 0, 1, 0);
    // A missing picture and one of zero length are treated alike.
    if (png && !png->empty())
        LoadMemoryBufferIntoTexture(*texture, png->data(), png->size(), 0, false);
    texture->AwakeFromLoad(kDefaultAwakeFromLoad);
    return Scripting::ScriptingWrapperFor(texture);
}

UserProfileRecord ProfileRecord(const GameKit::Player& player, bool isFriend)
{
    // From 5.0 on the image is null because LoadPlayers fetches the photo afterwards. Older
    // systems get no photo request, so the empty texture goes in right away.
    return {Text(player.alias), Text(player.playerID), isFriend ? 1 : 0,
            SystemAtLeast(5.0f) ? nullptr : TextureOf(std::nullopt)};
}

AchievementRecord Record(const GameKit::Achievement& a)
{
    return {Text(a.identifier), a.percentComplete, a.completed ? 1 : 0, a.hidden ? 1 : 0, Seconds(a.lastReportedDate)};
}

ScoreRecord Record(const GameKit::Score& s)
{
    // Made unsigned so that the split works on the plain bit pattern. A score of 5000000000 gives
    // low 705032704 and high 1, and a score of -1 gives -1 in both halves.
    const auto bits = static_cast<uint64_t>(s.value);
    return {Text(s.category),        static_cast<int32_t>(bits & 0xffffffffu), static_cast<int32_t>(bits >> 32),
            Seconds(s.date),         Text(s.formattedValue),                   Text(s.playerID),
            s.rank};
}

// Algorithm of the players' loads: the list, then the photos, then the trigger.
void LoadPlayers(const std::vector<std::string>& identifiers, bool friends)
{
    // The same steps serve friends and users, and only the script method names differ. They are
    // matched as text, so they must be spelled as in the script class.
    const char* const clear = friends ? "ClearFriends" : "ClearUsers";
    const char* const set = friends ? "SetFriends" : "SetUser";
    const char* const setImage = friends ? "SetFriendImage" : "SetUserImage";
    const auto trigger = [friends] {
        if (friends)
            TriggerCallbackOnMainThread("TriggerFriendsCallbackWrapper", 1);
        else
            TriggerCallbackOnMainThread("TriggerUsersCallbackWrapper");
    };
    // Nothing is cleared for an empty request, so the scripts keep the list they had and only hear
    // that the load is over.
    if (identifiers.empty())
        return trigger();
    gKit->LoadPlayers(identifiers, [=](std::vector<GameKit::Player> players, GameKit::Error error) {
        // The records' texts are script strings: made attached.
        ScopedThreadAttach attach(gDomain);
        // A failed or empty answer also leaves the earlier list alone.
        if (error || players.empty())
            return trigger();
        const auto count = static_cast<int32_t>(players.size());
        // The count goes ahead of the records, which then use the indices 0 to count - 1.
        Direct(clear, count);
        // In a friends load every player is marked as a friend, whatever the framework's own flag
        // says.
        for (int32_t i = 0; i < count; ++i)
            DirectRecord(set, ProfileRecord(players[size_t(i)], friends || players[size_t(i)].isFriend), i);
        if (!SystemAtLeast(5.0f))
            return trigger();
        // This load's own count of arrived photos: one count shared by all
        // loads would, with two loads on their way, fire one trigger early
        // and the other never.
        auto arrived = std::make_shared<int32_t>(0);
        // The handler copies what it needs, the trigger and the shared count included, because
        // this scope may be gone when the photo arrives.
        for (int32_t i = 0; i < count; ++i)
            gKit->LoadPhoto(players[size_t(i)].playerID, 0, [=](GameKit::Image photo, GameKit::Error) {
                DirectObject(setImage, TextureOf(photo), i);
                // With three players the trigger fires on the third arrival, whichever photo that
                // is. A failed photo counts too, as TextureOf turns it into the empty texture, so
                // one failure cannot hold back the trigger.
                if (++*arrived == count)
                    trigger();
            });
    });
}

void BuildCache(const std::vector<GameKit::Achievement>& achievements)
{
    // Built aside and moved in under the lock, which keeps the lock short and means a reader sees
    // either the old map or the complete new one. If an identifier occurs twice, the later entry
    // wins.
    std::map<std::string, GameKit::Achievement> cache;
    for (const GameKit::Achievement& a : achievements)
        cache[a.identifier] = a;
    std::lock_guard<std::mutex> lock(gCacheMutex);
    gAchievementCache = std::move(cache);
}

void QueueResult(const char* method, const GameKit::Error& error)
{
    // Scripts get 1 for success and 0 for failure; the error's text is not passed on.
    TriggerCallbackOnMainThread(method, error ? 0 : 1);
}

void ReportFromCache(const std::string& identifier, double percent)
{
    GameKit::Achievement report;
    {
        std::lock_guard<std::mutex> lock(gCacheMutex);
        // The cache must exist here. Both callers make sure of it, and since nothing resets the
        // cache once it is built, their check still holds when this lock is taken.
        auto& cache = *gAchievementCache;
        const auto found = cache.find(identifier);
        if (found != cache.end())
        {
            // Progress may only rise. With 40 cached, 40 and 30 are refused and 41 passes; at 100
            // everything is refused. The negated comparison also refuses a NaN. The queue's lock
            // is taken here inside the cache's lock, so no code may take them the other way round.
            if (found->second.percentComplete >= 100.0 || !(percent > found->second.percentComplete))
                return TriggerCallbackOnMainThread("ProgressCallbackWrapper", 0);
            // Raised before the framework answers, so a second report of the same percentage is
            // refused even while the first is on its way.
            found->second.percentComplete = percent;
            report = found->second;
        }
        else
        {
            printf_console("Looking for %s, cache count is %zu\n", identifier.c_str(), cache.size());
            // An achievement not in the cache is reported with any percentage, even 0, and is
            // stored so that the next report is measured against it.
            report.identifier = identifier;
            report.percentComplete = percent;
            if (SystemAtLeast(5.0f))
                report.showsCompletionBanner = GcAchievement::s_ShowBanner;
            cache[identifier] = report;
        }
    }
    // Works on a copy after the cache's lock is released, so other reports need not wait for the
    // framework.
    gKit->ReportAchievement(report, [](GameKit::Error error) { QueueResult("ProgressCallbackWrapper", error); });
}

void ScreenFinished(bool& shown)
{
    shown = false;
}
}  // namespace

bool InitGCClasses()
{
    if (!gClassesLookedUp)
    {
        // Set before the attempt, so a failed load is remembered and not tried again on each call.
        gClassesLookedUp = true;
        gKit = GameKit::LoadFramework(kFrameworkPath);
    }
    return gKit != nullptr;
}

// --- The local player ---

GcLocalUser& GcLocalUser::GetInstance()
{
    // Never deleted, so the handlers that captured this always find a living object.
    static GcLocalUser* const instance = new GcLocalUser();
    return *instance;
}

GcLocalUser::GcLocalUser()
{
    // Stored before anything else because no other code sets it and handler threads attach to it.
    gDomain = scripting_domain_get();
    // Decided once. When true, gKit is not null, which the other methods rely on when they test
    // only m_Supported.
    m_Supported = Kit() != nullptr && SystemAtLeast(4.1f);
}

void GcLocalUser::Authenticate()
{
    // The two answers known at once run the script callback before this method returns; those from
    // the framework go through the queue.
    if (!m_Supported)
        return Direct("AuthenticateCallbackWrapper", 0);
    if (gKit->authenticated)
        return Direct("AuthenticateCallbackWrapper", 1);
    gKit->Authenticate([this](GameKit::Error) {
        // The handler's error is ignored, and the player's state after the attempt decides the
        // answer.
        if (!gKit->authenticated)
            return TriggerCallbackOnMainThread("AuthenticateCallbackWrapper", 0);
        if (!SystemAtLeast(5.0f))
        {
            SetUserImage(TextureOf(std::nullopt));
            return TriggerCallbackOnMainThread("AuthenticateCallbackWrapper", 1);
        }
        gKit->LoadPhoto(gKit->playerID, 0, [this](GameKit::Image photo, GameKit::Error) {
            // The picture is cached before the callback is queued, so a script asking for it in
            // that callback finds it. A failed photo gives the empty texture and sign-in still
            // succeeds.
            SetUserImage(TextureOf(photo));
            TriggerCallbackOnMainThread("AuthenticateCallbackWrapper", 1);
        });
    });
}

bool GcLocalUser::GetAuthenticated() const
{
    return m_Supported && gKit->authenticated;
}

ScriptingString* GcLocalUser::GetUserName() const
{
    // Unsupported gives an empty string, not null.
    return Text(m_Supported ? gKit->alias : std::string());
}

ScriptingString* GcLocalUser::GetUserID() const
{
    return Text(m_Supported ? gKit->playerID : std::string());
}

bool GcLocalUser::GetIsUnderage() const
{
    return m_Supported && gKit->underage;
}

ScriptingObject* GcLocalUser::GetUserImage()
{
    // While signed out the cached picture is passed over, and each call replaces it with a new
    // empty one.
    if (GetAuthenticated() && m_Image != ScriptingGCHandle{})
        if (ScriptingObject* image = scripting_gchandle_get_target(m_Image))
            return image;
    ScriptingObject* empty = TextureOf(std::nullopt);
    SetUserImage(empty);
    return empty;
}

void GcLocalUser::SetUserImage(ScriptingObject* image)
{
    // The handle is what keeps the old picture's wrapper alive, so it is freed before being
    // overwritten.
    if (m_Image != ScriptingGCHandle{})
        scripting_gchandle_free(m_Image);
    m_Image = image != nullptr ? scripting_gchandle_new(image) : ScriptingGCHandle{};
}

void GcLocalUser::LoadFriends()
{
    if (!GetAuthenticated())
        return Direct("TriggerFriendsCallbackWrapper", 0);
    gKit->LoadFriends([](std::vector<std::string> identifiers, GameKit::Error error) {
        // A failed list keeps the friends the scripts have.
        if (error)
            return TriggerCallbackOnMainThread("TriggerFriendsCallbackWrapper", 1);
        LoadPlayers(identifiers, true);
    });
}

void GcLocalUser::LoadUsers(ScriptingArray* identifiers)
{
    std::vector<std::string> ids;
    // A null array counts as empty and null elements are skipped, so ids can be shorter than the
    // script's array.
    const int n = identifiers != nullptr ? GetScriptingArraySize(identifiers) : 0;
    for (int i = 0; i < n; ++i)
        if (ScriptingString* id = Scripting::GetScriptingArrayStringElementNoRefImpl(identifiers, i))
            ids.push_back(ICallString(id).AsUTF8());
    if (!m_Supported)
        return TriggerCallbackOnMainThread("TriggerUsersCallbackWrapper");
    LoadPlayers(ids, false);
}

// --- Achievements ---

namespace GcAchievement
{
bool s_ShowBanner = false;

void LoadAchievements()
{
    if (Kit() == nullptr)
        return DirectArray("AchievementCallbackWrapper", RecordArray<AchievementRecord>("GcAchievementData", {}));
    gKit->LoadAchievements([](std::vector<GameKit::Achievement> achievements, GameKit::Error error) {
        // The records' texts are script strings: made attached.
        ScopedThreadAttach attach(gDomain);
        // Stays empty after an error, so the scripts get an empty array instead of no answer, and
        // the cache is left as it was.
        std::vector<AchievementRecord> records;
        if (error)
            printf_console("Failed to load achievements %s\n", error->c_str());
        else
        {
            // Also gives later ReportProgress calls the percentages they compare against.
            BuildCache(achievements);
            for (size_t i = 0; i < achievements.size(); ++i)
            {
                const GameKit::Achievement& a = achievements[i];
                printf_console("Nr %d: %s - %d - %d\n", int(i), a.identifier.c_str(), a.completed ? 1 : 0,
                               Seconds(a.lastReportedDate));
                records.push_back(Record(a));
            }
        }
        DirectArray("AchievementCallbackWrapper", RecordArray("GcAchievementData", records));
    });
}

void ReportProgress(const char* identifier, double percent)
{
    if (Kit() == nullptr)
        return TriggerCallbackOnMainThread("ProgressCallbackWrapper", 0);
    // Copied because the load's handler may run after the caller's pointer has gone.
    const std::string id = identifier != nullptr ? identifier : "";
    bool cached = false;
    {
        std::lock_guard<std::mutex> lock(gCacheMutex);
        cached = gAchievementCache.has_value();
    }
    if (cached)
        return ReportFromCache(id, percent);
    // The first report needs the known percentages, so it loads the list first and reports from
    // the handler.
    gKit->LoadAchievements([id, percent](std::vector<GameKit::Achievement> achievements, GameKit::Error error) {
        // The caller hears of a failed first load instead of nothing.
        if (error)
            return TriggerCallbackOnMainThread("ProgressCallbackWrapper", 0);
        bool cached = false;
        {
            std::lock_guard<std::mutex> lock(gCacheMutex);
            cached = gAchievementCache.has_value();
        }
        // Another load may have built the cache in the meantime and reports may have raised
        // entries in it. Rebuilding from this older list would lose them.
        if (!cached)
            BuildCache(achievements);
        ReportFromCache(id, percent);
    });
}

void ResetAllAchievements()
{
    if (Kit() == nullptr)
        return TriggerCallbackOnMainThread("TriggerResetAchievementCallback", 0);
    gKit->ResetAchievements([](GameKit::Error error) { QueueResult("TriggerResetAchievementCallback", error); });
}

void ShowDefaultAchievementBanner(bool value)
{
    s_ShowBanner = value;
}
}  // namespace GcAchievement

namespace GcAchievementDescription
{
void LoadAchievementDescriptions()
{
    if (Kit() == nullptr)
    {
        // Both calls are queued, so the clearing runs before the trigger, one frame apart.
        TriggerCallbackOnMainThread("ClearAchievementDescriptions", 0);
        return TriggerCallbackOnMainThread("TriggerAchievementDescriptionCallback");
    }
    gKit->LoadAchievementDescriptions([](std::vector<GameKit::AchievementDescription> descriptions, GameKit::Error error) {
        // The records' texts are script strings: made attached.
        ScopedThreadAttach attach(gDomain);
        if (error)
        {
            printf_console("Failed to load achievement descriptions %s\n", error->c_str());
            TriggerCallbackOnMainThread("ClearAchievementDescriptions", 0);
            return TriggerCallbackOnMainThread("TriggerAchievementDescriptionCallback");
        }
        const auto count = static_cast<int32_t>(descriptions.size());
        Direct("ClearAchievementDescriptions", count);
        for (int32_t i = 0; i < count; ++i)
        {
            const GameKit::AchievementDescription& d = descriptions[size_t(i)];
            DirectRecord("SetAchievementDescription",
                         DescriptionRecord{Text(d.identifier), Text(d.title), nullptr, Text(d.achievedDescription),
                                           Text(d.unachievedDescription), d.hidden ? 1 : 0, d.maximumPoints},
                         i);
        }
        // Without descriptions there are no picture handlers to fire the trigger, so it is queued
        // here.
        if (count == 0)
            return TriggerCallbackOnMainThread("TriggerAchievementDescriptionCallback");
        // This load's own count: every arrival counts, pictures or errors.
        auto arrived = std::make_shared<int32_t>(0);
        for (int32_t i = 0; i < count; ++i)
            gKit->LoadDescriptionImage(descriptions[size_t(i)].identifier,
                                       [arrived, count, i](GameKit::Image image, GameKit::Error error) {
                                           // After an error the image stays the null that the
                                           // record carried.
                                           if (!error)
                                               DirectObject("SetAchievementDescriptionImage", TextureOf(image), i);
                                           if (++*arrived == count)
                                               TriggerCallbackOnMainThread("TriggerAchievementDescriptionCallback");
                                       });
    });
}

void ShowAchievementsUI()
{
    if (Kit() == nullptr || gAchievementScreen)
        return;
    // Set before presenting, so that the finish handler's reset comes after it.
    gAchievementScreen = true;
    gKit->PresentAchievements([] { ScreenFinished(gAchievementScreen); });
}
}  // namespace GcAchievementDescription

// --- Scores and leaderboards ---

void PerformLoadScores(GcLeaderboard* board, GameKit::Leaderboard* query)
{
    // Set before the request goes out, so the handler's reset is the last write even if the answer
    // comes at once.
    query->isLoading = true;
    gKit->LoadScores(*query, [board, query](std::vector<GameKit::Score> scores, GameKit::Error error) {
        // The records' texts are script strings: made attached.
        ScopedThreadAttach attach(gDomain);
        query->isLoading = false;
        std::vector<ScoreRecord> records;
        if (error)
            printf_console("Failed to load scores %s\n", error->c_str());
        else
            for (size_t i = 0; i < scores.size(); ++i)
            {
                const GameKit::Score& s = scores[i];
                printf_console("Nr %d: %s - %s - %d\n", int(i), s.playerID.c_str(), s.formattedValue.c_str(),
                               Seconds(s.date));
                records.push_back(Record(s));
            }
        // No board means the query was made by GcScore::LoadScores and belongs to this load, so it
        // is deleted here. A board's query stays with the board.
        if (board == nullptr)
        {
            DirectArray("ScoreLoaderCallbackWrapper", RecordArray("GcScoreData", records));
            delete query;
            return;
        }
        // Answered: the script object no longer needs keeping for the
        // query (this frame's stack holds it to the end of the answer).
        ScriptingObject* self =
            board->m_Self != ScriptingGCHandle{} ? scripting_gchandle_get_target(board->m_Self) : nullptr;
        board->ReleaseSelf();
        if (error || self == nullptr)
            return TriggerCallbackOnMainThread("LeaderboardCallbackWrapper", 0);
        ScriptingArray* array = RecordArray("GcScoreData", records);
        // The setters run directly and the trigger is queued last, so the script object is filled
        // by the time its callback runs.
        Invoke(self, "SetScores", [array](ScriptingArguments& a) { a.AddArray(array); });
        // Without a score of the local player SetLocalScore is not called at all.
        if (query->localPlayerScore)
        {
            ScoreRecord local = Record(*query->localPlayerScore);
            Invoke(self, "SetLocalScore", [&local](ScriptingArguments& a) { a.AddStruct(&local); });
        }
        const auto maxRange = static_cast<int32_t>(query->maxRange);
        Invoke(self, "SetMaxRange", [maxRange](ScriptingArguments& a) { a.AddInt(maxRange); });
        ScriptingString* title = Text(query->title);
        // A script string is itself an object, hence the cast to pass it as one.
        Invoke(self, "SetTitle", [title](ScriptingArguments& a) { a.AddObject(reinterpret_cast<ScriptingObject*>(title)); });
        TriggerCallbackOnMainThread("LeaderboardCallbackWrapper", 1);
    });
}

namespace GcScore
{
void ReportScore(int64_t value, const char* category)
{
    if (Kit() == nullptr)
        return TriggerCallbackOnMainThread("ScoreCallbackWrapper", 0);
    GameKit::Score score;
    score.category = category != nullptr ? category : "";
    score.value = value;
    gKit->ReportScore(score, [](GameKit::Error error) { QueueResult("ScoreCallbackWrapper", error); });
}

void LoadScores(const char* category)
{
    if (Kit() == nullptr)
        return DirectArray("ScoreLoaderCallbackWrapper", RecordArray<ScoreRecord>("GcScoreData", {}));
    // On the heap because the handler uses it after this function has returned, and the handler
    // deletes it.
    auto* query = new GameKit::Leaderboard();
    query->category = category != nullptr ? category : "";
    query->timeScope = 2;
    // Ranks count from 1, so location 1 with length 1 asks for the top entry alone.
    query->rangeLocation = 1;
    query->rangeLength = 1;
    PerformLoadScores(nullptr, query);
}
}  // namespace GcScore

GcLeaderboard::GcLeaderboard() = default;

GcLeaderboard* GcLeaderboard::Create(ScriptingObject* self, ScriptingArray* identifiers)
{
    auto* board = new GcLeaderboard();
    board->m_Query = new GameKit::Leaderboard();
    const int n = identifiers != nullptr ? GetScriptingArraySize(identifiers) : 0;
    for (int i = 0; i < n; ++i)
        if (ScriptingString* id = Scripting::GetScriptingArrayStringElementNoRefImpl(identifiers, i))
            board->m_Query->playerIDs.push_back(ICallString(id).AsUTF8());
    // Keeps the script object alive while the framework works. The handle is taken only here and
    // freed at the first answer, so a board delivers data for one load.
    board->m_Self = scripting_gchandle_new(self);
    return board;
}

GcLeaderboard::~GcLeaderboard()
{
    ReleaseSelf();
    delete m_Query;
}

void GcLeaderboard::ReleaseSelf()
{
    // The handle is reset after being freed, so the destructor may call this again after an answer
    // has already released it.
    if (m_Self != ScriptingGCHandle{})
        scripting_gchandle_free(m_Self);
    m_Self = ScriptingGCHandle{};
}

void GcLeaderboard::LoadScores(const char* category, int32_t from, int32_t count, int32_t playerScope,
                               int32_t timeScope)
{
    m_Query->category = category != nullptr ? category : "";
    m_Query->timeScope = timeScope;
    m_Query->playerScope = playerScope;
    m_Query->rangeLocation = from;
    m_Query->rangeLength = count;
    if (Kit() == nullptr)
    {
        // No answer comes: holding the script object for one kept it, and
        // this query with it, alive for good.
        ReleaseSelf();
        return TriggerCallbackOnMainThread("LeaderboardCallbackWrapper", 0);
    }
    // The handler keeps plain pointers to this board and its query, so both have to live until the
    // answer comes.
    PerformLoadScores(this, m_Query);
}

bool GcLeaderboard::Loading() const
{
    return m_Query != nullptr && m_Query->isLoading;
}

void GcLeaderboard::ShowLeaderboardUI()
{
    // An empty category with scope 2, the same time scope GcScore::LoadScores uses.
    ShowLeaderboardUI("", 2);
}

void GcLeaderboard::ShowLeaderboardUI(const char* category, int32_t timeScope)
{
    if (Kit() == nullptr || gLeaderboardScreen)
        return;
    gLeaderboardScreen = true;
    gKit->PresentLeaderboard(category != nullptr ? category : "", timeScope,
                             [] { ScreenFinished(gLeaderboardScreen); });
}

// --- The queue ---

void TriggerCallbackOnMainThread(const char* method, int32_t argument)
{
    Mutex::AutoLock lock(s_callbackQueueMutex);
    // The name is copied into a std::string, so the caller's pointer need not last until the
    // callback runs.
    s_callbackQueue.push_back({method, argument});
}

void ExecuteGameCenterCallbacks()
{
    // Taken out under the lock and run after it: a script method may queue,
    // or wait for a thread that queues, and holding the lock over it
    // deadlocked the second.
    QueuedCallback next;
    {
        Mutex::AutoLock lock(s_callbackQueueMutex);
        if (s_callbackQueue.empty())
            return;
        // One entry is taken per call, so three queued callbacks need three calls.
        next = std::move(s_callbackQueue.front());
        s_callbackQueue.pop_front();
    }
    // The marker value cannot be sent as a real argument: a callback queued with -1000 is invoked
    // with no argument.
    if (next.argument == kNoArgument)
        Invoke(nullptr, next.method.c_str(), [](ScriptingArguments&) {});
    else
        Direct(next.method.c_str(), next.argument);
}

int QueuedCallbackCount()
{
    // A snapshot: other threads may queue more as soon as the lock is released.
    Mutex::AutoLock lock(s_callbackQueueMutex);
    return static_cast<int>(s_callbackQueue.size());
}
}  // namespace GameCenter
