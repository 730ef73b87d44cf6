#include "tools/fakeservers/FakeServers/GameFake.h"

#include <chrono>

#include "Runtime/Kelto/Runtime/KeltoContainers.h"
#include "tools/fakeservers/FakeServers/MessageText.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/netx/DefaultCheckKeyCreater.h"
#include "vask/zuv/basal/netx/ZuvRequest.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/main/shared/ZuvDTOs.h"

namespace fakeservers
{
namespace
{
using vask::zuv::basal::ZuvRequest;

std::string Text(System::Object* o)
{
    System::String* s = o != nullptr ? o->ToString() : nullptr;
    return s != nullptr ? s->ToUTF8() : std::string();
}

bool IsLogin(int32_t handler)
{
    return handler == vask::zuv::server::LoginService::OPERATION_ID_Login ||
           handler == vask::zuv::server::LoginService::OPERATION_ID_Relogin;
}
}  // namespace

GameFake::GameFake(const Scenario& scenario, int port) : m_Scenario(scenario), m_Server(port)
{
    auto* keys = Kelto::New<vask::zuv::basal::DefaultCheckKeyCreater>();
    // Message parameters enter the key in the server's canonical texts, as
    // the client's system configuration has them.
    keys->set_ObjectText(vask::zuv::basal::DefaultCheckKeyCreater::ObjectText::Bind<&vask::zuv::main::ZuvDTOs::ToDTOString>());
    if (!scenario.secrets.empty())
        keys->Configure(Kelto::New<vask::zuv::basal::Properties>(Kelto::Str(scenario.secrets).Get()));
    m_Keys = Kelto::Handle<vask::zuv::basal::DefaultCheckKeyCreater>(keys);
}

GameFake::~GameFake()
{
    Stop();
}

void GameFake::Start()
{
    if (!m_Thread.joinable())
        m_Thread = std::thread([this] { Run(); });
}

void GameFake::Stop()
{
    m_Stop = true;
    if (m_Thread.joinable())
        m_Thread.join();
}

bool GameFake::WaitFinished(double seconds)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!m_Finished.load())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::vector<std::string> GameFake::Faults()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Faults;
}

void GameFake::Log(const std::string& line)
{
    if (m_Log)
        m_Log(line);
}

void GameFake::Fault(const Step* step, const std::string& what)
{
    std::string text = m_Scenario.file;
    if (step != nullptr)
        text += ":" + std::to_string(step->line) + ": step " +
                std::to_string(static_cast<size_t>(step - m_Scenario.game.data()) + 1);
    text += ": " + what;
    Log("fault: " + text);
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Faults.push_back(text);
}

// The next frame for an expected request, accepting the client again when the
// connection is gone. False when the run stops or the frame breaks a limit.
bool GameFake::NextFrame(ReceivedFrame& frame, const Step& step)
{
    for (;;)
    {
        if (!m_Server.Connected())
        {
            if (!m_Server.Accept(&m_Stop))
                return false;
            ++m_Connections;
            Log("client connected");
        }
        switch (m_Server.ReadFrame(frame, &m_Stop))
        {
            case FrameRead::Frame: return true;
            case FrameRead::Stopped: return false;
            case FrameRead::TooLarge: Fault(&step, "a frame body over 1 MiB; the connection is closed"); return false;
            case FrameRead::Closed:
                m_Server.Close();
                Log("client gone");
                break;
        }
    }
}

bool GameFake::Match(const Step& step, const std::vector<uint8_t>& body)
{
    ZuvRequest* got = nullptr;
    try
    {
        got = DecodeRequest(body);
    }
    catch (const Kelto::ScriptThrow&)
    {
    }
    if (got == nullptr)
    {
        Fault(&step, "the request cannot be read");
        return false;
    }
    Log("request " + std::to_string(got->get_HandlerID()) + " (" + std::to_string(body.size()) + " bytes)");
    if (got->get_HandlerID() != step.handler)
    {
        Fault(&step, "expected handler " + std::to_string(step.handler) + ", got " +
                         std::to_string(got->get_HandlerID()));
        return false;
    }
    if (step.id >= 0 && got->get_ID() != step.id)
    {
        Fault(&step, "expected request " + std::to_string(step.id) + ", got " + std::to_string(got->get_ID()));
        return false;
    }
    vask::zuv::basal::DefaultCheckKeyCreater* keys = m_Keys.Get();
    auto* params = got->get_ParamList();
    if (IsLogin(step.handler) && params != nullptr && params->get_Count() >= 2)
    {
        keys->set_OpenID(Kelto::Str(Text(params->get_Item(0))).Get());
        keys->set_OpenKey(Kelto::Str(Text(params->get_Item(1))).Get());
    }
    if (Text(got->get_CheckKey()) != Text(keys->Create(got)))
    {
        Fault(&step, "wrong check key; the request is refused");
        return false;
    }

    auto* expected = Kelto::New<ZuvRequest>();
    expected->set_ID(step.id >= 0 ? step.id : got->get_ID());
    expected->set_HandlerID(step.handler);
    expected->set_Time(got->get_Time());
    Kelto::TracedVector<System::Object*> values;
    TextError error;
    ReadParameterText(step.parameters, values, error);  // read once already at load
    for (System::Object* v : values)
        expected->get_ParamList()->Add(v);
    expected->set_CheckKey(keys->Create(expected));
    const std::vector<uint8_t> want = MessageBytes(expected);
    size_t at = 0;
    while (at < want.size() && at < body.size() && want[at] == body[at])
        ++at;
    // Only where they part: the bytes may belong to a ticket or a key.
    if (at < want.size() || at < body.size())
    {
        std::string what = "the request differs from the expected one at offset " + std::to_string(at);
        if (at == want.size() || at == body.size())
            what += at == want.size() ? " (it is longer)" : " (it is shorter)";
        Fault(&step, what);
        return false;
    }
    m_LastID = got->get_ID();
    return true;
}

void GameFake::Run()
{
    Kelto::ThreadScope attach;
    bool ok = true;
    for (const Step& step : m_Scenario.game)
    {
        if (m_Stop.load())
            break;
        switch (step.kind)
        {
            case StepKind::Expect:
            {
                ReceivedFrame frame;
                ok = NextFrame(frame, step);
                if (ok && (!frame.SignOK() || frame.Option() != 0))
                {
                    Fault(&step, "a frame without the head's sign or with an option");
                    ok = false;
                }
                ok = ok && Match(step, frame.body);
                break;
            }
            case StepKind::Reply:
                Log("reply " + std::to_string(step.handler) + " result " + std::to_string(step.result) + " (" +
                    std::to_string(step.body.size()) + " bytes)");
                if (!m_Server.Write(FrameOf(ResponseEnvelope(m_LastID, step.handler, step.result, step.body))))
                {
                    Fault(&step, "the reply could not be written");
                    ok = false;
                }
                break;
            case StepKind::Withhold: Log("withholding the answer"); break;
            case StepKind::Drop:
                Log("dropping the connection");
                m_Server.Close();
                break;
            case StepKind::Delay:
            {
                auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(step.seconds);
                while (!m_Stop.load() && std::chrono::steady_clock::now() < end)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                break;
            }
            case StepKind::End: break;
        }
        if (!ok)
            break;
        ++m_StepsDone;
    }
    if (!ok)
        m_Server.Close();
    m_Finished = true;
    // Past the steps: any further request is one the scenario did not expect.
    while (ok && !m_Stop.load())
    {
        ReceivedFrame frame;
        if (!m_Server.Connected())
        {
            if (!m_Server.Accept(&m_Stop))
                break;
            ++m_Connections;
        }
        FrameRead read = m_Server.ReadFrame(frame, &m_Stop);
        if (read == FrameRead::Closed)
            m_Server.Close();
        else if (read != FrameRead::Stopped)
        {
            // The handler, when it reads, says which request the scenario lacks.
            ZuvRequest* got = nullptr;
            try
            {
                if (read == FrameRead::Frame)
                    got = DecodeRequest(frame.body);
            }
            catch (const Kelto::ScriptThrow&)
            {
            }
            Fault(nullptr, "a request after the scenario's last step" +
                               (got != nullptr ? " (handler " + std::to_string(got->get_HandlerID()) + ")"
                                               : std::string()));
            m_Server.Close();
            ok = false;
        }
    }
}
}  // namespace fakeservers
