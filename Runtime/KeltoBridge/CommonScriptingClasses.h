// The well-known script classes the bridge calls by handle instead of by
// name: the script kinds, argument conversion, coroutine detection and the
// yield instructions. Filled once when the script manager awakes; a missing
// required class is reported once then, and its slot stays null.
#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"

struct CommonScriptingClasses
{
    ScriptingClass* keltoBehaviour = nullptr;
    ScriptingClass* scriptableObject = nullptr;
    ScriptingClass* engineObject = nullptr;  // LudraEngine.Object
    ScriptingClass* waitForSeconds = nullptr;
    ScriptingClass* waitForFixedUpdate = nullptr;
    ScriptingClass* waitForEndOfFrame = nullptr;
    ScriptingClass* testedWait = nullptr;
    ScriptingClass* coroutine = nullptr;
    ScriptingClass* asyncOperation = nullptr;
    ScriptingClass* renderTexture = nullptr;
    ScriptingClass* animator = nullptr;
    ScriptingClass* animatorStateInfo = nullptr;
    ScriptingClass* animatorClipInfo = nullptr;
    ScriptingClass* animationEvent = nullptr;
    ScriptingClass* animationState = nullptr;
    ScriptingClass* stateMachineBehaviour = nullptr;
    ScriptingClass* sharedBetweenAnimatorsAttribute = nullptr;
    ScriptingClass* collision = nullptr;
    ScriptingClass* raycastHit = nullptr;
    ScriptingClass* collision2D = nullptr;
    ScriptingClass* contactPoint2D = nullptr;
    ScriptingClass* www = nullptr;
    ScriptingClass* bitStream = nullptr;
    ScriptingClass* networkMessageInfo = nullptr;
    ScriptingClass* rpc = nullptr;
    ScriptingClass* imageEffectOpaque = nullptr;
    ScriptingClass* imageEffectTransformsToLDR = nullptr;
    ScriptingClass* systemObject = nullptr;
    ScriptingClass* systemBoolean = nullptr;
    ScriptingClass* systemInt32 = nullptr;
    ScriptingClass* systemSingle = nullptr;
    ScriptingClass* systemDouble = nullptr;
    ScriptingClass* systemString = nullptr;
    ScriptingClass* iEnumerator = nullptr;
    ScriptingClass* floatArray = nullptr;
    ScriptingImage* engineImage = nullptr;
    ScriptingMethod setupCoroutineInvokeMember;
    ScriptingMethod sendMouseEvents;  // SendMouseEvents.DoSendMouseEvents(mouseUsed, skipRTCameras)
    ScriptingMethod beginGUI;         // GUIUtility.BeginGUI(skinMode, instanceID, layoutType)
    ScriptingMethod endGUI;           // GUIUtility.EndGUI(layoutType)
};

// Looks every entry up; errors for missing required classes and methods.
void FillCommonScriptingClasses(CommonScriptingClasses& classes);
// The manager's table (filled on first use when the manager has not awoken).
const CommonScriptingClasses& GetCommonScriptingClasses();
