// Description setters for the camera-facing renderers:
//   object <id> LineRenderer
//     set positions x y z [x y z ...]   the polyline (replaces the points)
//     set widths <start> <end>
//     set colors r g b a r g b a        start and end colour, bytes 0..255
//     set useWorldSpace 0|1
//     ref material <id>                 fills the next material slot
//   object <id> TrailRenderer
//     set time, minVertexDistance <float>; set widths <start> <end>
//     set color <key 0..4> r g b a      a key of the gradient, bytes
//     set autodestruct 0|1
//     ref material <id>
#pragma once

void RegisterLineDescriptionSetters();
