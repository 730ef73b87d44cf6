/*
 * Turns plain structs into the line-based text that describes game objects and their behaviours.
 * Each public function starts an object or behaviour with one line and adds its fields through
 * small helpers; its result ends in a newline, so results can be joined as they are. The order of
 * the joins is the order of the fields in the output, whatever their values.
 */
#include "tools/assetwriter/AssetWriter/WidgetPrefabs.h"

#include <charconv>

namespace
{
// The shortest text that reads back as the same float.
std::string Number(float value)
{
    // The shortest form of a float fits well within 32 characters, so the error code is not looked
    // at. to_chars ignores the locale: 0.5 gives "0.5" everywhere, and 300 gives "300".
    char text[32];
    const auto end = std::to_chars(text, text + sizeof(text), value).ptr;
    return std::string(text, end);
}

// Joins with single spaces and none at either end: {0, 0, 300, 200} gives "0 0 300 200".
std::string Numbers(const float* values, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i == 0 ? "" : " ") + Number(values[i]);
    return text;
}

std::string Int(const char* name, int64_t value)
{
    return std::string("field ") + name + " int " + std::to_string(value) + "\n";
}

std::string Float(const char* name, float value)
{
    return std::string("field ") + name + " float " + Number(value) + "\n";
}

std::string Bool(const char* name, bool value)
{
    return std::string("field ") + name + " bool " + (value ? "true" : "false") + "\n";
}

// A reference to nothing is still written, with target 0 and the class name, so the field list
// stays the same.
std::string Ref(const char* name, int64_t target, const char* className)
{
    return std::string("field ") + name + " ref " + std::to_string(target) + " " + className + "\n";
}

// Opens a nested object that the "end" line closes; the three lines between belong to the anchor,
// not to the behaviour.
std::string Anchor(const char* name, const WidgetAnchorFields& anchor)
{
    return std::string("field ") + name + " object AnchorPoint\n" + Ref("target", anchor.target, "Transform") +
           Float("relative", anchor.relative) + Int("absolute", anchor.absolute) + "end\n";
}

std::string RectFields(const WidgetRectFields& rect)
{
    return Anchor("leftAnchor", rect.left) + Anchor("rightAnchor", rect.right) + Anchor("bottomAnchor", rect.bottom) +
           Anchor("topAnchor", rect.top) + Int("updateAnchors", rect.updateAnchors);
}

std::string BehaviourLine(int64_t id, const std::string& assembly, const std::string& nameSpace,
                      const std::string& className)
{
    // A dash holds the place of an empty namespace, so the class name stays the fifth word.
    return "behaviour " + std::to_string(id) + " " + assembly + " " + (nameSpace.empty() ? "-" : nameSpace) + " " +
           className + "\n";
}

constexpr const char* kAssembly = "Vask.dll";
constexpr const char* kNamespace = "vask.widgets";
}  // namespace

std::string DescribeWidgetObject(int64_t id, const std::string& name, int64_t parent, float x, float y,
                                 const std::vector<int64_t>& components)
{
    // Uses two identifiers: with id 10 the game object is 10 and its transform 11, so the caller
    // must keep both free.
    std::string text = "object " + std::to_string(id) + " GameObject\nset name " + name + "\nset active 1\n" +
                       "ref component " + std::to_string(id + 1) + "\n";
    for (int64_t component : components)
        text += "ref component " + std::to_string(component) + "\n";
    text += "object " + std::to_string(id + 1) + " Transform\n";
    // The parent is a transform, so to hang below game object 10 the caller passes 11. For a root
    // the line is left out altogether.
    if (parent != 0)
        text += "ref parent " + std::to_string(parent) + "\n";
    const float position[3] = {x, y, 0};
    return text + "set position " + Numbers(position, 3) + "\n";
}

std::string DescribeRootBehaviour(int64_t id, const WidgetRootFields& f)
{
    return BehaviourLine(id, kAssembly, kNamespace, "UIRoot") + Int("scalingStyle", f.scalingStyle) +
           Int("manualWidth", f.manualWidth) + Int("manualHeight", f.manualHeight) +
           Int("minimumHeight", f.minimumHeight) + Int("maximumHeight", f.maximumHeight) + Bool("fitWidth", f.fitWidth) +
           Bool("fitHeight", f.fitHeight) + Bool("adjustByDPI", f.adjustByDPI) +
           Bool("shrinkPortraitUI", f.shrinkPortraitUI);
}

std::string DescribePanelBehaviour(int64_t id, const WidgetPanelFields& f)
{
    // The base's fields come first. Vectors have no helper of their own, so their literals carry
    // the newlines, some at the start of the next field's text.
    return BehaviourLine(id, kAssembly, kNamespace, "UIPanel") + RectFields(f) + Bool("showInPanelTool", f.showInPanelTool) +
           Bool("generateNormals", f.generateNormals) + Bool("widgetsAreStatic", f.widgetsAreStatic) +
           Bool("cullWhileDragging", f.cullWhileDragging) + Bool("alwaysOnScreen", f.alwaysOnScreen) +
           Bool("anchorOffset", f.anchorOffset) + Bool("softBorderPadding", f.softBorderPadding) +
           Int("renderQueue", f.renderQueue) + Int("startingRenderQueue", f.startingRenderQueue) +
           Ref("mClipTexture", f.clipTexture, "Texture2D") + Float("mAlpha", f.alpha) + Int("mClipping", f.clipping) +
           "field mClipRange vector4 " + Numbers(f.clipRange, 4) + "\nfield mClipSoftness vector2 " +
           Numbers(f.clipSoftness, 2) + "\n" + Int("mDepth", f.depth) + Int("mSortingOrder", f.sortingOrder) +
           "field mClipOffset vector2 " + Numbers(f.clipOffset, 2) + "\n";
}

std::string DescribeWidgetBehaviour(int64_t id, const std::string& assembly, const std::string& nameSpace,
                                    const std::string& className, const WidgetFields& f)
{
    return BehaviourLine(id, assembly, nameSpace, className) + RectFields(f) + "field mColor color " +
           Numbers(f.color, 4) + "\n" + Int("mPivot", f.pivot) + Int("mWidth", f.width) + Int("mHeight", f.height) +
           Int("mDepth", f.depth) + Bool("autoResizeBoxCollider", f.autoResizeBoxCollider) +
           Bool("hideIfOffScreen", f.hideIfOffScreen) + Int("keepAspectRatio", f.keepAspectRatio) +
           Float("aspectRatio", f.aspectRatio);
}
