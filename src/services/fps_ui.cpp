#include "services/fps_ui.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/ui/text.h"

namespace corvane {

void FpsUI::InitUI() {
    SceneObject* parent = SceneObject::Find("Canvas/pop/3");
    if (!parent) return;
    fpsObj = SceneObject::Create("fpsofnode");
    auto& rect = fpsObj->AddComponent<RectTransform>();
    rect.SetParent(&parent->transform(), false);
    rect.SetSizeDelta({200, 50});
    rect.SetPivot({0, 0});
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetAnchoredPosition({25, 25});
    rect.SetLocalScale({1, 1, 1});
    Text& text = fpsObj->AddComponent<Text>();
    text.SetAlignment(TextAnchor::LowerLeft);
    text.SetFont(Font::CreateDynamicFontFromOSFont("Arial", 20));
    text.SetFontStyle(FontStyle::Bold);
    text.SetFontSize(24);
    text.SetColor({0, 1, 0, 1});
    text.raycastTarget = false;
    fpsText = &text;
}

void FpsUI::Update() {
    time += Time::unscaledDeltaTime();
    ++frameCount;
    if (time < 1 || frameCount == 0) return;
    if (!Alive(fpsText)) InitUI();
    const float fps = frameCount / time;
    time = 0;
    frameCount = 0;
    if (Alive(fpsText)) fpsText->SetText(fmt::format("{}fps", std::lround(fps)));
}

}  // namespace corvane
