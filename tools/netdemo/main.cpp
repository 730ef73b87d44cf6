// netdemo: two players meeting through a master server on 127.0.0.1.
//   netdemo master                     the fake master server ("master <port>")
//   netdemo server --master PORT       registers, shares the demo object,
//                                      moves it, calls, then destroys it
//   netdemo client --master PORT       finds the host and joins it
// Milestones are "Net: ..." lines on stdout; engine logs go to stderr.
// Status 1 when a step is not reached within 60 seconds.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>
#include <cstdarg>
#include <string>

#include "LudraEngine/LudraEngineAssembly.h"
#include "Platform/NetTransport/StringCompressor.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Runtime/KeltoBridge/KeltoBridge.h"
#include "Runtime/KeltoBridge/KeltoManager.h"
#include "Runtime/KeltoBridge/KeltoScript.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Utilities/GUID.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tools/fakeservers/NetServices/FakeMasterServer.h"
#include "tools/netdemo/NetDemoScripts.h"

namespace
{
constexpr const char* kGameType = "ludra-netdemo";
constexpr const char* kGameName = "Net Demo";
constexpr int kMoveFrames = 120;
constexpr float kStep = 0.05f;
constexpr double kLimitSeconds = 60;
const LudraGUID kPrefabGUID(0x6e657464, 0x656d6f00, 1, 2);

volatile sig_atomic_t gStop = 0;
void OnSignal(int)
{
    gStop = 1;
}

double Seconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void Say(const std::string& line)
{
    std::printf("Net: %s\n", line.c_str());
    std::fflush(stdout);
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

template <class T>
T* Make()
{
    return static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
}

// Engine logs go to stderr, so that stdout holds the milestones alone.
bool LogToStandardError(LogType, const char* format, va_list args)
{
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    return true;
}

void StartEngine()
{
    SetLogEntryHandler(&LogToStandardError);
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterClass_NetworkManager();
    RegisterClass_NetworkView();
    RegisterClass_MasterServerInterface();
    RegisterClass_TimeManager();
    RegisterClass_DelayedCallManager();
    RegisterKeltoBridgeClasses();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    GameObject::InitializeMessageIdentifiers();
    Object::CallInitializeClass();
    Object::CallPostInitializeClass();
    GameObject::InitializeMessageHandlers();
    ManagerContextInitializeClasses();
    Kelto::Initialize();
    DeclareLudraEngineAssembly();
    netdemo::DeclareNetDemoScripts();
    MakeKeltoManager({"LudraEngine.dll", ::Kelto::kGameAssembly});
    InitializeKeltoBridge();
    SetManagerPtrInContext(ManagerContext::kDelayedCallManager, Make<DelayedCallManager>());
    SetInterfaceLister(&DemoInterfaces);
}

// The shared object: a transform its view keeps in step, and the demo's
// script. Its view stays out of the manager's lists, as an asset's does.
GameObject& MakePrefab(NetworkManager& manager)
{
    GameObject* root = Make<GameObject>();
    Transform* transform = Make<Transform>();
    GameObject::AddComponentInternal(*root, *transform);
    transform->Reset();
    NetworkView* view = Make<NetworkView>();
    GameObject::AddComponentInternal(*root, *view);
    view->Reset();
    view->SetObserved(transform);
    view->SetStateSynchronization(NetworkView::kSyncReliableDelta);
    auto* script = Make<KeltoScript>();
    script->InitializeAndRegisterScript("", "Mover", "NetDemo", ::Kelto::kGameAssembly, false);
    script->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    auto* behaviour = Make<KeltoBehaviour>();
    root->AddComponentInternal(behaviour);
    behaviour->SetScript(script);
    behaviour->AwakeFromLoad(kDefaultAwakeFromLoad);
    root->Activate();
    view->RemoveFromManager();
    manager.SetAssetToPrefab(kPrefabGUID, root);
    return *root;
}

class Peer
{
public:
    Peer()
    {
        m_Manager = Make<NetworkManager>();
        SetManagerPtrInContext(ManagerContext::kNetworkManager, m_Manager);
        m_Manager->SetRealTimeSource(&Seconds);
        m_Master = Make<MasterServerInterface>();
        SetManagerPtrInContext(ManagerContext::kMasterServerInterface, m_Master);
        m_Prefab = &MakePrefab(*m_Manager);
        m_Start = Seconds();
    }
    NetworkManager& Manager() { return *m_Manager; }
    MasterServerInterface& Master() { return *m_Master; }
    GameObject& Prefab() { return *m_Prefab; }

    // One frame of the network's steps; false past the limit or on a signal.
    bool Frame()
    {
        m_Manager->NetworkUpdate();
        m_Master->NetworkUpdate();
        GetDelayedCallManager().Update(DelayedCallManager::kDelayedCallEndOfFrame);
        usleep(16000);
        return gStop == 0 && Seconds() - m_Start < kLimitSeconds;
    }
    // Frames until the condition holds; false when the time is up.
    bool Until(const std::function<bool()>& done, const char* what)
    {
        while (!done())
            if (!Frame())
            {
                std::fprintf(stderr, "netdemo: %s not reached within %.0f s\n", what, kLimitSeconds);
                return false;
            }
        return true;
    }
    // A few frames more, so that what was sent goes out.
    void Linger(double seconds)
    {
        const double until = Seconds() + seconds;
        while (Seconds() < until && Frame())
        {
        }
    }
    // The copy's view (the one view not on the prefab), once the scripts saw
    // it made.
    NetworkView* Copy()
    {
        if (m_CopyID == 0 && netdemo::SeenByScripts().instantiated)
        {
            std::vector<Object*> views;
            Object::FindObjectsOfType(ClassID_NetworkView, &views);
            for (Object* object : views)
            {
                auto* view = static_cast<NetworkView*>(object);
                if (view->GetGameObjectPtr() != nullptr && view->GetGameObjectPtr() != m_Prefab)
                    m_CopyID = view->GetInstanceID();
            }
        }
        return m_CopyID != 0 ? dynamic_cast<NetworkView*>(Object::IDToPointer(m_CopyID)) : nullptr;
    }

private:
    NetworkManager* m_Manager = nullptr;
    MasterServerInterface* m_Master = nullptr;
    GameObject* m_Prefab = nullptr;
    int32_t m_CopyID = 0;
    double m_Start = 0;
};

std::string Position(const Vector3f& p)
{
    char text[96];
    std::snprintf(text, sizeof text, "%.6f %.6f %.6f", p.x, p.y, p.z);
    return text;
}

SystemAddress Loopback(int port)
{
    return SystemAddress(0x7f000001u, uint16_t(port));
}

int RunMaster()
{
    fakenet::FakeMasterServer master;
    if (!master.Start())
    {
        std::fprintf(stderr, "netdemo: the master server could not listen\n");
        return 1;
    }
    std::printf("master %u\n", unsigned(master.GetPort()));
    std::fflush(stdout);
    while (gStop == 0)
    {
        master.Update();
        usleep(5000);
    }
    master.Stop();
    return 0;
}

int RunServer(int masterPort)
{
    Peer peer;
    NetworkManager& manager = peer.Manager();
    if (manager.InitializeServer(4, 0) != 0)
        return 1;
    peer.Master().SetMasterServerAddress(Loopback(masterPort));
    peer.Master().RegisterHost(kGameType, kGameName, "two players and a late one");
    if (!peer.Until([&] { return peer.Master().GetRowID() != -1; }, "the registration"))
        return 1;
    Say("registered, identifier " + std::to_string(peer.Master().GetRowID()));
    if (!peer.Until([&] { return manager.GetConnectionCount() >= 1; }, "the first player"))
        return 1;
    Say("player 1 connected");

    GameObject* made = manager.NetworkInstantiate(peer.Prefab(), Vector3f(0, 1, 0), Quaternionf(0, 0, 0, 1), 0);
    if (made == nullptr || peer.Copy() == nullptr)
        return 1;
    NetworkView& view = *peer.Copy();
    Transform& transform = *made->QueryComponentTransform();
    for (int frame = 1; frame <= kMoveFrames; ++frame)
    {
        transform.SetLocalPosition(Vector3f(kStep * float(frame), 1, 0.5f * kStep * float(frame)));
        if (!peer.Frame())
            return 1;
    }
    peer.Linger(0.5);
    Say("moved " + std::to_string(kMoveFrames) + " frames, at " + Position(transform.GetLocalPosition()));

    BitStream greeting;
    StringCompressor::Instance().EncodeString("hello", StringCompressor::kMaxCharacters, greeting);
    manager.SendRPC("Greet", view, 6, greeting);
    if (!peer.Until([&] { return manager.GetConnectionCount() >= 2; }, "the late player"))
        return 1;
    Say("player 2 connected");
    if (!peer.Until([&] { return netdemo::SeenByScripts().acknowledgedBy == 2; }, "the late player's answer"))
        return 1;
    manager.NetworkDestroy(view.GetViewID());
    peer.Linger(0.2);
    if (peer.Copy() != nullptr && peer.Copy()->GetEnabled())
        return 1;
    Say("object destroyed");
    peer.Linger(1.0);
    manager.Disconnect(200);
    return 0;
}

int RunClient(int masterPort)
{
    Peer peer;
    NetworkManager& manager = peer.Manager();
    MasterServerInterface& master = peer.Master();
    master.SetMasterServerAddress(Loopback(masterPort));
    master.QueryHostList(kGameType);
    if (!peer.Until([&] { return !master.GetHostList().empty(); }, "the host list"))
        return 1;
    const HostData& host = master.GetHostList()[0];
    Say("found " + std::to_string(master.GetHostList().size()) + " host: " + host.gameName + " at " +
        (host.ip.empty() ? std::string("?") : host.ip[0]) + ", port " + std::to_string(host.port));
    if (manager.Connect("127.0.0.1", uint16_t(host.port), std::string()) != 0)
        return 1;
    if (!peer.Until([&] { return manager.GetPlayerID() > 0; }, "the connection"))
        return 1;
    const int me = manager.GetPlayerID();
    Say("connected as player " + std::to_string(me));
    if (!peer.Until([&] { return peer.Copy() != nullptr && netdemo::SeenByScripts().greeted; }, "the call"))
        return 1;
    // Destruction disables the copy's view at once; the object itself goes
    // at a later destruction point, so it is looked up again each frame.
    Vector3f last;
    auto copyGone = [&] {
        NetworkView* copy = peer.Copy();
        if (copy == nullptr || !copy->GetEnabled())
            return true;
        last = copy->GetGameObject().QueryComponentTransform()->GetLocalPosition();
        return false;
    };
    if (me == 2)
    {
        // Answered once the copy holds the state the server sent on joining.
        if (!peer.Until([&] { return copyGone() || last.x > 0; }, "the initial state"))
            return 1;
        BitStream none;
        manager.SendRPC("Ack", *peer.Copy(), 0, none);
    }
    if (!peer.Until(copyGone, "the destruction"))
        return 1;
    Say("object destroyed at " + Position(last));
    peer.Linger(0.3);
    manager.Disconnect(200);
    return 0;
}

int Usage()
{
    std::fprintf(stderr, "usage: netdemo master | netdemo server --master PORT | netdemo client --master PORT\n");
    return 1;
}
}  // namespace

int main(int argc, char** argv)
{
    signal(SIGTERM, &OnSignal);
    signal(SIGINT, &OnSignal);
    if (argc < 2)
        return Usage();
    const std::string mode = argv[1];
    if (mode == "master" && argc == 2)
        return RunMaster();
    if (argc != 4 || std::strcmp(argv[2], "--master") != 0)
        return Usage();
    char* end = nullptr;
    const long port = std::strtol(argv[3], &end, 10);
    if (*argv[3] == 0 || *end != 0 || port <= 0 || port > 65535)
        return Usage();
    StartEngine();
    if (mode == "server")
        return RunServer(int(port));
    if (mode == "client")
        return RunClient(int(port));
    return Usage();
}
