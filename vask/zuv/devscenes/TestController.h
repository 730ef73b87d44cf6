// A developer scene of fixed immediate-mode buttons: an empty memory stream
// beside a login message, the serializer's speed over the sample message,
// reparenting one object under another, and a line of seeded random draws.
// The sample messages are registered with the message registry at start.
#pragma once

#include "LudraEngine/Component.h"

namespace LudraEngine
{
class GameObject;
}

namespace vask::zuv::devscenes
{
class CTestObject;

class TestController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    static constexpr int32_t SERIALIZE_TIMES = 100;
    static constexpr int32_t RANDOM_SEED = 100;
    static constexpr int32_t RANDOM_DRAWS = 100;
    static constexpr int32_t RANDOM_BOUND = 10000;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnGUI, ());

    // The buttons' work.
    KELTO_METHOD_DECL(void, LogEmptyStream, ());
    KELTO_METHOD_DECL(void, TimeSerializer, ());
    KELTO_METHOD_DECL(void, ParentObj, ());
    // The 100 draws of bound 10000 of a JRandom seeded with 100, on one line.
    KELTO_METHOD_DECL(static System::String*, RandomLine, ());

    KELTO_METHOD_DECL(Kelto::Enumerator, M1, ());
    KELTO_METHOD_DECL(Kelto::Enumerator, M2, ());
    KELTO_METHOD_DECL(Kelto::Enumerator, M3, ());

    KELTO_MEMBER(CTestObject*, testObj);
    KELTO_MEMBER(LudraEngine::GameObject*, obj);
    KELTO_MEMBER(LudraEngine::GameObject*, obj2);
};
}  // namespace vask::zuv::devscenes
