// A packed texture's description: its material and the named entries that
// say where each image lies in it. An atlas may forward to a replacement, so
// that everything drawing from a reference atlas switches texture sets at
// once; every answer comes from the end of that chain. An older form of the
// entry list is converted on first use.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "LudraEngine/Rect.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/widgets/core/BetterList.h"
#include "vask/widgets/core/WidgetSupport.h"
#include "vask/widgets/sprite/UISpriteData.h"

namespace LudraEngine
{
class Material;
class Texture;
}  // namespace LudraEngine

namespace vask::widgets
{
class UIAtlas : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    enum class Coordinates : int32_t
    {
        Pixels = 0,
        TexCoords = 1,
    };
    // The older entry: rectangles in pixels or texture coordinates, padding
    // as fractions of the outer rectangle.
    class Sprite : public System::Object
    {
        KELTO_SCRIPT_CLASS(System::Object)
        KELTO_CLASS_OPTIONS(.Serializable())
    public:
        KELTO_MEMBER(System::String*, name);
        KELTO_MEMBER(LudraEngine::Rect, outer);
        KELTO_MEMBER(LudraEngine::Rect, inner);
        KELTO_MEMBER(bool, rotated);
        KELTO_MEMBER(float, paddingLeft);
        KELTO_MEMBER(float, paddingRight);
        KELTO_MEMBER(float, paddingTop);
        KELTO_MEMBER(float, paddingBottom);
        KELTO_METHOD_DECL(void, Ctor, ());
        KELTO_PROPERTY_GET_DECL(bool, hasPadding,
                                const { return paddingLeft != 0 || paddingRight != 0 || paddingTop != 0 || paddingBottom != 0; })
    };
    using SpriteList = System::Collections::Generic::List<UISpriteData*>;

    KELTO_MEMBER(LudraEngine::Material*, material);

private:
    KELTO_MEMBER(SpriteList*, mSprites, WEXO_STORED);
    KELTO_MEMBER(float, mPixelSize, WEXO_STORED);
    KELTO_MEMBER(UIAtlas*, mReplacement, WEXO_STORED);
    KELTO_MEMBER(Coordinates, mCoordinates, WEXO_STORED);

public:
    KELTO_MEMBER(System::Collections::Generic::List<Sprite*>*, sprites);

    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_PROPERTY_DECL(LudraEngine::Material*, spriteMaterial, ;, ;)
    KELTO_PROPERTY_GET_DECL(bool, premultipliedAlpha, ;)
    KELTO_PROPERTY_DECL(SpriteList*, spriteList, ;, { mSprites = value; })
    KELTO_PROPERTY_GET_DECL(LudraEngine::Texture*, texture, ;)
    // Clamped to 0.25..4.
    KELTO_PROPERTY_DECL(float, pixelSize, ;, ;)
    KELTO_PROPERTY_DECL(UIAtlas*, replacement, { return mReplacement; }, ;)

    KELTO_METHOD_DECL(UISpriteData*, GetSprite, (System::String * name));
    KELTO_METHOD_DECL(System::String*, GetRandomSprite, (System::String * startsWith));
    KELTO_METHOD_DECL(void, MarkSpriteListAsChanged, ());
    KELTO_METHOD_DECL(void, SortAlphabetically, ());
    KELTO_OVERLOAD_DECL(BetterList<System::String*>*, GetListOfSprites, ());
    KELTO_OVERLOAD_DECL(BetterList<System::String*>*, GetListOfSprites, (System::String * match));
    KELTO_METHOD_DECL(bool, References, (UIAtlas * atlas));
    KELTO_METHOD_DECL(static bool, CheckIfRelated, (UIAtlas * a, UIAtlas* b));
    // Everything drawing from this atlas or a related one looks its entries up again.
    KELTO_METHOD_DECL(void, MarkAsChanged, ());

    // The end of the replacement chain; a chain that loops back ends before
    // the first atlas seen twice (logged once).
    UIAtlas* Effective();

private:
    KELTO_MEMBER(int32_t, mPMA, WEXO_STATE);
    KELTO_MEMBER((System::Collections::Generic::Dictionary<System::String*, int32_t>*), mSpriteIndices, WEXO_STATE);
    KELTO_MEMBER(bool, mLoopReported, WEXO_STATE);
    // The older list converted into this atlas's own entries; false when
    // there was nothing to convert.
    bool OwnUpgrade();
    UISpriteData* OwnSprite(System::String* name);
    SpriteList* Sprites();
    // This atlas and its replacements, in order, up to the first one seen twice.
    BetterList<UIAtlas*>* Chain();
    // Sprites drawing from an atlas related to this one look their entries up again.
    void RefreshUsers();
};
KELTO_ENUM(UIAtlas::Coordinates)
}  // namespace vask::widgets
