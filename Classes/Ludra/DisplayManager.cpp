#include "Classes/Ludra/DisplayManager.h"

#include <vector>

#include "Platform/UIKit/Host.h"
#include "PlatformDependent/iPhonePlayer/LibEntryPoints.h"

namespace
{
// Never destroyed (but by tests): the process uses it until it ends.
DisplayManager* gDisplayManager = nullptr;
}

void DisplayConnection::createWithWindow(UIWindow* window, UIView* view)
{
    m_Window = window;
    m_View = view;
}

void DisplayConnection::initRendering()
{
    if (m_Surface == nullptr)
        m_Surface = std::make_unique<LudraDisplaySurfaceBase>();
}

void DisplayConnection::recreateSurface(const RenderingSurfaceParams& params)
{
    initRendering();
    m_Surface->targetW = unsigned(params.renderW > 0 ? params.renderW : 0);
    m_Surface->targetH = unsigned(params.renderH > 0 ? params.renderH : 0);
    m_Surface->msaaSamples = params.msaaSampleCount;
    m_Surface->srgb = params.srgb;
    m_Surface->disableDepthAndStencil = params.disableDepthAndStencil;
    ++m_Surface->builds;
}

void DisplayConnection::present()
{
    if (ApplicationHost* host = GetApplicationHost())
        host->Present();
}

CGSize DisplayConnection::screenSize() const
{
    if (m_Screen == nullptr)
        return {};
    return {m_Screen->bounds.width * m_Screen->scale, m_Screen->bounds.height * m_Screen->scale};
}

void DisplayManager::Initialize()
{
    if (gDisplayManager != nullptr)
        return;
    gDisplayManager = new DisplayManager();
    gDisplayManager->m_Main = std::make_unique<DisplayConnection>(UIScreen::MainScreen());
}

DisplayManager& DisplayManager::Instance()
{
    Initialize();
    return *gDisplayManager;
}

void DisplayManager::Reset()
{
    delete gDisplayManager;
    gDisplayManager = nullptr;
}

void DisplayManager::updateDisplayListInLudra()
{
    std::vector<void*> available;
    for (UIScreen* screen : UIScreen::Screens())
    {
        if (LudraDisplayManager_DisplayAvailable(screen))
            available.push_back(screen);
    }
    LudraUpdateDisplayList(available.data(), int(available.size()));
}

void DisplayManager::present()
{
    if (m_Main != nullptr)
        m_Main->present();
}

bool LudraDisplayManager_DisplayAvailable(UIScreen* screen)
{
    return screen != nullptr;
}
