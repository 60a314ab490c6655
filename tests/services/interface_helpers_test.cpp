/*
 * Runs scripts against link text, images that test clicks by pixel, and sorting layer groups, and
 * checks them through simulated clicks, the log and values read back. Objects made in one Run call
 * stay in script globals, so later Run, Eval and Click calls in the same test build on them.
 * Results that come with a later frame, such as the copied pixels of a GraphImage, are checked
 * after Frames. The link scan is also compared with a regular expression that serves as its
 * definition.
 */
#include "base/regex.h"
#include "engine/ui/text_layout.h"
#include "services/hyperlink_text.h"
#include "support/interface_test.h"

namespace corvane {
namespace {

class HyperlinkTest : public InterfaceTest {
protected:
    // The base SetUp has to come first, because this script already uses node and recorder. What
    // it leaves in globals (label, link, hrefs, onHref, spot) is shared by the tests below. The
    // spot function reads vertexCount before it touches the boxes, so that the text has been laid
    // out by then.
    void SetUp() override {
        InterfaceTest::SetUp();
        Run(R"(
            label = node("label", nil, {100, 100, 400, 200})
            link = label:AddComponent(Host.HyperlinkText)
            link.fontSize = 24
            hrefs, onHref = recorder()
            link.onHrefClick:AddListener(onHref)
            -- The middle of a link's box on the screen; the label's own space starts at its lower left.
            function spot(info, box)
                local _ = link.vertexCount
                local r = link.m_HrefInfos[info].boxes[box or 1]
                return r.x + r.width / 2 + 100, r.y + r.height / 2 + 100
            end)");
    }

    // The expression yields two values, x and y. They go through script globals because Eval
    // fetches one value at a time, and this way the expression runs just once per click.
    void ClickAt(const std::string& expression) {
        Run("spotX, spotY = " + expression);
        Click({Eval<float>("spotX"), Eval<float>("spotY")});
    }
};

TEST_F(HyperlinkTest, LinksAreColouredAndCountFourVerticesPerDrawnCharacter) {
    // Indices count vertices of the output text, tags included, at four per character. In the
    // first text "abc" and "<color=blue>" make 15 characters, so the link starts at 15 * 4 = 60,
    // and its four letters end at 19 * 4 - 1 = 75. In the second, 2 + 12 characters give 56, and
    // the single "ü" ends at 59.
    Run(R"(
        link.text = "abc<a href=https://x.example/p?q=1&r=2>link</a> tail"
        eq(link.m_OutputText, "abc<color=blue>link</color> tail")
        local info = link.m_HrefInfos[1]
        eq({#link.m_HrefInfos, info.startIndex, info.endIndex, info.name}, {1, 60, 75, "https://x.example/p?q=1&r=2"})
        eq(link.vertexCount, 4 * #link.m_OutputText)
        eq(link.text, "abc<a href=https://x.example/p?q=1&r=2>link</a> tail")

        -- Characters, not bytes; and a target with white space is no link.
        link.text = "éé<a href=x>ü</a><a href=a b>c</a>"
        eq(link.m_OutputText, "éé<color=blue>ü</color><a href=a b>c</a>")
        eq({#link.m_HrefInfos, link.m_HrefInfos[1].startIndex, link.m_HrefInfos[1].endIndex}, {1, 56, 59})
        eq(link.vertexCount, 4 * 40))");
}

TEST_F(HyperlinkTest, LinksAreFoundAsTheLinkPatternFindsThem) {
    // The pattern that defines a link, searched the general way, against the component's own scan.
    const Regex pattern(R"(<a href=([^>\s]+)>(.*?)(</a>))", Regex::kSingleLine);
    // Builds the reference answer: the text with its link tags replaced by colour tags, and one
    // "name start end" string per link. Text between matches is carried over unchanged, so a tag
    // that is not part of a match stays visible.
    const auto expected = [&](const std::string& text) {
        std::string drawn;
        std::vector<std::string> links;
        size_t position = 0;
        for (const Regex::Match& match : pattern.FindAll(text)) {
            // The match is a view into text, so the distance between the two pointers is its byte
            // offset.
            const size_t start = match[0].data() - text.data();
            drawn += text.substr(position, start - position) + "<color=blue>";
            // Measured after the opening colour tag has been added, and in characters rather than
            // bytes, since a link's start index lies behind that tag.
            const size_t before = Utf8Length(drawn);
            links.push_back(std::string(match[1]) + " " + std::to_string(before * 4) + " " +
                            std::to_string((before + Utf8Length(match[2])) * 4 - 1));
            drawn += std::string(match[2]) + "</color>";
            position = start + match[0].size();
        }
        // Whatever follows the last match is kept, which is the whole text when nothing matched.
        return std::pair(drawn + text.substr(position), links);
    };
    auto& link = *static_cast<HyperlinkText*>(Run("return link").AsObject());
    // Four openings without an end. With "</a>" behind them the first opening takes everything up
    // to it as one link, while the copy that follows stays plain text.
    const std::string unclosed = "<a href=x>a<a href=y>b<a href=<a href=z>c";
    for (const std::string& text : {
             std::string("plain"),
             std::string("<a href=x>one</a> and <a href=y>two</a>"),
             std::string("<a href=x><a href=y>inner</a></a>"),  // The first tag takes the first end.
             std::string("<a href=a<a href=b>t</a>"),           // A target runs up to ">".
             std::string("<a href=>x</a><a href=a\tb>y</a><a href=a\nb>z</a>"),
             std::string("<a href=a\u00A0b>nbsp</a><a href=a\u3000b>ideographic</a><a href=a\u180Eb>m</a>"),
             std::string("<a href=a\u0085b>next line</a><a href=\u00E9t\u00E9>caf\u00E9</a>"),
             std::string("<a href=x>line\nbreak</a>"),
             std::string("<a href=x>bad \xFF byte</a><a href=y>good</a>"),  // No link reaches over it.
             std::string("<a href=x\xC3>t</a><a href=\xEF\xBF\xBD>replacement</a>"),
             std::string("\xE2<a href=x>after a cut sequence</a>\xED\xA0\x80"),
             std::string("<a href=x>never closed <A HREF=y>upper</A> <a href=z>closed</a>"),
             unclosed + "</a>" + unclosed,
             unclosed,
             std::string("<a href=<a href=<a href=<a href=x>y</a>"),
             std::string("<a href=x>y</a"),
         }) {
        const auto [drawn, links] = expected(text);
        EXPECT_EQ(link.GetOutputText(text), drawn) << text;
        // Written in the same form as the expected strings, so that name, start, end and order are
        // compared in one step. The infos are read after GetOutputText, which has to replace those
        // of the previous text.
        std::vector<std::string> found;
        for (const auto& info : link.hrefInfos()) {
            found.push_back(info->name + " " + std::to_string(info->startIndex) + " " +
                            std::to_string(info->endIndex));
        }
        EXPECT_EQ(found, links) << text;
    }
}

// The first link is too long for the rest of its line in a label 400 wide, so it gets two boxes,
// while the second fits into one.
TEST_F(HyperlinkTest, AClickOnEitherLineOfAWrappedLinkRaisesItOnce) {
    Run(R"(
        link.text = "Go on <a href=next>to the page that comes after this one</a>, or <a href=back>back</a>"
        local _ = link.vertexCount
        eq(#link.m_HrefInfos[1].boxes, 2)
        eq(#link.m_HrefInfos[2].boxes, 1))");
    ClickAt("spot(1, 1)");
    Run(R"(eq(hrefs, {"next"}))");
    ClickAt("spot(1, 2)");
    ClickAt("spot(2)");
    // Ten units in from the label's upper right corner: on the label but on no link, so the list
    // below must not grow by a fourth entry.
    Click({490, 290});
    Run(R"(eq(hrefs, {"next", "next", "back"}))");
}

TEST_F(HyperlinkTest, ScriptsMayCallTheClickHandlerAndTheEarlierLinkWins) {
    // The handler is called directly with event data made by the script, without a simulated
    // click. The second link's box is moved to x = 0 and stored back, so the middle of the first
    // box lies in both. Nothing changes the text after that, as a new layout would put the box
    // back.
    Run(R"(
        link.text = "<a href=first>x</a>"
        local _ = link.vertexCount
        -- Make the second link's box cover the first's.
        link.text = "<a href=first>x</a><a href=second>yyyyyyyy</a>"
        local _ = link.vertexCount
        local wide = link.m_HrefInfos[2].boxes[1]
        wide.x = 0
        link.m_HrefInfos[2].boxes[1] = wide
        local data = Host.PointerEventData()
        data.position = V2(spot(1))
        link:OnPointerClick(data)
        eq(hrefs, {"first"}))");
}

TEST_F(InterfaceTest, GraphImageHitsOnlyWhereItsSpritesOwnPixelsAreOpaque) {
    Run(R"(
        -- On a canvas of another density than the default.
        canvas:GetComponent(Host.Canvas).referencePixelsPerUnit = 50
        -- A two-by-two sprite in the right half of a wider texture; the left half is opaque.
        local atlas = Host.Texture2D(4, 2)
        for x = 0, 1 do for y = 0, 1 do atlas:SetPixel(x, y, Host.Color(1, 1, 1, 1)) end end
        atlas:SetPixel(2, 0, Host.Color(1, 0, 0, 127 / 255))
        atlas:SetPixel(3, 0, Host.Color(0, 1, 0, 128 / 255))
        atlas:SetPixel(2, 1, Host.Color(0, 0, 1, 1))
        atlas:SetPixel(3, 1, Host.Color(0, 0, 0, 0))
        atlas:Apply()
        shape = image("shape", nil, {100, 100, 50, 50})
        shape:GetComponent(Host.Image).sprite = Host.Sprite.Create(atlas, Host.Rect(2, 0, 2, 2))
        hits = 0
        shape:AddComponent(Host.Button).onClick:AddListener(function() hits = hits + 1 end)
        graph = shape:AddComponent(Host.GraphImage)
        eq(graph:IsRaycastLocationValid(V2(100, 100), nil), false))");
    // Asked before a frame has passed, the image answers false and logs a warning instead of
    // raising an error into the script.
    EXPECT_THAT(TakeLog(),
                ElementsAre("[warning] GraphImage exception:the image's pixels have not been copied yet"));
    // Gives the image the frames it needs to copy its sprite's pixels; the script below reads the
    // texture that has taken the sprite's place.
    Frames();
    // The copy starts at the sprite's own corner: atlas pixel (2, 1) becomes (0, 1) and (3, 0)
    // becomes (1, 0). The width of 2 shows that the canvas density of 50 does not stretch the
    // image. For the far points no answer is checked; the calls just have to return without an
    // error.
    Run(R"(
        -- One unit of the image is one pixel of the copy; scale it up to click on single pixels.
        local place = shape.transform
        eq(place.rect.width, 2)
        place.localScale = V3(100, 100, 1)
        local shown = shape:GetComponent(Host.Image).sprite.texture
        near(shown:GetPixel(0, 1), Host.Color(0, 0, 1, 1))
        near(shown:GetPixel(1, 0), Host.Color(0, 1, 0, 128 / 255))
        -- Points far off the image wrap around like any other.
        for _, far in ipairs({1e30, -1e30, 0 / 0}) do graph:IsRaycastLocationValid(V2(far, far), nil) end)");
    // Scaled by 100, the image covers 100 to 300 on both axes, so 150 and 250 are the middles of
    // its pixels. A click at (250, 150) lands on pixel (1, 0), which was atlas pixel (3, 0).
    const std::pair<Vector2, int> cases[] = {
        {{150, 150}, 0},  // alpha 127/255: just below the threshold
        {{250, 150}, 1},  // 128/255: just above
        {{150, 250}, 1},  // opaque
        {{250, 250}, 0},  // the transparent corner
    };
    for (const auto& [at, hits] : cases) {
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
        // The script's counter starts at zero for each case; the hits in the loop header is the
        // expected count.
        Run("hits = 0");
        Click(at);
        EXPECT_EQ(Eval<int>("hits"), hits);
    }
}

// A sprite's rect may be set to anything after it was made; the copy of its pixels still comes out whole.
TEST_F(InterfaceTest, GraphImageCopiesASpriteWhateverItsRectBecame) {
    // The rects are changed after Create, which was given a valid one. They cover an origin that
    // is not a number, origins far beyond the texture, and one where x + width passes the largest
    // 32-bit integer.
    Run(R"(
        local texture = Host.Texture2D(4, 4)
        texture:SetPixel(0, 0, Host.Color(0, 0, 0, 0))
        graphs = {}
        for i, rect in ipairs({{0 / 0, 0 / 0, 2, 2}, {1e30, -1e30, 2, 2}, {2 ^ 31 - 1, 0, 4, 4}}) do
            local shape = image("shape" .. i, nil, {0, 0, 50, 50})
            local sprite = Host.Sprite.Create(texture, Host.Rect(0, 0, 4, 4))
            sprite.rect = Host.Rect(unpack(rect))
            shape:GetComponent(Host.Image).sprite = sprite
            graphs[i] = shape:AddComponent(Host.GraphImage)
        end)");
    Frames();
    // The first graph's corner pixel must be the transparent one set at (0, 0), so an origin that
    // is not a number reads from the texture's own corner.
    Run(R"(
        for _, graph in ipairs(graphs) do
            assert(graph.sceneObject:GetComponent(Host.Image).sprite.texture.width >= 2)
        end
        near(graphs[1].sceneObject:GetComponent(Host.Image).sprite.texture:GetPixel(0, 0).a, 0))");
}

TEST_F(InterfaceTest, SortingLayerGroupsSetTheWholeSubtreeInactivePartsIncluded) {
    WritePackage("settings.json", R"({"sortingLayers": ["Back", "Default", "Hall", "Top"]})");
    // The layers have to be written before the game starts. SetUp already ran once for the earlier
    // game, and runs again so that the script finds node and canvas in the new one.
    StartGame();
    InterfaceTest::SetUp();
    // Layer ids count from "Default": "Back" stands one before it and gets -1, "Hall" and "Top"
    // get 1 and 2. The subtree holds a canvas on the panel itself, one on an inactive child and a
    // sprite two levels down.
    Run(R"(
        local ids = {Back = Host.SortingLayer.NameToID("Back"), Hall = Host.SortingLayer.NameToID("Hall"),
                     Top = Host.SortingLayer.NameToID("Top")}
        eq({ids.Back, ids.Hall, ids.Top}, {-1, 1, 2})
        panel = node("panel", nil, {0, 0, 10, 10})
        local own = panel:AddComponent(Host.Canvas)
        local hidden = node("hidden", panel, {0, 0, 1, 1})
        local inner = hidden:AddComponent(Host.Canvas)
        hidden:SetActive(false)
        local deep = Host.SceneObject("deep")
        deep.transform:SetParent(node("mid", panel, {0, 0, 1, 1}).transform)
        local sprite = deep:AddComponent(Host.SpriteRenderer)
        group = panel:AddComponent(Host.SortingLayerGroup)
        group:SetSortingLayerName("Top")
        eq({own.sortingLayerID, inner.sortingLayerID, sprite.sortingLayerID}, {2, 2, 2})
        group:SetSortingLayerID(ids.Back)
        eq({own.sortingLayerID, inner.sortingLayerID, sprite.sortingLayerID}, {-1, -1, -1})

        -- From the root's canvas, at start and on request; a root without one changes nothing.
        canvas:GetComponent(Host.Canvas).sortingLayerName = "Hall"
        group:RefreshSortingLayer()
        eq(sprite.sortingLayerID, 1)
        local loose = Host.SceneObject("loose")
        local lone = loose:AddComponent(Host.SpriteRenderer)
        lone.sortingLayerID = 2
        loose:AddComponent(Host.SortingLayerGroup))");
    // Lets the group on "loose" start. Its root is the object itself, which has no canvas, so the
    // layer of 2 set by hand has to survive.
    Frames();
    Run("eq(Host.SceneObject.Find('loose'):GetComponent(Host.SpriteRenderer).sortingLayerID, 2)");
}

}  // namespace
}  // namespace corvane
