/*
 * Stores the text and transfers it after the base class's fields; the reading and writing kinds
 * share this one Transfer, so the order of its calls is the stored order.
 */
#include "Runtime/BaseClasses/TextAsset.h"

#include "Runtime/BaseClasses/ObjectTransfer.h"

bool TextAsset::SetScript(const std::string& text, bool)
{
    m_Script = text;
    return true;
}

template <class TransferFunction>
void TextAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Script, "m_Script");
    transfer.Transfer(m_PathName, "m_PathName");
}
const ObjectTransferRedirects<TextAsset> TextAsset::kTransferRedirects;

void RegisterClass_TextAsset()
{
    RegisterInitializeClassCallback(ClassID_TextAsset, &TextAsset::RegisterClass, nullptr, nullptr, nullptr);
}
