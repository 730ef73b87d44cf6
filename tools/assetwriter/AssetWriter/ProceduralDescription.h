// The asset writer's lines for procedural materials: archives built graph by
// graph ("graph", "input", "output"), materials ("prototype", "input",
// "loading", "package", "output") and their textures ("output", "format"),
// and texture pixels decoded from PNG or JPEG bytes ("image").
#pragma once

void RegisterProceduralDescriptionSetters();
