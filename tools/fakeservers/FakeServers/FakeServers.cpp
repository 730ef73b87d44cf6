#include "tools/fakeservers/FakeServers/FakeServers.h"

namespace fakeservers
{
FakeServers::FakeServers(const Scenario& scenario, FakePorts ports,
                         const std::function<void(const std::string&)>& log)
    : m_Game(std::make_unique<GameFake>(scenario, ports.game)),
      m_Access(std::make_unique<AccessFake>(scenario.access, m_Game->Port(), ports.access)),
      m_Channel(std::make_unique<ChannelFake>(scenario.channel, ChannelSettings::FromScenario(scenario),
                                              ports.channel, ports.channelPlain, scenario.channelHostile))
{
    if (log)
    {
        m_Game->SetLog(log);
        m_Access->SetLog(log);
        m_Channel->SetLog(log);
    }
    if (Listening())
        m_Game->Start();
}

FakeServers::~FakeServers()
{
    m_Game->Stop();
}

bool FakeServers::Listening() const
{
    return m_Game->Listening() && m_Access->Listening() && m_Channel->Listening();
}

std::string FakeServers::Error() const
{
    std::string error;
    if (!m_Game->Listening())
        error += "game: " + m_Game->Error() + " ";
    if (!m_Access->Listening())
        error += "access: " + m_Access->Error() + " ";
    if (!m_Channel->Listening())
        error += "channel: " + m_Channel->Error();
    return error;
}

std::string FakeServers::PortLine() const
{
    return "game " + std::to_string(m_Game->Port()) + " access " + std::to_string(m_Access->Port()) + " channel " +
           std::to_string(m_Channel->SecurePort());
}
}  // namespace fakeservers
