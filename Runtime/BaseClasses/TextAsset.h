// An asset holding a text or a block of bytes (tables, rule scripts); the
// base of the script record.
#pragma once

#include <string>

#include "Runtime/BaseClasses/NamedObject.h"

class TextAsset : public NamedObject
{
public:
    static constexpr int32_t kClassID = ClassID_TextAsset;
    using Super = NamedObject;
    static void RegisterClass() { RegisterObjectClass<TextAsset>("TextAsset", false); }

    TextAsset(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    // Both store the text (a byte string: any bytes are kept).
    virtual bool SetScript(const std::string& text, bool flag);
    virtual bool SetScript(const std::string& text) { return SetScript(text, false); }
    // Empty for a plain text asset.
    virtual std::string GetScriptClassName() const { return std::string(); }
    void SetScriptDontDirty(const std::string& text) { m_Script = text; }
    const std::string& GetScript() const { return m_Script; }
    const std::string& GetPathName() const { return m_PathName; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const ObjectTransferRedirects<TextAsset> kTransferRedirects;

protected:
    std::string m_Script;
    std::string m_PathName;
};

void RegisterClass_TextAsset();
