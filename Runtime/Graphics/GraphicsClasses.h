// Start-up registration of the graphics library's engine classes.
#pragma once

// Enrols Texture and Texture2D with the class registry's module registrations.
void RegisterGraphicsClasses();
