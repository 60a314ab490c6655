#include "bench.h"
#include "services/hyperlink_text.h"

namespace corvane {
namespace {

/// Text of link tags that never close, the worst case of a search that looks ahead for the end of every
/// link.
std::string UnclosedLinks(size_t kilobytes) {
    std::string text;
    while (text.size() < kilobytes * 1024) text += "<a href=x>";
    return text;
}

/// Both sides derive the drawn text of one label, from 11 KB and from 176 KB of such tags.
std::vector<Side> LinkTextSides() {
    auto game = std::make_shared<BenchGame>();
    game->Run(R"(
        label = Host.SceneObject("label")
        label:AddComponent(Host.RectTransform)
        link = label:AddComponent(Host.HyperlinkText))");
    auto* link = static_cast<HyperlinkText*>(game->Run("return link").AsObject());
    const auto side = [&](size_t kilobytes) {
        return Side{std::to_string(kilobytes) + " KB",
                    [game, link, text = UnclosedLinks(kilobytes)](int64_t steps) {
                        for (int64_t i = 0; i < steps; ++i)
                            benchmark::DoNotOptimize(link->GetOutputText(text));
                    }};
    };
    return {side(11), side(176)};
}

const SpeedTarget kLinkText({
    .title = "Link text of unclosed tags, 176 KB / 11 KB",
    .limit = 24,
    .make = LinkTextSides,
});

}  // namespace
}  // namespace corvane
