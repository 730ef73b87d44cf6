// The main module's asset bundles by name: every loader of the module, and
// the feature screens that load from the same bundles, read them here.
#pragma once

#include "Runtime/Kelto/System/Object.h"

namespace vask::zuv::main
{
class MainAssetBundleName : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    static constexpr int32_t kCount = 14;
    static System::String* UIRoot() { return Name(0); }
    static System::String* LOGIN() { return Name(1); }
    static System::String* GUIDE_UI() { return Name(2); }
    static System::String* BOX_UI() { return Name(3); }
    static System::String* LOCK_SCREEN() { return Name(4); }
    static System::String* ICON() { return Name(5); }
    static System::String* AudioManager() { return Name(6); }
    static System::String* Audio_BGM() { return Name(7); }
    static System::String* Audio_BGM_Battle() { return Name(8); }
    static System::String* Audio_Drama() { return Name(9); }
    static System::String* Audio_Effect() { return Name(10); }
    static System::String* Audio_Fighter() { return Name(11); }
    static System::String* Audio_UI() { return Name(12); }
    static System::String* Reconnect() { return Name(13); }

    // The names in declaration order.
    static System::String* Name(int32_t index);
    KELTO_STATIC_MEMBER(Kelto::Array<System::String*>*, names, .Flags(Kelto::kFieldPrivate));
};

// The common bundle, from which the shared widgets (the item and fighter
// tips) load their prefabs.
class CommonAssetBundleName : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    static System::String* Common();
    KELTO_STATIC_MEMBER(System::String*, common, .Flags(Kelto::kFieldPrivate));
};
}  // namespace vask::zuv::main
