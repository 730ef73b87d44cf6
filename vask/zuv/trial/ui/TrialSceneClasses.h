// Declares the classes the trial screens' bundle carries (the trial screen,
// its family panels and trial items, the award preview and the widgets they
// use) in the game's assembly.
#pragma once

namespace vask::zuv::trial
{
void DeclareTrialSceneClasses();
}
