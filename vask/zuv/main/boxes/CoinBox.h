// The coin box (pop-up box 1): it stays open across purchases, shows today's
// purchases, the price and the coins of the next one, and lists every
// purchase the server reports as a row, the newest 20 shown; a critical
// purchase's multiple pops up in a big label. Its rows go when it closes.
// Also the energy information box and the plain one-resource purchase box.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/core/Event.h"

namespace LudraEngine
{
class GameObject;
}
namespace TweenKit
{
class KitTween;
}
namespace vask::zuv
{
class GuideOperateArgs;
class ResourceBuyArgs;
class ResourceChangedArgs;
}  // namespace vask::zuv
namespace vask::zuv::basal::domain
{
class Resource;
}

namespace vask::zuv::main
{
// One purchase's row: the diamonds paid, the coins got and, above a plain
// purchase, its multiple.
class BuyCoinInfoItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ()) {}
    KELTO_METHOD_DECL(void, Update, ()) {}
    KELTO_METHOD_DECL(void, UpdateByData, (int32_t cost, int32_t gain, int32_t rate));

    KELTO_MEMBER(LudraEngine::GameObject*, costLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, coinLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, rateLabel);
};

class BuyCoinBoxController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Rows = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using BuyInfo = vask::core::EventInfo<ResourceBuyArgs*, System::Object*>;
    using ChangedInfo = vask::core::EventInfo<ResourceChangedArgs*, System::Object*>;
    using GuideInfo = vask::core::EventInfo<GuideOperateArgs*, System::Object*>;
    static constexpr int32_t kBoxID = 1;
    // Rows past this many hide the oldest; all stay until the box closes.
    static constexpr int32_t kShownRows = 20;
    static constexpr int32_t kFirstRowIndex = 100;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    // The upper labels, in the frame after a resource changed.
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, CloseBtnClickHandler, ());
    KELTO_METHOD_DECL(void, CancelBtnHandler, ());
    // Buys one, once the player has the level that buying coins needs.
    KELTO_METHOD_DECL(void, BuyBtnClickHandler, ());
    KELTO_METHOD_DECL(void, ResourceBuyHandler, (BuyInfo * info));
    KELTO_METHOD_DECL(void, ResourceChangedHandler, (ChangedInfo * info));
    KELTO_METHOD_DECL(void, GuideOperateHandler, (GuideInfo * info));
    // A multiple of 2 or more pops up big and fades.
    KELTO_METHOD_DECL(void, ShowAnime, (int32_t rate));

    KELTO_MEMBER(LudraEngine::GameObject*, numLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, diamondLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, coinLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, downContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, scrollView);
    KELTO_MEMBER(LudraEngine::GameObject*, grid);
    KELTO_MEMBER(LudraEngine::GameObject*, item);
    KELTO_MEMBER(LudraEngine::GameObject*, rateLabel);
    KELTO_MEMBER(Rows*, itemList);
    KELTO_MEMBER(bool, changed);
    KELTO_MEMBER(int32_t, index);
    KELTO_MEMBER(TweenKit::KitTween*, ht);
    // The price and the coins of the purchase last asked for, taken when
    // it is sent: the reply brings the next purchase's.
    KELTO_MEMBER(int32_t, costNum);
    KELTO_MEMBER(int32_t, gainNum);
};

// The energy counter's information: server time, the next point, full in,
// minutes a point and today's purchases, rewritten every frame.
class EnergyTipsBoxController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(static System::String*, TipsText, (basal::domain::Resource * energy));
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());

    KELTO_MEMBER(LudraEngine::GameObject*, tipsLabel);
    KELTO_MEMBER(basal::domain::Resource*, res);
};

// A plain offer of one resource, without the maximum or the VIP notice.
class BuyEnergyBoxController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(static System::String*, OfferText, (basal::domain::Resource * res));
    KELTO_METHOD_DECL(void, Start, ()) {}
    KELTO_METHOD_DECL(void, Update, ()) {}
    KELTO_METHOD_DECL(void, UpdateData, (basal::domain::Resource * res));
    KELTO_METHOD_DECL(void, SureBtnClickHandler, ());
    KELTO_METHOD_DECL(void, CancelBtnClickHandler, ());

    KELTO_MEMBER(LudraEngine::GameObject*, infoLabel);
    KELTO_MEMBER(basal::domain::Resource*, res);
};
}  // namespace vask::zuv::main
