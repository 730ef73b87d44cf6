// Stored layouts of keyframes, animation curves and gradients.
#pragma once

#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Serialize/SerializeMathTypes.h"

// Keys are plain data (no padding in 16, 40 or 52 bytes), so the plain
// reader and the writer move a curve's keys in one piece.
template <class T>
class SerializeTraits<KeyframeTpl<T>> : public SerializeTraitsBaseForValueType<KeyframeTpl<T>>
{
public:
    static const char* GetTypeString(const void* = nullptr) { return KeyframeTpl<T>::GetTypeString(); }
    template <class TransferFunction>
    static void Transfer(KeyframeTpl<T>& key, TransferFunction& transfer)
    {
        key.Transfer(transfer);
    }
};

template <class T>
template <class TransferFunction>
void KeyframeTpl<T>::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(time, "time");
    transfer.Transfer(value, "value");
    transfer.Transfer(inSlope, "inSlope");
    transfer.Transfer(outSlope, "outSlope");
}

template <class T>
template <class TransferFunction>
void AnimationCurveTpl<T>::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(m_Curve, "m_Curve", kHideInEditorMask);
    transfer.Transfer(m_PreInfinity, "m_PreInfinity", kHideInEditorMask);
    transfer.Transfer(m_PostInfinity, "m_PostInfinity", kHideInEditorMask);
    if constexpr (TransferFunction::kIsReading)
        InvalidateCache();
}

// 66 stream bytes and 2 of padding; version 1.
template <class TransferFunction>
void GradientNEW::Transfer(TransferFunction& transfer)
{
    static const char* const kKeyNames[kMaxNumKeys] = {"key0", "key1", "key2", "key3",
                                                       "key4", "key5", "key6", "key7"};
    static const char* const kColorTimeNames[kMaxNumKeys] = {"ctime0", "ctime1", "ctime2", "ctime3",
                                                             "ctime4", "ctime5", "ctime6", "ctime7"};
    static const char* const kAlphaTimeNames[kMaxNumKeys] = {"atime0", "atime1", "atime2", "atime3",
                                                             "atime4", "atime5", "atime6", "atime7"};
    for (int i = 0; i < kMaxNumKeys; ++i)
        transfer.Transfer(m_Keys[i], kKeyNames[i], kHideInEditorMask);
    for (int i = 0; i < kMaxNumKeys; ++i)
        transfer.Transfer(m_ColorSpaceTime[i], kColorTimeNames[i], kHideInEditorMask);
    for (int i = 0; i < kMaxNumKeys; ++i)
        transfer.Transfer(m_AlphaTime[i], kAlphaTimeNames[i], kHideInEditorMask);
    transfer.Transfer(m_NumColorKeys, "m_NumColorKeys", kHideInEditorMask);
    transfer.Transfer(m_NumAlphaKeys, "m_NumAlphaKeys", kHideInEditorMask);
    transfer.Align();
    // Stored counts are repaired after every read; counts above the key
    // arrays are cut to them, so evaluation never reads past the keys.
    if constexpr (TransferFunction::kIsReading)
        ValidateKeyCounts();
}
