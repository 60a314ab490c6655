#pragma once

#include <optional>

#include "engine/graphics/shader.h"

namespace corvane {

/// A shader with values for its properties and a choice of keywords. Renderers share a material until a
/// script asks for their own `material`, which is a copy.
class Material : public EngineObject {
public:
    Material() = default;
    explicit Material(Ref<Shader> shader) : shader_(std::move(shader)) {}
    /// A copy of the shader, values, keywords and queue.
    explicit Material(const Material& source);

    static Ref<Material> WithShader(Shader* shader) { return New<Material>(Ref<Shader>(shader)); }
    static Ref<Material> Copy(const Material& source) { return New<Material>(source); }

    Shader* shader() const { return shader_; }
    void SetShader(Shader* shader) { shader_ = shader; }

    /// The shader's queue unless set; -1 sets it back to the shader's.
    int renderQueue() const;
    void SetRenderQueue(int queue) { renderQueue_ = queue; }
    /// The queue that was set, nil while it follows the shader's.
    std::optional<int> renderQueueOverride() const {
        return renderQueue_ >= 0 ? std::optional<int>(renderQueue_) : std::nullopt;
    }
    void SetRenderQueueOverride(std::optional<int> queue) { renderQueue_ = queue.value_or(-1); }

    bool HasProperty(const std::string& name) const { return properties.Has(PropertyToID(name)); }
    // Each name also has an overload by id (`PropertyToID`).
    void SetFloat(const std::string& name, float value) { SetFloat(PropertyToID(name), value); }
    void SetFloat(int id, float value) { properties.Set(id, value); }
    void SetInt(const std::string& name, int value) { SetInt(PropertyToID(name), value); }
    void SetInt(int id, int value) { properties.Set(id, value); }
    void SetVector(const std::string& name, Vector4 value) { SetVector(PropertyToID(name), value); }
    void SetVector(int id, Vector4 value) { properties.Set(id, value); }
    void SetColor(const std::string& name, Color value) { SetVector(name, value.ToVector()); }
    void SetMatrix(const std::string& name, const Matrix4x4& value) {
        properties.Set(PropertyToID(name), value);
    }
    void SetTexture(const std::string& name, Texture* value) { SetTexture(PropertyToID(name), value); }
    void SetTexture(int id, Texture* value) { properties.Set(id, Ref<Texture>(value)); }
    float GetFloat(const std::string& name) const { return properties.GetFloat(PropertyToID(name)); }
    int GetInt(const std::string& name) const { return properties.GetInt(PropertyToID(name)); }
    Vector4 GetVector(const std::string& name) const { return properties.GetVector(PropertyToID(name)); }
    Color GetColor(const std::string& name) const { return Color::FromVector(GetVector(name)); }
    Matrix4x4 GetMatrix(const std::string& name) const { return properties.GetMatrix(PropertyToID(name)); }
    Texture* GetTexture(const std::string& name) const { return properties.GetTexture(PropertyToID(name)); }

    /// The texture "_MainTex" and its tiling "_MainTex_ST" (scale in xy, offset in zw).
    Texture* mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(Texture* texture) { SetTexture("_MainTex", texture); }
    Vector2 mainTextureScale() const;
    Vector2 mainTextureOffset() const;
    void SetMainTextureScale(Vector2 scale);
    void SetMainTextureOffset(Vector2 offset);
    /// "_Color", white when unset.
    Color color() const;
    void SetColor(Color color) { SetColor("_Color", color); }

    void EnableKeyword(const std::string& keyword) { keywords.Enable(keyword); }
    void DisableKeyword(const std::string& keyword) { keywords.Disable(keyword); }
    bool IsKeywordEnabled(const std::string& keyword) const { return keywords.IsEnabled(keyword); }
    std::vector<std::string> shaderKeywords() const;
    void SetShaderKeywords(const std::vector<std::string>& names);

    int passCount() const { return shader_ ? shader_->passCount() : 0; }
    /// The pass's "LightMode", or "" when it has none.
    std::string GetTagOfPass(int pass, const std::string& tag) const;
    /// The values of another material, and its shader and keywords.
    void CopyPropertiesFromMaterial(const Material& other);

    ShaderProperties properties;
    KeywordSet keywords;

private:
    Ref<Shader> shader_;
    int renderQueue_ = -1;
};

}  // namespace corvane
