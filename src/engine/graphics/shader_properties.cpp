/*
 * Interns property names as small integer ids and reads typed values back out of a property set by
 * those ids. Ids are handed out in order of first use and index the list of names, so the map and
 * the list must grow together. The getters all go through Find and differ only in the conversions
 * they allow before giving up and returning the fallback.
 */
#include "engine/graphics/shader_properties.h"

#include <deque>

#include "base/global.h"
#include "base/math.h"

namespace corvane {
namespace {

// Names outlive games: ids taken by code in one game stay right in the next.
struct PropertyNames {
    // An id here is the position of its name in names.
    std::unordered_map<std::string, int> ids;
    std::deque<std::string> names;
};

PropertyNames& Names() {
    static PropertyNames names;
    return names;
}

}  // namespace

int PropertyToID(const std::string& name) {
    PropertyNames& table = Names();
    // The size before the insert is the next free id. For a known name emplace changes nothing and
    // found holds the old id: "a", "b", "a" give 0, 1, 0.
    const auto [found, added] = table.ids.emplace(name, int(table.names.size()));
    // A deque keeps its elements in place when it grows at the end, so references that
    // PropertyName gave out stay valid.
    if (added) table.names.push_back(name);
    return found->second;
}

const std::string& PropertyName(int id) {
    static const std::string none;
    const PropertyNames& table = Names();
    return id >= 0 && size_t(id) < table.names.size() ? table.names[id] : none;
}

float ShaderProperties::GetFloat(int id, float fallback) const {
    const Value* value = Find(id);
    if (!value) return fallback;
    if (const float* f = std::get_if<float>(value)) return *f;
    // An int 3 reads as 3.0.
    if (const int* i = std::get_if<int>(value)) return float(*i);
    return fallback;
}

int ShaderProperties::GetInt(int id, int fallback) const {
    const Value* value = Find(id);
    if (!value) return fallback;
    if (const int* i = std::get_if<int>(value)) return *i;
    // A plain cast of a float beyond the range of int would be undefined behaviour.
    if (const float* f = std::get_if<float>(value)) return SaturatingCast(*f);
    return fallback;
}

Vector4 ShaderProperties::GetVector(int id, Vector4 fallback) const {
    const Value* value = Find(id);
    if (!value) return fallback;
    if (const Vector4* v = std::get_if<Vector4>(value)) return *v;
    // A lone float 2 becomes (2, 0, 0, 0). A stored int is not converted and gives the fallback.
    if (const float* f = std::get_if<float>(value)) return Vector4(*f, 0, 0, 0);
    return fallback;
}

Matrix4x4 ShaderProperties::GetMatrix(int id, const Matrix4x4& fallback) const {
    const Value* value = Find(id);
    const Matrix4x4* m = value ? std::get_if<Matrix4x4>(value) : nullptr;
    return m ? *m : fallback;
}

Texture* ShaderProperties::GetTexture(int id) const {
    const Value* value = Find(id);
    const Ref<Texture>* t = value ? std::get_if<Ref<Texture>>(value) : nullptr;
    return t && Alive(t->get()) ? t->get() : nullptr;
}

// Changing the keywords does not move keywordVersion by itself; whoever changes them has to bump
// it too.
ShaderGlobals& GlobalShaderState() {
    return Global<ShaderGlobals>();
}

}  // namespace corvane
