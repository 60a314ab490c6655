#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace corvane {

/// The XXTEA block cipher over little-endian words, with the plain length appended as one more word.
/// A key is cut or zero-filled to 16 bytes. Empty data stays empty.
class XXTEA {
public:
    /// The bare block cipher, in place; fewer than two words stay as they are.
    static void EncipherWords(std::span<uint32_t> words, std::string_view key);
    static void DecipherWords(std::span<uint32_t> words, std::string_view key);

    static std::string Encrypt(std::string_view plain, std::string_view key);
    /// Nothing when the length word does not fit the data, as with a wrong key.
    static std::optional<std::string> Decrypt(std::string_view cipher, std::string_view key);
    /// The plain bytes read as UTF-8. Throws where `Decrypt` gives nothing.
    static std::string DecryptToString(std::string_view cipher, std::string_view key);
};

}  // namespace corvane
