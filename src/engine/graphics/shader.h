#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics/shader_properties.h"

namespace corvane {

enum class CullMode { Off = 0, Front = 1, Back = 2 };
enum class CompareFunction {
    Never = 1,
    Less = 2,
    Equal = 3,
    LessEqual = 4,
    Greater = 5,
    NotEqual = 6,
    GreaterEqual = 7,
    Always = 8
};
enum class BlendMode {
    Zero = 0,
    One = 1,
    DstColor = 2,
    SrcColor = 3,
    OneMinusDstColor = 4,
    SrcAlpha = 5,
    OneMinusSrcColor = 6,
    DstAlpha = 7,
    OneMinusDstAlpha = 8,
    OneMinusSrcAlpha = 10
};

/// How a pass writes: blending, depth and culling.
struct RenderState {
    bool blend = false;
    BlendMode srcBlend = BlendMode::One;
    BlendMode dstBlend = BlendMode::Zero;
    bool zWrite = true;
    CompareFunction zTest = CompareFunction::LessEqual;
    CullMode cull = CullMode::Back;
    bool colorMask = true;
};

/// One program of a shader, with its tags. "LightMode" says which draws take it.
struct ShaderPass {
    std::string name;
    std::map<std::string, std::string> tags;
    RenderState state;
    std::string vertex;
    std::string fragment;

    std::string Tag(const std::string& key) const {
        const auto found = tags.find(key);
        return found == tags.end() ? std::string() : found->second;
    }
};

/// A named GLSL ES 3 program of one or more passes. Each pass compiles once for each set of its keywords
/// that is drawn with; a pass that fails to compile logs the file, the pass and the message once and
/// draws in the error colour.
///
/// Source text is GLSL with directives, each on a line of its own:
///
///     #shader Name/Of/Shader
///     #tags Queue=Transparent RenderType=Transparent
///     #keywords _KEYWORD_A _KEYWORD_B
///     #default _Color 1 1 1 1          (the value of a property that neither material nor globals set)
///     #pass Name LightMode=ForwardBase Blend=SrcAlpha,OneMinusSrcAlpha ZWrite=Off ZTest=Always Cull=Off
///     #vertex
///     ... code until the next directive ...
///     #fragment
///     ...
///
/// Code before the first `#pass` is shared by every stage. Queue is a number or one of Background (1000),
/// Geometry (2000), AlphaTest (2450), Transparent (3000) and Overlay (4000).
class Shader : public EngineObject {
public:
    Shader() = default;
    /// Throws when the text is not a shader; compile errors appear only when it first draws.
    static Ref<Shader> Parse(const std::string& source, const std::string& file);

    /// A loaded or built-in shader by its name; null when there is none.
    static Shader* Find(const std::string& name);
    /// Makes a shader findable by name, as loading does.
    static void Register(Shader& shader);

    const std::string& file() const { return file_; }
    /// Where compile errors say the code is from; set before the source.
    void SetFile(std::string file) { file_ = std::move(file); }
    /// The text it was read from.
    const std::string& source() const { return source_; }
    /// Reads the shader anew from its text, named after `file`; when that fails, it stays as it was.
    void SetSource(const std::string& source);
    const std::vector<ShaderPass>& passes() const { return passes_; }
    int passCount() const { return passes_.size(); }
    /// -1 when none has that name.
    int FindPass(const std::string& name) const;
    int renderQueue() const { return renderQueue_; }
    const std::map<std::string, std::string>& tags() const { return tags_; }
    const std::vector<std::string>& keywordSpace() const { return keywords_; }
    /// Values of properties that neither the material nor the globals set.
    const ShaderProperties& defaults() const { return defaults_; }
    /// "shader is supported": every pass compiles (it tries them now, if there is a GL context).
    bool isSupported() const;

    /// Set when a pass failed to compile, so that the failure is logged once.
    mutable std::vector<bool> failedPasses;
    /// Compiled programs by pass and keyword mask, kept by the device.
    mutable std::map<std::pair<int, unsigned>, unsigned> programs;

    // Globals, as the engine's shaders read them.
    static void SetGlobalFloat(const std::string& name, float value);
    static void SetGlobalInt(const std::string& name, int value);
    static void SetGlobalVector(const std::string& name, Vector4 value);
    static void SetGlobalColor(const std::string& name, Color value);
    static void SetGlobalMatrix(const std::string& name, const Matrix4x4& value);
    static void SetGlobalTexture(const std::string& name, Texture* value);
    static float GetGlobalFloat(const std::string& name);
    static int GetGlobalInt(const std::string& name);
    static Vector4 GetGlobalVector(const std::string& name);
    static Matrix4x4 GetGlobalMatrix(const std::string& name);
    static Texture* GetGlobalTexture(const std::string& name);
    static void EnableKeyword(const std::string& keyword);
    static void DisableKeyword(const std::string& keyword);
    static bool IsKeywordEnabled(const std::string& keyword);

protected:
    void ReleaseResources() override;

private:
    std::string file_;
    std::string source_;
    std::vector<ShaderPass> passes_;
    std::map<std::string, std::string> tags_;
    std::vector<std::string> keywords_;
    ShaderProperties defaults_;
    int renderQueue_ = 2000;
};

/// The shaders built into the program, by name; null for another name.
Shader* FindBuiltinShader(const std::string& name);
std::vector<std::string> BuiltinShaderNames();
/// The text of a file that the program carries in shaders/ (a shader or a piece that shaders
/// `#include`), by file name; null for another name.
const char* FindBuiltinShaderSource(std::string_view name);

/// Compiles every pass of a shader now, when a device exists; false when one fails. Set by the device.
extern bool (*compileShaderNow)(const Shader& shader);

}  // namespace corvane
