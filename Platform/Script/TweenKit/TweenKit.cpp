/*
 * Moves properties of objects from their present value to a given one, a step per frame.
 * Tweens::Start puts a tween in one static list and makes the driver if there is none; the
 * driver's Update calls Step, which calls Advance on each listed tween. Advance waits out the
 * delay, calls Begin once to read the start value, then Apply at each step and Finish at the end.
 * The finished flag is what ends a tween, whether by completion, by a kill or by the loss of its
 * target.
 */
#include "Platform/Script/TweenKit/TweenKit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/TweenReport.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Literals/LudraTweenkitLiterals.h"

namespace TweenKit
{
namespace
{
// Kept as a plain int32_t in KitTween::kind. KindOf does not give NamedWhole: Begin sets it once
// it has found whole-number accessors.
enum class Kind : int32_t
{
    Scale,
    Position,
    Rotation,
    Named,
    // A named property that holds whole numbers (a widget's width and
    // height): it takes the nearest one to each step's value.
    NamedWhole,
};

Kind KindOf(System::String* property)
{
    const std::string name = Kelto::NotNull(property)->ToUTF8();
    if (name == LudraLiterals::kTweenKitScale)
        return Kind::Scale;
    if (name == LudraLiterals::kTweenKitPosition)
        return Kind::Position;
    if (name == LudraLiterals::kTweenKitRotation)
        return Kind::Rotation;
    // An unknown name is no error here; Begin looks for accessors of that name.
    return Kind::Named;
}

// Each curve takes 0 to 0 and 1 to 1, so the ends do not depend on the ease. At 0.5, EaseInQuad
// gives 0.25, EaseOutQuad 0.75, EaseOutQuint 0.96875, and EaseInOutQuad 0.5, where its two halves
// meet.
float Eased(TweenEase ease, float t)
{
    switch (ease)
    {
        case TweenEase::EaseInQuad:
            return t * t;
        case TweenEase::EaseOutQuad:
            return t * (2.0f - t);
        case TweenEase::EaseInOutQuad:
            return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case TweenEase::EaseOutQuint:
        {
            const float u = 1.0f - t;
            return 1.0f - u * u * u * u * u;
        }
        case TweenEase::Linear:
            break;
    }
    return t;
}

LudraEngine::Vector3 Lerp(LudraEngine::Vector3 a, LudraEngine::Vector3 b, float f)
{
    return LudraEngine::Vector3(a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f);
}

// The transform names from the root down: "Root/Panel/OK".
std::string PathOf(LudraEngine::GameObject* go)
{
    std::string path;
    for (LudraEngine::Transform* t = go->get_transform(); LudraEngine::Object::op_Implicit(t); t = t->get_parent())
        path = t->get_name()->ToUTF8() + (path.empty() ? "" : "/") + path;
    return path;
}

// The instance method of the name, with one parameter of the kind or none
// and a result of the kind or none.
const Kelto::ScriptMethod* Accessor(Kelto::ScriptClass* k, const std::string& name, bool setter, Kelto::ScriptClass* number)
{
    // Goes from the class up through its bases, so the most derived match wins. The type must
    // match exactly, and a method without an invoker is passed over because callers go through it.
    for (Kelto::ScriptClass* c = k; c != nullptr; c = c->parent)
        for (const Kelto::ScriptMethod* m : c->methods)
            if (!m->isStatic && m->name.c_str() == name && m->invoker &&
                (setter ? m->ParameterCount() == 1 && m->parameters[0]->klass == number
                        : m->ParameterCount() == 0 && m->returnType != nullptr && m->returnType->klass == number))
                return m;
    return nullptr;
}
}  // namespace

TweenArgs* TweenArgs::Make(System::String* name, LudraEngine::Vector3 value)
{
    TweenArgs* args = Kelto::New<TweenArgs>();
    args->property = Kelto::NotNull(name);
    args->to = value;
    // A scale of 0 would hold the elapsed time still, so the set starts at 1.
    args->timeScale = 1.0f;
    return args;
}

TweenArgs* TweenArgs::Make(System::String* name, float value)
{
    return Make(name, LudraEngine::Vector3(value, value, value));
}

// The setters return the set itself so that calls can be chained. A running tween keeps this same
// object and reads the delay, ease, scale and loops again at each step, so a change made after
// Start still acts on it.
TweenArgs* TweenArgs::SetDelay(float seconds)
{
    delay = seconds;
    return this;
}

TweenArgs* TweenArgs::SetEase(TweenEase curve)
{
    ease = curve;
    return this;
}

TweenArgs* TweenArgs::SetTimeScale(float scale)
{
    timeScale = scale;
    return this;
}

TweenArgs* TweenArgs::SetYoyoLoops(int32_t count)
{
    loops = count;
    return this;
}

TweenArgs* TweenArgs::SetOnUpdate(Complete* callback)
{
    onUpdate = callback;
    return this;
}

TweenArgs* TweenArgs::SetOnComplete(Complete* callback)
{
    // This form also drops a parameter list given earlier.
    return SetOnComplete(callback, nullptr);
}

TweenArgs* TweenArgs::SetOnComplete(Complete* callback, Kelto::Array<System::Object*>* parameters)
{
    onComplete = callback;
    onCompleteParams = parameters;
    return this;
}

// Called after the delay, so the tween starts from the value the property has then, not the one it
// had at Start.
void KitTween::Begin()
{
    started = true;
    LudraEngine::Transform* t = target->get_transform();
    kind = int32_t(KindOf(args->property));
    switch (Kind(kind))
    {
        case Kind::Scale:
            from = t->get_localScale();
            return;
        case Kind::Position:
            from = t->get_localPosition();
            return;
        case Kind::Rotation:
        {
            // The angles read back lie in [0, 360): -3 comes back as 357.
            // Each is put within half a turn of its end, so that a swing
            // from -3 to 3 passes 0, not 180.
            from = t->get_localRotation().get_eulerAngles();
            float* angles[3] = {&from.x, &from.y, &from.z};
            const float ends[3] = {args->to.x, args->to.y, args->to.z};
            // With 357 read back and an end of 3, the remainder of 354 by 360 is -6, so the start
            // becomes -3.
            for (int i = 0; i < 3; ++i)
                *angles[i] = ends[i] + std::remainder(*angles[i] - ends[i], 360.0f);
            return;
        }
        case Kind::Named:
        case Kind::NamedWhole:
            break;
    }
    const std::string name = args->property->ToUTF8();
    Kelto::Array<LudraEngine::Component*>* components = target->GetComponents<LudraEngine::Component>();
    // The first component with both accessors wins, and on each one float is tried before int32_t.
    // A getter alone does not count, so setter is the one to test for success.
    for (int32_t i = 0; components != nullptr && i < components->m_Length && setter == nullptr; ++i)
        if (LudraEngine::Component* c = (*components)[i]; c != nullptr)
            for (Kind named : {Kind::Named, Kind::NamedWhole})
            {
                Kelto::ScriptClass* number = named == Kind::Named ? Kelto::ClassOf<float>() : Kelto::ClassOf<int32_t>();
                getter = Accessor(c->GetKeltoClass(), "get_" + name, false, number);
                setter = getter != nullptr ? Accessor(c->GetKeltoClass(), "set_" + name, true, number) : nullptr;
                if (setter == nullptr)
                    continue;
                owner = c;
                kind = int32_t(named);
                break;
            }
    // With no accessors found the start stays 0 and Apply writes nothing, yet the tween still runs
    // its time and completes.
    float value = 0.0f;
    if (setter != nullptr)
    {
        System::Object* read = getter->invoker(owner, nullptr);
        value = Kind(kind) == Kind::Named ? *Kelto::Unbox<float>(read) : float(*Kelto::Unbox<int32_t>(read));
    }
    from = LudraEngine::Vector3(value, value, value);
}

void KitTween::Apply(float factor)
{
    const LudraEngine::Vector3 v = Lerp(from, args->to, Eased(args->ease, factor));
    // A named tween also checks its component, which can be destroyed while the object lives on.
    const Kind moved = Kind(kind);
    if (moved == Kind::Scale)
        target->get_transform()->set_localScale(v);
    else if (moved == Kind::Position)
        target->get_transform()->set_localPosition(v);
    else if (moved == Kind::Rotation)
        target->get_transform()->set_localEulerAngles(v);
    else if (setter != nullptr && LudraEngine::Object::op_Implicit(dynamic_cast<LudraEngine::Object*>(owner.Get())))
    {
        float value = v.x;
        // From 25 to 450, a linear factor of 0.25 gives 131.25, written as 131.
        int32_t whole = int32_t(std::lround(v.x));
        // The invoker gets the argument's address, so it must point to the very type the setter
        // takes; a float's bits would be misread as an int32_t.
        void* arg = moved == Kind::NamedWhole ? static_cast<void*>(&whole) : static_cast<void*>(&value);
        setter->invoker(owner, &arg);
    }
    // Path and strings are built only for a listener. The factor logged is the one before easing,
    // while the values are eased.
    if (LudraEngine::IsTweenListened())
    {
        const std::string path = PathOf(target);
        const std::string property = args->property->ToUTF8();
        const float values[3] = {v.x, v.y, v.z};
        LudraEngine::ReportTween(
            {path.c_str(), property.c_str(), factor, values, moved == Kind::Named || moved == Kind::NamedWhole ? 1 : 3});
    }
}

void KitTween::Finish()
{
    // Set before the callback, so that the callback sees the tween as ended and a step made inside
    // it cannot complete it twice.
    finished = true;
    if (TweenArgs::Complete* done = args->onComplete)
    {
        TweenEvent* event = Kelto::New<TweenEvent>();
        event->Target = target;
        event->Params = args->onCompleteParams;
        done->Invoke(event);
    }
}

// A result of false tells Step to drop the tween from the list.
bool KitTween::Advance(float seconds)
{
    if (finished)
        return false;
    if (!LudraEngine::Object::op_Implicit(target.Get()))
    {
        finished = true;  // its object is gone: nothing to move, nobody to tell
        return false;
    }
    // Returning before time is added keeps a pause from using up the delay or the duration.
    if (paused)
        return true;
    elapsed += seconds * args->timeScale;
    if (elapsed < args->delay)
        return true;
    if (!started)
        Begin();
    const float moving = elapsed - args->delay;
    const int32_t runs = args->loops > 1 ? args->loops : 1;
    // A duration of 0 or less counts as over at once, which also keeps the divisions below from
    // being reached.
    const bool over = duration <= 0.0f || moving >= duration * float(runs);
    // The run under way (the last one once over); odd runs go back.
    const int32_t run = over ? runs - 1 : std::min(runs - 1, int32_t(moving / duration));
    const float into = over ? 1.0f : std::min(1.0f, (moving - duration * float(run)) / duration);
    // With a duration of 0.05 and 10 runs, 0.4625 s of moving is run 9, a quarter in; 9 is odd, so
    // the factor is 0.75. An even number of runs therefore ends at the start value.
    Apply(run % 2 == 0 ? into : 1.0f - into);
    if (TweenArgs::Complete* update = args->onUpdate)
    {
        TweenEvent* event = Kelto::New<TweenEvent>();
        event->Target = target;
        update->Invoke(event);
    }
    if (!over)
        return true;
    Finish();
    return false;
}

void TweenDriver::Update()
{
    Tweens::Step(LudraEngine::Time::get_unscaledDeltaTime());
}

KitTween* Tweens::Start(LudraEngine::GameObject* target, float duration, TweenArgs* args)
{
    KitTween* tween = Kelto::New<KitTween>();
    // Both checks come before the tween is listed, so a null argument leaves nothing behind in the
    // list.
    tween->target = Kelto::NotNull(target);
    tween->args = Kelto::NotNull(args);
    tween->duration = duration;
    if (running == nullptr)
        running = Kelto::New<TweenList>();
    running->Add(tween);
    // The driver is tested for life, not just for null, so one that was destroyed is replaced at
    // the next Start.
    if (!LudraEngine::Object::op_Implicit(driver.Get()))
    {
        auto* host = Kelto::New<LudraEngine::GameObject>(Kelto::Str("TweenKit"));
        host->set_hideFlags(LudraEngine::HideFlags::HideAndDontSave);
        // Without this a scene change would destroy the driver, and the listed tweens would stand
        // still.
        LudraEngine::Object::DontDestroyOnLoad(host);
        driver = host->AddComponent<TweenDriver>();
    }
    return tween;
}

void Tweens::Kill(KitTween* tween)
{
    if (tween == nullptr)
        return;
    // Removal alone is not enough: a step under way may still hold the tween in its copy, where
    // this flag makes Advance turn it away.
    tween->finished = true;
    if (running != nullptr)
        running->Remove(tween);
}

int32_t Tweens::Count()
{
    return running != nullptr ? running->get_Count() : 0;
}

void Tweens::Step(float seconds)
{
    if (running == nullptr)
        return;
    // A completion may start or kill tweens: walk a copy, in an array kept
    // from the last step (a step inside a completion makes its own).
    const int32_t count = running->get_Count();
    Kelto::Array<KitTween*>* now = walk;
    // Taken out while in use, so that a nested step cannot overwrite the array being walked.
    walk = nullptr;
    if (now == nullptr || now->m_Length < count)
        now = Kelto::Array<KitTween*>::New(count);
    // Only the first count slots are used, as a kept array may be longer. A tween started by a
    // callback is not in the copy and first moves at a later step.
    for (int32_t i = 0; i < count; ++i)
        (*now)[i] = running->get_Item(i);
    for (int32_t i = 0; i < count; ++i)
    {
        KitTween* tween = (*now)[i];
        if (!tween->Advance(seconds))
            running->Remove(tween);
    }
    // The kept copy holds no ended tween until the next step.
    for (int32_t i = 0; i < count; ++i)
        (*now)[i] = nullptr;
    walk = now;
}

KELTO_DEFINE_ENUM(TweenEase, ::Kelto::kGameAssembly, "TweenKit", "TweenEase")
}  // namespace TweenKit

KELTO_DEFINE(TweenKit::TweenEvent)
KELTO_DEFINE(TweenKit::TweenArgs)
KELTO_DEFINE(TweenKit::KitTween)
KELTO_DEFINE(TweenKit::TweenDriver)
KELTO_DEFINE(TweenKit::Tweens)
