// The rendering resolution to request for the main screen, from the player
// setting and the main display's size in pixels.
#pragma once

void QueryTargetResolution(int* width, int* height);
// The rule itself, for a setting, a device generation and a screen size.
void TargetResolutionFor(int setting, int generation, int screenWidth, int screenHeight, int* width, int* height);
