/*
 * Applies the description lines of NetworkManager and NetworkView to live objects. Each setter
 * parses its text or checks its target's class, and returns false to refuse the line, before it
 * changes the object. Prefabs take two lines: AddPrefabGUID stores the GUID with no game object
 * and queues it, and SetPrefab later gives the oldest queued GUID its target. The queue is the
 * only state shared between setters.
 */
#include "tools/assetwriter/AssetWriter/NetworkDescription.h"

#include <charconv>
#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkModule.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Utilities/GUID.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"
#include "tools/assetwriter/AssetWriter/DescriptionLines.h"

namespace networkdescription
{
// Each manager's GUIDs still waiting for their "ref prefab" lines, in the
// order given, by the manager's instance (never reused in a process). The
// writer handles one description at a time on one thread.
std::deque<LudraGUID>& PendingPrefabs(const Object& manager)
{
    // Looking up a manager for the first time creates an empty queue, so SetPrefab can ask before
    // any GUID was given and simply finds nothing waiting.
    static std::map<int32_t, std::deque<LudraGUID>> pending;
    return pending[manager.GetInstanceID()];
}

// The engine's text form: eight digits a word in word order, each word's
// lowest four bits first; all zero is no GUID.
bool ParseGUID(const std::string& text, LudraGUID& out)
{
    if (text.size() != 32)
        return false;
    LudraGUID guid;
    for (int i = 0; i < 32; ++i)
    {
        const char* at = text.data() + i;
        uint32_t digit = 0;
        // Reading one character at a time makes any non-hex character fail on its own spot.
        if (std::from_chars(at, at + 1, digit, 16).ptr != at + 1)
            return false;
        // Character i goes to word i / 8, at four bits times its place in the word. A word written
        // "10000000" is thus 1, and "01000000" is 0x10.
        guid.data[i / 8] |= digit << (4 * (i % 8));
    }
    out = guid;
    return guid.IsValid();
}

bool SetSendRate(Object& object, const std::string& value)
{
    float rate = 0.0f;
    // Written as a negated comparison so that NaN is refused along with zero and negative rates.
    if (!ParseDescriptionFloat(value, rate) || !(rate > 0.0f))
        return false;
    static_cast<NetworkManager&>(object).SetSendRate(rate);
    return true;
}

bool SetDebugLevel(Object& object, const std::string& value)
{
    long long level = 0;
    if (!ParseDescriptionIntIn(value, 0, 2, level))
        return false;
    static_cast<NetworkManager&>(object).SetDebugLevel(int(level));
    return true;
}

bool AddPrefabGUID(Object& object, const std::string& value)
{
    LudraGUID guid;
    if (!ParseGUID(value, guid))
        return false;
    auto& manager = static_cast<NetworkManager&>(object);
    // A repeated GUID would share one map entry but wait twice in the queue, which would shift the
    // pairing of the later lines.
    if (manager.GetAssetToPrefab().count(guid) != 0)
        return false;
    manager.SetAssetToPrefab(guid, nullptr);
    PendingPrefabs(object).push_back(guid);
    return true;
}

bool SetPrefab(Object& object, Object& target)
{
    std::deque<LudraGUID>& pending = PendingPrefabs(object);
    // The class check has to come before the cast. A refused target leaves the queue as it was,
    // since the GUID is taken off only after it has been used.
    if (!target.IsDerivedFrom(ClassID_GameObject) || pending.empty())
        return false;
    static_cast<NetworkManager&>(object).SetAssetToPrefab(pending.front(), static_cast<GameObject*>(&target));
    pending.pop_front();
    return true;
}

bool SetSynchronization(Object& object, const std::string& value)
{
    long long mode = 0;
    if (!ParseDescriptionIntIn(value, 0, 2, mode))
        return false;
    static_cast<NetworkView&>(object).SetStateSynchronization(int(mode));
    return true;
}

// Scene identifiers fit the 32-bit wire form's range.
bool SetSceneID(Object& object, const std::string& value)
{
    long long id = 0;
    // The highest identifier is 2^29 - 1, or 536870911.
    if (!ParseDescriptionIntIn(value, 1, (1ll << 29) - 1, id))
        return false;
    NetworkViewID viewID;
    viewID.SetSceneID(uint32_t(id));
    static_cast<NetworkView&>(object).SetViewID(viewID);
    return true;
}

bool SetObserved(Object& object, Object& target)
{
    if (!target.IsDerivedFrom(ClassID_Component))
        return false;
    static_cast<NetworkView&>(object).SetObserved(static_cast<Ludra::Component*>(&target));
    return true;
}
}  // namespace networkdescription

void RegisterNetworkDescriptionSetters()
{
    using namespace networkdescription;
    // "prefab" is registered twice, once for "set" lines and once for "ref" lines.
    SetDescriptionFieldSetter("NetworkManager", "sendrate", &SetSendRate);
    SetDescriptionFieldSetter("NetworkManager", "debugLevel", &SetDebugLevel);
    SetDescriptionFieldSetter("NetworkManager", "prefab", &AddPrefabGUID);
    SetDescriptionReferenceSetter("NetworkManager", "prefab", &SetPrefab);
    SetDescriptionFieldSetter("NetworkView", "stateSynchronization", &SetSynchronization);
    SetDescriptionFieldSetter("NetworkView", "sceneID", &SetSceneID);
    SetDescriptionReferenceSetter("NetworkView", "observed", &SetObserved);
}

void RegisterNetworkDescriptionClass()
{
    InstallNetworkModule();
}
