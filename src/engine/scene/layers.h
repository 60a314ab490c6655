#pragma once

#include <string>

namespace corvane {

/// The names of the 32 layers. A mask of layers is an `int` with one bit for each.
///
/// "Default" is 0, "Ignore Raycast" 2 and "UI" 5; "layers" in the package's settings names more.
class LayerMask {
public:
    static constexpr int kEverything = -1;

    /// -1 for a name that no layer has.
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
};

/// The layers in which renderers and canvases are drawn, named from back to front by "sortingLayers" in the
/// package's settings. An id is also the place in that order, "Default" being 0.
class SortingLayer {
public:
    /// 0 for a name that no layer has.
    static int NameToID(const std::string& name);
    static std::string IDToName(int id);
};

}  // namespace corvane
