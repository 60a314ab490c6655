/*
 * Compares a step of a recycling list at 100 and at 100,000 entries, and counts the cells that
 * warm steps create. MakeList builds the list in a script, takes native pointers to it and to its
 * content, and warms it. The timed loops then call Step, which moves the content and notifies the
 * list directly, without running a frame.
 */
#include "bench.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "services/circular_scroll_view.h"

namespace corvane {
namespace {

/// A vertical list in its own game.
struct ScrollList {
    BenchGame game;
    // Both pointers lead into the scene of game and own nothing, so they must not outlive this
    // struct.
    UICircularScrollView* list = nullptr;
    RectTransform* content = nullptr;
    int line = 0;

    /// The content moves by a line, and the list takes back the cell that left the view and fills the one
    /// that came in.
    void Step() {
        line = (line + 1) % 50;
        content->SetAnchoredPosition({0, 110.0f * line});
        list->ScrollRectListener({});
    }
};

std::shared_ptr<ScrollList> MakeList(int count) {
    auto made = std::make_shared<ScrollList>();
    BenchGame& game = made->game;
    game.Run("count = " + std::to_string(count) + R"(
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
    made->list = static_cast<UICircularScrollView*>(game.Run("return list").AsObject());
    made->content = SceneObject::Find("list/content")->transform().AsRect();
    // Two full rounds of the 50 lines, so the long jump back is warmed too and line ends at 0.
    for (int i = 0; i < 100; ++i) made->Step();  // Warms the pool and the JIT compiler.
    return made;
}

Side ScrollSide(int count) {
    const auto list = MakeList(count);
    return {std::to_string(count) + " entries", [list](int64_t steps) {
                for (int64_t i = 0; i < steps; ++i) list->Step();
            }};
}

void ScrollStep(benchmark::State& state) {
    const auto list = MakeList(int(state.range(0)));
    const int before = list->content->childCount();
    for (auto _ : state) list->Step();
    state.counters["objectsCreated"] = list->content->childCount() - before;
}

// The argument becomes part of the name, ScrollStep/100000, which kCreations has to repeat.
BENCHMARK(ScrollStep)->Arg(100'000);

// A step whose cost followed the number of entries would give near 1,000 here.
const SpeedTarget kScroll({
    .title = "Scroll step, 100,000 entries / 100 entries",
    .limit = 2,
    .rebuild = {[] { return ScrollSide(100); }, [] { return ScrollSide(100'000); }},
});
const ZeroTarget kCreations[] = {
    {"Cells created by a scroll step once the pool is warm", "ScrollStep/100000", "objectsCreated"},
};

}  // namespace
}  // namespace corvane
