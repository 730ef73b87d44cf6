/*
 * Answers whether a script's stream is reading or writing, raising an exception through CheckBound
 * when the stream has no engine pointer.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Network.h"

namespace LudraEngine
{
namespace
{
constexpr const char* kUnboundStreamMessage =
    "The BitStream is only valid during the OnSerializeNetworkView call it was handed to";
}  // namespace

void BitStream::CheckBound() const
{
    if (m_Ptr == nullptr)
        Kelto::Raise<System::InvalidOperationException>(kUnboundStreamMessage);
}

bool BitStream::get_isReading() const
{
    CheckBound();
    return m_IsReading;
}

bool BitStream::get_isWriting() const
{
    // Checked before the flag is read: m_IsReading is a plain bool, and its inverse would report
    // writing on an unbound stream.
    CheckBound();
    return !m_IsReading;
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::RPC)
KELTO_DEFINE(LudraEngine::NetworkPlayer)
KELTO_DEFINE(LudraEngine::NetworkViewID)
KELTO_DEFINE(LudraEngine::NetworkMessageInfo)
KELTO_DEFINE(LudraEngine::BitStream)
