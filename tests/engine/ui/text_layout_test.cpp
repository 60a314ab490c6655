/*
 * Checks how UTF-8 is decoded and how a text component measures, wraps, cuts and draws its text.
 * The decoder is called straight from C++, while most other checks are Lua assertions on one label
 * that the fixture builds. A test changes the label's text, overflow modes or font and then reads
 * its vertex count or preferred size. Several tests need the DejaVu fonts installed on the
 * machine.
 */
#include "engine/ui/text_layout.h"
#include "base/files.h"
#include "support/interface_test.h"

namespace corvane {
namespace {

TEST(TextLayoutTest, DecodesUtf8AndReplacesWhatIsNoCharacter) {
    // The first case mixes sequences of one to four bytes. In the bad cases each offending byte
    // becomes its own U+FFFD, so the three bytes of a surrogate give three, and the four bytes
    // that would encode U+110000, just past the last code point, give four.
    const std::pair<std::string_view, std::u32string> cases[] = {
        {"a\xC3\xA9\xE9\xB1\xBC\xF0\x9F\x90\x9F", U"aé鱼🐟"},
        {"\xC3", U"\uFFFD"},                      // cut short
        {"\xC0\xAF!", U"\uFFFD\uFFFD!"},          // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const auto& [text, codes] : cases) EXPECT_EQ(DecodeUtf8(text), codes) << text;
}

class TextTest : public InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        // label and extent are Lua globals, so that later Run calls of the same test can reach
        // them.
        Run(R"(
            label = node("label", nil, {0, 0, 200, 100}):AddComponent(Host.Text)
            label.fontSize = 20
            -- The extent of the ink, from the non-empty quads.
            function extent()
                local _ = label.vertexCount
                return label.preferredWidth, label.preferredHeight
            end)");
    }
};

TEST_F(TextTest, WrapsAtSpacesAlignsAndCutsLinesBelowTheRectangle) {
    // The wrapped height is taken first, then the height on one line, called single. A character
    // takes four vertices, spaces included, so uncut text has 4 * #label.text. A height of single
    // * 2 + 1 fits two lines but not a third.
    Run(R"(
        label.text = "one two three four five six seven eight nine ten eleven twelve thirteen"
        local _, wrapped = extent()
        label.horizontalOverflow = Host.HorizontalWrapMode.Overflow
        local wide, single = extent()
        assert(wide > 200 and wrapped >= 3 * single, "wraps onto lines")
        eq(label.vertexCount, 4 * #label.text)

        -- Truncation drops whole lines from the end, and their vertices with them.
        label.horizontalOverflow = Host.HorizontalWrapMode.Wrap
        label.rectTransform.sizeDelta = V2(200, single * 2 + 1)
        local kept = label.vertexCount
        assert(kept < 4 * #label.text and kept % 4 == 0, "cut to two lines")
        label.verticalOverflow = Host.VerticalWrapMode.Overflow
        eq(label.vertexCount, 4 * #label.text))");
}

TEST_F(TextTest, MarkupTakesVerticesButNoRoomAndUnknownTagsStayText) {
    // The coloured string is 17 + 4 + 8 = 29 characters, hence 116 vertices, yet as wide as its
    // four letters. The unknown tag leaves 19 characters to draw against 4, and the bold markup 11
    // once rich text is off, which gives the ratios room.
    Run(R"(
        label.horizontalOverflow = Host.HorizontalWrapMode.Overflow
        label.text = "bold"
        local plain = label.preferredWidth
        label.text = "<color=#ff000080>bold</color>"
        near(label.preferredWidth, plain)
        eq(label.vertexCount, 4 * 29)
        label.text = "<b>bold</b>"
        assert(label.preferredWidth > plain, "bold is wider")
        label.text = "<blink>bold</blink>"
        assert(label.preferredWidth > 3 * plain, "unknown tags are drawn")
        label.supportRichText = false
        label.text = "<b>bold</b>"
        assert(label.preferredWidth > 2 * plain, "markup is text without rich text"))");
}

TEST_F(TextTest, FontsComeFromFontFilesInThePackage) {
    WritePackage("assets/fonts/hall.ttf", ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    WritePackage("assets/fonts/broken.ttf", "not a font");
    LoadScene(R"([{"name": "label", "components": [
        {"type": "RectTransform"}, {"type": "Text", "text": "x", "font": "assets/fonts/hall.ttf"}]}])");
    Run(R"(
        local font = Host.SceneObject.Find("label"):GetComponent(Host.Text).font
        eq(font.familyName, "DejaVu Sans Book")
        assert(font ~= Host.Font.defaultFont))");
    // The script's LoadScene call does not raise for the bad font; the failure is found in the
    // log, with the font's path.
    WritePackage("scenes/Broken.json", R"({"objects": [{"name": "label", "components": [
        {"type": "RectTransform"}, {"type": "Text", "font": "assets/fonts/broken.ttf"}]}]})");
    Run(R"(Host.SceneManager.LoadScene("Broken"))");
    Frames();
    EXPECT_THAT(TakeLog(), Contains(HasSubstr("assets/fonts/broken.ttf is not a font that can be read")));
}

TEST_F(TextTest, ACharacterThatTheFontLacksComesFromAnInstalledFontThatHasIt) {
    // The monospaced face has no Hebrew; the proportional one has.
    const Ref<Font> mono = Font::CreateDynamicFontFromOSFont("DejaVu Sans Mono", 20);
    const Ref<Font> sans = Font::CreateDynamicFontFromOSFont("DejaVu Sans", 20);
    const Font::Glyph borrowed = mono->GetGlyph(U'\u05D0', 40, FontStyle::Normal);
    const Font::Glyph own = sans->GetGlyph(U'\u05D0', 40, FontStyle::Normal);
    EXPECT_EQ(borrowed.advance, own.advance);
    EXPECT_EQ(borrowed.pixels.size(), own.pixels.size());
    EXPECT_EQ(borrowed.bearing, own.bearing);
    // Shows that the two names lead to different faces; with one face for both, the glyphs above
    // would match without any borrowing.
    EXPECT_NE(mono->GetGlyph(U'a', 40, FontStyle::Normal).advance,
              sans->GetGlyph(U'a', 40, FontStyle::Normal).advance);
}

TEST_F(TextTest, SystemFontsAreFoundByNameWithAFallBack) {
    Run(R"(
        local named = Host.Font.CreateDynamicFontFromOSFont("DejaVu Sans", 30)
        eq({named.name, named.fontSize}, {"DejaVu Sans", 30})
        local missing = Host.Font.CreateDynamicFontFromOSFont("No Such Family: at all", 12)
        eq(missing.name, "No Such Family: at all")
        label.font, label.text = missing, "still drawn"
        assert(label.preferredWidth > 0)
        fails("is not a font", function() Host.Font.FromBytes("not a font") end)

        -- The default font that a script destroys is made again, for text and for missing families.
        label.font = nil
        Host.EngineObject.DestroyImmediate(Host.Font.defaultFont))");
    Frames();
    Run(R"(
        label.text = "drawn again"
        assert(label.preferredWidth > 0)
        eq(Host.Font.CreateDynamicFontFromOSFont("No Such Family: either", 12).name, "No Such Family: either"))");
}

}  // namespace
}  // namespace corvane
