#include "Classes/HeadlessPlayer/WallHold.h"

#include <chrono>
#include <thread>

#include "Runtime/Kelto/System/Threading/Thread.h"
#include "Runtime/WWW/WWWConnection.h"
#include "TarnwelSDK/TarnwelAPI/ZQConnectionManager.h"
#include "vask/zuv/basal/netx/NetClient.h"
#include "vask/zuv/basal/server/ZuvServer.h"
#include "vask/zuv/context/Zuv.h"

bool WaitingOnTheWall()
{
    if (System::Threading::ThreadPool::WorkItemsInFlight() > 0 || GetRunningWWWConnectionCount() > 0 ||
        tarnwel::ZQConnectionManager::manager()->operationQueue().OperationCount() > 0)
        return true;
    try
    {
        vask::zuv::basal::ZuvServer* server = vask::zuv::Zuv::get_Server();
        if (server == nullptr)
            return false;
        if (server->get_ResidualRequest() > 0)
            return true;
        vask::zuv::basal::netx::NetClient* client = server->get_Client();
        return client != nullptr && !client->get_Connected() && client->connectTime != 0.0f;
    }
    catch (const Kelto::ScriptThrow&)
    {
        return true;
    }
}

void WallHold::Pace(double now, double wall)
{
    if (!WaitingOnTheWall())
    {
        m_On = false;
        return;
    }
    ++m_Frames;
    if (!m_On)
    {
        m_On = true;
        m_Lead = now - wall;
        ++m_Waits;
    }
    else if (now - wall > m_Lead)
    {
        std::this_thread::sleep_for(std::chrono::duration<double>(now - wall - m_Lead));
        m_Slept += now - wall - m_Lead;
    }
    else
    {
        // A slow frame left the clock behind the wall's: it may not win the
        // time back while the wait lasts, or a time-out on the game's clock
        // would end before as much of the wall's time had passed.
        m_Lead = now - wall;
    }
}
