#pragma once

#include "base/text.h"
#include "engine/scene/scene_component.h"
#include "script/script_env.h"

namespace corvane {

/// Makes and disposes the game's one Lua environment, and finds its modules. A running script may call any
/// of this: it then runs on to its end in the disposed environment.
class LuaEnvUtil {
public:
    static ScriptEnv* LuaEnv() { return ScriptEnv::Current(); }

    /// Replaces the environment with a new one that has the built-in modules and the file loader.
    static void Init();
    static void openLibs();
    static void Clear();
    /// After `time` seconds, clears the environment and destroys the global timer.
    static void DelayClear(float time);

    /// Where the module "Assets.a.b" may be: "assets/a/b.lua.txt" in the data folder, then in the package.
    static std::vector<std::string> LuaSearchPaths(const std::string& filepath);
    /// The module's source, decrypted. `filepath` becomes the full path of its file.
    static OptionalString PureLuaFileLoader(std::string& filepath);
};

/// Ticks the environment, which lets go of dropped handles. All instances together tick once an interval.
class LuaEnvBehaviour : public SceneComponent {
public:
    static constexpr float GCInterval = 0.1f;

    struct State {
        float lastGCTime = 0;
    };

    void Update() override;
    /// Ticks at once.
    void LuaGC();
    int ObjectCountInPool() const;
    int ReverseMapCount() const;
};

}  // namespace corvane
