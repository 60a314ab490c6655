#pragma once

#include "base/text.h"

namespace corvane {

/// Recognises encrypted data by the sign that it begins with. Data without a registered sign is plain and
/// passes unchanged. XOR pairs are tried before XXTEA pairs, each in the order of registration.
class CryptUtil {
public:
    static void AddXXTEASignKey(const std::string& sign, const std::string& key);
    static void AddCXXTSignKey(const std::string& sign, const std::string& key);
    /// For a key of raw bytes. To remove the pair, give the empty key.
    static void AddCXXTSignKeyBytes(const std::string& sign, const std::string& keyBytes);
    static void RemoveXXTEASignKey(const std::string& sign, const std::string& key);
    static void RemoveCXXTEASignKey(const std::string& sign, const std::string& key);
    static void ClearXXTEASignKey();
    static void ClearCXXTEASignKey();
    static void Clear();

    /// Null when an XXTEA payload fails its size check.
    static OptionalString DecryptToBytes(OptionalString bytes);
    /// The same, read as UTF-8; empty in place of null.
    static std::string DecryptToText(OptionalString bytes);
    /// For a text, with the losses of `CXXTEA`'s text forms. A failed size check throws.
    static OptionalString Decrypt(const OptionalString& text);
};

}  // namespace corvane
