#include "tools/netdemo/NetDemo/NetDemoRole.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "Platform/Native/NetTransport/StringCompressor.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Network/NetworkView.h"
#include "tools/netdemo/NetDemo/NetDemoScripts.h"

namespace netdemo
{
namespace
{
constexpr const char* kGameType = "ludra-netdemo";
constexpr const char* kGameName = "Net Demo";
constexpr int kMoveFrames = 120;
constexpr float kStep = 0.05f;
constexpr double kLimitSeconds = 60;
// A frame of the demo gives the peers a few milliseconds of wall time: the
// player's frames run on a virtual clock, as fast as they are drawn.
constexpr useconds_t kFramePause = 4000;

double Seconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string Position(const Vector3f& p)
{
    char text[96];
    std::snprintf(text, sizeof text, "%.6f %.6f %.6f", p.x, p.y, p.z);
    return text;
}

// The machine's address as a host registers it; the demo's peers bind
// 127.0.0.1 and join there, so a stand-in for a LAN address is reported.
bool DemoInterfaces(std::vector<NetworkInterfaceAddress>& out)
{
    NetworkInterfaceAddress lan;
    lan.name = "demo0";
    lan.up = true;
    lan.hasIPv4 = true;
    lan.ipv4 = __builtin_bswap32(0x7f000101u);  // 127.0.1.1, network order
    out = {lan};
    return true;
}

// A step of the role: what it does once when it is reached (false: the role
// fails), then what it waits for, frame by frame.
struct Step
{
    const char* what;
    std::function<bool()> enter;
    std::function<bool()> done;
};

enum class Role
{
    kNone,
    kServer,
    kClient,
};

struct RoleState
{
    Role role = Role::kNone;
    int masterPort = 0;
    std::vector<Step> steps;
    size_t next = 0;
    bool entered = false;
    bool over = false;
    bool failed = false;
    double start = 0;
    double until = 0;       // a pause's end
    int frames = 0;         // frames of the current step
    int32_t objectID = 0;   // the demo object on this peer
    int me = -1;            // a client's player index
    Vector3f last;          // where a client's copy was last seen
};

RoleState& TheRole()
{
    static RoleState state;
    return state;
}

NetworkManager& Manager()
{
    return *GetNetworkManagerPtr();
}

MasterServerInterface& Master()
{
    return *GetMasterServerInterfacePtr();
}

SystemAddress Loopback(int port)
{
    return SystemAddress(0x7f000001u, uint16_t(port));
}

GameObject* DemoObject()
{
    return TheRole().objectID != 0 ? dynamic_cast<GameObject*>(Object::IDToPointer(TheRole().objectID)) : nullptr;
}

// The demo object's first view, while it is in play.
NetworkView* ObjectView()
{
    GameObject* object = DemoObject();
    if (object == nullptr)
        return nullptr;
    for (int i = 0; i < object->GetComponentCount(); ++i)
        if (auto* view = dynamic_cast<NetworkView*>(&object->GetComponentAtIndex(i)))
            return view->GetEnabled() ? view : nullptr;
    return nullptr;
}

// On a client: the object the server made, once its scripts saw it made
// (the one game object with an allocated view that is not an asset).
bool FindObject()
{
    if (TheRole().objectID != 0 || !SeenByScripts().instantiated)
        return TheRole().objectID != 0;
    std::vector<::Object*> views;
    Object::FindObjectsOfType(ClassID_NetworkView, &views);
    for (::Object* found : views)
    {
        auto* view = static_cast<NetworkView*>(found);
        GameObject* owner = view->GetGameObjectPtr();
        if (owner != nullptr && !owner->IsPersistent() && view->GetViewID().IsAllocatedID())
            TheRole().objectID = owner->GetInstanceID();
    }
    return TheRole().objectID != 0;
}

// Whether a client's copy is gone; while it is not, where it is.
bool CopyGone()
{
    NetworkView* view = ObjectView();
    if (view == nullptr)
        return true;
    TheRole().last = view->GetGameObject().QueryComponentTransform()->GetLocalPosition();
    return false;
}

Step Do(const char* what, std::function<bool()> action)
{
    return {what, std::move(action), [] { return true; }};
}

Step Until(const char* what, std::function<bool()> done)
{
    return {what, [] { return true; }, std::move(done)};
}

// A few frames more, so that what was sent goes out.
Step Pause(double seconds)
{
    return {"a pause", [seconds] {
                TheRole().until = Seconds() + seconds;
                return true;
            },
            [] { return Seconds() >= TheRole().until; }};
}

// The player's start: the loaded managers, and the demo's prefab among the
// network manager's settings.
Step Started()
{
    return Until("the player's start", [] {
        return GetNetworkManagerPtr() != nullptr && GetMasterServerInterfacePtr() != nullptr &&
               ++TheRole().frames > 2;
    });
}

void ServerSteps(std::vector<Step>& steps)
{
    steps.push_back(Started());
    steps.push_back(Do("the server's start", [] {
        if (Manager().InitializeServer(4, 0) != 0)
            return false;
        Master().SetMasterServerAddress(Loopback(TheRole().masterPort));
        Master().RegisterHost(kGameType, kGameName, "two players and a late one");
        return true;
    }));
    steps.push_back(Until("the registration", [] { return Master().GetRowID() != -1; }));
    steps.push_back(Do("the registration's line", [] {
        Say("registered, identifier " + std::to_string(Master().GetRowID()));
        return true;
    }));
    steps.push_back(Until("the first player", [] { return Manager().GetConnectionCount() >= 1; }));
    steps.push_back(Do("the demo object", [] {
        Say("player 1 connected");
        const auto& prefabs = Manager().GetAssetToPrefab();
        GameObject* prefab = prefabs.empty() ? nullptr : static_cast<GameObject*>(prefabs.begin()->second);
        if (prefab == nullptr)
        {
            std::fprintf(stderr, "netdemo: the network manager's settings name no prefab\n");
            return false;
        }
        GameObject* made = Manager().NetworkInstantiate(*prefab, Vector3f(0, 1, 0), Quaternionf(0, 0, 0, 1), 0);
        TheRole().objectID = made != nullptr ? made->GetInstanceID() : 0;
        TheRole().frames = 0;
        return ObjectView() != nullptr && SeenByScripts().instantiated;
    }));
    steps.push_back(Until("the moves", [] {
        GameObject* object = DemoObject();
        if (object == nullptr)
            return false;
        const float frame = float(++TheRole().frames);
        object->QueryComponentTransform()->SetLocalPosition(Vector3f(kStep * frame, 1, 0.5f * kStep * frame));
        return TheRole().frames >= kMoveFrames;
    }));
    steps.push_back(Pause(0.5));
    steps.push_back(Do("the buffered call", [] {
        NetworkView* view = ObjectView();
        if (view == nullptr)
            return false;
        Say("moved " + std::to_string(kMoveFrames) + " frames, at " +
            Position(view->GetGameObject().QueryComponentTransform()->GetLocalPosition()));
        BitStream greeting;
        StringCompressor::Instance().EncodeString("hello", StringCompressor::kMaxCharacters, greeting);
        Manager().SendRPC("Greet", *view, 6, greeting);
        return true;
    }));
    steps.push_back(Until("the late player", [] { return Manager().GetConnectionCount() >= 2; }));
    steps.push_back(Do("the late player's line", [] {
        Say("player 2 connected");
        return true;
    }));
    steps.push_back(Until("the late player's answer", [] { return SeenByScripts().acknowledgedBy == 2; }));
    steps.push_back(Do("the destruction", [] {
        NetworkView* view = ObjectView();
        if (view == nullptr)
            return false;
        Manager().NetworkDestroy(view->GetViewID());
        return true;
    }));
    steps.push_back(Pause(0.2));
    steps.push_back(Do("the object's end", [] {
        if (ObjectView() != nullptr)
            return false;
        Say("object destroyed");
        return true;
    }));
    steps.push_back(Pause(1.0));
}

void ClientSteps(std::vector<Step>& steps)
{
    steps.push_back(Started());
    steps.push_back(Do("the query", [] {
        Master().SetMasterServerAddress(Loopback(TheRole().masterPort));
        Master().QueryHostList(kGameType);
        return true;
    }));
    steps.push_back(Until("the host list", [] { return !Master().GetHostList().empty(); }));
    steps.push_back(Do("the connection", [] {
        const HostData& host = Master().GetHostList()[0];
        Say("found " + std::to_string(Master().GetHostList().size()) + " host: " + host.gameName + " at " +
            (host.ip.empty() ? std::string("?") : host.ip[0]) + ", port " + std::to_string(host.port));
        return Manager().Connect("127.0.0.1", uint16_t(host.port), std::string()) == 0;
    }));
    steps.push_back(Until("the connection", [] { return Manager().GetPlayerID() > 0; }));
    steps.push_back(Do("the connection's line", [] {
        TheRole().me = Manager().GetPlayerID();
        Say("connected as player " + std::to_string(TheRole().me));
        return true;
    }));
    steps.push_back(Until("the call", [] { return FindObject() && SeenByScripts().greeted; }));
    // The late player answers once its copy holds the state the server
    // sent on joining.
    steps.push_back(Until("the initial state",
                          [] { return TheRole().me != 2 || CopyGone() || TheRole().last.x > 0; }));
    steps.push_back(Do("the answer", [] {
        if (TheRole().me != 2)
            return true;
        NetworkView* view = ObjectView();
        if (view == nullptr)
            return false;
        BitStream none;
        Manager().SendRPC("Ack", *view, 0, none);
        return true;
    }));
    // Destruction disables the copy's view at once; the object itself goes
    // at a later destruction point, so it is looked up again each frame.
    steps.push_back(Until("the destruction", [] { return CopyGone(); }));
    steps.push_back(Do("the destruction's line", [] {
        Say("object destroyed at " + Position(TheRole().last));
        return true;
    }));
    steps.push_back(Pause(0.3));
}
}  // namespace

bool ChooseRole(const std::string& role, const std::string& masterPort)
{
    char* end = nullptr;
    const long port = std::strtol(masterPort.c_str(), &end, 10);
    if (masterPort.empty() || *end != 0 || port <= 0 || port > 65535 || (role != "server" && role != "client"))
        return false;
    RoleState& state = TheRole();
    state.role = role == "server" ? Role::kServer : Role::kClient;
    state.masterPort = int(port);
    if (state.role == Role::kServer)
        ServerSteps(state.steps);
    else
        ClientSteps(state.steps);
    SetInterfaceLister(&DemoInterfaces);
    state.start = Seconds();
    return true;
}

bool HasRole()
{
    return TheRole().role != Role::kNone;
}

bool StepRole()
{
    RoleState& state = TheRole();
    if (state.over)
        return true;
    usleep(kFramePause);
    while (state.next < state.steps.size())
    {
        Step& step = state.steps[state.next];
        if (!state.entered)
        {
            state.entered = true;
            if (!step.enter())
            {
                std::fprintf(stderr, "netdemo: %s failed\n", step.what);
                state.failed = true;
                break;
            }
        }
        if (!step.done())
        {
            if (Seconds() - state.start < kLimitSeconds)
                return false;
            std::fprintf(stderr, "netdemo: %s not reached within %.0f s\n", step.what, kLimitSeconds);
            state.failed = true;
            break;
        }
        ++state.next;
        state.entered = false;
    }
    // The peers hear of the end before the player quits.
    if (NetworkManager* manager = GetNetworkManagerPtr())
        manager->Disconnect(200);
    state.over = true;
    return true;
}

bool RoleFailed()
{
    return TheRole().failed;
}
}  // namespace netdemo
