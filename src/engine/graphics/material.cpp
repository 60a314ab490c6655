/*
 * Resolves the values a material derives from its properties, keywords and shader, and copies them
 * between materials. Texture scale and offset share one vector, so each setter reads the other
 * half before writing both back.
 */
#include "engine/graphics/material.h"

#include <algorithm>

namespace corvane {

Material::Material(const Material& source)
    : properties(source.properties),
      keywords(source.keywords),
      shader_(source.shader_),
      renderQueue_(source.renderQueue_) {
    SetName(source.name());
}

int Material::renderQueue() const {
    // A queue of 0 or more is an override, so 0 itself counts as set. A negative one defers to the
    // shader, and without a shader the queue is 2000.
    return renderQueue_ >= 0 ? renderQueue_ : shader_ ? shader_->renderQueue() : 2000;
}

Vector2 Material::mainTextureScale() const {
    const Vector4 st = properties.GetVector(PropertyToID("_MainTex_ST"), {1, 1, 0, 0});
    return {st.x, st.y};
}

Vector2 Material::mainTextureOffset() const {
    const Vector4 st = properties.GetVector(PropertyToID("_MainTex_ST"), {1, 1, 0, 0});
    return {st.z, st.w};
}

void Material::SetMainTextureScale(Vector2 scale) {
    // Writing the vector replaces all four numbers: scaling {1, 1, 0.5, 0} by (2, 3) must store
    // {2, 3, 0.5, 0}.
    const Vector2 offset = mainTextureOffset();
    SetVector("_MainTex_ST", {scale.x, scale.y, offset.x, offset.y});
}

void Material::SetMainTextureOffset(Vector2 offset) {
    const Vector2 scale = mainTextureScale();
    SetVector("_MainTex_ST", {scale.x, scale.y, offset.x, offset.y});
}

Color Material::color() const {
    return Color::FromVector(properties.GetVector(PropertyToID("_Color"), kWhite.ToVector()));
}

std::vector<std::string> Material::shaderKeywords() const {
    std::vector<std::string> names(keywords.keywords().begin(), keywords.keywords().end());
    // Sorted, so the result does not depend on the set's own order.
    std::sort(names.begin(), names.end());
    return names;
}

void Material::SetShaderKeywords(const std::vector<std::string>& names) {
    keywords = {};
    for (const auto& name : names) keywords.Enable(name);
}

std::string Material::GetTagOfPass(int pass, const std::string& tag) const {
    if (!shader_ || pass < 0 || pass >= shader_->passCount()) return {};
    return shader_->passes()[pass].Tag(tag);
}

void Material::CopyPropertiesFromMaterial(const Material& other) {
    properties = other.properties;
    keywords = other.keywords;
    shader_ = other.shader_;
    // The queue override comes along too; the name stays, unlike in the copy constructor.
    renderQueue_ = other.renderQueue_;
}

}  // namespace corvane
