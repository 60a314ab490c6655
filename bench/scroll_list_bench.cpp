#include "bench.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "services/circular_scroll_view.h"

namespace corvane {
namespace {

/// One scroll step of a vertical list: the content moves by a line, and the list takes back the cell that
/// left the view and fills the one that came in.
void ScrollStep(benchmark::State& state) {
    BenchGame game;
    game.Run("count = " + std::to_string(state.range(0)) + R"(
        local V2 = Host.Vector2
        local function node(name, parent)
            local object = Host.SceneObject(name)
            object:AddComponent(Host.RectTransform)
            if parent then object.transform:SetParent(parent.transform, false) end
            return object
        end
        local root = node("list")
        root.transform.sizeDelta = V2(100, 500)
        local content = node("content", root)
        content.transform.pivot, content.transform.anchorMin, content.transform.anchorMax = V2(0, 1), V2(0, 1), V2(1, 1)
        local cell = node("cell", content)
        cell.transform.anchorMin, cell.transform.anchorMax = V2(0, 1), V2(0, 1)
        root:AddComponent(Host.ScrollView).content = content.transform
        list = root:AddComponent(Host.CircularScrollView.UICircularScrollView)
        list.m_Direction, list.m_Spacing = Host.CircularScrollView.e_Direction.Vertical, 10
        filled = 0
        list:Init(function(cell, index) filled = filled + index end)
        list:ShowList(count))");
    auto& list = *static_cast<UICircularScrollView*>(game.Run("return list").AsObject());
    RectTransform& content = *SceneObject::Find("list/content")->transform().AsRect();

    auto step = [&, line = 0]() mutable {
        line = (line + 1) % 50;
        content.SetAnchoredPosition({0, 110.0f * line});
        list.ScrollRectListener({});
    };
    for (int i = 0; i < 100; ++i) step();  // Warms the pool and the JIT compiler.
    const int before = content.childCount();
    for (auto _ : state) step();
    state.counters["objectsCreated"] = content.childCount() - before;
}

BENCHMARK(ScrollStep)->Arg(100)->Arg(100'000);

const RatioTarget kRatios[] = {
    {"Scroll step, 100,000 entries / 100 entries", "ScrollStep/100000", "ScrollStep/100", 2},
};
const ZeroTarget kCreations[] = {
    {"Cells created by a scroll step once the pool is warm", "ScrollStep/100000", "objectsCreated"},
};

}  // namespace
}  // namespace corvane
