// The equipment box's right half: how to get a piece. A piece that can be
// made shows its recipe (materials held against needed, the coin cost) and
// makes one, or, when materials are missing but can themselves be made from
// what is held, the whole missing chain at once; one that cannot lists the
// campaign levels where it drops. Touching a material explains it in turn,
// and the chain of explained goods shows as a row of icons to walk back.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::zuv::basal
{
class ZuvResponse;
}
namespace vask::zuv::basal::domain
{
class DemandResult;
}
namespace vask::zuv::package
{
class GoodsModel;
}

namespace vask::zuv::fighter
{
class FighterEquip;

class EquipBoxRightController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using GoodsList = System::Collections::Generic::List<package::GoodsModel*>;

    void Ctor() { closed = true; }
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    // Starts a chain with the piece's goods unless one survives a visit
    // to a drop level; redrawn next frame.
    KELTO_METHOD_DECL(void, updateByData, (FighterEquip * value));
    KELTO_METHOD_DECL(void, Update, ());
    // A chain icon (a goods) walks back to it; a material (a cost) is
    // explained next.
    KELTO_METHOD_DECL(void, ClickItemHandler, (System::Object * param));
    // Back, one-key composite or composite, as the button's caption says.
    KELTO_METHOD_DECL(void, OperationBtnClickHandler, (LudraEngine::GameObject * button));
    // The chain survives while the player visits a drop level.
    KELTO_METHOD_DECL(void, PathItemClickHandler, ());
    // Makeable from what is held through any depth, and some direct cost
    // is not met now.
    KELTO_METHOD_DECL(bool, CanOneKeyComposite, ());
    // Every composite that must happen for one of the model, parents
    // before their materials, one entry a missing unit.
    KELTO_METHOD_DECL(GoodsList*, GetNeedCompositeList, (package::GoodsModel * model));
    KELTO_METHOD_DECL(void, CompositeCallback, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(Kelto::Enumerator, DoShow, ());

    KELTO_MEMBER(LudraEngine::GameObject*, equipScrollView);
    KELTO_MEMBER(LudraEngine::GameObject*, equipTable);
    KELTO_MEMBER(LudraEngine::GameObject*, equipItem);
    KELTO_MEMBER(LudraEngine::GameObject*, lineIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, compositeContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, iconBg);
    KELTO_MEMBER(LudraEngine::GameObject*, icon);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, materialGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, materialItem);
    KELTO_MEMBER(LudraEngine::GameObject*, costInfoLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, costLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, pathContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, pathScrollView);
    KELTO_MEMBER(LudraEngine::GameObject*, pathGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, pathItem);
    KELTO_MEMBER(LudraEngine::GameObject*, rightBtnLabel);
    KELTO_MEMBER(ObjectList*, equipItemList, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(ObjectList*, lineIconList, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(ObjectList*, pathItemList, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(ObjectList*, materialItemList, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(GoodsList*, equipList, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(package::GoodsModel*, curEquip);
    KELTO_MEMBER(bool, changed);
    KELTO_MEMBER(uint32_t, animeID);
    KELTO_MEMBER(bool, locked);
    KELTO_MEMBER(bool, closed);

private:
    void Redraw();
    void DrawChain();
    void DrawPaths();
    void DrawRecipe();
    void Send(GoodsList* orders);
    // The first direct cost not met now, or none.
    basal::domain::DemandResult* FirstUnmet();
    void StepBack();
};

// One icon of the chain or of the materials: the goods, or a cost with its
// held and needed counts; a touch tells the panel above.
class ShowEquipItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_OVERLOAD_DECL(void, UpdateByData, (package::GoodsModel * model));
    KELTO_OVERLOAD_DECL(void, UpdateByData, (basal::domain::DemandResult * cost));
    KELTO_METHOD_DECL(void, OnClick, ());

    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(LudraEngine::GameObject*, iconContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, numLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, icon);
    KELTO_MEMBER(System::Object*, data);

private:
    void Show(package::GoodsModel* model);
};
}  // namespace vask::zuv::fighter
