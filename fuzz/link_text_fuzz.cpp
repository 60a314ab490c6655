/*
 * Feeds each input to one label: sets it as the text, reads the vertex count, and clicks the
 * middle of each box of each link.
 */
#include "fuzz_target.h"
#include "script/script_env.h"

// Link markup comes from servers and translators. The label's text is taken apart, drawn into a mesh, and
// clicked all over.
CORVANE_FUZZ_TARGET(link_text) {
    using namespace corvane;
    // The label and its probe are made on the first input and kept through the global
    // linkTextProbe; later runs only fetch it. The assert on the indices lets a link end one
    // before its start, such as 5 and 4, which is an empty one.
    const LuaFunctionRef show(ScriptEnv::Current()->RunChunk(R"(
        if not linkTextProbe then
            local label = Host.SceneObject("link text")
            label:AddComponent(Host.RectTransform).sizeDelta = Host.Vector2(300, 120)
            label:AddComponent(Host.Canvas)
            local link = label:AddComponent(Host.HyperlinkText)
            link.fontSize = 18
            link.onHrefClick:AddListener(function(name) assert(type(name) == "string" and #name > 0) end)
            linkTextProbe = function(text)
                link.text = text
                local _ = link.vertexCount
                for _, info in ipairs(link.m_HrefInfos) do
                    assert(info.startIndex <= info.endIndex + 1)
                    for _, box in ipairs(info.boxes) do
                        local data = Host.PointerEventData()
                        data.position = Host.Vector2(box.x + box.width / 2, box.y + box.height / 2)
                        link:OnPointerClick(data)
                    end
                end
                link:GetOutputText(text .. "<a href=x>" .. text)
            end
        end
        return linkTextProbe)"));
    show.Call(std::string(data));
}
