/*
 * Each GUI pass draws the buttons at fixed rectangles, and a press runs its work inside the same
 * OnGUI call, so a long job holds up the frame. The jobs report through one prefixed log helper,
 * except the reparenting, which changes the scene itself. M1, M2 and M3 are a separate chain of
 * nested coroutines that no button starts.
 */
#include "vask/zuv/devscenes/TestController.h"

#include <chrono>
#include <string>

#include "LudraEngine/Debug.h"
#include "LudraEngine/GUI.h"
#include "LudraEngine/GameObject.h"
#include "vask/core/BytesList.h"
#include "vask/core/MessageMapping.h"
#include "vask/core/ProtoEx.h"
#include "vask/dto/LoginDTO.h"
#include "vask/zuv/basal/JRandom.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/devscenes/DevSceneSamples.h"

namespace vask::zuv::devscenes
{
namespace
{
void Note(const std::string& line)
{
    LudraEngine::Debug::Log(Kelto::Str("TestController: " + line));
}

bool At(float x, float y, const char* caption)
{
    return LudraEngine::GUI::Button(LudraEngine::Rect(x, y, 100, 40), Kelto::Str(caption));
}
}  // namespace

void TestController::Start()
{
    vask::core::MessageMapping::RegistType(Kelto::ClassOf<CTestObject>());
    vask::core::MessageMapping::RegistType(Kelto::ClassOf<TestKey>());
}

void TestController::OnGUI()
{
    if (At(10, 10, "Stream"))
        LogEmptyStream();
    At(10, 60, "Nothing 1");
    At(10, 110, "Nothing 2");
    At(10, 220, "Nothing 3");
    if (At(10, 280, "Serialize"))
        TimeSerializer();
    if (At(10, 340, "Parent"))
        ParentObj();
    if (At(150, 10, "JRandom"))
        Note(RandomLine()->ToUTF8());
}

void TestController::LogEmptyStream()
{
    // The format's own byte list stands for the stream: nothing goes into it.
    Kelto::Ref<vask::core::BytesList> stream = Kelto::New<vask::core::BytesList>();
    auto* login = Kelto::New<dto::LoginDTO>();
    login->set_playerID(10011);
    Note("stream bytes " + std::to_string(stream->ToByteArray()->m_Length));
}

void TestController::TimeSerializer()
{
    // The buffer is made before the clock starts and shared by the passes, so its allocation is
    // not timed. The fresh list made in each pass is timed.
    Kelto::Ref<vask::core::ByteArray> buffer = vask::core::ByteArray::New(2048);
    const auto start = std::chrono::steady_clock::now();
    for (int32_t i = 0; i < SERIALIZE_TIMES; ++i)
    {
        vask::core::BytesList* data = Kelto::New<vask::core::BytesList>();
        vask::core::ProtoEx::Serialize(static_cast<System::Object*>(static_cast<CTestObject*>(testObj)), buffer, 0,
                                       data);
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    // The figure is the millisecond component alone, 0 to 999: 1250 ms elapsed would read as 250.
    Note("serialized " + std::to_string(SERIALIZE_TIMES) + " times in " + std::to_string(ms.count() % 1000) + " ms");
}

void TestController::ParentObj()
{
    // The first argument is the parent: obj goes under obj2.
    basal::ZuvLudraUtil::AddChild(obj2, obj);
}

System::String* TestController::RandomLine()
{
    // A new generator on each call restarts the sequence, so repeated presses log the same line. A
    // comma follows each draw, the last one included.
    Kelto::Ref<basal::JRandom> random = Kelto::New<basal::JRandom>(static_cast<int64_t>(RANDOM_SEED));
    std::string line;
    for (int32_t i = 0; i < RANDOM_DRAWS; ++i)
        line += std::to_string(random->NextInt(RANDOM_BOUND)) + ",";
    return Kelto::Str(line);
}

// M1 waits on M2 and M2 on M3, so the ends are logged innermost first: M3, M2, M1.
Kelto::Enumerator TestController::M1()
{
    co_yield static_cast<System::Collections::IEnumerator*>(M2());
    Note("M1 ends");
}

Kelto::Enumerator TestController::M2()
{
    co_yield static_cast<System::Collections::IEnumerator*>(M3());
    Note("M2 ends");
}

Kelto::Enumerator TestController::M3()
{
    co_yield nullptr;
    Note("M3 ends");
}
}  // namespace vask::zuv::devscenes

KELTO_DEFINE(vask::zuv::devscenes::TestController)
