/*
 * Plays the game steps of a scenario against a client, on a worker thread of its own. Run takes
 * the steps in order: an expected request is fetched by NextFrame and checked by Match, and the
 * replies after it go out under the identifier Match left in m_LastID. The first step that fails
 * records a fault and ends the play. After the last step Run keeps listening, and a further
 * request is a fault as well. Other threads steer it through m_Stop, wait on m_Finished and read
 * the faults under m_Mutex.
 */
#include "tools/fakeservers/FakeServers/GameFake.h"

#include <algorithm>
#include <chrono>

#include "Runtime/Kelto/Runtime/KeltoContainers.h"
#include "tools/fakeservers/FakeServers/MessageText.h"
#include "vask/zuv/basal/netx/DefaultCheckKeyCreater.h"
#include "vask/zuv/basal/netx/ZuvRequest.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/ZuvDTOs.h"

namespace fakeservers
{
namespace
{
using vask::zuv::basal::ZuvRequest;

// A null object and a null text both give an empty string, so callers can pass optional values
// straight in.
std::string Text(System::Object* o)
{
    System::String* s = o != nullptr ? o->ToString() : nullptr;
    return s != nullptr ? s->ToUTF8() : std::string();
}

// A parameter as a log line shows it: numbers in decimal, anything else by
// its text form.
std::string ValueText(System::Object* o)
{
    if (o != nullptr && o->GetKeltoClass() == Kelto::ClassOf<int64_t>())
        return std::to_string(*Kelto::Unbox<int64_t>(o));
    if (o != nullptr && o->GetKeltoClass() == Kelto::ClassOf<int32_t>())
        return std::to_string(*Kelto::Unbox<int32_t>(o));
    return Text(o);
}

// Logins are set apart twice: Match takes the key creator's OpenID and OpenKey from their
// parameters, and Run does not remember them as the request to expect again.
bool IsLogin(int32_t handler)
{
    return handler == vask::zuv::server::LoginService::OPERATION_ID_Login ||
           handler == vask::zuv::server::LoginService::OPERATION_ID_Relogin;
}
}  // namespace

// The listener opens here and not in Start, so the port is known before the worker runs.
GameFake::GameFake(const Scenario& scenario, int port) : m_Scenario(scenario), m_Server(port)
{
    auto* keys = Kelto::New<vask::zuv::basal::DefaultCheckKeyCreater>();
    // Message parameters enter the key in the server's canonical texts, as
    // the client's system configuration has them.
    keys->set_ObjectText(vask::zuv::basal::DefaultCheckKeyCreater::ObjectText::Bind<&vask::zuv::main::ZuvDTOs::ToDTOString>());
    if (!scenario.secrets.empty())
        keys->Configure(Kelto::New<vask::zuv::basal::Properties>(Kelto::Str(scenario.secrets).Get()));
    m_Keys = Kelto::Handle<vask::zuv::basal::DefaultCheckKeyCreater>(keys);
    // Made before the client comes: encoding a string of megabytes takes
    // longer than the client waits for an answer on a loaded machine.
    for (const Step& step : m_Scenario.game)
        if (step.kind == StepKind::ReplyHugeString)
            m_HugeBodies[step.line] = BodyWithHugeString(step.megabytes);
}

GameFake::~GameFake()
{
    // The worker uses the members, so it has to be joined before they are destroyed; destroying a
    // joinable std::thread would also end the process.
    Stop();
}

void GameFake::Start()
{
    // A second Start does nothing while the thread has not been joined.
    if (!m_Thread.joinable())
        m_Thread = std::thread([this] { Run(); });
}

void GameFake::Stop()
{
    // Raised before the join, or the worker would never leave its last loop. It looks at the flag
    // between steps, around each short poll of the server and every 5 ms of a Delay.
    m_Stop = true;
    if (m_Thread.joinable())
        m_Thread.join();
}

// True means the steps are over, whether played to the end, failed or stopped, so the outcome has
// to be read from Faults(). The worker may still be running, and may still add a fault for a late
// request.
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
    // Returns a copy made under the lock, as the worker may append at any moment.
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Faults;
}

void GameFake::Log(const std::string& line)
{
    if (m_Log)
        m_Log(line);
}

// The step's number comes from its address, so `step` must point into m_Scenario.game and not at a
// copy: the element at index 2 is reported as step 3. A null step gives just the file and the
// text.
void GameFake::Fault(const Step* step, const std::string& what)
{
    std::string text = m_Scenario.file;
    if (step != nullptr)
        text += ":" + std::to_string(step->line) + ": step " +
                std::to_string(static_cast<size_t>(step - m_Scenario.game.data()) + 1);
    text += ": " + what;
    // Logged before the mutex is taken, so a log callback that calls Faults() does not deadlock.
    Log("fault: " + text);
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Faults.push_back(text);
}

// The next frame for an expected request, accepting the client again when the
// connection is gone. False when the run stops or the frame breaks a limit.
bool GameFake::NextFrame(ReceivedFrame& frame, const Step& step)
{
    // A client may go and come back between requests, or even within a frame. What was read of a
    // broken frame is dropped, and a whole one is awaited on the next connection.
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
            // ReadFrame has closed this connection itself; the Closed case below has to do it
            // here.
            case FrameRead::TooLarge: Fault(&step, "a frame body over 1 MiB; the connection is closed"); return false;
            case FrameRead::Closed:
                // Makes Connected() false, so the next round accepts. The break leaves only the
                // switch.
                m_Server.Close();
                Log("client gone");
                break;
        }
    }
}

// Goes from coarse to exact: readable, handler, identifier, check key, then every byte against a
// request rebuilt from the step. The early checks exist to give a fault that names what is wrong,
// and the last one catches whatever they do not look at. m_LastID moves only when all of them
// pass.
bool GameFake::Match(const Step& step, const std::vector<uint8_t>& body, const Step* expectedAt)
{
    // Faults name the scenario's line, which for a request expected again is
    // the expect-again line.
    const Step& where = expectedAt != nullptr ? *expectedAt : step;
    // Stays null when decoding throws, so unreadable bytes and an empty result end in the same
    // fault.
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
        Fault(&where, "the request cannot be read");
        return false;
    }
    Log("request " + std::to_string(got->get_HandlerID()) + " #" + std::to_string(got->get_ID()) + " (" +
        std::to_string(body.size()) + " bytes)");
    if (got->get_HandlerID() != step.handler)
    {
        Fault(&where, "expected handler " + std::to_string(step.handler) + ", got " +
                         std::to_string(got->get_HandlerID()));
        return false;
    }
    // A negative identifier in the step means that any will do.
    if (step.id >= 0 && got->get_ID() != step.id)
    {
        Fault(&where, "expected request " + std::to_string(step.id) + ", got " + std::to_string(got->get_ID()));
        return false;
    }
    vask::zuv::basal::DefaultCheckKeyCreater* keys = m_Keys.Get();
    auto* params = got->get_ParamList();
    if (IsLogin(step.handler) && params != nullptr && params->get_Count() >= 2)
    {
        // Set before Create is called below, so a login's key is computed with the values it
        // brings. They stay in the key creator for the requests that follow.
        keys->set_OpenID(Kelto::Str(Text(params->get_Item(0))).Get());
        keys->set_OpenKey(Kelto::Str(Text(params->get_Item(1))).Get());
    }
    if (Text(got->get_CheckKey()) != Text(keys->Create(got)))
    {
        Fault(&where, "wrong check key; the request is refused");
        return false;
    }

    auto* expected = Kelto::New<ZuvRequest>();
    expected->set_ID(step.id >= 0 ? step.id : got->get_ID());
    expected->set_HandlerID(step.handler);
    // The time cannot be known in advance, so it is taken from the request, as is the identifier
    // when the step leaves it open. Neither can then cause a difference in the comparison.
    expected->set_Time(got->get_Time());
    Kelto::TracedVector<System::Object*> values;
    TextError error;
    std::vector<size_t> any;
    ReadParameterText(step.parameters, values, error, &any);  // read once already at load
    // A parameter written * is the request's own, when it has one there.
    for (size_t i : any)
        if (params != nullptr && static_cast<int32_t>(i) < params->get_Count())
        {
            // Indexes count from 0 and the log from 1, so a * at index 1 is reported as parameter
            // 2. If the request has no parameter there, the value as read from the step stays and
            // the byte comparison decides.
            values[i] = params->get_Item(static_cast<int32_t>(i));
            Log("request " + std::to_string(got->get_HandlerID()) + " #" + std::to_string(got->get_ID()) + " takes " +
                ValueText(values[i]) + " as parameter " + std::to_string(i + 1));
        }
    for (System::Object* v : values)
        expected->get_ParamList()->Add(v);
    // Created after the identifier, time and parameters are in place, because the key is made from
    // the request as it then stands.
    expected->set_CheckKey(keys->Create(expected));
    const std::vector<uint8_t> want = MessageBytes(expected);
    // Ends at the first difference, or at the end of the shorter one. If 40 expected bytes all
    // match and the request has 43, `at` is 40 and the fault says it is longer.
    size_t at = 0;
    while (at < want.size() && at < body.size() && want[at] == body[at])
        ++at;
    // Only where they part: the bytes may belong to a ticket or a key.
    if (at < want.size() || at < body.size())
    {
        std::string what = "the request differs from the expected one at offset " + std::to_string(at);
        if (at == want.size() || at == body.size())
            what += at == want.size() ? " (it is longer)" : " (it is shorter)";
        Fault(&where, what);
        return false;
    }
    m_LastID = got->get_ID();
    return true;
}

// A reply the client cannot take as it stands. A write the client cut
// short by closing is no fault of the run: a client that drops a reply it
// refuses is what the step is for.
void GameFake::WriteHostileReply(const Step& step)
{
    // The last branch stands for ReplyHugeString, the only other kind that Run sends here.
    const char* form = step.kind == StepKind::ReplyTruncated   ? "reply-truncated "
                       : step.kind == StepKind::ReplyUnasked   ? "reply-unasked "
                       : step.kind == StepKind::ReplyMalformed ? "reply-malformed "
                       : step.kind == StepKind::ReplyHugeCount ? "reply-huge-count "
                                                               : "reply-huge-string ";
    // An unasked reply is sound in form and differs from a plain one only in this identifier,
    // moved away from that of the last request. It is built by the default case below.
    const int32_t id = step.kind == StepKind::ReplyUnasked ? m_LastID + kUnaskedIDOffset : m_LastID;
    std::vector<uint8_t> frame;
    switch (step.kind)
    {
        case StepKind::ReplyTruncated:
        {
            frame = FrameOf(ResponseEnvelope(id, step.handler, step.result, step.body));
            // The head still states the full size, so the client is left waiting for the rest. A
            // 200-byte body leaves 9 + 100 bytes, and at least one body byte is kept.
            frame.resize(kFrameHeadBytes + std::max<size_t>(1, (frame.size() - kFrameHeadBytes) / 2));
            break;
        }
        case StepKind::ReplyMalformed: frame = FrameOf(MalformedEnvelope(id, step.handler, step.result)); break;
        case StepKind::ReplyHugeCount: frame = FrameOf(EnvelopeOfHugeCount(id, step.handler, step.result)); break;
        case StepKind::ReplyHugeString:
            // Encoded by the constructor and filed under the step's line, so both places have to
            // use the same key.
            frame = FrameOf(ResponseEnvelope(id, step.handler, step.result, m_HugeBodies[step.line]));
            break;
        default: frame = FrameOf(ResponseEnvelope(id, step.handler, step.result, step.body)); break;
    }
    Log(form + std::to_string(step.handler) + " result " + std::to_string(step.result) + " #" + std::to_string(id) +
        " (" + std::to_string(frame.size()) + " bytes)");
    // Large replies go in pieces, as a server streams them.
    std::vector<size_t> cuts;
    // A frame of 2.5 MiB is cut at 1 and 2 MiB, and Write adds the end. One of 1 MiB or less gets
    // no cut.
    for (size_t at = size_t(1) << 20; at < frame.size(); at += size_t(1) << 20)
        cuts.push_back(at);
    if (!m_Server.Write(frame, cuts))
        Log("the client closed the connection while " + std::string(form) + "was written");
}

void GameFake::Run()
{
    // The worker creates script objects throughout, so the scope covers all of Run; declared
    // first, it is released last.
    Kelto::ThreadScope attach;
    // Once false, the remaining steps are skipped, the connection is closed and the watch after
    // the steps does not run. A stop leaves it true, as it is no failure.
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
                // ReadFrame passes on frames with any sign or option, so the head is judged here.
                if (ok && (!frame.SignOK() || frame.Option() != 0))
                {
                    Fault(&step, "a frame without the head's sign or with an option");
                    ok = false;
                }
                ok = ok && Match(step, frame.body);
                if (ok && !IsLogin(step.handler))
                {
                    // Logins are left out so that a request can be expected again after a new
                    // login: request 5, a drop, a login, then request 5 once more. By then
                    // m_LastID holds the login's identifier, which is why 5 is kept separately.
                    m_LastExpect = &step;
                    m_LastExpectID = m_LastID;
                }
                break;
            }
            case StepKind::ExpectAgain:
            {
                // The last expected request, under the identifier it came with.
                Step again = *m_LastExpect;
                again.id = m_LastExpectID;
                again.line = step.line;
                ReceivedFrame frame;
                ok = NextFrame(frame, step);
                ok = ok && Match(again, frame.body, &step);
                break;
            }
            case StepKind::Reply:
            case StepKind::ReplyWrongType:
                Log(std::string(step.kind == StepKind::Reply ? "reply " : "reply-wrong-type ") +
                    std::to_string(step.handler) + " result " + std::to_string(step.result) + " (" +
                    std::to_string(step.body.size()) + " bytes)");
                // Here a failed write is a fault, unlike for a hostile reply: the client should be
                // there to take it. After a Drop with no new request Write fails too, as there is
                // no connection.
                if (!m_Server.Write(FrameOf(ResponseEnvelope(m_LastID, step.handler, step.result, step.body))))
                {
                    Fault(&step, "the reply could not be written");
                    ok = false;
                }
                break;
            case StepKind::ReplyTruncated:
            case StepKind::ReplyUnasked:
            case StepKind::ReplyMalformed:
            case StepKind::ReplyHugeCount:
            case StepKind::ReplyHugeString: WriteHostileReply(step); break;
            // Nothing is sent and the connection stays open, so the client is left to run into its
            // own time limit.
            case StepKind::Withhold: Log("withholding the answer"); break;
            case StepKind::Drop:
                Log("dropping the connection");
                // The next expected request accepts the client's new connection in NextFrame.
                m_Server.Close();
                break;
            case StepKind::Delay:
            {
                // Slept in short slices, so a long delay does not hold up Stop.
                auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(step.seconds);
                while (!m_Stop.load() && std::chrono::steady_clock::now() < end)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                break;
            }
            case StepKind::End: break;
        }
        if (!ok)
            break;
        // Reached only by a step that passed, so the count leaves out the one that failed.
        ++m_StepsDone;
    }
    if (!ok)
        m_Server.Close();
    // Raised before the watch below, which lasts until Stop or a fault, so WaitFinished does not
    // have to wait for that.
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
        // Reconnecting or leaving is allowed here; only a frame, or the head of one too large,
        // counts as a request.
        if (read == FrameRead::Closed)
            m_Server.Close();
        else if (read != FrameRead::Stopped)
        {
            // The handler, when it reads, says which request the scenario lacks.
            ZuvRequest* got = nullptr;
            try
            {
                // A frame over the limit has no body to decode, so its fault goes without a
                // handler, as does one that cannot be read.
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
            // Ends the watch, so at most one such fault is recorded in a run.
            ok = false;
        }
    }
}
}  // namespace fakeservers
