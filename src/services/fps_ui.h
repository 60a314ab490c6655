#pragma once

#include "engine/scene/scene_component.h"

namespace corvane {

class Text;

/// Shows the frame rate in a green label at the lower left of "Canvas/pop/3", refreshed once a second. The
/// label is made again when it is gone, once that parent exists.
class FpsUI : public SceneComponent {
public:
    /// Builds a new label; nothing when the parent does not exist.
    void InitUI();

    void Awake() override { InitUI(); }
    void Update() override;

private:
    Ref<Text> fpsText;
    float time = 0;
    int frameCount = 0;
    Ref<SceneObject> fpsObj;
};

}  // namespace corvane
