#pragma once

#include "base/text.h"
#include "engine/scene/scene_component.h"

namespace corvane {

/// Starts the game when the launch scene is loaded: the launch parameter, the sign/key pairs, a new Lua
/// environment, the file roots, the bundle registry and the root bundle, the default font, and then the
/// hall's main module. A failing step ends start-up there, logged; a failing main module is only logged.
class Launch : public SceneComponent {
public:
    static constexpr const char* kSceneName = "Launch";

    struct State {
        /// From the Java activity; kept across restarts unless a fetch gives a new one.
        OptionalString LaunchParam;
        OptionalString LaunchCommandLine;
    };

    /// Lets a package without its own launch scene start from its main module alone.
    static void AddBuiltinScene();

    void Awake() override;

    void InitLaunchParam();
    static void InitCryptUtil();
    static void RunGame();
};

}  // namespace corvane
