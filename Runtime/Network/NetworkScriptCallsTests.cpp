/*
 * Runs network calls, instantiation notices and view state through test scripts and checks what
 * the scripts were told. The script methods append a line of text to the list behind Said(), so a
 * test compares decoded arguments and call order at once. The fixture builds an active game object
 * with a Transform, a NetworkView and one behaviour per class name. A test then passes a
 * hand-written BitStream to UnpackAndInvokeRPCMethod, calls the serialising functions directly, or
 * goes through a server and a connected client. The list and Receiver's s_Last are static and
 * outlive a test, so SetUp resets both.
 */
#include "Runtime/Network/NetworkScriptCalls.h"

#include <cstring>
#include <string>
#include <vector>

#include "LudraEngine/Component.h"
#include "LudraEngine/Network.h"
#include "LudraEngine/Quaternion.h"
#include "LudraEngine/Vector3.h"
#include "Platform/Native/NetTransport/StringCompressor.h"
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Runtime/KeltoBridge/KeltoScript.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Tests/Runtime/Network/NetworkTestSupport.h"

namespace NetworkScripts
{
using Kelto::Game::kKeltoAssembly;

inline std::vector<std::string>& Said()
{
    // Built on first use and shared by the scripts and the tests; entries stay until somebody
    // clears them.
    static std::vector<std::string> heard;
    return heard;
}

std::string Text(System::String* text)
{
    return text != nullptr ? text->ToUTF8() : std::string("null");
}

// Seconds become whole milliseconds, so 1.5 reads "t1500" and the no-time value -1 reads "t-1000".
std::string Describe(const LudraEngine::NetworkMessageInfo& info)
{
    return "t" + std::to_string(int(info.get_timestamp() * 1000)) + " s" + std::to_string(info.get_sender().index) +
           " v" + std::to_string(info.get_networkView().b);
}

class Receiver : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // The vector's parts are cut to whole numbers, so payloads for this method should hold whole
    // values to be compared exactly.
    KELTO_METHOD_WITH_DECL(void, Hit, (int32_t amount, System::String* who, LudraEngine::Vector3 at),
                           (.Attribute<LudraEngine::RPC>()))
    {
        Said().push_back("Receiver.Hit " + std::to_string(amount) + " " + Text(who) + " " +
                          std::to_string(int(at.x)) + "," + std::to_string(int(at.y)) + "," +
                          std::to_string(int(at.z)));
    }
    // One parameter of each supported form, in the order the payload must hold them. The message
    // information at the end is supplied by the receiving side and takes no bits from the payload.
    KELTO_METHOD_WITH_DECL(void, Every,
                           (bool flag, float number, LudraEngine::Quaternion turn, LudraEngine::NetworkViewID id,
                            LudraEngine::NetworkPlayer player, Kelto::Array<int32_t>* values,
                            Kelto::Array<uint8_t>* bytes, LudraEngine::NetworkMessageInfo info),
                           (.Attribute<LudraEngine::RPC>()))
    {
        std::string line = std::string("Every ") + (flag ? "true" : "false") + " " + std::to_string(number) + " " +
                           std::to_string(int(turn.w)) + " id" + std::to_string(id.b) + " p" +
                           std::to_string(player.index) + " [";
        for (int32_t i = 0; i < values->get_Length(); ++i)
            line += std::to_string(values->Values()[i]) + ";";
        // The byte array adds its length alone to the line, so its contents are not compared.
        line += "] " + std::to_string(bytes->get_Length()) + " " + Describe(info);
        Said().push_back(line);
    }
    KELTO_METHOD_WITH_DECL(void, Stamp, (LudraEngine::NetworkMessageInfo info), (.Attribute<LudraEngine::RPC>()))
    {
        Said().push_back("Stamp " + Describe(info));
    }
    // Has the RPC attribute but takes an array of strings, which the unpacker refuses; "Names" in
    // the list would mean that the refusal failed.
    KELTO_METHOD_WITH_DECL(void, Names, (Kelto::Array<System::String*>*), (.Attribute<LudraEngine::RPC>()))
    {
        Said().push_back("Names");
    }
    // Declared without the RPC attribute, for the case where a call by name must be turned down.
    KELTO_METHOD_DECL(void, Plain, ()) { Said().push_back("Plain"); }
    KELTO_METHOD_DECL(void, OnNetworkInstantiate, (LudraEngine::NetworkMessageInfo info))
    {
        Said().push_back("OnNetworkInstantiate " + Describe(info));
    }
    KELTO_METHOD_DECL(void, OnSerializeNetworkView, (LudraEngine::BitStream* stream, LudraEngine::NetworkMessageInfo info))
    {
        // Kept beyond the call on purpose, so that a test can use the stream object after the
        // packer behind it has gone.
        s_Last = stream;
        Said().push_back(std::string("OnSerializeNetworkView ") + (stream->get_isReading() ? "reading" : "writing") +
                          " " + Describe(info));
    }
    KELTO_STATIC_MEMBER(LudraEngine::BitStream*, s_Last);
};

// Has Hit too, taking more bits than Receiver's.
class WideReceiver : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // Three quaternions are twelve floats on the wire. The w parts are summed, so three identity
    // rotations give 3.
    KELTO_METHOD_WITH_DECL(void, Hit, (LudraEngine::Quaternion a, LudraEngine::Quaternion b, LudraEngine::Quaternion c),
                           (.Attribute<LudraEngine::RPC>()))
    {
        Said().push_back("WideReceiver.Hit " + std::to_string(int(a.w + b.w + c.w)));
    }
};
}  // namespace NetworkScripts

KELTO_DEFINE(NetworkScripts::Receiver)
KELTO_DEFINE(NetworkScripts::WideReceiver)

namespace nettest
{
void DeclareNetworkTestScripts()
{
    // Both classes are declared in the game assembly, where Script() looks them up by name; a
    // further script class needs an entry here and a KELTO_DEFINE like these two.
    Kelto::DeclareAssembly(::Kelto::kGameAssembly, [] {
        Kelto::ClassOf<NetworkScripts::Receiver>();
        Kelto::ClassOf<NetworkScripts::WideReceiver>();
    });
}
}  // namespace nettest

using namespace nettest;
using NetworkScripts::Said;

namespace
{
class NetworkScriptCallsTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        Said().clear();
        NetworkScripts::Receiver::s_Last = nullptr;
    }
    void TearDown() override
    {
        // The static stream reference is dropped first, then the scripts collected by Script() are
        // destroyed, and the base fixture is taken down last because it was set up first.
        NetworkScripts::Receiver::s_Last = nullptr;
        for (KeltoScript* script : m_Scripts)
            DestroySingleObject(script);
        m_Scripts.clear();
        NetworkTest::TearDown();
    }
    KeltoScript* Script(const char* className)
    {
        auto* script = Make<KeltoScript>();
        script->InitializeAndRegisterScript("", className, "NetworkScripts", ::Kelto::kGameAssembly, false);
        script->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        // Remembered so that TearDown can destroy it.
        m_Scripts.push_back(script);
        return script;
    }
    // An active game object with a view and one behaviour per class named
    // (null: a behaviour without a script).
    NetworkView& ObjectWith(std::initializer_list<const char*> classes, NetworkManager* manager = nullptr)
    {
        // Set before the view awakes, because the view takes its manager from the context and then
        // keeps it. Null is stored as well, so a manager from an earlier call is not picked up.
        SetManagerPtrInContext(ManagerContext::kNetworkManager, manager);
        GameObject* go = Make<GameObject>();
        GameObject::AddComponentInternal(*go, *Make<Transform>());
        NetworkView* view = Make<NetworkView>();
        GameObject::AddComponentInternal(*go, *view);
        // Reset points an unset view at the object's Transform, which is why the Transform is
        // added before the view.
        view->Reset();
        view->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        for (const char* className : classes)
        {
            auto* behaviour = Make<KeltoBehaviour>();
            go->AddComponentInternal(behaviour);
            if (className != nullptr)
                behaviour->SetScript(Script(className));
            behaviour->AwakeFromLoad(kDefaultAwakeFromLoad);
        }
        go->Activate();
        // Replaces whatever identifier the view had after waking. With a manager this also works
        // out the owner address and sizes the scope list; without one it just stores the
        // identifier.
        view->SetViewID(kViewID);
        m_Objects.push_back(go);
        return *view;
    }
    static KeltoBehaviour& Behaviour(NetworkView& view, int index)
    {
        // The Transform is component 0 and the view is component 1, so behaviour 1 is component 3.
        // The cast is unchecked: the index must be below the number of classes given to
        // ObjectWith.
        return static_cast<KeltoBehaviour&>(view.GetGameObject().GetComponentAtIndex(2 + index));
    }
    static bool Invoke(NetworkView& view, const char* name, BitStream& payload)
    {
        // These values are what scripts report as "t1500 s2 v7".
        NetworkMessageInfo info;
        info.timestamp = 1.5;
        info.sender = 2;
        info.viewID = kViewID;
        return UnpackAndInvokeRPCMethod(view.GetGameObject(), name, payload, info, view);
    }
    static void WriteString(BitStream& stream, const char* text)
    {
        // The character limit is part of the coding, so it has to agree with the one used for
        // decoding.
        StringCompressor::Instance().EncodeString(text, StringCompressor::kMaxCharacters, stream);
    }
    // Writes the arguments in the order of Receiver.Hit's parameters, with the vector fixed at
    // 1,2,3.
    static void WriteHit(BitStream& stream, uint32_t amount, const char* who)
    {
        stream.Write32(amount);
        WriteString(stream, who);
        for (float f : {1.0f, 2.0f, 3.0f})
            stream.WriteFloat(f);
    }
    // The 7 is the number that Describe prints as "v7".
    static inline const NetworkViewID kViewID = NetworkViewID(0, 7, NetworkViewID::kScene);
    std::vector<KeltoScript*> m_Scripts;
};
}  // namespace

TEST_F(NetworkScriptCallsTest, EveryArgumentFormReachesTheMethod)
{
    NetworkView& view = ObjectWith({"Receiver"});
    BitStream payload;
    WriteHit(payload, 41, "ann");
    ASSERT_TRUE(Invoke(view, "Hit", payload));

    BitStream every;
    // A bool takes a single bit, so the values after it do not start on a byte boundary.
    every.WriteBit(true);
    every.WriteFloat(0.5f);
    // The quaternion goes out as x, y, z, w; the 1 in last place is the w that the script prints.
    for (float f : {0.0f, 0.0f, 0.0f, 1.0f})
        every.WriteFloat(f);
    // Read back as "id12"; the 32-bit 3 after it is the player index, "p3".
    NetworkViewID::Allocated(12).Write(every);
    every.Write32(3);
    const int32_t values[3] = {5, -6, 7};
    // An array is a 32-bit count followed by its elements: here 3, then twelve bytes of integers.
    every.Write32(3);
    every.WriteBytes(values, sizeof values);
    // The byte array has the same form, a count of 2 and then two single bytes.
    every.Write32(2);
    every.Write8(9);
    every.Write8(10);
    ASSERT_TRUE(Invoke(view, "Every", every));
    EXPECT_EQ(Said(), (std::vector<std::string>{"Receiver.Hit 41 ann 1,2,3",
                                                 "Every true 0.500000 1 id12 p3 [5;-6;7;] 2 t1500 s2 v7"}));

    // A method taking only the message information reads no bit.
    BitStream empty;
    // A byte that nobody should read: the read offset staying at 0 proves that the message
    // information did not come from the payload.
    empty.Write8(0xAB);
    ASSERT_TRUE(Invoke(view, "Stamp", empty));
    EXPECT_EQ(empty.GetReadOffset(), 0u);
    EXPECT_EQ(Said().back(), "Stamp t1500 s2 v7");
}

TEST_F(NetworkScriptCallsTest, ArgumentsThatDoNotMatchAreRefused)
{
    NetworkView& view = ObjectWith({"Receiver"});
    struct Case
    {
        const char* what;
        const char* method;
        std::vector<uint8_t> bytes;
    };
    // In the first case four bytes are enough for the amount and leave nothing for the string. In
    // the second the 0xFF bytes at the end give an array count that the payload cannot hold. In
    // the third the parameter's type is refused, not the amount of data.
    const Case cases[] = {
        {"a payload that ends early", "Hit", {0, 0, 0, 1}},
        {"an array count past the payload", "Every", {0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                      0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"an array of strings", "Names", {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        // Cleared for each case, so that a count of 1 belongs to this case alone.
        testlog::Clear();
        BitStream payload;
        payload.WriteBytes(c.bytes.data(), c.bytes.size());
        EXPECT_FALSE(Invoke(view, c.method, payload)) << c.what;
        EXPECT_EQ(testlog::Count("Failed to invoke arriving RPC method because the parameters didn't match the "
                                 "function declaration. '" +
                                 std::string(c.method) + "' of 'Receiver'."),
                  1)
            << c.what;
    }
    // No method ran with part of its arguments.
    EXPECT_TRUE(Said().empty());
}

TEST_F(NetworkScriptCallsTest, TheSearchTakesTheFirstScriptWhoseArgumentsMatch)
{
    // The first script's Hit takes more than the payload holds...
    NetworkView& both = ObjectWith({"WideReceiver", "Receiver"});
    BitStream hit;
    WriteHit(hit, 8, "bo");
    ASSERT_TRUE(Invoke(both, "Hit", hit));
    // Receiver still gets amount 8 from the front of the payload, so the failed attempt on
    // WideReceiver did not use up any of it.
    EXPECT_EQ(Said(), std::vector<std::string>{"Receiver.Hit 8 bo 1,2,3"});
    // The mismatch is logged even though a later script took the call.
    EXPECT_EQ(testlog::Count("'Hit' of 'WideReceiver'"), 1);

    // ...and one that fits stops the search at the first script.
    Said().clear();
    BitStream wide;
    // Elements 3, 7 and 11 are 1, which makes three identity quaternions whose w parts add up to
    // 3.
    for (int i = 0; i < 12; ++i)
        wide.WriteFloat(i % 4 == 3 ? 1.0f : 0.0f);
    ASSERT_TRUE(Invoke(both, "Hit", wide));
    EXPECT_EQ(Said(), std::vector<std::string>{"WideReceiver.Hit 3"});

    struct Case
    {
        const char* what;
        const char* method;
        std::initializer_list<const char*> classes;
        const char* error;
    };
    // The first and last cases show where the search stops. Two Receivers give one error for
    // 'Plain', so the first script lacking the attribute ends it, and a behaviour without a script
    // ends it although the second one has Hit.
    const Case cases[] = {
        {"no attribute", "Plain", {"Receiver", "Receiver"},
         "RPC call failed because the function 'Plain' in 'Receiver' does not have the RPC attribute."},
        {"no such method", "Missing", {"Receiver"},
         "RPC call failed because the function 'Missing' does not exist in any script attached to'"},
        {"no script", "Hit", {nullptr, "Receiver"},
         "RPC call failed because the script couldn't be loaded. The function was 'Hit'."},
    };
    for (const Case& c : cases)
    {
        Said().clear();
        testlog::Clear();
        NetworkView& view = ObjectWith(c.classes);
        BitStream payload;
        // The same payload serves the three cases, since they fail while the method is being
        // found.
        WriteHit(payload, 1, "x");
        EXPECT_FALSE(Invoke(view, c.method, payload)) << c.what;
        EXPECT_EQ(testlog::Count(c.error), 1) << c.what;
        EXPECT_TRUE(Said().empty()) << c.what;
    }
}

TEST_F(NetworkScriptCallsTest, ACallFromAClientRunsTheServersScriptWithItsSender)
{
    NetworkManager& server = Server();
    NetworkManager& client = ConnectedClient(server);
    // The receiving object's view is bound to the server's manager, so the call has to travel from
    // the client to be heard.
    ObjectWith({"Receiver"}, &server);
    // The function that NetworkView::InitializeClass hands to RegisterKeltoRPC, called here for
    // the one name this test sends.
    NetworkManager::RegisterScriptRPC("Stamp");
    BitStream payload;
    // The view identifier leads the payload and three zero bits follow it; Stamp takes no argument
    // from the wire, so nothing comes after them.
    kViewID.Write(payload);
    payload.WriteRaw(0, 3);
    const uint64_t now = client.GetTimestamp();
    ASSERT_TRUE(client.GetPeer().RPC("Stamp", payload, PacketPriority::kHigh, PacketReliability::kReliableOrdered, 0,
                                     client.GetServerAddress(), false, &now));
    ASSERT_TRUE(PumpUntil([&] { return !Said().empty(); }));
    // The time comes from the client's clock and varies, so the comparison starts at the sender.
    // It is 1, the client's index on the server.
    EXPECT_EQ(Said()[0].substr(Said()[0].find(" s")), " s1 v7");
}

TEST_F(NetworkScriptCallsTest, InstantiationNoticesAndScriptStateSerialisation)
{
    NetworkView& view = ObjectWith({"Receiver", nullptr});
    NetworkMessageInfo info;
    info.timestamp = 0.25;
    info.sender = 1;
    NotifyNetworkInstantiate(Behaviour(view, 0), info);
    // The view identifier has not been set in info yet, hence "v0"; 0.25 seconds gives "t250".
    EXPECT_EQ(Said(), std::vector<std::string>{"OnNetworkInstantiate t250 s1 v0"});
    NotifyNetworkInstantiate(Behaviour(view, 1), info);
    EXPECT_EQ(testlog::Count("Network instantiated object, , has a missing script component attached"), 1);

    // The script sees the direction; the stream is dead after the call.
    Said().clear();
    for (bool reading : {false, true})
    {
        BitStream stream;
        BitstreamPacker packer(stream, reading);
        info.viewID = kViewID;
        // Receiver neither reads nor writes a value through the stream, and the result is false in
        // both directions.
        EXPECT_FALSE(SerializeKelto(Behaviour(view, 0), packer, info));
    }
    EXPECT_EQ(Said(), (std::vector<std::string>{"OnSerializeNetworkView writing t250 s1 v7",
                                                 "OnSerializeNetworkView reading t250 s1 v7"}));
    // The script's stream object still exists, but the packer it stood for has left scope. Using
    // it must raise InvalidOperationException instead of reaching the dead packer.
    ASSERT_NE(NetworkScripts::Receiver::s_Last.Get(), nullptr);
    bool raised = false;
    try
    {
        NetworkScripts::Receiver::s_Last->get_isWriting();
    }
    catch (const Kelto::ScriptThrow& thrown)
    {
        raised = thrown.As<System::InvalidOperationException>() != nullptr;
    }
    EXPECT_TRUE(raised);

    // An inactive object's script is not asked.
    Said().clear();
    view.GetGameObject().Deactivate(kNormalDeactivate);
    BitStream stream;
    BitstreamPacker packer(stream, false);
    EXPECT_FALSE(SerializeKelto(Behaviour(view, 0), packer, info));
    EXPECT_TRUE(Said().empty());
}

// What a script serialising a view's state is told of the update's time:
// the sender's stamp in seconds, or -1 when the update carries no marker;
// the sending side is told no time and no sender, only the view.
TEST_F(NetworkScriptCallsTest, AStateUpdateWithoutTheTimestampMarkerTellsTheScriptMinusOne)
{
    NetworkManager& server = Server();
    NetworkManager& client = ConnectedClient(server);
    NetworkView& view = ObjectWith({"Receiver"}, &client);
    // Replaces the Transform that Reset chose, so that state goes to the script.
    view.SetObserved(&Behaviour(view, 0));
    // In this mode Unpack accepts an update without an earlier first state; kSyncReliableDelta
    // would refuse it.
    view.SetStateSynchronization(NetworkView::kSyncUnreliable);
    struct Case
    {
        bool stamped;
        const char* heard;
    };
    for (const Case& c : {Case{false, "OnSerializeNetworkView reading t-1000 s0 v7"},
                          Case{true, "OnSerializeNetworkView reading t2500 s0 v7"}})
    {
        BitStream message;
        // The marker and a 64-bit time in milliseconds come before the message number: 2500
        // reaches the script as 2.5 seconds and prints as "t2500".
        if (c.stamped)
        {
            message.Write8(TransportMessage::kTimestamp);
            message.Write64(2500);
        }
        message.Write8(NetworkManager::kStateUpdate);
        kViewID.Write(message);
        Packet packet;
        // The packet bears the server's address, and the script is told sender 0.
        packet.systemAddress = client.GetServerAddress();
        packet.data.assign(message.GetData(), message.GetData() + message.GetNumberOfBytesUsed());
        Said().clear();
        client.SetCurrentPacket(&packet);
        client.ProcessPacket(NetworkManager::kStateUpdate);
        // The manager was given the address of a local packet, so it is taken back before the
        // packet leaves scope.
        client.SetCurrentPacket(nullptr);
        EXPECT_EQ(Said(), std::vector<std::string>{c.heard}) << (c.stamped ? "stamped" : "unstamped");
    }
    // The client's own index is 1, so the "s-1" below cannot be mistaken for its own number.
    ASSERT_EQ(client.GetPlayerID(), 1);
    Said().clear();
    BitStream sent;
    // Null record arguments ask for the full state, with nothing to compare against and nothing
    // stored.
    view.Pack(sent, nullptr, nullptr, 0, NetworkManager::kStateUpdate);
    EXPECT_EQ(Said(), std::vector<std::string>{"OnSerializeNetworkView writing t-1000 s-1 v7"});
}
