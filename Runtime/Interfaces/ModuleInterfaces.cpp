/*
 * Keeps one global pointer for each engine module interface, so that code can reach a module
 * through its interface alone. A setter writes the pointer into a slot picked by the pointer's
 * type, and the matching getter reads the same slot back. Setters neither delete nor notify what
 * they replace, so ownership stays outside this code and the last call wins.
 */
#include "Runtime/Interfaces/IAnimation.h"
#include "Runtime/Interfaces/IAnimationStateNetworkProvider.h"
#include "Runtime/Interfaces/IAudio.h"
#include "Runtime/Interfaces/IClusterRenderer.h"
#include "Runtime/Interfaces/IEnlighten.h"
#include "Runtime/Interfaces/IParticleSystem.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Interfaces/IPhysics2D.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Interfaces/ITerrainManager.h"
#include "Runtime/Interfaces/ITerrainPhysics.h"
#include "Runtime/Interfaces/ITextRendering.h"
#include "Runtime/Interfaces/IUmbra.h"

// The process-wide interface slots: null until a module publishes its
// implementation and null again after its clean-up.

namespace
{
// One slot for each interface (or function) type.
template <class Pointer>
Pointer& Slot()
{
    // Initialised with a constant, so the slot holds null before any constructor runs and a getter
    // called during static initialisation reads null, not garbage. The pointer is plain, not
    // atomic: a store needs outside ordering against reads on other threads.
    static Pointer slot = nullptr;
    return slot;
}
}  // namespace

IAnimation* GetIAnimation()
{
    return Slot<IAnimation*>();
}
void SetIAnimation(IAnimation* instance)
{
    Slot<IAnimation*>() = instance;
}

// The slot is keyed by the function pointer type, not by this name: a second callback with the
// same signature would share the slot and overwrite this one.
void SetCalculateAnimatorSkinMatricesFunc(CalculateAnimatorSkinMatricesFunc function)
{
    Slot<CalculateAnimatorSkinMatricesFunc>() = function;
}
CalculateAnimatorSkinMatricesFunc GetCalculateAnimatorSkinMatricesFunc()
{
    return Slot<CalculateAnimatorSkinMatricesFunc>();
}

IAnimationStateNetworkProvider* GetIAnimationStateNetworkProvider()
{
    return Slot<IAnimationStateNetworkProvider*>();
}
void SetIAnimationStateNetworkProvider(IAnimationStateNetworkProvider* instance)
{
    Slot<IAnimationStateNetworkProvider*>() = instance;
}

IAudio* GetIAudio()
{
    return Slot<IAudio*>();
}
void SetIAudio(IAudio* instance)
{
    Slot<IAudio*>() = instance;
}

IEnlighten* GetIEnlighten()
{
    return Slot<IEnlighten*>();
}
void SetIEnlighten(IEnlighten* instance)
{
    Slot<IEnlighten*>() = instance;
}

IParticleSystem* GetIParticleSystem()
{
    return Slot<IParticleSystem*>();
}
void SetIParticleSystem(IParticleSystem* instance)
{
    Slot<IParticleSystem*>() = instance;
}

IPhysics* GetIPhysics()
{
    return Slot<IPhysics*>();
}
void SetIPhysics(IPhysics* instance)
{
    Slot<IPhysics*>() = instance;
}

IPhysics2D* GetIPhysics2D()
{
    return Slot<IPhysics2D*>();
}
void SetIPhysics2D(IPhysics2D* instance)
{
    Slot<IPhysics2D*>() = instance;
}

ITerrainManager* GetITerrainManager()
{
    return Slot<ITerrainManager*>();
}
void SetITerrainManager(ITerrainManager* instance)
{
    Slot<ITerrainManager*>() = instance;
}

ITerrainPhysics* GetITerrainPhysics()
{
    return Slot<ITerrainPhysics*>();
}
void SetITerrainPhysics(ITerrainPhysics* instance)
{
    Slot<ITerrainPhysics*>() = instance;
}

IUmbra* GetIUmbra()
{
    return Slot<IUmbra*>();
}
void SetIUmbra(IUmbra* instance)
{
    Slot<IUmbra*>() = instance;
}

// Has no slot behind it: the answer is null on every call, so callers must handle the absent case.
IClusterRenderer* GetIClusterRenderer()
{
    return nullptr;
}

namespace TextRendering
{
ITextRendering* GetITextRendering()
{
    return Slot<ITextRendering*>();
}
void SetITextRendering(ITextRendering* instance)
{
    Slot<ITextRendering*>() = instance;
}
}  // namespace TextRendering

IRaycast* GetRaycastInterface()
{
    return Slot<IRaycast*>();
}
// Passing null empties the slot, after which the getter returns null again.
void SetRaycastInterface(IRaycast* instance)
{
    Slot<IRaycast*>() = instance;
}
