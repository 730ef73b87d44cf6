/*
 * Declares the engine's script assembly and holds the code of the coroutine and asynchronous
 * operation classes. DeclareLudraEngineAssembly gives Kelto::DeclareAssembly a function that asks
 * for the class of one type after another, from engine objects to attributes. Coroutine and
 * AsyncOperation have a native side: their methods pass the script object to internal calls, and
 * their finalisers release that side before the root finaliser runs. A coroutine can also be
 * released early through Discard, which then withdraws the finaliser so that the release is not
 * repeated.
 */
#include "LudraEngine/LudraEngineAssembly.h"

#include "LudraEngine/Animation.h"
#include "LudraEngine/AnimationCurve.h"
#include "LudraEngine/AnimationEvent.h"
#include "LudraEngine/Animator.h"
#include "LudraEngine/Application.h"
#include "LudraEngine/AttributeHelperEngine.h"
#include "LudraEngine/BoneWeight.h"
#include "LudraEngine/Bounds.h"
#include "LudraEngine/Plane.h"
#include "LudraEngine/Color.h"
#include "LudraEngine/Component.h"
#include "LudraEngine/Debug.h"
#include "LudraEngine/PlayerPrefs.h"
#include "LudraEngine/AssetBundle.h"
#include "LudraEngine/WWW.h"
#include "LudraEngine/Random.h"
#include "LudraEngine/Display.h"
#include "LudraEngine/RectTransformUtility.h"
#include "LudraEngine/Canvas.h"
#include "LudraEngine/CanvasGroup.h"
#include "LudraEngine/CanvasRenderer.h"
#include "LudraEngine/Events/LudraEvent.h"
#include "LudraEngine/Event.h"
#include "LudraEngine/GUI.h"
#include "LudraEngine/GUIContent.h"
#include "LudraEngine/GUILayout.h"
#include "LudraEngine/GUISkin.h"
#include "LudraEngine/GUIStyle.h"
#include "LudraEngine/GUIUtility.h"
#include "LudraEngine/Input.h"
#include "LudraEngine/TextEditor.h"
#include "LudraEngine/TextGenerator.h"
#include "LudraEngine/TouchScreenKeyboard.h"
#include "LudraEngine/Screen.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Gradient.h"
#include "LudraEngine/LudraException.h"
#include "LudraEngine/LudraString.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/Matrix4x4.h"
#include "LudraEngine/Object.h"
#include "LudraEngine/ParticleSystem.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Physics2D.h"
#include "LudraEngine/Audio.h"
#include "LudraEngine/SendMouseEvents.h"
#include "LudraEngine/Gizmos.h"
#include "LudraEngine/Rect.h"
#include "LudraEngine/Rendering/ReflectionProbeBlendInfo.h"
#include "LudraEngine/Rendering/SphericalHarmonicsL2.h"
#include "LudraEngine/iOS/LocalNotification.h"
#include "LudraEngine/SocialPlatforms/GameCenter.h"
#include "LudraEngine/UserAuthorizationDialog.h"
#include "LudraEngine/ScriptableObject.h"
#include "LudraEngine/TextAsset.h"
#include "LudraEngine/Resources.h"
#include "LudraEngine/Material.h"
#include "LudraEngine/Texture.h"
#include "LudraEngine/Mesh.h"
#include "LudraEngine/Network.h"
#include "LudraEngine/Sprite.h"
#include "LudraEngine/Camera.h"
#include "LudraEngine/Font.h"
#include "LudraEngine/GUILayer.h"
#include "LudraEngine/GUIText.h"
#include "LudraEngine/SetupCoroutine.h"
#include "LudraEngine/RectTransform.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/StackTraceUtility.h"
#include "LudraEngine/Vector2.h"
#include "LudraEngine/YieldInstructions.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "LudraEngine/InternalCall.h"
#include "LudraEngine/TrackedReference.h"

// A script class appears in two places: its definition, here or beside its code, and a ClassOf
// line in DeclareLudraEngineAssembly. These seven have both in this file.
KELTO_DEFINE(LudraEngine::YieldInstruction)
KELTO_DEFINE(LudraEngine::WaitForSeconds)
KELTO_DEFINE(LudraEngine::WaitForFixedUpdate)
KELTO_DEFINE(LudraEngine::WaitForEndOfFrame)
KELTO_DEFINE(LudraEngine::TestedWait)
KELTO_DEFINE(LudraEngine::Coroutine)
KELTO_DEFINE(LudraEngine::AsyncOperation)

namespace LudraEngine
{
namespace
{
// The root finaliser after the release, whether or not the release raised.
template <class Release>
void FinalizeAfter(System::Object& self, Release release)
{
    // The try block covers only the release. Were the root finaliser inside it and raised, the
    // handler would run it a second time.
    try
    {
        release();
    }
    catch (...)
    {
        // The System::Object:: qualifier switches off virtual dispatch. A plain self.Finalize()
        // would call the overriding finaliser that is already running and recurse without end.
        self.System::Object::Finalize();
        // Passes on the release's own exception, type and all. If the root finaliser raises as
        // well, that exception leaves instead and this line is not reached.
        throw;
    }
    // Reached only when the release returned normally, so the root finaliser is called once on
    // either path.
    self.System::Object::Finalize();
}
}  // namespace

// The engine gets the script object, not the bare pointer. Both callers test m_Ptr first and leave
// it set until this call has returned.
void Coroutine::ReleaseCoroutine()
{
    // The first release may well happen inside a finaliser, and the name is looked up then. If it
    // is not registered, the exception reaches FinalizeAfter, which still runs the root finaliser
    // before passing it on.
    LUDRA_ICALL(fn, void (*)(Coroutine*), "LudraEngine.Coroutine::ReleaseCoroutine()");
    fn(this);
}
void Coroutine::Finalize()
{
    // Passing *this selects the helper above, which takes a reference. The template of the same
    // name in InternalCall.h takes a pointer, so the argument alone decides between them.
    FinalizeAfter(*this, [this] {
        // A null pointer means there is no native coroutine to release, either because none was
        // attached or because Discard has cleared it. The root finaliser runs all the same.
        if (m_Ptr != nullptr)
            ReleaseCoroutine();
    });
}
// Releases the native coroutine at once instead of leaving it to the collector. A second call
// finds m_Ptr null and does nothing.
void Coroutine::Discard()
{
    // The finaliser is not withdrawn on this path; if it runs later, it finds the same null and
    // skips the release.
    if (m_Ptr == nullptr)
        return;
    // The release comes first: if it raises, this method has neither cleared the pointer nor
    // withdrawn the finaliser, so Finalize can still attempt the release.
    ReleaseCoroutine();
    // Cleared so that neither another Discard nor a finaliser that runs after all releases the
    // coroutine twice.
    m_Ptr = nullptr;
    // With the native side gone the finaliser has no work left, and withdrawing it spares the
    // collector the call.
    Kelto::WithdrawFinalizer(this);
}

bool AsyncOperation::get_isDone()
{
    // The engine is asked on every call and nothing is remembered here, so a script that polls
    // sees the current answer each time.
    LUDRA_ICALL(fn, bool (*)(AsyncOperation*), "LudraEngine.AsyncOperation::get_isDone()");
    return fn(this);
}
void AsyncOperation::InternalDestroy()
{
    LUDRA_ICALL(fn, void (*)(AsyncOperation*), "LudraEngine.AsyncOperation::InternalDestroy()");
    fn(this);
}
// Unlike the coroutine's finaliser this one has no condition: the internal call is made for each
// operation that is finalised. There is no early release in this class to guard against.
void AsyncOperation::Finalize()
{
    FinalizeAfter(*this, [this] { InternalDestroy(); });
}
}  // namespace LudraEngine

// A new script type of this assembly needs a ClassOf line below as well as its definition. Its
// header has to be included above, because ClassOf is a template on the type itself. A type left
// out still compiles, so the omission shows only when something looks the class up.
void DeclareLudraEngineAssembly()
{
    // This runs right away, ahead of the declaration, whereas the list below is only handed over:
    // when it runs is up to DeclareAssembly.
    LudraEngine::RegisterLogTraceTexts();
    // The name must stay equal to kKeltoAssembly in the header, the text used for classes that
    // KELTO_DEFINE defines. The lambda captures nothing, so it does not depend on this call's
    // locals and can be kept after the function returns.
    Kelto::DeclareAssembly("LudraEngine.dll", [] {
        using namespace LudraEngine;
        // The results are dropped; the calls are made for their effect alone. Through the
        // using-directive, Object here means LudraEngine::Object, not the root class
        // System::Object.
        Kelto::ClassOf<Object>();
        Kelto::ClassOf<HideFlags>();
        Kelto::ClassOf<Component>();
        Kelto::ClassOf<SendMessageOptions>();
        Kelto::ClassOf<GameObject>();
        Kelto::ClassOf<Transform>();
        // A nested type has a line of its own beside its outer class. The outer name is needed to
        // tell it from others: Animation has an Enumerator too.
        Kelto::ClassOf<Transform::Enumerator>();
        Kelto::ClassOf<Space>();
        Kelto::ClassOf<RectTransform>();
        Kelto::ClassOf<RectTransform::Edge>();
        Kelto::ClassOf<RectTransform::Axis>();
        Kelto::ClassOf<DrivenTransformProperties>();
        Kelto::ClassOf<DrivenRectTransformTracker>();
        Kelto::ClassOf<Behaviour>();
        Kelto::ClassOf<KeltoBehaviour>();
        Kelto::ClassOf<ScriptableObject>();
        Kelto::ClassOf<TextAsset>();
        Kelto::ClassOf<Resources>();
        Kelto::ClassOf<ResourceRequest>();
        Kelto::ClassOf<LayerMask>();
        Kelto::ClassOf<Light>();
        Kelto::ClassOf<Shader>();
        Kelto::ClassOf<Material>();
        Kelto::ClassOf<ShaderVariantCollection>();
        Kelto::ClassOf<TextureFormat>();
        Kelto::ClassOf<FilterMode>();
        Kelto::ClassOf<TextureWrapMode>();
        Kelto::ClassOf<Texture>();
        Kelto::ClassOf<Texture2D>();
        Kelto::ClassOf<RenderTexture>();
        Kelto::ClassOf<Mesh>();
        Kelto::ClassOf<MeshFilter>();
        Kelto::ClassOf<Renderer>();
        Kelto::ClassOf<MeshRenderer>();
        Kelto::ClassOf<ColorSpace>();
        Kelto::ClassOf<QualitySettings>();
        Kelto::ClassOf<Sprite>();
        Kelto::ClassOf<SpriteRenderer>();
        Kelto::ClassOf<Sprites::DataUtility>();
        Kelto::ClassOf<CameraClearFlags>();
        Kelto::ClassOf<TransparencySortMode>();
        Kelto::ClassOf<Camera>();
        Kelto::ClassOf<FontStyle>();
        Kelto::ClassOf<CharacterInfo>();
        Kelto::ClassOf<Font>();
        Kelto::ClassOf<GUIElement>();
        Kelto::ClassOf<GUIText>();
        Kelto::ClassOf<GUILayer>();
        Kelto::ClassOf<TextAnchor>();
        Kelto::ClassOf<VerticalWrapMode>();
        Kelto::ClassOf<HorizontalWrapMode>();
        Kelto::ClassOf<UIVertex>();
        Kelto::ClassOf<UICharInfo>();
        Kelto::ClassOf<UILineInfo>();
        Kelto::ClassOf<TextGenerationSettings>();
        Kelto::ClassOf<TextGenerator>();
        Kelto::ClassOf<Rigidbody>();
        Kelto::ClassOf<Joint>();
        Kelto::ClassOf<SpringJoint>();
        Kelto::ClassOf<RaycastHit>();
        Kelto::ClassOf<Physics>();
        Kelto::ClassOf<Collider>();
        Kelto::ClassOf<BoxCollider>();
        Kelto::ClassOf<CharacterController>();
        Kelto::ClassOf<ControllerColliderHit>();
        Kelto::ClassOf<Rigidbody2D>();
        Kelto::ClassOf<Collider2D>();
        Kelto::ClassOf<BoxCollider2D>();
        Kelto::ClassOf<RaycastHit2D>();
        Kelto::ClassOf<ContactPoint2D>();
        Kelto::ClassOf<Collision2D>();
        Kelto::ClassOf<Physics2D>();
        Kelto::ClassOf<AudioSettings>();
        Kelto::ClassOf<WebCamDevice>();
        Kelto::ClassOf<AudioClip>();
        Kelto::ClassOf<AudioSource>();
        Kelto::ClassOf<AudioListener>();
        Kelto::ClassOf<Animator>();
        Kelto::ClassOf<AnimatorStateInfo>();
        Kelto::ClassOf<AnimatorTransitionInfo>();
        Kelto::ClassOf<AnimatorClipInfo>();
        Kelto::ClassOf<SkeletonBone>();
        Kelto::ClassOf<HumanLimit>();
        Kelto::ClassOf<HumanBone>();
        Kelto::ClassOf<StateMachineBehaviour>();
        Kelto::ClassOf<SharedBetweenAnimatorsAttribute>();
        Kelto::ClassOf<ParticleSystem>();
        Kelto::ClassOf<Particle>();
        Kelto::ClassOf<Terrain>();
        Kelto::ClassOf<SendMouseEvents>();
        Kelto::ClassOf<SendMouseEvents::HitInfo>();
        Kelto::ClassOf<Gizmos>();
        // The wait and coroutine classes whose definitions stand at the top of this file.
        Kelto::ClassOf<YieldInstruction>();
        Kelto::ClassOf<WaitForSeconds>();
        Kelto::ClassOf<WaitForFixedUpdate>();
        Kelto::ClassOf<WaitForEndOfFrame>();
        Kelto::ClassOf<TestedWait>();
        Kelto::ClassOf<Coroutine>();
        Kelto::ClassOf<AsyncOperation>();
        Kelto::ClassOf<TrackedReference>();
        Kelto::ClassOf<AssetBundle>();
        Kelto::ClassOf<AssetBundleRequest>();
        Kelto::ClassOf<AssetBundleCreateRequest>();
        Kelto::ClassOf<WWW>();
        Kelto::ClassOf<CacheIndex>();
        Kelto::ClassOf<WWWTranscoder>();
        Kelto::ClassOf<SetupCoroutine>();
        Kelto::ClassOf<LudraException>();
        Kelto::ClassOf<Debug>();
        Kelto::ClassOf<Application>();
        Kelto::ClassOf<RuntimePlatform>();
        Kelto::ClassOf<Time>();
        Kelto::ClassOf<Random>();
        Kelto::ClassOf<PlayerPrefs>();
        Kelto::ClassOf<PlayerPrefsException>();
        Kelto::ClassOf<iOS::CalendarUnit>();
        Kelto::ClassOf<iOS::CalendarIdentifier>();
        Kelto::ClassOf<iOS::LocalNotification>();
        Kelto::ClassOf<iOS::NotificationServices>();
        Kelto::ClassOf<UserAuthorizationDialog>();
        // These types are spelled with their nested namespaces, which also keeps short names
        // apart: SocialPlatforms::Range is not the RangeAttribute listed further down.
        Kelto::ClassOf<SocialPlatforms::UserState>();
        Kelto::ClassOf<SocialPlatforms::UserScope>();
        Kelto::ClassOf<SocialPlatforms::TimeScope>();
        Kelto::ClassOf<SocialPlatforms::Range>();
        Kelto::ClassOf<SocialPlatforms::Impl::UserProfile>();
        Kelto::ClassOf<SocialPlatforms::Impl::LocalUser>();
        Kelto::ClassOf<SocialPlatforms::Impl::Achievement>();
        Kelto::ClassOf<SocialPlatforms::Impl::AchievementDescription>();
        Kelto::ClassOf<SocialPlatforms::Impl::Score>();
        Kelto::ClassOf<SocialPlatforms::Impl::Leaderboard>();
        Kelto::ClassOf<SocialPlatforms::GameCenter::GcUserProfileData>();
        Kelto::ClassOf<SocialPlatforms::GameCenter::GcAchievementDescriptionData>();
        Kelto::ClassOf<SocialPlatforms::GameCenter::GcAchievementData>();
        Kelto::ClassOf<SocialPlatforms::GameCenter::GcScoreData>();
        Kelto::ClassOf<SocialPlatforms::GameCenter::GcLeaderboard>();
        Kelto::ClassOf<SocialPlatforms::GameCenter::GameCenterPlatform>();
        Kelto::ClassOf<Screen>();
        Kelto::ClassOf<Cursor>();
        Kelto::ClassOf<SystemInfo>();
        // Input.cpp defines these five. They are a class, a pointer-free value and three enums,
        // and the same call serves all three kinds.
        Kelto::ClassOf<Input>();
        Kelto::ClassOf<Touch>();
        Kelto::ClassOf<TouchPhase>();
        Kelto::ClassOf<KeyCode>();
        Kelto::ClassOf<IMECompositionMode>();
        Kelto::ClassOf<Display>();
        Kelto::ClassOf<Resolution>();
        Kelto::ClassOf<RenderBuffer>();
        Kelto::ClassOf<GUIContent>();
        Kelto::ClassOf<GUIUtility>();
        Kelto::ClassOf<GUIClip>();
        Kelto::ClassOf<FocusType>();
        Kelto::ClassOf<ExitGUIException>();
        Kelto::ClassOf<GUIStateObjects>();
        Kelto::ClassOf<Event>();
        Kelto::ClassOf<EventType>();
        Kelto::ClassOf<EventModifiers>();
        Kelto::ClassOf<GUI>();
        Kelto::ClassOf<SliderState>();
        Kelto::ClassOf<SliderHandler>();
        Kelto::ClassOf<SystemClock>();
        Kelto::ClassOf<ImagePosition>();
        Kelto::ClassOf<RectOffset>();
        Kelto::ClassOf<GUIStyleState>();
        Kelto::ClassOf<GUIStyle>();
        Kelto::ClassOf<GUISettings>();
        Kelto::ClassOf<GUISkin>();
        Kelto::ClassOf<TextEditor>();
        Kelto::ClassOf<GUILayoutOption>();
        Kelto::ClassOf<GUILayoutOption::Type>();
        Kelto::ClassOf<GUILayoutEntry>();
        Kelto::ClassOf<GUILayoutGroup>();
        Kelto::ClassOf<GUIScrollGroup>();
        Kelto::ClassOf<GUIWordWrapSizer>();
        Kelto::ClassOf<LayoutCache>();
        Kelto::ClassOf<GUILayoutUtility>();
        Kelto::ClassOf<GUILayout>();
        Kelto::ClassOf<TouchScreenKeyboard>();
        Kelto::ClassOf<TouchScreenKeyboardType>();
        Kelto::ClassOf<TouchScreenKeyboard_InternalConstructorHelperArguments>();
        Kelto::ClassOf<StackTraceUtility>();
        Kelto::ClassOf<LudraString>();
        Kelto::ClassOf<LogType>();
        Kelto::ClassOf<Mathf>();
        Kelto::ClassOf<MathfInternal>();
        Kelto::ClassOf<Vector2>();
        Kelto::ClassOf<Vector3>();
        Kelto::ClassOf<Vector4>();
        Kelto::ClassOf<Quaternion>();
        Kelto::ClassOf<RPC>();
        Kelto::ClassOf<NetworkPlayer>();
        Kelto::ClassOf<NetworkViewID>();
        Kelto::ClassOf<NetworkMessageInfo>();
        Kelto::ClassOf<BitStream>();
        Kelto::ClassOf<Matrix4x4>();
        Kelto::ClassOf<Rect>();
        Kelto::ClassOf<Bounds>();
        // Ray and Plane are written with their namespace. A using-directive does not hide global
        // names, so an unqualified name would be ambiguous if some included header declared a
        // global type called Ray or Plane.
        Kelto::ClassOf<LudraEngine::Ray>();
        Kelto::ClassOf<LudraEngine::Plane>();
        Kelto::ClassOf<Color>();
        Kelto::ClassOf<Color32>();
        // The gradient holds only an untyped native pointer and has no member of its key types, so
        // GradientColorKey and GradientAlphaKey need the separate lines they have below.
        Kelto::ClassOf<Gradient>();
        Kelto::ClassOf<AnimationCurve>();
        Kelto::ClassOf<Keyframe>();
        Kelto::ClassOf<WrapMode>();
        Kelto::ClassOf<Animation>();
        Kelto::ClassOf<Animation::Enumerator>();
        Kelto::ClassOf<AnimationState>();
        Kelto::ClassOf<PlayMode>();
        Kelto::ClassOf<AnimationEvent>();
        // An interface with pure virtual methods can be listed like any class, since ClassOf is
        // given the type and no object. ICanvasRaycastFilter below is another.
        Kelto::ClassOf<ISerializationCallbackReceiver>();
        Kelto::ClassOf<RectTransformUtility>();
        Kelto::ClassOf<ICanvasRaycastFilter>();
        Kelto::ClassOf<CanvasGroup>();
        Kelto::ClassOf<RenderMode>();
        Kelto::ClassOf<Canvas>();
        Kelto::ClassOf<CanvasRenderer>();
        // Events is a namespace, while Event, listed among the GUI types, is a type; the two
        // differ by one letter.
        Kelto::ClassOf<Events::PersistentListenerMode>();
        Kelto::ClassOf<Events::LudraEventCallState>();
        Kelto::ClassOf<Events::ArgumentCache>();
        Kelto::ClassOf<Events::PersistentCall>();
        Kelto::ClassOf<Events::PersistentCallGroup>();
        Kelto::ClassOf<Events::InvokableCallList>();
        Kelto::ClassOf<Events::BaseInvokableCall>();
        Kelto::ClassOf<Events::LudraEventBase>();
        Kelto::ClassOf<AnimationEventSource>();
        Kelto::ClassOf<GradientColorKey>();
        Kelto::ClassOf<GradientAlphaKey>();
        Kelto::ClassOf<Rendering::SphericalHarmonicsL2>();
        Kelto::ClassOf<Rendering::ReflectionProbeBlendInfo>();
        Kelto::ClassOf<BoneWeight>();
        Kelto::ClassOf<AttributeHelperEngine>();
        Kelto::ClassOf<RequireComponent>();
        Kelto::ClassOf<DisallowMultipleComponent>();
        Kelto::ClassOf<ExecuteInEditMode>();
        Kelto::ClassOf<AddComponentMenu>();
        Kelto::ClassOf<ContextMenu>();
        Kelto::ClassOf<HideInInspector>();
        Kelto::ClassOf<SerializeField>();
        Kelto::ClassOf<SerializePrivateVariables>();
        Kelto::ClassOf<Serialization::FormerlySerializedAsAttribute>();
        Kelto::ClassOf<SelectionBaseAttribute>();
        Kelto::ClassOf<PropertyAttribute>();
        Kelto::ClassOf<TooltipAttribute>();
        Kelto::ClassOf<SpaceAttribute>();
        Kelto::ClassOf<RangeAttribute>();
        Kelto::ClassOf<MultilineAttribute>();
        Kelto::ClassOf<TextAreaAttribute>();
        Kelto::ClassOf<WrapperlessIcall>();
        Kelto::ClassOf<RuntimeStructAlignmentAttribute>();
        Kelto::ClassOf<WritableAttribute>();
        Kelto::ClassOf<ImageEffectOpaque>();
        Kelto::ClassOf<ImageEffectTransformsToLDR>();
        Kelto::ClassOf<AssemblyIsEditorAssembly>();
        Kelto::ClassOf<Internal::DefaultValueAttribute>();
        Kelto::ClassOf<Internal::ExcludeFromDocsAttribute>();
        // LudraEngineInternal stands beside LudraEngine, not within it, so the using-directive
        // does not reach it and the full name is required. It has its own kKeltoAssembly with the
        // same text, which keeps its types in this assembly.
        Kelto::ClassOf<LudraEngineInternal::TypeInferenceRules>();
        Kelto::ClassOf<LudraEngineInternal::TypeInferenceRuleAttribute>();
        Kelto::ClassOf<LudraEngineInternal::GenericStack>();
    });
}
