/*
 * Loads a whole interface from scene data, then checks that component types, enum values and
 * references given as names or paths arrive as working objects. A script starts the list, and a
 * drag made through the simulated pointer then scrolls it from behind a full-screen overlay.
 */
#include "support/interface_test.h"

namespace corvane {
namespace {

TEST_F(InterfaceTest, ScenesSetUpTheInterfaceByName) {
    // Paths such as "content/cell" are relative to the object that holds the component. The
    // overlay comes after the list among the canvas's children, so it lies on top and meets the
    // pointer first, although its image is fully transparent.
    LoadScene(R"([
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "Canvas", "components": [
            {"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 2}, {"type": "GraphicRaycaster"},
            {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [640, 360]}],
         "children": [
            {"name": "list", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                 "sizeDelta": [100, 250]},
                {"type": "Image"},
                {"type": "ScrollView", "content": "content", "horizontal": false, "movementType": "Clamped"},
                {"type": "CircularScrollView.UICircularScrollView", "m_Direction": "Vertical", "m_Row": 1,
                 "m_Spacing": 10, "m_CellGameObject": "content/cell"}],
             "children": [{"name": "content", "components": [
                {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0, 1],
                 "sizeDelta": [0, 250]}],
                "children": [{"name": "cell", "components": [
                    {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "sizeDelta": [100, 100]},
                    {"type": "Text", "text": "cell", "fontSize": 30, "alignment": "MiddleCenter"}]}]}]},
            {"name": "overlay", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                {"type": "Image", "color": [0, 0, 0, 0]},
                {"type": "UITouchPassFilter", "PassDragType": "Vertical"}]}]}])");
    Frames();
    // The scale factor of 2 comes from a screen of 1280 by 720 over the reference of 640 by 360.
    // Cells are 100 high with a spacing of 10, so they start at 0, 110 and 220 in a list 250 high,
    // and three are filled. Init has to hand over the callback before ShowList uses it.
    Run(R"(
        local canvas = Host.SceneObject.Find("Canvas"):GetComponent(Host.Canvas)
        eq({canvas.sortingOrder, canvas.scaleFactor}, {2, 2})
        local list = Host.SceneObject.Find("Canvas/list"):GetComponent(Host.CircularScrollView.UICircularScrollView)
        filled = {}
        list:Init(function(cell, index) filled[#filled + 1] = index end)
        list:ShowList(9)
        eq(filled, {1, 2, 3})
        local pass = Host.SceneObject.Find("Canvas/overlay"):GetComponent(Host.UITouchPassFilter)
        eq(pass.PassDragType, Host.UITouchPassFilter.DragType.Vertical)
        eq(Host.SceneObject.Find("Canvas/list/content/0"):GetComponent(Host.Text).fontSize, 30))");
    // Through the overlay, a vertical drag scrolls the list; the screen is twice the canvas's size.
    Press({100, 400});
    // The pointer moves 240 pixels in all, which is 120 canvas units. The fourth cell starts at
    // 330 and shows once the list has moved by more than 80; the fifth, at 440, would need more
    // than 190.
    for (int step = 1; step <= 4; ++step) MoveTo({100, 400 + 60.0f * step});
    Release({100, 640});
    Run("eq(filled, {1, 2, 3, 4})");
}

}  // namespace
}  // namespace corvane
