// The script classes the bridge's tests run (no tests of their own).
#include <string>

#include "LudraEngine/Component.h"
#include "LudraEngine/ScriptableObject.h"
#include "LudraEngine/YieldInstructions.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "Tests/KeltoBridgeTestSupport.h"

namespace Tests
{
using bridgetest::Calls;

void Rec(LudraEngine::Object* self, const std::string& what)
{
    Calls().push_back(std::to_string(self->m_InstanceID) + ":" + what);
}

class Recorder : public LudraEngine::KeltoBehaviour
{
    KELTO_CLASS(Recorder, LudraEngine::KeltoBehaviour)
public:
    void Awake() { Rec(this, "Awake"); }
    void OnEnable() { Rec(this, "OnEnable"); }
    void Start() { Rec(this, "Start"); }
    void Update() { Rec(this, "Update"); }
    void FixedUpdate() { Rec(this, "FixedUpdate"); }
    void LateUpdate() { Rec(this, "LateUpdate"); }
    void OnDisable() { Rec(this, "OnDisable"); }
    void OnDestroy() { Rec(this, "OnDestroy"); }
};

class ThrowingAwake : public Recorder
{
    KELTO_CLASS(ThrowingAwake, Recorder)
public:
    void Awake()
    {
        Rec(this, "Awake");
        Kelto::Raise<System::InvalidOperationException>("awake failed");
    }
};

class MainAndStart : public LudraEngine::KeltoBehaviour
{
    KELTO_CLASS(MainAndStart, LudraEngine::KeltoBehaviour)
public:
    void Main() { Rec(this, "Main"); }
    void Start() { Rec(this, "Start"); }
};

class EnumeratorStart : public LudraEngine::KeltoBehaviour
{
    KELTO_CLASS(EnumeratorStart, LudraEngine::KeltoBehaviour)
public:
    Kelto::Enumerator Start()
    {
        Rec(this, "Start");
        co_yield nullptr;
        Rec(this, "StartResumed");
    }
};

class BadUpdate : public LudraEngine::KeltoBehaviour
{
    KELTO_CLASS(BadUpdate, LudraEngine::KeltoBehaviour)
public:
    void Update(int32_t) { Rec(this, "Update"); }
};

class CoroutineUpdate : public LudraEngine::KeltoBehaviour
{
    KELTO_CLASS(CoroutineUpdate, LudraEngine::KeltoBehaviour)
public:
    Kelto::Enumerator Update() { co_return; }
};

class Asset : public LudraEngine::ScriptableObject
{
    KELTO_CLASS(Asset, LudraEngine::ScriptableObject)
public:
    KELTO_MEMBER(int32_t, value);
    void Awake() { Rec(this, "Awake"); }
    void OnEnable() { Rec(this, "OnEnable"); }
    void OnDisable() { Rec(this, "OnDisable"); }
    void OnDestroy() { Rec(this, "OnDestroy"); }
};

class Routines : public LudraEngine::KeltoBehaviour
{
    KELTO_CLASS(Routines, LudraEngine::KeltoBehaviour)
public:
    static LudraEngine::Coroutine* s_Target;

    Kelto::Enumerator Instant()
    {
        Rec(this, "Instant");
        co_return;
    }
    Kelto::Enumerator YieldNull()
    {
        Rec(this, "step0");
        co_yield nullptr;
        Rec(this, "step1");
    }
    Kelto::Enumerator WaitNegative()
    {
        co_yield Kelto::New<LudraEngine::WaitForSeconds>(-1.0f);
        Rec(this, "waited");
    }
    Kelto::Enumerator WaitFixed()
    {
        co_yield Kelto::New<LudraEngine::WaitForFixedUpdate>();
        Rec(this, "fixed");
    }
    Kelto::Enumerator WaitEnd()
    {
        co_yield Kelto::New<LudraEngine::WaitForEndOfFrame>();
        Rec(this, "end");
    }
    Kelto::Enumerator Forever()
    {
        for (;;)
        {
            Rec(this, "tick");
            co_yield nullptr;
        }
    }
    Kelto::Enumerator WaitOnTarget()
    {
        co_yield s_Target;
        Rec(this, "after");
    }
    Kelto::Enumerator TwoFrames()
    {
        co_yield nullptr;
        co_yield nullptr;
        Rec(this, "twoDone");
    }
};
LudraEngine::Coroutine* Routines::s_Target = nullptr;

class Invoker : public LudraEngine::KeltoBehaviour
{
    KELTO_CLASS(Invoker, LudraEngine::KeltoBehaviour)
public:
    void Ping() { Rec(this, "Ping"); }
    void Pong(int32_t) { Rec(this, "Pong"); }
    // An engine log line written while this script method runs.
    static void LogLine(int32_t mode) { DebugStringToFile("from script", 0, "Script.cs", 12, mode); }
    static void Poke(LudraEngine::Object* target) { Rec(Kelto::NotNull(target), "poked"); }
};

class OneArg : public LudraEngine::KeltoBehaviour
{
    KELTO_CLASS(OneArg, LudraEngine::KeltoBehaviour)
public:
    void TakeInt(int32_t v) { Rec(this, "int " + std::to_string(v)); }
    void TakeDouble(double v) { Rec(this, "double " + std::to_string(v)); }
    void TakeString(System::String* s) { Rec(this, "string " + (s ? s->ToUTF8() : std::string("null"))); }
    void TakeTwo(int32_t, int32_t) { Rec(this, "two"); }
    void TakeRef(int32_t& v) { Rec(this, "ref " + std::to_string(v)); }
    Kelto::Enumerator Looping(int32_t n)
    {
        Rec(this, "loop " + std::to_string(n));
        co_yield nullptr;
    }
    void OnAnimatorIK(int32_t layer) { Rec(this, "OnAnimatorIK " + std::to_string(layer)); }
    void OnLevelWasLoaded(int32_t level) { Rec(this, "OnLevelWasLoaded " + std::to_string(level)); }
    void OnControllerColliderHit(LudraEngine::Object* hit) { Rec(this, hit ? "hit" : "hit null"); }
    Kelto::Enumerator OnBecameVisible()
    {
        Rec(this, "visible");
        co_yield nullptr;
    }
};

// Not a behaviour at all.
class Plain : public System::Object
{
    KELTO_CLASS(Plain, System::Object)
};
}  // namespace Tests

KELTO_DEFINE_CLASS(Tests::Recorder, ::Kelto::kGameAssembly, "Tests", "Recorder")
{
    KELTO_METHOD(Awake);
    KELTO_METHOD(OnEnable);
    KELTO_METHOD(Start);
    KELTO_METHOD(Update);
    KELTO_METHOD(FixedUpdate);
    KELTO_METHOD(LateUpdate);
    KELTO_METHOD(OnDisable);
    KELTO_METHOD(OnDestroy);
}
KELTO_DEFINE_CLASS(Tests::ThrowingAwake, ::Kelto::kGameAssembly, "Tests", "ThrowingAwake")
{
    KELTO_METHOD(Awake);
}
KELTO_DEFINE_CLASS(Tests::MainAndStart, ::Kelto::kGameAssembly, "Tests", "MainAndStart")
{
    KELTO_METHOD(Main);
    KELTO_METHOD(Start);
}
KELTO_DEFINE_CLASS(Tests::EnumeratorStart, ::Kelto::kGameAssembly, "Tests", "EnumeratorStart")
{
    KELTO_METHOD(Start);
}
KELTO_DEFINE_CLASS(Tests::BadUpdate, ::Kelto::kGameAssembly, "Tests", "BadUpdate")
{
    KELTO_METHOD(Update);
}
KELTO_DEFINE_CLASS(Tests::CoroutineUpdate, ::Kelto::kGameAssembly, "Tests", "CoroutineUpdate")
{
    KELTO_METHOD(Update);
}
KELTO_DEFINE_CLASS(Tests::Asset, ::Kelto::kGameAssembly, "Tests", "Asset")
{
    KELTO_METHOD(Awake);
    KELTO_METHOD(OnEnable);
    KELTO_METHOD(OnDisable);
    KELTO_METHOD(OnDestroy);
}
KELTO_DEFINE_CLASS(Tests::Routines, ::Kelto::kGameAssembly, "Tests", "Routines")
{
    KELTO_METHOD(Instant);
    KELTO_METHOD(YieldNull);
    KELTO_METHOD(WaitNegative);
    KELTO_METHOD(WaitFixed);
    KELTO_METHOD(WaitEnd);
    KELTO_METHOD(Forever);
    KELTO_METHOD(WaitOnTarget);
    KELTO_METHOD(TwoFrames);
}
KELTO_DEFINE_CLASS(Tests::Invoker, ::Kelto::kGameAssembly, "Tests", "Invoker")
{
    KELTO_METHOD(Ping);
    KELTO_METHOD(Pong);
    KELTO_STATIC_METHOD(LogLine);
    KELTO_STATIC_METHOD(Poke);
}
KELTO_DEFINE_CLASS(Tests::OneArg, ::Kelto::kGameAssembly, "Tests", "OneArg")
{
    KELTO_METHOD(TakeInt);
    KELTO_METHOD(TakeDouble);
    KELTO_METHOD(TakeString);
    KELTO_METHOD(TakeTwo);
    KELTO_METHOD(TakeRef);
    KELTO_METHOD(Looping);
    KELTO_METHOD(OnAnimatorIK);
    KELTO_METHOD(OnLevelWasLoaded);
    KELTO_METHOD(OnControllerColliderHit);
    KELTO_METHOD(OnBecameVisible);
}
KELTO_DEFINE_CLASS(Tests::Plain, ::Kelto::kGameAssembly, "Tests", "Plain") {}

namespace bridgetest
{
void SetRoutinesTarget(ScriptingObject* handle)
{
    Tests::Routines::s_Target = static_cast<LudraEngine::Coroutine*>(handle);
}

void DeclareBridgeTestAssembly()
{
    Kelto::DeclareAssembly(::Kelto::kGameAssembly, [] {
        Kelto::ClassOf<Tests::Recorder>();
        Kelto::ClassOf<Tests::ThrowingAwake>();
        Kelto::ClassOf<Tests::MainAndStart>();
        Kelto::ClassOf<Tests::EnumeratorStart>();
        Kelto::ClassOf<Tests::BadUpdate>();
        Kelto::ClassOf<Tests::CoroutineUpdate>();
        Kelto::ClassOf<Tests::Asset>();
        Kelto::ClassOf<Tests::Routines>();
        Kelto::ClassOf<Tests::Invoker>();
        Kelto::ClassOf<Tests::OneArg>();
        Kelto::ClassOf<Tests::Plain>();
    });
}
}  // namespace bridgetest
