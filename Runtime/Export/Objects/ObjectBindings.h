// The internal calls of the script-facing Object, GameObject and Component.
#pragma once

// Adds them to the runtime's internal-call table; call once the script
// runtime is initialised, beside the other internal-call registrations.
void RegisterObjectInternalCalls();
// Behaviour and KeltoBehaviour, Transform, RectTransform and TextAsset, alone
// (RegisterObjectInternalCalls includes them).
void RegisterBehaviourInternalCalls();
void RegisterTransformInternalCalls();
void RegisterRectTransformInternalCalls();
void RegisterTextAssetInternalCalls();
