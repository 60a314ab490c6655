/*
 * Holds an asset's raw bytes, which can be replaced, and gives them out whole or as a copy without
 * a leading UTF-8 byte-order mark.
 */
#pragma once

#include "engine/scene/engine_object.h"

namespace corvane {

class TextAsset : public EngineObject {
public:
    TextAsset() = default;
    explicit TextAsset(std::string bytes) : bytes_(std::move(bytes)) {}

    const std::string& bytes() const { return bytes_; }
    void SetBytes(std::string bytes) { bytes_ = std::move(bytes); }
    /// The bytes without a byte-order mark.
    std::string text() const { return bytes_.substr(bytes_.starts_with("\xEF\xBB\xBF") ? 3 : 0); }

private:
    std::string bytes_;
};

}  // namespace corvane
