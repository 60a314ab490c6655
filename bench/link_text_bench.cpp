#include "bench.h"
#include "services/hyperlink_text.h"

namespace corvane {
namespace {

/// Deriving the drawn text of a label made of link tags that never close, the worst case of a search
/// that looks ahead for the end of every link.
void UnclosedLinks(benchmark::State& state) {
    BenchGame game;
    game.Run(R"(
        label = Host.SceneObject("label")
        label:AddComponent(Host.RectTransform)
        link = label:AddComponent(Host.HyperlinkText))");
    auto& link = *static_cast<HyperlinkText*>(game.Run("return link").AsObject());
    std::string text;
    while (text.size() < static_cast<size_t>(state.range(0)) * 1024) text += "<a href=x>";
    for (auto _ : state) benchmark::DoNotOptimize(link.GetOutputText(text));
}

BENCHMARK(UnclosedLinks)->Arg(11)->Arg(176)->Unit(benchmark::kMicrosecond);

const RatioTarget kRatios[] = {
    {"Link text of unclosed tags, 176 KB / 11 KB", "UnclosedLinks/176", "UnclosedLinks/11", 24},
};

}  // namespace
}  // namespace corvane
