// Description setters for billboards:
//   object <id> BillboardAsset
//     set name <text>
//     set size <width> <height> <bottom>
//     set image x y z w [rotated 0|1]   appends one image
//     set vertices x y [x y ...]        the cut-out (replaces it)
//     set indices i [i ...]             its triangle list (replaces it)
//     ref material <id>
//   object <id> BillboardRenderer
//     ref billboard <id>                a BillboardAsset of the file
#pragma once

void RegisterBillboardDescriptionSetters();
