/*
 * Looks up by name the script classes and methods the engine needs and stores those it uses in one
 * CommonScriptingClasses record. Constant tables drive the work: each row names a class or method
 * and may point to the member that receives it. FillCommonScriptingClasses clears the record,
 * walks the tables in turn and finally derives the engine image and the float array class from
 * classes found earlier. A missing required entry is logged and the walk goes on, so members can
 * be null afterwards.
 */
#include "Runtime/KeltoBridge/CommonScriptingClasses.h"

#include <cstdio>
#include <string>

#include "Runtime/KeltoBridge/ScriptingManager.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"
#include "Runtime/Scripting/Backend/ScriptingStackTrace.h"
#include "Runtime/Scripting/KeltoManager.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
using Slot = ScriptingClass* CommonScriptingClasses::*;

// One row of a class table. The slot is a pointer to a member, not to an object, so the tables can
// be constant and still fill whichever record is passed in.
struct ClassEntry
{
    // Also decides which assembly is searched, through AssemblyOf, so a row needs no column for
    // it.
    const char* nameSpace;
    const char* name;
    Slot slot;  // null: looked up and reported, not kept yet
};

// Required classes: a missing one is an error at start-up.
constexpr ClassEntry kRequiredClasses[] = {
    {"LudraEngine", "KeltoBehaviour", &CommonScriptingClasses::keltoBehaviour},
    {"LudraEngine", "Component", nullptr},
    {"LudraEngine", "ScriptableObject", &CommonScriptingClasses::scriptableObject},
    {"LudraEngine", "Vector2", nullptr},
    {"LudraEngine", "Vector3", nullptr},
    {"LudraEngine", "Vector4", nullptr},
    {"LudraEngine", "Rect", nullptr},
    {"LudraEngine", "RectOffset", nullptr},
    {"LudraEngine", "Quaternion", nullptr},
    {"LudraEngine", "Matrix4x4", nullptr},
    {"LudraEngine", "Bounds", nullptr},
    {"LudraEngine", "Resolution", nullptr},
    {"LudraEngine", "Particle", nullptr},
    {"LudraEngine", "Color", nullptr},
    {"LudraEngine", "Color32", nullptr},
    {"LudraEngine", "Camera", nullptr},
    {"LudraEngine", "RenderTexture", &CommonScriptingClasses::renderTexture},
    {"LudraEngine", "LayerMask", nullptr},
    {"LudraEngine", "SerializeField", nullptr},
    {"LudraEngine", "WaitForSeconds", &CommonScriptingClasses::waitForSeconds},
    {"LudraEngine", "WaitForFixedUpdate", &CommonScriptingClasses::waitForFixedUpdate},
    {"LudraEngine", "WaitForEndOfFrame", &CommonScriptingClasses::waitForEndOfFrame},
    {"LudraEngine", "TestedWait", &CommonScriptingClasses::testedWait},
    {"LudraEngine", "CharacterInfo", nullptr},
    {"LudraEngine", "AssetBundleCreateRequest", nullptr},
    {"LudraEngine", "Coroutine", &CommonScriptingClasses::coroutine},
    {"LudraEngine", "Event", nullptr},
    {"LudraEngine", "Event", nullptr},
    {"LudraEngine", "Object", &CommonScriptingClasses::engineObject},
    {"LudraEngine", "ISerializationCallbackReceiver", nullptr},
    {"LudraEngine", "GUIStyle", nullptr},
    {"LudraEngine", "TextGenerator", nullptr},
    {"LudraEngine", "AnimationCurve", nullptr},
    {"LudraEngine", "Keyframe", nullptr},
    {"LudraEngine", "BoneWeight", nullptr},
    {"LudraEngine", "AnimationEvent", &CommonScriptingClasses::animationEvent},
    {"LudraEngine", "AssetBundleRequest", nullptr},
    {"LudraEngine", "AsyncOperation", &CommonScriptingClasses::asyncOperation},
    {"LudraEngine", "ResourceRequest", nullptr},
    {"LudraEngine", "CacheIndex", nullptr},
    {"LudraEngine", "AssemblyIsEditorAssembly", nullptr},
    {"LudraEngine", "Gradient", nullptr},
    {"LudraEngine", "GradientColorKey", nullptr},
    {"LudraEngine", "GradientAlphaKey", nullptr},
    {"LudraEngine", "Animator", &CommonScriptingClasses::animator},
    {"LudraEngine", "AnimatorStateInfo", &CommonScriptingClasses::animatorStateInfo},
    {"LudraEngine", "AnimatorTransitionInfo", nullptr},
    {"LudraEngine", "AnimatorClipInfo", &CommonScriptingClasses::animatorClipInfo},
    {"LudraEngine", "SkeletonBone", nullptr},
    {"LudraEngine", "HumanBone", nullptr},
    {"LudraEngine", "SharedBetweenAnimatorsAttribute", &CommonScriptingClasses::sharedBetweenAnimatorsAttribute},
    {"LudraEngine", "StateMachineBehaviour", &CommonScriptingClasses::stateMachineBehaviour},
    {"LudraEngine", "UIVertex", nullptr},
    {"LudraEngine", "UICharInfo", nullptr},
    {"LudraEngine", "UILineInfo", nullptr},
    {"LudraEngine", "Display", nullptr},
    {"LudraEngine.Rendering", "SphericalHarmonicsL2", nullptr},
    {"LudraEngine.Rendering", "ReflectionProbeBlendInfo", nullptr},
    {"LudraEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", nullptr},
    {"LudraEngine.SocialPlatforms.GameCenter", "GcScoreData", nullptr},
    {"LudraEngine.SocialPlatforms.GameCenter", "GcAchievementData", nullptr},
    {"LudraEngine.SocialPlatforms.GameCenter", "GcAchievementDescriptionData", nullptr},
    {"LudraEngine.SocialPlatforms.GameCenter", "GcUserProfileData", nullptr},
    {"System", "Enum", nullptr},
    {"System", "Object", &CommonScriptingClasses::systemObject},
    {"System", "IntPtr", nullptr},
    {"System", "UInt16", nullptr},
    {"System", "UInt32", nullptr},
    {"System", "Int16", nullptr},
    {"System", "Int64", nullptr},
    {"System", "Boolean", &CommonScriptingClasses::systemBoolean},
    {"System", "MulticastDelegate", nullptr},
    {"System", "DateTime", nullptr},
    {"System", "Byte", nullptr},
    {"System", "Int32", &CommonScriptingClasses::systemInt32},
    {"System", "String", &CommonScriptingClasses::systemString},
    {"System", "Single", &CommonScriptingClasses::systemSingle},
    {"System", "Double", &CommonScriptingClasses::systemDouble},
    {"System.Collections", "IEnumerator", &CommonScriptingClasses::iEnumerator},
    {"System.Collections", "Hashtable", nullptr},
    {"System.Collections", "ArrayList", nullptr},
    {"System.Collections", "IDictionary", nullptr},
    {"System.Collections", "IList", nullptr},
};

// Classes of modules a build may lack: looked up without a message.
constexpr ClassEntry kOptionalClasses[] = {
    {"LudraEngine", "RaycastHit", &CommonScriptingClasses::raycastHit},
    {"LudraEngine", "RaycastHit2D", nullptr},
    {"LudraEngine", "AnimationState", &CommonScriptingClasses::animationState},
    {"LudraEngine", "Collider", nullptr},
    {"LudraEngine", "WWW", &CommonScriptingClasses::www},
    {"LudraEngine", "Mesh", nullptr},
    {"LudraEngine", "Collision", &CommonScriptingClasses::collision},
    {"LudraEngine", "ContactPoint", nullptr},
    {"LudraEngine", "ControllerColliderHit", nullptr},
    {"LudraEngine", "Collision2D", &CommonScriptingClasses::collision2D},
    {"LudraEngine", "ContactPoint2D", &CommonScriptingClasses::contactPoint2D},
    {"LudraEngine", "ClothSphereColliderPair", nullptr},
    {"LudraEngine", "RPC", &CommonScriptingClasses::rpc},
    {"LudraEngine", "HostData", nullptr},
    {"LudraEngine", "BitStream", &CommonScriptingClasses::bitStream},
    {"LudraEngine", "NetworkPlayer", nullptr},
    {"LudraEngine", "NetworkViewID", nullptr},
    {"LudraEngine", "NetworkMessageInfo", &CommonScriptingClasses::networkMessageInfo},
    {"LudraEngine", "Terrain", nullptr},
    {"LudraEngine", "DetailPrototype", nullptr},
    {"LudraEngine", "TreePrototype", nullptr},
    {"LudraEngine", "TreeInstance", nullptr},
    {"LudraEngine", "SplatPrototype", nullptr},
    {"LudraEngine", "CachedFile", nullptr},
    {"LudraEngine", "ImageEffectOpaque", &CommonScriptingClasses::imageEffectOpaque},
    {"LudraEngine", "ImageEffectTransformsToLDR", &CommonScriptingClasses::imageEffectTransformsToLDR},
    {"LudraEngine", "ProceduralPropertyDescription", nullptr},
    {"LudraEngine", "WebCamDevice", nullptr},
    {"LudraEngine.Rendering", "CommandBuffer", nullptr},
    {"LudraEngine.iOS", "ADBannerView", nullptr},
    {"LudraEngine.iOS", "ADInterstitialAd", nullptr},
    {"LudraEngine.iOS", "LocalNotification", nullptr},
    {"LudraEngine.iOS", "RemoteNotification", nullptr},
};

// The engine assembly's own classes of namespace "LudraEngine", through the
// manager's built-in lookup, which reports a missing one unless optional.
struct BuiltinEntry
{
    const char* name;
    // Passed to the manager's lookup, which stays quiet about a missing class when this is true.
    bool optional;
};
// These rows have no slot: the lookup's result is not kept, and what remains is the report about a
// missing class that is not optional.
constexpr BuiltinEntry kBuiltinClasses[] = {
    {"SerializePrivateVariables", false},
    {"FormerlySerializedAsAttribute", true},
};

// One row of a method table. The class is given by name and not through a class slot, so a method
// can be listed even if its class is kept nowhere.
struct MethodEntry
{
    const char* nameSpace;
    const char* className;
    const char* methodName;
    // Null when the method is looked up without being kept. For a required method the lookup still
    // matters, because its absence is reported.
    ScriptingMethod CommonScriptingClasses::*slot;
};

// Rows name no parameter types, so a row cannot tell two overloads of one method apart. Adding a
// method here makes its absence an error message at start-up; one that may be missing belongs in
// the optional table.
constexpr MethodEntry kRequiredMethods[] = {
    {"LudraEngine", "Font", "InvokeTextureRebuilt_Internal", nullptr},
    {"LudraEngine", "ISerializationCallbackReceiver", "OnBeforeSerialize", nullptr},
    {"LudraEngine", "ISerializationCallbackReceiver", "OnAfterDeserialize", nullptr},
    {"LudraEngine", "SetupCoroutine", "InvokeMember", &CommonScriptingClasses::setupCoroutineInvokeMember},
    {"LudraEngine", "SetupCoroutine", "InvokeStatic", nullptr},
    {"LudraEngine", "AttributeHelperEngine", "CheckIsEditorScript", nullptr},
    {"LudraEngine", "AttributeHelperEngine", "GetRequiredComponents", nullptr},
    {"LudraEngine", "AttributeHelperEngine", "GetParentTypeDisallowingMultipleInclusion", nullptr},
    {"LudraEngine", "StackTraceUtility", "ExtractStackTrace", nullptr},
    {"LudraEngine", "StackTraceUtility", "ExtractStringFromExceptionInternal", nullptr},
    {"LudraEngine", "StackTraceUtility", "PostprocessStacktrace", nullptr},
    {"LudraEngine", "StackTraceUtility", "SetProjectFolder", nullptr},
    {"LudraEngine", "Application", "CallLogCallback", nullptr},
    {"LudraEngine", "GUIUtility", "BeginGUI", &CommonScriptingClasses::beginGUI},
    {"LudraEngine", "GUIUtility", "EndGUI", &CommonScriptingClasses::endGUI},
    {"LudraEngine", "GUI", "CallWindowDelegate", nullptr},
    {"LudraEngine", "Event", "Internal_MakeMasterEventCurrent", nullptr},
    {"LudraEngine", "SendMouseEvents", "DoSendMouseEvents", &CommonScriptingClasses::sendMouseEvents},
    {"LudraEngine", "Display", "RecreateDisplayList", nullptr},
    {"LudraEngine", "Display", "FireDisplaysUpdated", nullptr},
    {"LudraEngine", "Camera", "FireOnPreCull", nullptr},
    {"LudraEngine", "Camera", "FireOnPreRender", nullptr},
    {"LudraEngine", "Camera", "FireOnPostRender", nullptr},
    {"System.Collections", "IEnumerator", "MoveNext", nullptr},
    {"System.Collections", "IEnumerator", "get_Current", nullptr},
    {"System", "IDisposable", "Dispose", nullptr},
};

// Methods of classes a build may lack: looked up without a message.
constexpr MethodEntry kOptionalMethods[] = {
    {"LudraEngine.iOS", "ADBannerView", "FireBannerWasClicked", nullptr},
    {"LudraEngine.iOS", "ADBannerView", "FireBannerWasLoaded", nullptr},
    {"LudraEngine.iOS", "ADInterstitialAd", "FireInterstitialWasLoaded", nullptr},
};

// Derives the assembly from the namespace, so rows of both kinds can stand in one table.
const char* AssemblyOf(const char* nameSpace)
{
    // Tests the start of the text and nothing more: "System" and "System.Collections" give
    // KeltoCore.dll, while "LudraEngine.iOS" gives the engine's assembly. A namespace that merely
    // began with those letters would go to KeltoCore.dll too. The temporary string is gone on
    // return, but the result does not point into it.
    return std::string(nameSpace).rfind("System", 0) == 0 ? "KeltoCore.dll" : kEngineAssemblyName;
}

// Finds one class and returns null if it is missing. The flag decides whether that is reported,
// not what is returned, so both class tables can use it.
ScriptingClass* LookUp(const ClassEntry& entry, bool required)
{
    ScriptingClass* klass = scripting_class_from_fullname(AssemblyOf(entry.nameSpace), entry.nameSpace, entry.name);
    if (klass == nullptr && required)
    {
        char message[512];
        // Gives, for example, "Unable to find type [KeltoCore.dll]System.Int16". A text longer
        // than the buffer is cut short and still terminated.
        std::snprintf(message, sizeof(message), "Unable to find type [%s]%s.%s", AssemblyOf(entry.nameSpace),
                      entry.nameSpace, entry.name);
        ErrorString(message);
    }
    return klass;
}
}  // namespace

// Must run once the assemblies can be searched, and before code that reads the record. It returns
// no status: callers learn of a missing class from the log or from a null member.
void FillCommonScriptingClasses(CommonScriptingClasses& classes)
{
    // Starts from an empty record, so filling it a second time leaves no pointer from the earlier
    // run in a member that no row sets.
    classes = CommonScriptingClasses();
    // The lookup sits in the initialiser and the condition tests the slot alone. Rows without a
    // slot are therefore still looked up and reported, and a class that was not found is stored as
    // null.
    for (const ClassEntry& entry : kRequiredClasses)
        if (ScriptingClass* klass = LookUp(entry, true); entry.slot != nullptr)
            classes.*entry.slot = klass;
    // The same walk without messages. A null member filled from this table is a normal outcome, so
    // its users have to allow for it.
    for (const ClassEntry& entry : kOptionalClasses)
        if (ScriptingClass* klass = LookUp(entry, false); entry.slot != nullptr)
            classes.*entry.slot = klass;
    // Runs for its report; the record is not changed by this loop.
    for (const BuiltinEntry& entry : kBuiltinClasses)
        GetBuiltinScriptingClass(entry.name, entry.optional);
    for (const MethodEntry& entry : kRequiredMethods)
    {
        // Kept in a local because both the lookup and the message need it.
        const char* assembly = AssemblyOf(entry.nameSpace);
        ScriptingMethod method = Scripting::GetMethod(assembly, entry.nameSpace, entry.className, entry.methodName);
        // Reporting does not end the loop, so one start-up names all the required methods that are
        // missing and not just the first.
        if (method.IsNull())
        {
            char message[512];
            std::snprintf(message, sizeof(message), "Unable to find method %s in [%s]%s.%s", entry.methodName,
                          assembly, entry.nameSpace, entry.className);
            ErrorString(message);
        }
        // Reached for a missing method too, which then leaves an empty method in the member.
        // Callers can test it with IsNull before invoking.
        if (entry.slot != nullptr)
            classes.*entry.slot = method;
    }
    // Every row of the optional table has a null slot, so this loop stores nothing at present. A
    // row given a slot would be kept without any other change, and a missing method would be
    // stored as empty.
    for (const MethodEntry& entry : kOptionalMethods)
    {
        ScriptingMethod method =
            Scripting::GetMethod(AssemblyOf(entry.nameSpace), entry.nameSpace, entry.className, entry.methodName);
        if (entry.slot != nullptr)
            classes.*entry.slot = method;
    }
    // Has to follow the class loops, since it starts from the class of LudraEngine.Object. That
    // class is required, but its absence is merely logged, hence the test; the image then stays as
    // the cleared record left it.
    if (classes.engineObject != nullptr)
        classes.engineImage = scripting_class_get_image(classes.engineObject);
    // The array class of rank 1 over System.Single, which a script writes as float[]. It is
    // derived from the element class instead of being looked up by name, and is left out when that
    // class was not found.
    if (classes.systemSingle != nullptr)
        classes.floatArray = scripting_array_class_get(classes.systemSingle, 1);
}
