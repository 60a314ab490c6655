/*
 * Keeps the tables that translate layer names to numbers and back. They are filled from the
 * package's settings when the global `LayerNames` is made, and the lookups only read them
 * afterwards.
 */
#include "engine/scene/layers.h"

#include <algorithm>

#include "base/global.h"
#include "engine/scene/application.h"
#include "engine/scene/scene_data.h"
#include "script/convert.h"

namespace corvane {
namespace {

template <class T>
T ReadSetting(const char* name) {
    const Json* json = Application::Setting(name);
    return json ? FromValue<T>(ReadData(*json, Convert<T>::shape, std::string("settings.json, ") + name))
                : T();
}

struct LayerNames {
    LayerNames() {
        layers["Default"] = 0;
        layers["Ignore Raycast"] = 2;
        layers["UI"] = 5;
        // Entries from the settings come after the built-in ones, so they can add names or give a
        // built-in name another number.
        for (const auto& [name, layer] : ReadSetting<OrderedMap<int>>("layers")) {
            if (layer < 0 || layer > 31)
                throw Error("settings.json: the layer " + name + " is not between 0 and 31");
            layers[name] = layer;
        }

        auto order = ReadSetting<std::vector<std::string>>("sortingLayers");
        if (std::ranges::count(order, "Default") == 0) order.insert(order.begin(), "Default");
        // Minus the place of "Default", so that it gets 0: Back, Default, Front start at -1 and
        // get -1, 0 and 1. An absent "Default" has just been put first, which makes the other ids
        // positive.
        int id = order.begin() - std::ranges::find(order, "Default");
        for (const std::string& name : order) sortingLayers[name] = id++;
    }

    OrderedMap<int> layers;
    OrderedMap<int> sortingLayers;
};

// The first entry with that number wins; empty when there is none.
std::string NameOf(const OrderedMap<int>& names, int number) {
    const auto found = std::ranges::find(names, number, &OrderedMap<int>::Entry::second);
    return found == names.end() ? "" : found->first;
}

}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
    const int* layer = Global<LayerNames>().layers.Find(name);
    return layer ? *layer : -1;
}

std::string LayerMask::LayerToName(int layer) {
    return NameOf(Global<LayerNames>().layers, layer);
}

int SortingLayer::NameToID(const std::string& name) {
    const int* id = Global<LayerNames>().sortingLayers.Find(name);
    return id ? *id : 0;
}

std::string SortingLayer::IDToName(int id) {
    return NameOf(Global<LayerNames>().sortingLayers, id);
}

}  // namespace corvane
