// The story's boxes: the dialogue box (a portrait left or right, the
// speaker's name, the line and an arrow to the speaker; a tap on the box
// ends the line, the last line's tap closes it) and the scene effect's
// controller (a loaded effect that ends when its animation has played once,
// or on the first tap after that).
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"

namespace LudraEngine
{
class GameObject;
class Sprite;
}

namespace vask::zuv::drama
{
class DialogContent;
class SceneEffectParam;

class DialogBoxController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using IconMap = System::Collections::Generic::Dictionary<System::String*, LudraEngine::Sprite*>;
    // Moved 40 down on 16:10 screens.
    static constexpr float kTallScreenDrop = 40;
    // A portrait's y is (its height - this) / 2.
    static constexpr int32_t kPortraitBase = 400;

    void Ctor()
    {
        KeltoBehaviour::Ctor();
        leftX = -440;
        rightX = 500;
        arrowX = 460;
    }
    KELTO_METHOD_DECL(void, Start, ());
    // Shows the line whole: name and text at once, the portrait once loaded.
    KELTO_METHOD_DECL(void, UpdateContent, (DialogContent * line));
    // Ends the shown line (nothing before the first); the last closes the box.
    KELTO_METHOD_DECL(void, NextBtnClickHandler, (LudraEngine::GameObject * tapped));
    KELTO_METHOD_DECL(void, LoadCallback, (LudraEngine::Sprite * sprite, System::String* bustID));
    // The cached portraits handed back, the text emptied.
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(DialogContent*, get_Content, ()) { return content; }
    // The text with every placeholder replaced by the player's name, escaped.
    KELTO_METHOD_DECL(static System::String*, WithPlayerName, (System::String * text));

    KELTO_MEMBER(LudraEngine::GameObject*, container);
    KELTO_MEMBER(LudraEngine::GameObject*, avatarContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, icon);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, boxBg);
    KELTO_MEMBER(LudraEngine::GameObject*, infoLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, arrow);
    KELTO_MEMBER(float, leftX);
    KELTO_MEMBER(float, rightX);
    KELTO_MEMBER(float, arrowX);
    KELTO_MEMBER(DialogContent*, content, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(IconMap*, iconMap, .Flags(Kelto::kFieldPrivate));

private:
    // The cache made on first use, so a line handed over before Start finds it.
    IconMap* Icons();
    void ShowPortrait(LudraEngine::Sprite* sprite, bool place);
};

class DramaSceneEffectController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(Kelto::Enumerator, ShowEffect, (SceneEffectParam * effectParam));
    KELTO_METHOD_DECL(void, OnMouseUp, ()) { mouseUp = true; }

    KELTO_MEMBER(SceneEffectParam*, param, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(LudraEngine::GameObject*, effect, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(bool, mouseUp, .Flags(Kelto::kFieldPrivate));
};
}  // namespace vask::zuv::drama
