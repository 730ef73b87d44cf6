// Internal calls of LudraEngine.Application: the player's state and the
// application's folders.
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/File/ApplicationSpecificPersistentDataPath.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/KeltoBridge/CommonScriptingClasses.h"
#include "Runtime/KeltoBridge/KeltoBridge.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerStandIns.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Scripting.h"

namespace
{
// Only asks: the player loop ends the run at the end of the frame.
void Application_CUSTOM_Quit()
{
    // Without an input manager there is nowhere to keep the request, and the call does nothing.
    if (InputManager* input = GetInputManagerPtr())
        input->SetShouldQuit(true);
}
int32_t Application_Get_Custom_PropLoadedLevel()
{
    return PlayerGetLoadedLevel();
}
// The load runs through the player's queue; the script gets the operation's
// creation reference in a new AsyncOperation, or null when the level cannot
// be resolved.
ScriptingObject* Application_CUSTOM_LoadLevelAsync(ScriptingString* levelName, int32_t index, bool additive,
                                                   bool mustCompleteNextFrame)
{
    // A null name is passed on as an empty string together with the index, so the script may
    // identify the level by either.
    const std::string name = levelName != nullptr ? ICallString(levelName).AsUTF8() : std::string();
    std::string levelPath;
    std::string assetPath;
    int loadIndex = -1;
    // Fills both paths and the load index that the operation needs. On failure the method returns
    // before a wrapper or an operation exists, so there is nothing to undo.
    if (!GetLevelAndAssetPath(name, index, levelPath, assetPath, loadIndex))
        return nullptr;
    // The wrapper is made before the load is started. If creating it raised an exception, no
    // operation would be left without an owner.
    ScriptingObject* wrapper = scripting_object_new(GetCommonScriptingClasses().asyncOperation);
    LoadLevelOperation* operation = LoadLevelOperation::LoadLevel(
        levelPath, assetPath, loadIndex, additive ? LoadLevelOperation::kLoadLevelAdditive : LoadLevelOperation::kLoadLevel,
        mustCompleteNextFrame);
    // The pointer goes into the wrapper as it came from LoadLevel. No reference is added or
    // released here, so the one made at creation now belongs to the script object.
    ScriptingObjectWithIntPtrField<AsyncOperation>(wrapper).SetPtr(operation);
    return wrapper;
}
bool Application_Get_Custom_PropIsPlaying()
{
    return IsWorldPlaying();
}
bool Application_Get_Custom_PropIsEditor()
{
    // A constant, so a script that branches on isEditor takes the player's side.
    return false;
}
int32_t Application_Get_Custom_PropPlatform()
{
    // The number reaches the script untranslated, so the script's platform enumeration has to use
    // the same values.
    return systeminfo::GetRuntimePlatform();
}
ScriptingString* Application_Get_Custom_PropStreamingAssetsPath()
{
    // The path is held in a local so that its buffer is alive while the script string is made from
    // it. The length is passed along, so it need not be found from a terminator.
    const LudraStr path = GetStreamingAssetsPath();
    return scripting_string_new(path.c_str(), path.size());
}
ScriptingString* Application_Get_Custom_PropPersistentDataPath()
{
    const LudraStr path = GetPersistentDataPathApplicationSpecific();
    return scripting_string_new(path.c_str(), path.size());
}
void Application_Set_Custom_PropTargetFrameRate(int32_t value)
{
    // Passed on without a range check, zero and negative values included.
    SetTargetFrameRate(value);
}

void AddApplicationCall(const char* name, const void* function)
{
    Kelto::AddInternalCall(name, function);
}
// Takes the address of a binding and drops its type, since the table of internal calls stores
// plain pointers. Parameters and return type must therefore be kept in step with the script
// declaration by hand.
#define LUDRA_APP_FN(F_) reinterpret_cast<const void*>(&F_)
}  // namespace

// Ties each script method to its function by full name. Properties are registered under their
// accessor names, with get_ or set_ before the property, so renaming one on the script side means
// changing the string here.
void RegisterApplicationInternalCalls()
{
    AddApplicationCall("LudraEngine.Application::Quit", LUDRA_APP_FN(Application_CUSTOM_Quit));
    AddApplicationCall("LudraEngine.Application::get_loadedLevel", LUDRA_APP_FN(Application_Get_Custom_PropLoadedLevel));
    AddApplicationCall("LudraEngine.Application::LoadLevelAsync", LUDRA_APP_FN(Application_CUSTOM_LoadLevelAsync));
    AddApplicationCall("LudraEngine.Application::get_isPlaying", LUDRA_APP_FN(Application_Get_Custom_PropIsPlaying));
    AddApplicationCall("LudraEngine.Application::get_isEditor", LUDRA_APP_FN(Application_Get_Custom_PropIsEditor));
    AddApplicationCall("LudraEngine.Application::get_platform", LUDRA_APP_FN(Application_Get_Custom_PropPlatform));
    AddApplicationCall("LudraEngine.Application::get_streamingAssetsPath",
                       LUDRA_APP_FN(Application_Get_Custom_PropStreamingAssetsPath));
    AddApplicationCall("LudraEngine.Application::get_persistentDataPath",
                       LUDRA_APP_FN(Application_Get_Custom_PropPersistentDataPath));
    AddApplicationCall("LudraEngine.Application::set_targetFrameRate",
                       LUDRA_APP_FN(Application_Set_Custom_PropTargetFrameRate));
}
#undef LUDRA_APP_FN
