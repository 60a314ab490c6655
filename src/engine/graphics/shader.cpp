/*
 * Parses shader text into a Shader and gives access to the name registry and to the global
 * properties and keywords. Parse walks the text line by line: directives fill in the name, tags,
 * keywords, defaults and pass states, while other lines go to the current section, first the
 * shared code and later a pass's vertex or fragment stage. Includes are expanded during parsing
 * from the built-in files. Parsing compiles nothing; isSupported asks a hook to do that, and
 * SetSource reparses and drops the programs built from the old text.
 */
#include "engine/graphics/shader.h"

#include <fmt/format.h>

#include <algorithm>
#include <sstream>
#include <unordered_map>

#include "base/error.h"
#include "base/global.h"
#include "base/text.h"
#include "engine/graphics/gpu_objects.h"

namespace corvane {
namespace {

struct ShaderRegistry {
    std::unordered_map<std::string, Ref<Shader>> byName;
};

// Splits on any run of whitespace, so a tag or pass setting cannot contain a space: "Blend=One,
// Zero" would arrive as two words.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream stream(line);
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

// Names match exactly, including case. `where` is the "file:line" prefix that the error messages
// start with.
BlendMode ParseBlend(const std::string& name, const std::string& where) {
    static const std::unordered_map<std::string, BlendMode> kModes{
        {"Zero", BlendMode::Zero},
        {"One", BlendMode::One},
        {"DstColor", BlendMode::DstColor},
        {"SrcColor", BlendMode::SrcColor},
        {"OneMinusDstColor", BlendMode::OneMinusDstColor},
        {"SrcAlpha", BlendMode::SrcAlpha},
        {"OneMinusSrcColor", BlendMode::OneMinusSrcColor},
        {"DstAlpha", BlendMode::DstAlpha},
        {"OneMinusDstAlpha", BlendMode::OneMinusDstAlpha},
        {"OneMinusSrcAlpha", BlendMode::OneMinusSrcAlpha},
    };
    const auto found = kModes.find(name);
    if (found == kModes.end()) throw Error(fmt::format("{}: no blend factor \"{}\"", where, name));
    return found->second;
}

CompareFunction ParseCompare(const std::string& name, const std::string& where) {
    // LEqual and GEqual are short forms that map to the same values as LessEqual and GreaterEqual.
    static const std::unordered_map<std::string, CompareFunction> kFunctions{
        {"Never", CompareFunction::Never},
        {"Less", CompareFunction::Less},
        {"Equal", CompareFunction::Equal},
        {"LEqual", CompareFunction::LessEqual},
        {"LessEqual", CompareFunction::LessEqual},
        {"Greater", CompareFunction::Greater},
        {"NotEqual", CompareFunction::NotEqual},
        {"GEqual", CompareFunction::GreaterEqual},
        {"GreaterEqual", CompareFunction::GreaterEqual},
        {"Always", CompareFunction::Always},
    };
    const auto found = kFunctions.find(name);
    if (found == kFunctions.end()) throw Error(fmt::format("{}: no depth test \"{}\"", where, name));
    return found->second;
}

/// The file that `#include "name"` names.
std::string IncludedName(const std::string& line, const std::string& where) {
    // Skips the 8 characters of "#include"; callers pass only lines that start with it, since
    // substr would throw on a shorter one.
    const std::string_view rest = Trim(std::string_view(line).substr(8));
    // Three characters is the shortest valid form, a one-letter name in quotes. This turns away an
    // empty pair of quotes and also a lone quote, which both starts and ends with one.
    if (rest.size() < 3 || !rest.starts_with('"') || !rest.ends_with('"')) {
        throw Error(where + ": #include takes a quoted file name");
    }
    return std::string(rest.substr(1, rest.size() - 2));
}

/// Appends the code of a built-in file, with the files it includes in turn. `chain` holds the files
/// being expanded, so that an include cycle is an error and not an endless expansion.
void AppendIncluded(std::string& section, const std::string& line, const std::string& where,
                    std::vector<std::string>& chain) {
    const std::string name = IncludedName(line, where);
    // `chain` is the path of files currently open, not of all files seen. If a includes b and b
    // includes a, the second a is found in the chain [a, b] and reported.
    if (std::ranges::find(chain, name) != chain.end()) {
        throw Error(fmt::format("{}: \"{}\" includes itself", where, name));
    }
    const char* text = FindBuiltinShaderSource(name);
    if (!text) throw Error(fmt::format("{}: no shader file \"{}\" to include", where, name));
    chain.push_back(name);
    std::istringstream lines(text);
    int number = 0;
    for (std::string included; std::getline(lines, included);) {
        ++number;
        // Only includes are interpreted inside an included file. Any other directive, such as
        // #pass, is copied into the section as plain text.
        if (included.starts_with("#include")) {
            // Errors further down name the included file and its own line, not the line in the
            // outer shader.
            AppendIncluded(section, included, fmt::format("{}:{}", name, number), chain);
        } else {
            section += included;
            section += '\n';
        }
    }
    // Taking the name off again lets two sibling includes pull in the same file; its text then
    // appears twice.
    chain.pop_back();
}

constexpr int kMaxQueueOffset = 5000;

// Accepts a queue name, a name with a signed offset, or a plain number. "Transparent+10" splits at
// the plus into 3000 and 10 and gives 3010; "Geometry-1" gives 1999.
int ParseQueue(const std::string& text, const std::string& where) {
    static const std::unordered_map<std::string, int> kQueues{{"Background", 1000},
                                                              {"Geometry", 2000},
                                                              {"AlphaTest", 2450},
                                                              {"Transparent", 3000},
                                                              {"Overlay", 4000}};
    const auto plus = text.find_first_of("+-");
    try {
        const auto found = kQueues.find(text.substr(0, plus));
        // Without a known name the whole text is read as a number, so "2500" gives 2500 and "-5",
        // whose part before the sign is empty, gives -5. An unknown name makes stoi throw, which
        // the handler below reports with its place in the file.
        if (found == kQueues.end()) return std::stoi(text);
        const int offset = plus == std::string::npos ? 0 : std::stoi(text.substr(plus));
        // Beyond every queue, and the sum could overflow.
        if (offset < -kMaxQueueOffset || offset > kMaxQueueOffset) throw Error("offset out of range");
        return found->second + offset;
    } catch (const std::exception&) {
        throw Error(fmt::format("{}: no render queue \"{}\"", where, text));
    }
}

// Applies one Key=Value setting of a #pass line; settings that are not named keep the defaults of
// RenderState. Blend and ZTest reject unknown values. The others do not: ZWrite is on only for
// "On", Cull falls back to Back, and ColorMask is off only for "0".
void ApplyStateWord(RenderState& state, const std::string& key, const std::string& value,
                    const std::string& where) {
    if (key == "Blend") {
        if (value == "Off") {
            state.blend = false;
            return;
        }
        // "SrcAlpha,OneMinusSrcAlpha" splits at the first comma into source and destination
        // factor.
        const auto comma = value.find(',');
        if (comma == std::string::npos) throw Error(fmt::format("{}: Blend takes Off or Src,Dst", where));
        state.blend = true;
        state.srcBlend = ParseBlend(value.substr(0, comma), where);
        state.dstBlend = ParseBlend(value.substr(comma + 1), where);
    } else if (key == "ZWrite") {
        state.zWrite = value == "On";
    } else if (key == "ZTest") {
        state.zTest = ParseCompare(value, where);
    } else if (key == "Cull") {
        state.cull = value == "Off" ? CullMode::Off : value == "Front" ? CullMode::Front : CullMode::Back;
    } else if (key == "ColorMask") {
        state.colorMask = value != "0";
    }
}

}  // namespace

// `section` says where plain lines go: the shared code at first, nothing right after a #pass, then
// the stage last opened. Errors are thrown with file and line, and the half-built shader is
// dropped.
Ref<Shader> Shader::Parse(const std::string& source, const std::string& file) {
    auto shader = New<Shader>();
    shader->file_ = file;
    shader->source_ = source;
    std::string common;
    std::string* section = &common;
    std::istringstream lines(source);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        const std::string where = fmt::format("{}:{}", file, number);
        // Directives must start in the first column. Other lines beginning with '#', such as
        // #define, match no branch below and are kept as code.
        const std::vector<std::string> words =
            line.starts_with('#') ? Words(line) : std::vector<std::string>{};
        const std::string directive = words.empty() ? "" : words[0];
        if (directive == "#shader") {
            // Taken from the line and not from `words`, so that a name may contain spaces.
            const std::string name(Trim(std::string_view(line).substr(7)));
            if (name.empty()) throw Error(where + ": #shader takes a name");
            shader->SetName(name);
        } else if (directive == "#tags") {
            for (size_t i = 1; i < words.size(); ++i) {
                // Splits at the first '=', so the value may contain further ones. A key given
                // again replaces the earlier value.
                const auto equals = words[i].find('=');
                if (equals == std::string::npos) throw Error(where + ": a tag is Key=Value");
                shader->tags_[words[i].substr(0, equals)] = words[i].substr(equals + 1);
            }
            // Without a Queue tag the shader keeps queue 2000. Only #tags sets it; Queue on a
            // #pass line becomes an ordinary pass tag.
            if (const auto queue = shader->tags_.find("Queue"); queue != shader->tags_.end()) {
                shader->renderQueue_ = ParseQueue(queue->second, where);
            }
        } else if (directive == "#keywords") {
            shader->keywords_.insert(shader->keywords_.end(), words.begin() + 1, words.end());
            // Several #keywords lines add up, and the limit applies to the total. Programs are
            // kept by an unsigned keyword mask, and 16 keywords already allow 65,536 combinations.
            if (shader->keywords_.size() > 16) throw Error(where + ": a shader has at most 16 keywords");
        } else if (directive == "#default") {
            std::vector<float> values;
            try {
                for (size_t i = 2; i < words.size(); ++i) values.push_back(std::stof(words[i]));
            } catch (const std::exception&) {
                // Emptying the list sends a malformed number to the same error as a wrong count.
                values.clear();
            }
            if (words.size() < 3 || (values.size() != 1 && values.size() != 4)) {
                throw Error(where + ": #default takes a name and 1 or 4 numbers");
            }
            const int id = PropertyToID(words[1]);
            // "#default _Color 1 1 1 1" stores a vector and "#default _Gloss 0.5" a float; two or
            // three numbers are an error.
            if (values.size() == 1) {
                shader->defaults_.Set(id, values[0]);
            } else {
                shader->defaults_.Set(id, Vector4(values[0], values[1], values[2], values[3]));
            }
        } else if (directive == "#pass") {
            // Growing passes_ may move the earlier passes, and with them the string that `section`
            // points to. Nothing may write through `section` until it is reset below.
            ShaderPass& pass = shader->passes_.emplace_back();
            // The first word after #pass is taken as the name even if it contains '=', so settings
            // start at the second. The pass is already in the list, hence the minus one: an
            // unnamed first pass becomes "Pass0".
            pass.name = words.size() > 1 ? words[1] : fmt::format("Pass{}", shader->passes_.size() - 1);
            for (size_t i = 2; i < words.size(); ++i) {
                const auto equals = words[i].find('=');
                if (equals == std::string::npos) throw Error(where + ": a pass setting is Key=Value");
                const std::string key = words[i].substr(0, equals), value = words[i].substr(equals + 1);
                if (key == "Blend" || key == "ZWrite" || key == "ZTest" || key == "Cull" ||
                    key == "ColorMask") {
                    ApplyStateWord(pass.state, key, value, where);
                } else {
                    // Any key that is not a render state becomes a tag, such as LightMode, so a
                    // misspelt state key raises no error.
                    pass.tags[key] = value;
                }
            }
            // Both stages start with a copy of the shared code. Once a #pass has been read, no
            // plain line reaches `common` again, so all passes get the same text.
            pass.vertex = pass.fragment = common;
            section = nullptr;
        } else if (directive == "#vertex" || directive == "#fragment") {
            if (shader->passes_.empty()) throw Error(where + ": " + directive + " before any #pass");
            ShaderPass& pass = shader->passes_.back();
            section = directive == "#vertex" ? &pass.vertex : &pass.fragment;
            *section += fmt::format("#line {}\n", number + 1);
        } else if (directive == "#include") {
            // `section` is null between a #pass and its first stage; before the first #pass an
            // include goes into the shared code.
            if (!section) throw Error(where + ": #include outside #vertex or #fragment");
            std::vector<std::string> chain;
            AppendIncluded(*section, line, where, chain);
            // Compile errors after the included code keep this file's line numbers.
            *section += fmt::format("#line {}\n", number + 1);
        } else if (section) {
            *section += line;
            *section += '\n';
        } else if (!Trim(line).empty()) {
            // Blank lines are allowed between #pass and the first stage.
            throw Error(where + ": code outside #vertex or #fragment");
        }
    }
    if (shader->name().empty()) throw Error(file + ": no #shader line");
    if (shader->passes_.empty()) throw Error(file + ": no #pass");
    for (const ShaderPass& pass : shader->passes_) {
        // A plain text search, not a parse: it catches a stage that was left out, since that holds
        // just the shared code. The word "main" anywhere in the shared code satisfies it for both
        // stages.
        if (pass.vertex.find("main") == std::string::npos ||
            pass.fragment.find("main") == std::string::npos) {
            throw Error(fmt::format("{}: pass \"{}\" needs both #vertex and #fragment", file, pass.name));
        }
    }
    shader->failedPasses.assign(shader->passes_.size(), false);
    return shader;
}

void Shader::SetSource(const std::string& source) {
    // Parsing into a separate object comes first, so a throw leaves this shader and its programs
    // untouched.
    Ref<Shader> parsed = Parse(source, file_.empty() ? name() : file_);
    // The old programs belong to the old passes and keywords, and their keys could match the new
    // ones.
    ReleaseResources();
    SetName(parsed->name());
    source_ = std::move(parsed->source_);
    passes_ = std::move(parsed->passes_);
    tags_ = std::move(parsed->tags_);
    keywords_ = std::move(parsed->keywords_);
    defaults_ = std::move(parsed->defaults_);
    renderQueue_ = parsed->renderQueue_;
    failedPasses = std::move(parsed->failedPasses);
}

Shader* Shader::Find(const std::string& name) {
    auto& shaders = Global<ShaderRegistry>().byName;
    const auto found = shaders.find(name);
    // A registered shader takes precedence over a built-in one of the same name. Once it has been
    // destroyed, the lookup falls through to the built-in.
    if (found != shaders.end() && Alive(found->second.get())) return found->second;
    if (Shader* builtin = FindBuiltinShader(name)) return builtin;
    return nullptr;
}

// Files the shader under the name it has at this moment; a later registration with the same name
// replaces it.
void Shader::Register(Shader& shader) {
    Global<ShaderRegistry>().byName[shader.name()] = &shader;
}

bool (*compileShaderNow)(const Shader& shader) = nullptr;

bool Shader::isSupported() const {
    // Without a hook the answer rests on the recorded failures alone, so a freshly parsed shader
    // counts as supported.
    if (compileShaderNow && !compileShaderNow(*this)) return false;
    return std::find(failedPasses.begin(), failedPasses.end(), true) == failedPasses.end();
}

int Shader::FindPass(const std::string& name) const {
    // When passes share a name, the first one is returned.
    for (size_t i = 0; i < passes_.size(); ++i) {
        if (passes_[i].name == name) return i;
    }
    return -1;
}

void Shader::ReleaseResources() {
    for (auto& [key, program] : programs) {
        GpuHandle handle{program};
        ReleaseGpu(GpuKind::Program, handle);
    }
    // Forgets the released ids, so that none is drawn with or released again.
    programs.clear();
}

void Shader::SetGlobalFloat(const std::string& name, float value) {
    GlobalShaderState().properties.Set(PropertyToID(name), value);
}
void Shader::SetGlobalInt(const std::string& name, int value) {
    GlobalShaderState().properties.Set(PropertyToID(name), value);
}
void Shader::SetGlobalVector(const std::string& name, Vector4 value) {
    GlobalShaderState().properties.Set(PropertyToID(name), value);
}
// Stored as a vector, so GetGlobalVector reads it back.
void Shader::SetGlobalColor(const std::string& name, Color value) {
    SetGlobalVector(name, value.ToVector());
}
void Shader::SetGlobalMatrix(const std::string& name, const Matrix4x4& value) {
    GlobalShaderState().properties.Set(PropertyToID(name), value);
}
void Shader::SetGlobalTexture(const std::string& name, Texture* value) {
    // Wrapped in a Ref, so the globals hold a reference to the texture and not a bare pointer.
    GlobalShaderState().properties.Set(PropertyToID(name), Ref<Texture>(value));
}
float Shader::GetGlobalFloat(const std::string& name) {
    return GlobalShaderState().properties.GetFloat(PropertyToID(name));
}
int Shader::GetGlobalInt(const std::string& name) {
    return GlobalShaderState().properties.GetInt(PropertyToID(name));
}
Vector4 Shader::GetGlobalVector(const std::string& name) {
    return GlobalShaderState().properties.GetVector(PropertyToID(name));
}
Matrix4x4 Shader::GetGlobalMatrix(const std::string& name) {
    return GlobalShaderState().properties.GetMatrix(PropertyToID(name));
}
Texture* Shader::GetGlobalTexture(const std::string& name) {
    return GlobalShaderState().properties.GetTexture(PropertyToID(name));
}
void Shader::EnableKeyword(const std::string& keyword) {
    ShaderGlobals& globals = GlobalShaderState();
    // The version moves only when the set really changes, so enabling a keyword twice counts once.
    // The comma keeps both steps under the one condition.
    if (!globals.keywords.IsEnabled(keyword)) globals.keywords.Enable(keyword), ++globals.keywordVersion;
}
void Shader::DisableKeyword(const std::string& keyword) {
    ShaderGlobals& globals = GlobalShaderState();
    if (globals.keywords.IsEnabled(keyword)) globals.keywords.Disable(keyword), ++globals.keywordVersion;
}
bool Shader::IsKeywordEnabled(const std::string& keyword) {
    return GlobalShaderState().keywords.IsEnabled(keyword);
}

}  // namespace corvane
