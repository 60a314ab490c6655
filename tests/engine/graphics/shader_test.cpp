/*
 * Takes shaders from text to picture: parsing, compiling each pass through GpuDevice, and drawing
 * a quad with the result. Faults surface at two stages. Shader::Parse throws an Error for bad
 * directives, while bad GLSL gets past the parser and is logged once something draws with it. The
 * drawing tests therefore keep an order: parse, register so that a script can find the shader by
 * name, run frames, and only then take the log and read a pixel.
 */
#include "engine/graphics/gpu_device.h"
#include "engine/graphics/material.h"
#include "support/host_test.h"

namespace corvane {
namespace {

using ShaderTest = HostTest;

TEST_F(ShaderTest, EveryBuiltInShaderCompilesInEveryKeywordVariant) {
    GpuDevice::Get();
    for (const std::string& name : BuiltinShaderNames()) {
        SCOPED_TRACE(name);
        Shader& shader = *Shader::Find(name);
        EXPECT_TRUE(shader.isSupported());
        // Each keyword on its own, and all together.
        for (size_t i = 0; i <= shader.keywordSpace().size(); ++i) {
            // A fresh material each round keeps the keywords of earlier rounds from adding up.
            // With two keywords, rounds 0 and 1 enable one each and round 2 enables both; a shader
            // without keywords still gets one round, with none enabled.
            auto material = Material::WithShader(&shader);
            if (i < shader.keywordSpace().size()) {
                material->EnableKeyword(shader.keywordSpace()[i]);
            } else {
                for (const auto& keyword : shader.keywordSpace()) material->EnableKeyword(keyword);
            }
            for (int pass = 0; pass < shader.passCount(); ++pass) {
                EXPECT_TRUE(GpuDevice::Get().CompileVariant(*material, pass)) << "pass " << pass;
            }
        }
    }
    EXPECT_THAT(TakeLog(), IsEmpty());
}

TEST_F(ShaderTest, ABrokenPassLogsItsFileAndPassOnceAndDrawsInTheErrorColour) {
    // undefined_thing is a fault for the GLSL compiler and not for Parse, so this call succeeds
    // and the broken pass shows itself only when drawn.
    Ref<Shader> broken = Shader::Parse(R"(#shader Test/Broken
uniform mat4 _ObjectToWorld;
uniform mat4 _MatrixVP;
#pass Bad
#vertex
layout(location = 0) in vec3 in_position;
void main() { gl_Position = _MatrixVP * (_ObjectToWorld * vec4(in_position, 1.0)); }
#fragment
out vec4 c;
void main() { c = undefined_thing; }
)",
                                       "assets/broken.glsl");
    Shader::Register(*broken);
    Run(R"(
        local object = Host.SceneObject("quad")
        local mesh = Host.Mesh()
        mesh.vertices = {Host.Vector3(-1, -1, 0), Host.Vector3(1, -1, 0), Host.Vector3(1, 1, 0), Host.Vector3(-1, 1, 0)}
        mesh.triangles = {0, 2, 1, 0, 3, 2}
        object:AddComponent(Host.MeshFilter).sharedMesh = mesh
        object:AddComponent(Host.MeshRenderer).sharedMaterial = Host.Material(Host.Shader.Find("Test/Broken"))
        local eye = Host.SceneObject("eye")
        eye:AddComponent(Host.Camera)
        eye.transform.position = Host.Vector3(0, 0, -3))");
    // Three frames draw the quad, yet one message is expected: a failed compile is reported once,
    // not again for each frame.
    Frames(3);
    const auto log = TakeLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_THAT(log[0],
                HasSubstr("[error] assets/broken.glsl: pass \"Bad\" does not compile: fragment stage"));
    EXPECT_THAT(log[0], HasSubstr("undefined_thing"));
    EXPECT_FALSE(broken->isSupported());
    const Color centre = GpuDevice::Get().ReadPixels(nullptr, {640, 360, 1, 1}).at(0);
    EXPECT_EQ(centre, (Color{1, 0, 1, 1}));
}

TEST_F(ShaderTest, AShaderIncludesABuiltInPieceAndKeepsItsOwnLineNumbers) {
    Ref<Shader> shader = Shader::Parse(R"(#shader Test/Included
uniform mat4 _ObjectToWorld;
uniform mat4 _MatrixVP;
#pass Tinted
#vertex
#include "textured_vertex.glslinc"
void main() { TexturedVertex(vec4(0.0, 1.0, 0.0, 1.0), vec4(1.0, 1.0, 0.0, 0.0)); }
#fragment
in vec4 color;
out vec4 fragColor;
void main() { fragColor = color; }
)",
                                       "assets/included.glsl");
    const std::string& vertex = shader->passes()[0].vertex;
    EXPECT_THAT(vertex, HasSubstr("void TexturedVertex(vec4 tint, vec4 st)"));
    EXPECT_THAT(vertex, HasSubstr("#line 7\nvoid main()"));
    Shader::Register(*shader);
    Run(R"(
        local object = Host.SceneObject("quad")
        local mesh = Host.Mesh()
        mesh.vertices = {Host.Vector3(-1, -1, 0), Host.Vector3(1, -1, 0), Host.Vector3(1, 1, 0), Host.Vector3(-1, 1, 0)}
        mesh.triangles = {0, 2, 1, 0, 3, 2}
        local white = Host.Color(1, 1, 1, 1)
        mesh.colors = {white, white, white, white}
        object:AddComponent(Host.MeshFilter).sharedMesh = mesh
        object:AddComponent(Host.MeshRenderer).sharedMaterial = Host.Material(Host.Shader.Find("Test/Included"))
        local eye = Host.SceneObject("eye")
        eye:AddComponent(Host.Camera)
        eye.transform.position = Host.Vector3(0, 0, -3))");
    Frames(2);
    EXPECT_THAT(TakeLog(), IsEmpty());
    // The vertex stage's main writes no colour itself, so the green tint can reach the fragment
    // stage only through the included code.
    const Color centre = GpuDevice::Get().ReadPixels(nullptr, {640, 360, 1, 1}).at(0);
    EXPECT_EQ(centre, (Color{0, 1, 0, 1}));
}

TEST_F(ShaderTest, BadShaderTextIsRefusedWithTheFileAndLine) {
    // Each text is paired with a part of the message it must raise. Lines count from 1, so a fault
    // in the line after #shader is at a.glsl:2. The queue offset 2147483647 is the largest 32-bit
    // int, and adding it to a positive queue number would overflow.
    const std::pair<const char*, const char*> cases[] = {
        {"#pass A\n#vertex\nvoid main(){}\n#fragment\nvoid main(){}\n", "no #shader line"},
        {"#shader X\n", "no #pass"},
        {"#shader X\n#pass A Blend=Sideways\n", "a.glsl:2: Blend takes Off or Src,Dst"},
        {"#shader X\n#vertex\n", "a.glsl:2: #vertex before any #pass"},
        {"#shader X\n#pass A\nint stray;\n", "a.glsl:3: code outside #vertex or #fragment"},
        {"#shader X\n#pass A\n#vertex\nvoid main(){}\n", "needs both #vertex and #fragment"},
        {"#shader X\n#tags Queue=Geometry+x\n", "a.glsl:2: no render queue \"Geometry+x\""},
        {"#shader X\n#tags Queue=Overlay+2147483647\n", "a.glsl:2: no render queue"},
        {"#shader X\n#pass A\n#vertex\n#include \"nowhere.glslinc\"\n",
         "a.glsl:4: no shader file \"nowhere.glslinc\" to include"},
        {"#shader X\n#pass A\n#vertex\n#include nowhere\n", "a.glsl:4: #include takes a quoted file name"},
        {"#shader X\n#pass A\n#include \"textured_vertex.glslinc\"\n", "a.glsl:3: #include outside"},
    };
    for (const auto& [text, message] : cases) {
        try {
            Shader::Parse(text, "a.glsl");
            // A text that parses has to be failed by hand, since nothing is thrown for the handler
            // below to check.
            ADD_FAILURE() << "accepted: " << text;
        } catch (const Error& error) {
            EXPECT_THAT(error.what(), HasSubstr(message));
        }
    }
}

}  // namespace
}  // namespace corvane
