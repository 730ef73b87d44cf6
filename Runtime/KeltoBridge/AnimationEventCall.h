// How a clip's event reaches a script behaviour: installed for the animation
// module while the bridge is initialised.
#pragma once

void InstallAnimationEventCall();
void UninstallAnimationEventCall();
