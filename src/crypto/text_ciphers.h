#pragma once

#include "base/text.h"

namespace corvane {

/// DES for texts that peers exchange: CBC with PKCS7 padding, the 8-character key doubling as the IV, and the
/// ciphertext as upper-case hexadecimal. Peers depend on exactly this form, weak as it is.
class DesCrypt {
public:
    static std::string Encrypt(const std::string& srcStr, const std::string& key);
    static std::string Decrypt(const std::string& srcStr, const std::string& key);
};

/// AES in ECB mode with PKCS7 padding and a 16, 24 or 32 byte key, the ciphertext as Base64. ECB is what the
/// peers speak; it hides neither repeated blocks nor their order.
class AesCrypt {
public:
    /// Empty for a null or empty text, without looking at the key.
    static std::string Encrypt(const OptionalString& srcStr, const std::string& key);
    static std::string Decrypt(const OptionalString& srcStr, const std::string& key);
};

/// MD5 digests as hexadecimal. The digits are always upper case: `lowCase` is taken and ignored, as the
/// scripts and their servers have always compared them that way.
class MD5 {
public:
    static std::string MD5String32(const OptionalString& srcStr, bool lowCase = true);
    /// Bytes 4 to 11 of the digest.
    static std::string MD5String16(const OptionalString& srcStr, bool lowCase = true);
    /// Of a file-system path as given. Logs a failure and gives "".
    static std::string MD5File(const std::string& filePath, bool lowCase = true);
};

}  // namespace corvane
