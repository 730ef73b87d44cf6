/*
 * Implements small scene behaviours that the engine drives through messages such as OnEnable,
 * Awake, Start and Update. Each keeps its own state, and delayed work runs in coroutines: a
 * message starts one, it waits over some frames, then acts on objects that may have changed
 * meanwhile. Several behaviours record a baseline in Start, such as a pose, a clock reading or a
 * light's strength, and later steps compute from it, so Start has to come first.
 */
#include "LudraStandardAssets/Utility/ObjectUtilities.h"

#include <cmath>
#include <string>

#include "LudraEngine/Animation.h"
#include "LudraEngine/Application.h"
#include "LudraEngine/Camera.h"
#include "LudraEngine/Debug.h"
#include "LudraEngine/Input.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/Mesh.h"
#include "LudraEngine/ParticleSystem.h"
#include "LudraEngine/Random.h"
#include "LudraEngine/Ray.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/YieldInstructions.h"
#include "LudraStandardAssets/Utility/StoredDuration.h"
#include "Runtime/Kelto/Runtime/Kelto.h"

namespace LudraStandardAssets::Utility
{
using LudraEngine::GameObject;
using LudraEngine::Mathf;
using LudraEngine::Object;
using LudraEngine::Transform;
using LudraEngine::Vector3;

namespace
{

// Uses the engine's own conversion to bool, because a reference can be non-null while the engine
// object behind it is already destroyed.
bool Live(Object* object)
{
    return Object::op_Implicit(object);
}

// The transforms of the object and its active descendants.
void CollectActive(Transform* transform, ObjectResetter::TransformList* into)
{
    // The root goes in without an active check. Children are tested by their own flag before the
    // recursion, so one inactive child leaves out its whole subtree.
    into->Add(transform);
    for (int32_t c = 0; c < transform->get_childCount(); ++c)
    {
        Transform* child = transform->GetChild(c);
        if (child->get_gameObject()->get_activeSelf())
            CollectActive(child, into);
    }
}
}  // namespace

// --- ActivateTrigger ---

void ActivateTrigger::Ctor()
{
    KeltoBehaviour::Ctor();
    action = Mode::Activate;
    triggerCount = 1;
}

void ActivateTrigger::DoActivateTrigger()
{
    // Without repeatTrigger the action runs on the call that brings the count to 0: a count of 3
    // goes 2, 1, 0 and acts on the third call; a fourth gives -1 and returns. With repeatTrigger
    // the count still falls but no longer decides.
    --triggerCount;
    if (triggerCount != 0 && !repeatTrigger)
        return;
    // A plain null test, not Live: an unset target falls back to this object, while one that was
    // set and then destroyed stays chosen, so the Live checks below make the action do nothing.
    Object* current = target.Get() != nullptr ? target.Get() : static_cast<Object*>(get_gameObject());
    auto* behaviour = dynamic_cast<LudraEngine::Behaviour*>(current);
    GameObject* targetObject = dynamic_cast<GameObject*>(current);
    // A behaviour stands for the object it sits on, and is itself kept for Enable. A target of
    // another kind leaves both pointers null, and no case acts.
    if (behaviour != nullptr && Live(behaviour))
        targetObject = behaviour->get_gameObject();
    switch (action)
    {
    case Mode::Trigger:
        if (Live(targetObject))
            targetObject->BroadcastMessage(Kelto::Str(kTriggerMessage));
        break;
    case Mode::Replace:
        // Both must be live, so a missing source never removes the target without a successor.
        if (Live(source) && Live(targetObject))
        {
            Object::Instantiate(source.Get(), targetObject->get_transform()->get_position(),
                                targetObject->get_transform()->get_rotation());
            Object::Destroy(targetObject);
        }
        break;
    case Mode::Activate:
        if (Live(targetObject))
            targetObject->SetActive(true);
        break;
    case Mode::Enable:
        if (behaviour != nullptr && Live(behaviour))
            behaviour->set_enabled(true);
        break;
    case Mode::Animate:
        if (Live(targetObject))
            targetObject->GetComponent<LudraEngine::Animation>()->Play();
        break;
    case Mode::Deactivate:
        if (Live(targetObject))
            targetObject->SetActive(false);
        break;
    }
}

// --- AutoMobileShaderSwitch ---

void AutoMobileShaderSwitch::Ctor()
{
    KeltoBehaviour::Ctor();
    m_ReplacementList = Kelto::New<ReplacementList>();
}

void AutoMobileShaderSwitch::OnEnable()
{
    using LudraEngine::Debug;
    using LudraEngine::Material;
    Kelto::Array<LudraEngine::Renderer*>* renderers = Object::FindObjectsOfType<LudraEngine::Renderer>();
    Debug::Log(Kelto::Str(std::to_string(renderers->m_Length) + " renderers"));
    // Parallel lists: the copy at an index belongs to the original at the same index, so both must
    // grow together.
    auto* replaced = Kelto::New<System::Collections::Generic::List<Material*>>();
    auto* copies = Kelto::New<System::Collections::Generic::List<Material*>>();
    // Material slots given a copy, over all renderers: two renderers sharing
    // one material are two entries and one copy.
    int32_t entries = 0;
    for (ReplacementDefinition* definition : *m_ReplacementList->items)
        for (LudraEngine::Renderer* renderer : *renderers)
        {
            // Shared materials are compared because renderers using one material return the same
            // object here, which lets the second renderer find the copy made for the first.
            Kelto::Array<Material*>* shared = renderer->get_sharedMaterials();
            Kelto::Array<Material*>* modified = nullptr;
            for (int32_t n = 0; n < shared->m_Length; ++n)
            {
                Material* material = (*shared)[n];
                if (material == nullptr || material->get_shader() != definition->original.Get())
                    continue;
                // Fetched at the first match, so a renderer without one is left alone. Changes
                // gather in this array and reach the renderer in one call after the slot loop.
                if (modified == nullptr)
                    modified = renderer->get_materials();
                if (!replaced->Contains(material))
                {
                    replaced->Add(material);
                    // The shader is changed on a new material, so the original keeps its own; the
                    // summary at the end relies on that to print the old shader's name.
                    Material* copy = Kelto::New<Material>(material);
                    copy->set_shader(definition->replacement);
                    copies->Add(copy);
                }
                // With material M in slot 0 of one renderer and slot 2 of another, replaced holds
                // M once, both slots receive the same copy, and entries reaches 2.
                Material* copy = copies->get_Item(replaced->IndexOf(material));
                Debug::Log(Kelto::Str("replacing " + renderer->get_gameObject()->get_name()->ToUTF8() + " : " +
                                      std::to_string(n) + " with " + copy->get_name()->ToUTF8()));
                (*modified)[n] = copy;
                ++entries;
            }
            if (modified != nullptr)
                renderer->set_materials(modified);
        }
    Debug::Log(Kelto::Str(std::to_string(entries) + " entries replaced"));
    Debug::Log(Kelto::Str(std::to_string(copies->get_Count()) + " copies made"));
    for (int32_t n = 0; n < replaced->get_Count(); ++n)
        Debug::Log(Kelto::Str(replaced->get_Item(n)->get_name()->ToUTF8() + " (" +
                              replaced->get_Item(n)->get_shader()->get_name()->ToUTF8() + ") replaced with " +
                              copies->get_Item(n)->get_name()->ToUTF8() + " (" +
                              copies->get_Item(n)->get_shader()->get_name()->ToUTF8() + ")"));
}

// --- AutoMoveAndRotate ---

void AutoMoveAndRotate::Ctor()
{
    KeltoBehaviour::Ctor();
    moveUnitsPerSecond = Kelto::New<Vector3andSpace>();
    rotateDegreesPerSecond = Kelto::New<Vector3andSpace>();
}

void AutoMoveAndRotate::Start()
{
    // Baseline for the first real-time step; without it that step would span all the time since
    // startup.
    m_LastRealTime = LudraEngine::Time::get_realtimeSinceStartup();
}

void AutoMoveAndRotate::Update()
{
    float dt = LudraEngine::Time::get_deltaTime();
    // deltaTime follows the time scale, so motion would stop at scale 0. Real-time readings do
    // not: from 12.50 s to 12.52 s, dt is 0.02 s at any scale.
    if (ignoreTimescale)
    {
        const float now = LudraEngine::Time::get_realtimeSinceStartup();
        dt = now - m_LastRealTime;
        m_LastRealTime = now;
    }
    // Rates become this frame's step: 90 degrees per second over 0.02 s turns 1.8 degrees.
    // Translation comes first, so in Self space it uses the rotation from before this frame's
    // turn.
    get_transform()->Translate(moveUnitsPerSecond->value * dt, moveUnitsPerSecond->space);
    get_transform()->Rotate(rotateDegreesPerSecond->value * dt, rotateDegreesPerSecond->space);
}

// --- DragRigidbody ---

LudraEngine::Camera* DragRigidbody::FindCamera()
{
    LudraEngine::Camera* own = GetComponent<LudraEngine::Camera>();
    return Live(own) ? own : LudraEngine::Camera::get_main();
}

void DragRigidbody::Update()
{
    // True just in the frame of the press, so one press starts one drag; DragObject then follows
    // the held button.
    if (!LudraEngine::Input::GetMouseButtonDown(0))
        return;
    LudraEngine::Camera* camera = FindCamera();
    LudraEngine::RaycastHit hit;
    if (!LudraEngine::Physics::Raycast(camera->ScreenPointToRay(LudraEngine::Input::get_mousePosition()), hit, 100.0f,
                                       LudraEngine::Physics::kDefaultRaycastLayers))
        return;
    LudraEngine::Rigidbody* body = hit.get_rigidbody();
    if (!Live(body) || body->get_isKinematic())
        return;
    // Built on the first drag and reused, or rebuilt if it was destroyed. The dragger is kinematic
    // so that the spring pulls the body towards it and not the other way round.
    if (!Live(m_SpringJoint))
    {
        GameObject* dragger = Kelto::New<GameObject>(Kelto::Str(kDraggerName));
        dragger->AddComponent<LudraEngine::Rigidbody>()->set_isKinematic(true);
        m_SpringJoint = dragger->AddComponent<LudraEngine::SpringJoint>();
    }
    m_SpringJoint->get_transform()->set_position(hit.get_point());
    m_SpringJoint->set_anchor(Vector3::get_zero());
    m_SpringJoint->set_spring(k_Spring);
    m_SpringJoint->set_damper(k_Damper);
    m_SpringJoint->set_maxDistance(k_Distance);
    m_SpringJoint->set_connectedBody(body);
    // Started by name with a boxed argument, so the string must match the method's name and the
    // box must hold a float.
    StartCoroutine(Kelto::Str("DragObject"), Kelto::Box(hit.get_distance()));
}

Kelto::Enumerator DragRigidbody::DragObject(float distance)
{
    LudraEngine::Rigidbody* body = m_SpringJoint->get_connectedBody();
    // Saved before being overwritten, to be put back on release.
    const float oldDrag = body->get_drag();
    const float oldAngularDrag = body->get_angularDrag();
    body->set_drag(k_Drag);
    body->set_angularDrag(k_AngularDrag);
    LudraEngine::Camera* camera = FindCamera();
    while (LudraEngine::Input::GetMouseButton(0))
    {
        // A hit 12 units away keeps the dragger 12 units along the current mouse ray, so the
        // grabbed point is pulled across the view at a constant range.
        const LudraEngine::Ray ray = camera->ScreenPointToRay(LudraEngine::Input::get_mousePosition());
        m_SpringJoint->get_transform()->set_position(ray.GetPoint(distance));
        co_yield nullptr;
    }
    // Read again because the connection may be gone after the frames spent waiting. Clearing it
    // ends the drag, while the joint stays for the next one.
    if (LudraEngine::Rigidbody* connected = m_SpringJoint->get_connectedBody())
    {
        connected->set_drag(oldDrag);
        connected->set_angularDrag(oldAngularDrag);
        m_SpringJoint->set_connectedBody(nullptr);
    }
}

// --- DynamicShadowSettings ---

void DynamicShadowSettings::Ctor()
{
    KeltoBehaviour::Ctor();
    minHeight = 10;
    minShadowDistance = 80;
    minShadowBias = 1;
    maxHeight = 1000;
    maxShadowDistance = 10000;
    maxShadowBias = 0.1f;
    adaptTime = 1;
    m_OriginalStrength = 1;
}

void DynamicShadowSettings::Start()
{
    // Kept because Update overwrites the light's strength; fading from the current value would
    // compound every frame.
    m_OriginalStrength = sunLight->get_shadowStrength();
}

void DynamicShadowSettings::Update()
{
    LudraEngine::Camera* main = LudraEngine::Camera::get_main();
    LudraEngine::RaycastHit hit;
    // Fallback when the ray finds nothing below the main camera. A hit replaces it with the
    // distance down to the surface, so height over a hill counts from the hill.
    float height = get_transform()->get_position().y;
    if (LudraEngine::Physics::Raycast(LudraEngine::Ray(main->get_transform()->get_position(), -Vector3::get_up()), hit,
                                      INFINITY, LudraEngine::Physics::kDefaultRaycastLayers))
        height = hit.get_distance();
    // A dead band of one unit keeps small changes from moving the shadows. SmoothDamp updates the
    // speed by reference, so it is written back; losing it would restart the easing each frame.
    if (std::fabs(height - m_SmoothHeight) > 1)
    {
        float velocity = m_ChangeSpeed;
        m_SmoothHeight = Mathf::SmoothDamp(m_SmoothHeight, height, velocity, StoredDuration(adaptTime));
        m_ChangeSpeed = velocity;
    }
    // With the defaults and a smoothed height of 505, i is 495 / 990 = 0.5, the distance is 80 +
    // 0.5 * 9920 = 5040 and the strength is halved. The bias fraction is 1 - 0.25 = 0.75, giving 1
    // - 0.75 * 0.9 = 0.325; it changes fastest at low heights.
    const float i = Mathf::InverseLerp(minHeight, maxHeight, m_SmoothHeight);
    LudraEngine::QualitySettings::set_shadowDistance(Mathf::Lerp(minShadowDistance, maxShadowDistance, i));
    sunLight->set_shadowBias(Mathf::Lerp(minShadowBias, maxShadowBias, 1 - (1 - i) * (1 - i)));
    sunLight->set_shadowStrength(Mathf::Lerp(m_OriginalStrength, 0, i));
}

// --- ObjectResetter ---

void ObjectResetter::Start()
{
    originalStructure = Kelto::New<TransformList>();
    CollectActive(get_transform(), originalStructure);
    originalPosition = get_transform()->get_position();
    originalRotation = get_transform()->get_rotation();
    Rigidbody = GetComponent<LudraEngine::Rigidbody>();
}

void ObjectResetter::DelayedReset(float delay)
{
    StartCoroutine(ResetCoroutine(delay).Get());
}

Kelto::Enumerator ObjectResetter::ResetCoroutine(float delay)
{
    co_yield Kelto::New<LudraEngine::WaitForSeconds>(StoredDuration(delay));
    // Gathered after the wait, since the hierarchy may have changed, and in full before detaching,
    // because changing parents during the walk would shift child indexes. Newcomers are moved to
    // the scene root; transforms that have left are not brought back.
    auto* now = Kelto::New<TransformList>();
    CollectActive(get_transform(), now);
    for (int32_t n = 0; n < now->get_Count(); ++n)
        if (!originalStructure->Contains(now->get_Item(n)))
            now->get_Item(n)->set_parent(nullptr);
    get_transform()->set_position(originalPosition);
    get_transform()->set_rotation(originalRotation);
    // The body is optional. Without clearing its velocities it would carry its old motion on from
    // the restored pose.
    if (Live(Rigidbody))
    {
        Rigidbody->set_velocity(Vector3::get_zero());
        Rigidbody->set_angularVelocity(Vector3::get_zero());
    }
    SendMessage(Kelto::Str(kResetMessage));
}

// --- ParticleSystemDestroyer ---

void ParticleSystemDestroyer::Ctor()
{
    KeltoBehaviour::Ctor();
    minDuration = 8;
    maxDuration = 10;
}

Kelto::Enumerator ParticleSystemDestroyer::Start()
{
    Kelto::Array<LudraEngine::ParticleSystem*>* systems = GetComponentsInChildren<LudraEngine::ParticleSystem>();
    for (LudraEngine::ParticleSystem* system : *systems)
        m_MaxLifetime = Mathf::Max(system->get_startLifetime(), m_MaxLifetime);
    // With the defaults, a start at 3 s and a draw of 9 stop emission at 12 s; if the longest
    // lifetime is 5 s, the object goes at about 17 s.
    const float stopTime = LudraEngine::Time::get_time() + LudraEngine::Random::Range(minDuration, maxDuration);
    // A stop ends the wait at once: waiting on while the flag is set would
    // keep a stopped system's object alive for ever.
    while (LudraEngine::Time::get_time() < stopTime && !m_EarlyStop)
        co_yield nullptr;
    LudraEngine::Debug::Log(Kelto::Str(kStoppingText + get_name()->ToUTF8()));
    // Particles already emitted live on, so the object has to outlast them: hence the wait for the
    // longest lifetime before Destroy.
    for (LudraEngine::ParticleSystem* system : *systems)
        system->set_enableEmission(false);
    BroadcastMessage(Kelto::Str(kExtinguishMessage), nullptr, LudraEngine::SendMessageOptions::DontRequireReceiver);
    co_yield Kelto::New<LudraEngine::WaitForSeconds>(m_MaxLifetime);
    Object::Destroy(get_gameObject());
}

// --- PlatformSpecificContent ---

void PlatformSpecificContent::Ctor()
{
    KeltoBehaviour::Ctor();
    m_Content = Kelto::Array<GameObject*>::New(0);
    m_KeltoBehaviours = Kelto::Array<LudraEngine::KeltoBehaviour*>::New(0);
}

void PlatformSpecificContent::CheckEnableContent()
{
    // This system runs on a mobile platform.
    EnableContent(m_BuildTargetGroup == BuildTargetGroup::Mobile);
}

void PlatformSpecificContent::EnableContent(bool enabled)
{
    for (GameObject* content : *m_Content)
        if (Live(content))
            content->SetActive(enabled);
    // Direct children only; this object itself stays active.
    if (m_ChildrenOfThisObject)
        for (int32_t c = 0; c < get_transform()->get_childCount(); ++c)
            get_transform()->GetChild(c)->get_gameObject()->SetActive(enabled);
    for (LudraEngine::KeltoBehaviour* behaviour : *m_KeltoBehaviours)
        behaviour->set_enabled(enabled);
}

// --- SimpleActivatorMenu ---

void SimpleActivatorMenu::OnEnable()
{
    m_CurrentActiveObject = 0;
    camSwitchButton->set_text((*objects)[0]->get_name());
}

void SimpleActivatorMenu::NextCamera()
{
    // With three objects, index 2 gives 3 >= 3 and wraps to 0. The loop sets every object, not
    // just the old and new ones, so strays are switched off too.
    const int32_t next = m_CurrentActiveObject + 1 >= objects->m_Length ? 0 : m_CurrentActiveObject + 1;
    for (int32_t n = 0; n < objects->m_Length; ++n)
        (*objects)[n]->SetActive(n == next);
    m_CurrentActiveObject = next;
    camSwitchButton->set_text((*objects)[next]->get_name());
}

// --- TimedObjectActivator ---

void TimedObjectActivator::Ctor()
{
    KeltoBehaviour::Ctor();
    entries = Kelto::New<Entries>();
}

void TimedObjectActivator::Awake()
{
    // Each entry has its own timer, so delays run side by side: entries of 2 and 5 seconds act at
    // 2 and 5, not at 2 and 7.
    for (Entry* entry : *entries->entries)
        switch (entry->action)
        {
        case Action::Activate:
            StartCoroutine(Activate(entry).Get());
            break;
        case Action::Deactivate:
            StartCoroutine(Deactivate(entry).Get());
            break;
        case Action::Destroy:
            Object::Destroy(entry->target.Get(), StoredDuration(entry->delay));
            break;
        case Action::ReloadLevel:
            StartCoroutine(ReloadLevel(entry).Get());
            break;
        case Action::Call:
            break;
        }
}

Kelto::Enumerator TimedObjectActivator::Activate(Entry* entry)
{
    // The target is read after the wait, so a change made to the entry meanwhile takes effect.
    co_yield Kelto::New<LudraEngine::WaitForSeconds>(StoredDuration(entry->delay));
    entry->target->SetActive(true);
}

Kelto::Enumerator TimedObjectActivator::Deactivate(Entry* entry)
{
    co_yield Kelto::New<LudraEngine::WaitForSeconds>(StoredDuration(entry->delay));
    entry->target->SetActive(false);
}

Kelto::Enumerator TimedObjectActivator::ReloadLevel(Entry* entry)
{
    co_yield Kelto::New<LudraEngine::WaitForSeconds>(StoredDuration(entry->delay));
    LudraEngine::Application::LoadLevel(LudraEngine::Application::get_loadedLevel());
}

// --- TimedObjectDestructor ---

void TimedObjectDestructor::Ctor()
{
    KeltoBehaviour::Ctor();
    m_TimeOut = 1.0f;
}

void TimedObjectDestructor::Awake()
{
    // Invoke finds the method by name, so this string and DestroyNow must change together.
    Invoke(Kelto::Str("DestroyNow"), StoredDuration(m_TimeOut));
}

void TimedObjectDestructor::DestroyNow()
{
    // Destroying an object takes its children with it, so they are detached first when they are to
    // live on.
    if (m_DetachChildren)
        get_transform()->DetachChildren();
    Object::Destroy(get_gameObject());
}

// Each enum the header marks with KELTO_ENUM has its definition here, registered under an
// Outer/Inner name.
KELTO_DEFINE_ENUM(ActivateTrigger::Mode, ::Kelto::kGameAssembly, "LudraStandardAssets.Utility", "ActivateTrigger/Mode")
KELTO_DEFINE_ENUM(PlatformSpecificContent::BuildTargetGroup, ::Kelto::kGameAssembly, "LudraStandardAssets.Utility",
                  "PlatformSpecificContent/BuildTargetGroup")
KELTO_DEFINE_ENUM(TimedObjectActivator::Action, ::Kelto::kGameAssembly, "LudraStandardAssets.Utility",
                  "TimedObjectActivator/Action")
}  // namespace LudraStandardAssets::Utility

// Every class in the header has an entry here. Nested classes spell out assembly, namespace and
// Outer/Inner name; top-level ones give just the type.
KELTO_DEFINE(LudraStandardAssets::Utility::ActivateTrigger)
KELTO_DEFINE_IN(LudraStandardAssets::Utility::AutoMobileShaderSwitch::ReplacementDefinition, ::Kelto::kGameAssembly,
                "LudraStandardAssets.Utility", "AutoMobileShaderSwitch/ReplacementDefinition")
KELTO_DEFINE_IN(LudraStandardAssets::Utility::AutoMobileShaderSwitch::ReplacementList, ::Kelto::kGameAssembly,
                "LudraStandardAssets.Utility", "AutoMobileShaderSwitch/ReplacementList")
KELTO_DEFINE(LudraStandardAssets::Utility::AutoMobileShaderSwitch)
KELTO_DEFINE_IN(LudraStandardAssets::Utility::AutoMoveAndRotate::Vector3andSpace, ::Kelto::kGameAssembly,
                "LudraStandardAssets.Utility", "AutoMoveAndRotate/Vector3andSpace")
KELTO_DEFINE(LudraStandardAssets::Utility::AutoMoveAndRotate)
KELTO_DEFINE(LudraStandardAssets::Utility::DragRigidbody)
KELTO_DEFINE(LudraStandardAssets::Utility::DynamicShadowSettings)
KELTO_DEFINE(LudraStandardAssets::Utility::FPSCounter)
KELTO_DEFINE(LudraStandardAssets::Utility::ObjectResetter)
KELTO_DEFINE(LudraStandardAssets::Utility::ParticleSystemDestroyer)
KELTO_DEFINE(LudraStandardAssets::Utility::PlatformSpecificContent)
KELTO_DEFINE(LudraStandardAssets::Utility::SimpleActivatorMenu)
KELTO_DEFINE_IN(LudraStandardAssets::Utility::TimedObjectActivator::Entry, ::Kelto::kGameAssembly,
                "LudraStandardAssets.Utility", "TimedObjectActivator/Entry")
KELTO_DEFINE_IN(LudraStandardAssets::Utility::TimedObjectActivator::Entries, ::Kelto::kGameAssembly,
                "LudraStandardAssets.Utility", "TimedObjectActivator/Entries")
KELTO_DEFINE(LudraStandardAssets::Utility::TimedObjectActivator)
KELTO_DEFINE(LudraStandardAssets::Utility::TimedObjectDestructor)
