// Script side of components, behaviours and script behaviours; their members
// come with the classes' bindings.
#pragma once

#include "LudraEngine/Object.h"

namespace LudraEngine
{
class Component : public Object
{
    KELTO_CLASS(Component, Object)
};

class Behaviour : public Component
{
    KELTO_CLASS(Behaviour, Component)
};

// The base of every game behaviour: the engine calls its messages by name.
class KeltoBehaviour : public Behaviour
{
    KELTO_CLASS(KeltoBehaviour, Behaviour)
};
}  // namespace LudraEngine
