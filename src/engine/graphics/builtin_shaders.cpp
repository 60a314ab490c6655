#include <string_view>
#include <unordered_map>

#include "base/global.h"
#include "base/log.h"
#include "engine/graphics/shader.h"

namespace corvane {
namespace {

struct EmbeddedFile {
    const char* name;
    const char* text;
};

constexpr EmbeddedFile kShaderFiles[] = {
#include "builtin_shaders.inc"
};

/// Parsed on first use; a built-in shader that does not parse is a fault of the program.
struct BuiltinShaders {
    BuiltinShaders() {
        for (const EmbeddedFile& file : kShaderFiles) {
            // The other files are pieces that shaders include.
            if (!std::string_view(file.name).ends_with(".glsl")) continue;
            Ref<Shader> shader = Shader::Parse(file.text, std::string("shaders/") + file.name);
            byName[shader->name()] = shader;
        }
    }
    std::unordered_map<std::string, Ref<Shader>> byName;
};

}  // namespace

std::vector<std::string> BuiltinShaderNames() {
    std::vector<std::string> names;
    for (const auto& [name, shader] : Global<BuiltinShaders>().byName) names.push_back(name);
    return names;
}

const char* FindBuiltinShaderSource(std::string_view name) {
    for (const EmbeddedFile& file : kShaderFiles) {
        if (file.name == name) return file.text;
    }
    return nullptr;
}

Shader* FindBuiltinShader(const std::string& name) {
    auto& shaders = Global<BuiltinShaders>().byName;
    const auto found = shaders.find(name);
    return found == shaders.end() ? nullptr : found->second.get();
}

}  // namespace corvane
