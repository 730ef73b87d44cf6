// What animation needs of script behaviours: the behaviour a curve's script
// names, where its fields lie in the live instance, which of its fields hold
// engine objects and of what class, the reading and storing of those
// references, and whether a state-machine behaviour's class is shared by
// every animator. Installed with the script behaviour class.
#pragma once

void InstallAnimationBindingSupport();
void UninstallAnimationBindingSupport();
