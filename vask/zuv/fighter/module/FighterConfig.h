// The fighter module's configuration: its event handler, the fighter rows
// and the roster (the seven tables read on a worker while the pipeline
// waits), its operation handler and, in the view phase, the received-fighter
// box, the generals' and the totems' screens, one a frame.
#pragma once

#include "vask/zuv/basal/fiber/Config.h"
#include "vask/zuv/context/DomainPhase.h"

namespace vask::zuv::basal
{
class ViewManager;
}

namespace vask::zuv::fighter
{
class Fighter;

class FighterAssetBundleName : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The module's screens and the star-upgrade box.
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, BASIC, ;)
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, Icon, ;)
};

class FighterConfig : public basal::Config
{
    KELTO_SCRIPT_CLASS(basal::Config)
public:
    KELTO_METHOD_DECL(void, ConfigEventHandler, ()) override;
    KELTO_METHOD_DECL(Steps*, ConfigDomainAsync, ()) override;
    KELTO_METHOD_DECL(void, ConfigSOHandler, ()) override;
    KELTO_METHOD_DECL(Steps*, ConfigViewAsync, ()) override;

    // Growth, drama, general, lord, totem, monster and monster-team rows into
    // the registry (a table that cannot be read is logged), then the roster.
    static void LoadDomains(DomainPhase::Registration* registration);
    static Kelto::Enumerator RegisterViews(basal::ViewManager* views);
};

class FighterAudioUtil : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The fighter's voice, stopping the same one if it plays; nothing for a
    // fighter without one or while no audio manager is installed.
    KELTO_METHOD_DECL(static void, PlaySelectAudio, (Fighter * fighter));
};
}  // namespace vask::zuv::fighter
