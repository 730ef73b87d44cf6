/*
 * Defines how GUI styles are stored, with one Transfer template per type serving writing, reading,
 * type trees and reference remapping alike. A style transfers its states and offsets, which
 * transfer their own fields in turn, down to the object references. The order of the calls is the
 * order of the bytes in a stream, and the names are what the safe reader matches older data by, so
 * changing either changes the stored format.
 */
#include "Runtime/IMGUI/GUIStyle.h"

#include "Runtime/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/ProxyTransfer.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TransferFunctions/TransferPPtr.h"

// No explicit instantiation is listed for this one: the styles and states instantiated below pull
// it in for each transfer kind.
template <const char* TypeName>
template <class TransferFunction>
void StyleObjectReference<TypeName>::Transfer(TransferFunction& transfer)
{
    // In memory a reference is a four-byte instance ID, but its stored form takes 12 bytes.
    TransferPersistentReference<LocalSerializedObjectIdentifier>(instanceID, transfer);
}

// The stored order is left, right, top, bottom: four ints, 16 bytes.
template <class TransferFunction>
void RectOffset::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Left, "m_Left");
    transfer.Transfer(m_Right, "m_Right");
    transfer.Transfer(m_Top, "m_Top");
    transfer.Transfer(m_Bottom, "m_Bottom");
}

// A state stores 28 bytes: 12 for the reference and 16 for the colour.
template <class TransferFunction>
void GUIStyleState::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Background, "m_Background");
    transfer.Transfer(m_TextColor, "m_TextColor");
}

template <class TransferFunction>
void GUIStyle::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Name, "m_Name");
    // The name has any length, so padding follows it: "box" takes 4 + 3 bytes and one of padding.
    transfer.Align();
    transfer.Transfer(m_Normal, "m_Normal");
    transfer.Transfer(m_Hover, "m_Hover");
    transfer.Transfer(m_Active, "m_Active");
    transfer.Transfer(m_Focused, "m_Focused");
    transfer.Transfer(m_OnNormal, "m_OnNormal");
    transfer.Transfer(m_OnHover, "m_OnHover");
    transfer.Transfer(m_OnActive, "m_OnActive");
    transfer.Transfer(m_OnFocused, "m_OnFocused");
    transfer.Transfer(m_Border, "m_Border");
    transfer.Transfer(m_Margin, "m_Margin");
    transfer.Transfer(m_Padding, "m_Padding");
    transfer.Transfer(m_Overflow, "m_Overflow");
    transfer.Transfer(m_Font, "m_Font");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_Alignment, "m_Alignment");
    transfer.Transfer(m_WordWrap, "m_WordWrap");
    transfer.Transfer(m_RichText, "m_RichText");
    // The two flags take one byte each; two bytes of padding put the next int back on a four-byte
    // boundary.
    transfer.Align();
    transfer.Transfer(m_TextClipping, "m_TextClipping");
    transfer.Transfer(m_ImagePosition, "m_ImagePosition");
    transfer.Transfer(m_ContentOffset, "m_ContentOffset");
    transfer.Transfer(m_FixedWidth, "m_FixedWidth");
    transfer.Transfer(m_FixedHeight, "m_FixedHeight");
    transfer.Transfer(m_StretchWidth, "m_StretchWidth");
    transfer.Transfer(m_StretchHeight, "m_StretchHeight");
    // Pads the last two flags as well, so the stored style ends on a multiple of four. clipOffset
    // is left out on purpose.
    transfer.Align();
}

// Every transfer kind reads and writes these: script fields of the wrapping
// classes are transferred by the script-field serializer with each of them.
template void RectOffset::Transfer(StreamedBinaryWrite<false>&);
// The bodies exist only in this file, so a transfer kind without a line here fails to link when
// used elsewhere.
template void RectOffset::Transfer(StreamedBinaryRead<false>&);
template void RectOffset::Transfer(StreamedBinaryRead<true>&);
template void RectOffset::Transfer(SafeBinaryRead&);
template void RectOffset::Transfer(ProxyTransfer&);
template void RectOffset::Transfer(RemapPPtrTransfer&);
template void GUIStyleState::Transfer(StreamedBinaryWrite<false>&);
template void GUIStyleState::Transfer(StreamedBinaryRead<false>&);
template void GUIStyleState::Transfer(StreamedBinaryRead<true>&);
template void GUIStyleState::Transfer(SafeBinaryRead&);
template void GUIStyleState::Transfer(ProxyTransfer&);
template void GUIStyleState::Transfer(RemapPPtrTransfer&);
template void GUIStyle::Transfer(StreamedBinaryWrite<false>&);
template void GUIStyle::Transfer(StreamedBinaryRead<false>&);
template void GUIStyle::Transfer(StreamedBinaryRead<true>&);
template void GUIStyle::Transfer(SafeBinaryRead&);
template void GUIStyle::Transfer(ProxyTransfer&);
template void GUIStyle::Transfer(RemapPPtrTransfer&);
