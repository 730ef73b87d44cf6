// Description lines (DataDescription.h) of the widget toolkit's prefabs: game
// objects with their transforms, and the root, panel and widget behaviours
// (assembly Vask.dll, namespace vask.widgets) with every stored field of the
// class and its bases, in declaration order and with the class's defaults
// where the caller keeps them. A bundle keeps one stored layout per class, so
// behaviours of one class written here list the same fields, and a bundle
// written with or without type trees reads back the same values.
//
// The writer knows no script class: these are the fields as the toolkit
// declares them, kept in step with it by the toolkit's own prefab tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One edge's anchor: the transform it follows (a local identifier of the
// file, 0 for none), where along the target's extent and how many pixels on.
struct WidgetAnchorFields
{
    int64_t target = 0;
    float relative = 0;
    int32_t absolute = 0;
};

// What every rect stores: its four anchors and when they are applied (0 on
// enable, 1 every update, 2 at start).
struct WidgetRectFields
{
    WidgetAnchorFields left;
    WidgetAnchorFields right{0, 1, 0};
    WidgetAnchorFields bottom;
    WidgetAnchorFields top{0, 1, 0};
    int32_t updateAnchors = 1;
};

// The screen-scaling root. Scaling: 0 flexible, 1 constrained, 2 constrained
// on mobiles.
struct WidgetRootFields
{
    int32_t scalingStyle = 0;
    int32_t manualWidth = 1280;
    int32_t manualHeight = 720;
    int32_t minimumHeight = 320;
    int32_t maximumHeight = 1536;
    bool fitWidth = false;
    bool fitHeight = true;
    bool adjustByDPI = false;
    bool shrinkPortraitUI = false;
};

// A panel. Queues: 0 automatic, 1 starting at `startingRenderQueue`, 2 all
// at it. Clipping: 0 none, 1 texture mask, 3 soft clip, 4 constrain without
// clipping. The region is x, y, width, height about the panel.
struct WidgetPanelFields : WidgetRectFields
{
    bool showInPanelTool = true;
    bool generateNormals = false;
    bool widgetsAreStatic = false;
    bool cullWhileDragging = true;
    bool alwaysOnScreen = false;
    bool anchorOffset = false;
    bool softBorderPadding = true;
    int32_t renderQueue = 0;
    int32_t startingRenderQueue = 3000;
    int64_t clipTexture = 0;  // a Texture2D of the file, 0 for none
    float alpha = 1;
    int32_t clipping = 0;
    float clipRange[4] = {0, 0, 300, 200};
    float clipSoftness[2] = {4, 4};
    int32_t depth = 0;
    int32_t sortingOrder = 0;
    float clipOffset[2] = {0, 0};
};

// A widget. Pivot: 0 top left to 8 bottom right, row by row (4 the centre).
// Aspect: 0 free, 1 from the width, 2 from the height.
struct WidgetFields : WidgetRectFields
{
    float color[4] = {1, 1, 1, 1};
    int32_t pivot = 4;
    int32_t width = 100;
    int32_t height = 100;
    int32_t depth = 0;
    bool autoResizeBoxCollider = false;
    bool hideIfOffScreen = false;
    int32_t keepAspectRatio = 0;
    float aspectRatio = 1;
};

// An active game object `id` named `name` with its transform `id + 1` under
// the transform `parent` (0: none) at (x, y, 0), its components after the
// transform.
std::string DescribeWidgetObject(int64_t id, const std::string& name, int64_t parent, float x, float y,
                                 const std::vector<int64_t>& components);
std::string DescribeRootBehaviour(int64_t id, const WidgetRootFields& fields);
std::string DescribePanelBehaviour(int64_t id, const WidgetPanelFields& fields);
// A widget behaviour of any widget class, the rect's and widget's fields
// listed; the class's own fields follow as more "field" lines, in its
// declaration order.
std::string DescribeWidgetBehaviour(int64_t id, const std::string& assembly, const std::string& nameSpace,
                                    const std::string& className, const WidgetFields& fields);
