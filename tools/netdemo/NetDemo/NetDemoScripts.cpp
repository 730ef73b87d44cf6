/*
 * Turns the calls that reach the script into milestone lines on stdout and into marks in one
 * record shared by the whole process. The role's steps poll that record between frames to decide
 * when to move on. Nothing here resets it, so a flag once raised stays raised.
 */
#include "tools/netdemo/NetDemo/NetDemoScripts.h"

#include <cstdio>
#include <string>

#include "LudraEngine/Component.h"
#include "LudraEngine/Network.h"
#include "Runtime/Kelto/Runtime/Kelto.h"

namespace netdemo
{
void Say(const std::string& line)
{
    std::printf("Net: %s\n", line.c_str());
    std::fflush(stdout);
}
}  // namespace netdemo

namespace NetDemo
{
using netdemo::Say;
using Kelto::Game::kKeltoAssembly;

class Mover : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_WITH_DECL(void, Greet, (System::String* text, LudraEngine::NetworkMessageInfo info),
                           (.Attribute<LudraEngine::RPC>()))
    {
        // A null text prints as '' instead of being dereferenced. A timestamp of exactly 0 still
        // counts as stamped; only a negative one does not.
        Say("call Greet '" + (text != nullptr ? text->ToUTF8() : std::string()) + "' from player " +
            std::to_string(info.get_sender().index) + (info.get_timestamp() >= 0 ? ", stamped" : ", unstamped"));
        netdemo::SeenByScripts().greeted = true;
    }
    KELTO_METHOD_WITH_DECL(void, Ack, (LudraEngine::NetworkMessageInfo info), (.Attribute<LudraEngine::RPC>()))
    {
        Say("acknowledged by player " + std::to_string(info.get_sender().index));
        // The latest sender overwrites the one before; the server's step waits for exactly 2.
        netdemo::SeenByScripts().acknowledgedBy = info.get_sender().index;
    }
    // A view observes the script: it is asked for its state at the send
    // rate (it writes none: the transform's own view carries the moves).
    KELTO_METHOD_DECL(void, OnSerializeNetworkView, (LudraEngine::BitStream* stream, LudraEngine::NetworkMessageInfo))
    {
        netdemo::Seen& seen = netdemo::SeenByScripts();
        const bool writing = stream->get_isWriting();
        // The old count is tested, so only the first state each way prints: written going 0 to 1
        // prints, 1 to 2 is silent.
        if ((writing ? seen.written : seen.read)++ == 0)
            Say(std::string("state ") + (writing ? "written" : "read") + " by the script");
    }
    KELTO_METHOD_DECL(void, OnNetworkInstantiate, (LudraEngine::NetworkMessageInfo info))
    {
        Say("instantiated by player " + std::to_string(info.get_sender().index));
        netdemo::SeenByScripts().instantiated = true;
    }
};
}  // namespace NetDemo

KELTO_DEFINE(NetDemo::Mover)

namespace netdemo
{
Seen& SeenByScripts()
{
    static Seen seen;
    return seen;
}

void DeclareNetDemoClasses()
{
    Kelto::ClassOf<NetDemo::Mover>();
}
}  // namespace netdemo
