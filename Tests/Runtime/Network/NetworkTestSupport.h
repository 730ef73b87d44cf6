// The multiplayer layer's tests: engine class start-up with the network
// manager and the script runtime (the engine's and the tests' script
// classes), a listener game object that records the network messages, and
// managers made fresh for each test that are pumped until a condition holds
// (every peer on 127.0.0.1 with a system-picked port).
#pragma once

#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LudraEngine/LudraEngineAssembly.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/KeltoBridge/KeltoBridge.h"
#include "Runtime/KeltoBridge/KeltoManager.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Tests/Runtime/Core/LogCapture.h"

namespace nettest
{
// The tests' script classes (defined beside the script-call tests).
void DeclareNetworkTestScripts();

// One message as the listener received it. The value is 0 both for a message without a parameter
// and for an integer parameter of 0, so only the message name tells them apart.
struct Heard
{
    std::string message;
    int value;
};
// The list lives in a function static, so every source file of the test program shares the same
// one. OnMessage appends to it, CountHeard reads it and NetworkTest::SetUp empties it.
inline std::vector<Heard>& HeardMessages()
{
    static std::vector<Heard> heard;
    return heard;
}

// Hears every network message the manager raises to scripts.
class NetworkListener : public Ludra::Component
{
public:
    static constexpr int32_t kClassID = 7;
    using Super = Ludra::Component;
    static void RegisterClass() { RegisterObjectClass<NetworkListener>("NetworkListener", false); }
    // Handlers are registered per class and message with the parameter type they expect. The
    // messages in the loop carry an integer; kConnectedToServer carries none and is registered
    // apart.
    static void InitializeClass()
    {
        for (const MessageIdentifier* message :
             {&kServerInitialized, &kPlayerConnected, &kPlayerDisconnected, &kDisconnectedFromServer,
              &kConnectionAttemptFailed, &kMasterServerEvent, &kMasterServerConnectionAttemptFailed,
              &kDisconnectedFromMasterServer})
            GameObject::RegisterMessageHandler(kClassID, *message, &OnMessage, kMessageParameterInt);
        GameObject::RegisterMessageHandler(kClassID, kConnectedToServer, &OnMessage, kMessageParameterNone);
    }
    static void OnMessage(Object*, int messageID, MessageData& data)
    {
        // The payload is read as an integer only when its type says so; otherwise 0 is stored. The
        // receiving object is ignored, so several listeners would all add to the same list.
        HeardMessages().push_back({GameObject::GetMessageHandler().MessageIDToName(messageID),
                                   data.type == kMessageParameterInt ? data.GetInt() : 0});
    }
    NetworkListener(MemLabelId label, ObjectCreationMode mode) : Ludra::Component(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
};

// Produces and registers an object but neither resets nor awakens it; a caller that needs those
// steps does them itself, as ViewObject does. T must have a kClassID.
template <class T>
T* Make()
{
    return static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
}

class NetworkEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // Installed first, so that entries logged during start-up go to the recorder too; each
        // test's SetUp clears them.
        SetLogEntryHandler(&testlog::Record<false>);
        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        RegisterClass_NetworkManager();
        RegisterClass_NetworkView();
        RegisterClass_MasterServerInterface();
        RegisterClass_TimeManager();
        RegisterClass_InputManager();
        RegisterClass_DelayedCallManager();
        RegisterKeltoBridgeClasses();
        // The listener is not an engine class, so its callbacks are handed over here, ahead of the
        // calls that register and initialize all classes.
        RegisterInitializeClassCallback(NetworkListener::kClassID, &NetworkListener::RegisterClass,
                                        &NetworkListener::InitializeClass, nullptr, nullptr);
        RegisterAllClasses();
        Object::InitializeAllClasses();
        GameObject::InitializeMessageIdentifiers();
        Object::CallInitializeClass();
        Object::CallPostInitializeClass();
        GameObject::InitializeMessageHandlers();
        ManagerContextInitializeClasses();
        Kelto::Initialize();
        // Both assemblies are declared before MakeKeltoManager is given their names.
        DeclareLudraEngineAssembly();
        DeclareNetworkTestScripts();
        MakeKeltoManager({"LudraEngine.dll", ::Kelto::kGameAssembly});
        InitializeKeltoBridge();
    }
};

// An inline variable is initialized once per program, however many sources include this header.
// The test framework takes ownership of the environment and deletes it.
inline ::testing::Environment* const gNetworkEnvironment = ::testing::AddGlobalTestEnvironment(new NetworkEnvironment);

// Count of heard messages with that script name (and value, when given).
inline int CountHeard(const std::string& message, int value = -100000)
{
    // The default value -100000 means any value. With ("A", 1), ("A", 2) and ("B", 1) heard,
    // asking for "A" gives 2 and asking for "A" with 2 gives 1.
    int count = 0;
    for (const Heard& heard : HeardMessages())
        count += heard.message == message && (value == -100000 || heard.value == value) ? 1 : 0;
    return count;
}

// Owns the listener, the managers and the view objects of one test through raw pointers. A test
// must not destroy them itself, because TearDown destroys each one again from its lists.
class NetworkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testlog::Clear();
        HeardMessages().clear();
        // Made by the first test that finds none and then left in the context, so later tests
        // share it. TearDown does not destroy it.
        if (GetDelayedCallManagerPtr() == nullptr)
            SetManagerPtrInContext(ManagerContext::kDelayedCallManager, Make<DelayedCallManager>());
        m_Listener = Make<GameObject>();
        GameObject::AddComponentInternal(*m_Listener, *Make<Transform>());
        GameObject::AddComponentInternal(*m_Listener, *Make<NetworkListener>());
        m_Listener->SetSupportedMessagesDirty();
        m_Listener->Activate();
    }
    void TearDown() override
    {
        for (GameObject* go : m_Objects)
            DestroyObjectHighLevel(go);
        m_Objects.clear();
        // Cleared before the managers go, so the context never points at a destroyed one. The view
        // objects are already gone by then, and the listener outlives the managers.
        SetManagerPtrInContext(ManagerContext::kNetworkManager, nullptr);
        for (NetworkManager* manager : m_Managers)
            DestroySingleObject(manager);
        m_Managers.clear();
        DestroyObjectHighLevel(m_Listener);
    }
    // A manager must come from here to be updated by PumpUntil and destroyed by TearDown. It does
    // not become the context's current manager; ViewObject does that.
    NetworkManager& NewManager()
    {
        NetworkManager* manager = Make<NetworkManager>();
        m_Managers.push_back(manager);
        return *manager;
    }
    NetworkManager& Server(int connections = 8)
    {
        NetworkManager& server = NewManager();
        // Port 0 lets the system pick a free port, which ConnectedClient reads back with GetPort.
        // A failed expectation does not stop the test, since a reference must still be returned.
        EXPECT_EQ(server.InitializeServer(connections, 0), 0);
        return server;
    }
    // Runs every manager's frame until the condition holds (false after 3 s).
    bool PumpUntil(const std::function<bool()>& done, unsigned milliseconds = 3000)
    {
        // Both ends of a connection live in this process, so each round updates all managers
        // before the condition is checked. A condition that already holds still costs one round,
        // and a limit of 0 returns false without checking it.
        const uint64_t until = TransportPeer::GetTime() + milliseconds;
        while (TransportPeer::GetTime() < until)
        {
            for (NetworkManager* manager : m_Managers)
                manager->NetworkUpdate();
            if (done())
                return true;
            // Sleeps 1 ms between rounds, so the default limit allows at most about 3000 of them.
            usleep(1000);
        }
        return false;
    }
    // The server must come from Server or NewManager, or it is not pumped and the client never
    // connects. Only the client's state is awaited; a test that needs the server's own message
    // should pump for that as well.
    NetworkManager& ConnectedClient(NetworkManager& server, const std::string& password = "")
    {
        NetworkManager& client = NewManager();
        EXPECT_EQ(client.Connect("127.0.0.1", server.GetPort(), password), 0);
        EXPECT_TRUE(PumpUntil([&] { return client.IsClient(); }));
        return client;
    }
    // An active game object with a transform and a view of the identifier,
    // bound to the manager.
    NetworkView& ViewObject(NetworkManager& manager, const NetworkViewID& id, int synchronization = 1)
    {
        // Stays set after the call, so with two managers the one passed last remains current until
        // another call or TearDown.
        SetManagerPtrInContext(ManagerContext::kNetworkManager, &manager);
        GameObject* go = Make<GameObject>();
        Transform* transform = Make<Transform>();
        GameObject::AddComponentInternal(*go, *transform);
        transform->Reset();
        NetworkView* view = Make<NetworkView>();
        view->SetStateSynchronization(synchronization);
        GameObject::AddComponentInternal(*go, *view);
        view->Reset();
        view->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        go->Activate();
        view->SetViewID(id);
        m_Objects.push_back(go);
        return *view;
    }
    GameObject* m_Listener = nullptr;
    // Updated by PumpUntil in the order they were made, servers usually before their clients.
    std::vector<NetworkManager*> m_Managers;
    // Game objects a test made; destroyed before the managers.
    std::vector<GameObject*> m_Objects;
};
}  // namespace nettest
