#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include "base/math.h"
#include "engine/graphics/texture.h"

namespace corvane {

/// The id of a shader property name, the same for the whole run. Ids make per-frame lookups cheap.
int PropertyToID(const std::string& name);
const std::string& PropertyName(int id);

/// A set of named shader values: a material's own, or the globals that every material falls back on.
class ShaderProperties {
public:
    using Value = std::variant<float, int, Vector4, Matrix4x4, Ref<Texture>>;

    void Set(int id, Value value) { values_[id] = std::move(value); }
    const Value* Find(int id) const {
        const auto found = values_.find(id);
        return found == values_.end() ? nullptr : &found->second;
    }
    bool Has(int id) const { return values_.contains(id); }
    void Clear() { values_.clear(); }
    const std::unordered_map<int, Value>& values() const { return values_; }

    // What is stored under the id, converted; otherwise the fallback. A float reads as an integer and back.
    float GetFloat(int id, float fallback = 0) const;
    int GetInt(int id, int fallback = 0) const;
    Vector4 GetVector(int id, Vector4 fallback = {}) const;
    Matrix4x4 GetMatrix(int id, const Matrix4x4& fallback = Matrix4x4(1)) const;
    Texture* GetTexture(int id) const;

private:
    std::unordered_map<int, Value> values_;
};

/// Keywords that select shader variants.
class KeywordSet {
public:
    void Enable(const std::string& keyword) { keywords_.insert(keyword); }
    void Disable(const std::string& keyword) { keywords_.erase(keyword); }
    void Set(const std::string& keyword, bool on) { on ? Enable(keyword) : Disable(keyword); }
    bool IsEnabled(const std::string& keyword) const { return keywords_.contains(keyword); }
    const std::unordered_set<std::string>& keywords() const { return keywords_; }

private:
    std::unordered_set<std::string> keywords_;
};

/// The globals that shaders read when a material has no value of its own, and the global keywords.
struct ShaderGlobals {
    ShaderProperties properties;
    KeywordSet keywords;
    /// Bumped by every keyword change, so that variant choices can be cached.
    unsigned keywordVersion = 0;
};

ShaderGlobals& GlobalShaderState();

}  // namespace corvane
