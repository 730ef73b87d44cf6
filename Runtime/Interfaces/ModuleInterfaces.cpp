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
IAnimation* gIAnimation = nullptr;
}
IAnimation* GetIAnimation()
{
    return gIAnimation;
}
void SetIAnimation(IAnimation* instance)
{
    gIAnimation = instance;
}

namespace
{
CalculateAnimatorSkinMatricesFunc gCalculateAnimatorSkinMatricesFunc = nullptr;
}
void SetCalculateAnimatorSkinMatricesFunc(CalculateAnimatorSkinMatricesFunc function)
{
    gCalculateAnimatorSkinMatricesFunc = function;
}
CalculateAnimatorSkinMatricesFunc GetCalculateAnimatorSkinMatricesFunc()
{
    return gCalculateAnimatorSkinMatricesFunc;
}

namespace
{
IAnimationStateNetworkProvider* gIAnimationStateNetworkProvider = nullptr;
}
IAnimationStateNetworkProvider* GetIAnimationStateNetworkProvider()
{
    return gIAnimationStateNetworkProvider;
}
void SetIAnimationStateNetworkProvider(IAnimationStateNetworkProvider* instance)
{
    gIAnimationStateNetworkProvider = instance;
}

namespace
{
IAudio* gIAudio = nullptr;
}
IAudio* GetIAudio()
{
    return gIAudio;
}
void SetIAudio(IAudio* instance)
{
    gIAudio = instance;
}

namespace
{
IEnlighten* gIEnlighten = nullptr;
}
IEnlighten* GetIEnlighten()
{
    return gIEnlighten;
}
void SetIEnlighten(IEnlighten* instance)
{
    gIEnlighten = instance;
}

namespace
{
IParticleSystem* gIParticleSystem = nullptr;
}
IParticleSystem* GetIParticleSystem()
{
    return gIParticleSystem;
}
void SetIParticleSystem(IParticleSystem* instance)
{
    gIParticleSystem = instance;
}

namespace
{
IPhysics* gIPhysics = nullptr;
}
IPhysics* GetIPhysics()
{
    return gIPhysics;
}
void SetIPhysics(IPhysics* instance)
{
    gIPhysics = instance;
}

namespace
{
IPhysics2D* gIPhysics2D = nullptr;
}
IPhysics2D* GetIPhysics2D()
{
    return gIPhysics2D;
}
void SetIPhysics2D(IPhysics2D* instance)
{
    gIPhysics2D = instance;
}

namespace
{
ITerrainManager* gITerrainManager = nullptr;
}
ITerrainManager* GetITerrainManager()
{
    return gITerrainManager;
}
void SetITerrainManager(ITerrainManager* instance)
{
    gITerrainManager = instance;
}

namespace
{
ITerrainPhysics* gITerrainPhysics = nullptr;
}
ITerrainPhysics* GetITerrainPhysics()
{
    return gITerrainPhysics;
}
void SetITerrainPhysics(ITerrainPhysics* instance)
{
    gITerrainPhysics = instance;
}

namespace
{
IUmbra* gIUmbra = nullptr;
}
IUmbra* GetIUmbra()
{
    return gIUmbra;
}
void SetIUmbra(IUmbra* instance)
{
    gIUmbra = instance;
}

IClusterRenderer* GetIClusterRenderer()
{
    return nullptr;
}

namespace TextRendering
{
namespace
{
ITextRendering* gITextRendering = nullptr;
}
ITextRendering* GetITextRendering()
{
    return gITextRendering;
}
void SetITextRendering(ITextRendering* instance)
{
    gITextRendering = instance;
}
}  // namespace TextRendering

namespace
{
IRaycast* gIRaycast = nullptr;
}
IRaycast* GetRaycastInterface()
{
    return gIRaycast;
}
void SetRaycastInterface(IRaycast* instance)
{
    gIRaycast = instance;
}
