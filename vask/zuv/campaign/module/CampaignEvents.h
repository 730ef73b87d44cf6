// The campaign module's events, one set made on first use, through which
// the campaign state's changes reach the screens: the domain changed, the
// normal/elite switch and the page buttons, the level details and bonus
// award panels asked for, a level opened by a shortcut, a new chapter, the
// locked map's clicks, the map's page drag, and the mop-up screens' steps.
// Any sender.
#pragma once

#include <cstdint>

#include "vask/zuv/core/Event.h"

namespace vask::zuv::campaign
{
class CampaignLevelsModel;
enum class CampaignType : int32_t;

enum class PageType : int32_t
{
    PREV = 1,
    NEXT = 2,
};
KELTO_ENUM(PageType)

class LockMapClickArgs : public vask::core::EventArgs
{
    KELTO_SCRIPT_CLASS(vask::core::EventArgs)
public:
    void Ctor(bool isLock) { IsLock = isLock; }
    KELTO_METHOD_DECL(static LockMapClickArgs*, Create, (bool isLock)) { return Kelto::New<LockMapClickArgs>(isLock); }
    KELTO_MEMBER(bool, IsLock);
};

class ShortcutOpenCampaignArgs : public vask::core::EventArgs
{
    KELTO_SCRIPT_CLASS(vask::core::EventArgs)
public:
    void Ctor(System::Object* model);
    KELTO_METHOD_DECL(static ShortcutOpenCampaignArgs*, Create, (System::Object * model));
    KELTO_METHOD_DECL(CampaignLevelsModel*, get_Model, ());
    KELTO_METHOD_DECL(int32_t, GetItemID, ());
    KELTO_METHOD_DECL(CampaignType, GetCampaginType, ());
    KELTO_METHOD_DECL(int32_t, GetChapter, ());
    // The level row (a ZuvCampaignLevelsModel).
    KELTO_MEMBER(System::Object*, model, .Flags(Kelto::kFieldPrivate));
};

class OpenNewChapterArgs : public vask::core::EventArgs
{
    KELTO_SCRIPT_CLASS(vask::core::EventArgs)
public:
    void Ctor(int32_t chapter) { CurrChapter = chapter; }
    KELTO_METHOD_DECL(static OpenNewChapterArgs*, Create, (int32_t chapter)) { return Kelto::New<OpenNewChapterArgs>(chapter); }
    KELTO_MEMBER(int32_t, CurrChapter);
};

class CampaginPageEventArgs : public vask::core::EventArgs
{
    KELTO_SCRIPT_CLASS(vask::core::EventArgs)
public:
    void Ctor(int32_t page, PageType type)
    {
        Page = page;
        Type = type;
    }
    KELTO_METHOD_DECL(static CampaginPageEventArgs*, Create, (int32_t page, PageType type))
    {
        return Kelto::New<CampaginPageEventArgs>(page, type);
    }
    KELTO_MEMBER(int32_t, Page);
    KELTO_MEMBER(PageType, Type);
};

class CampaignEvents : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    template <class TArgs>
    using E = vask::core::Event<TArgs, System::Object*>;
    using Plain = E<vask::core::EventArgs*>;

    void Ctor();
    static CampaignEvents* get_INS();
    KELTO_STATIC_MEMBER(CampaignEvents*, INS);

    KELTO_MEMBER(Plain*, onChangedCampaignDomain);
    KELTO_MEMBER(Plain*, onChangedCampaignType);
    KELTO_MEMBER(E<CampaginPageEventArgs*>*, onChangedCampaignPage);
    KELTO_MEMBER(Plain*, onOpenCampaignDetailsPanel);
    KELTO_MEMBER(Plain*, onOpenCampaignZuvAwardPanel);
    KELTO_MEMBER(E<ShortcutOpenCampaignArgs*>*, onOpenCampaignByShortcut);
    KELTO_MEMBER(Plain*, onResetPageBtnState);
    KELTO_MEMBER(E<OpenNewChapterArgs*>*, onOpenNewChapter);
    KELTO_MEMBER(E<LockMapClickArgs*>*, onLockMapClick);
    KELTO_MEMBER(E<CampaginPageEventArgs*>*, onMovePage);
    KELTO_MEMBER(Plain*, onShowMopUpAwardCompeted);
    KELTO_MEMBER(Plain*, onMopUpRefresh);
    KELTO_MEMBER(Plain*, onStopMopUpAwardAnimation);
};

class CampaignEventsEx : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The context is not used.
    KELTO_METHOD_DECL(static CampaignEvents*, GetCampaignEvents, (System::Object*)) { return CampaignEvents::get_INS(); }
};
}  // namespace vask::zuv::campaign
