#pragma once

#include "base/text.h"

namespace corvane {

/// XOR with a repeating key; despite the name it has nothing to do with XXTEA. An empty key is an error.
///
/// The text forms read the result as UTF-8, and so lose whatever is not valid as such.
class CXXTEA {
public:
    static void CryptInPlace(std::string& bytes, std::string_view key);

    // These give a null or empty text back as it is.
    static OptionalString Crypt(const OptionalString& src, std::string_view key);
    /// A text that does not begin with `sign` stays as it is.
    static OptionalString Decrypt(const OptionalString& src, std::string_view sign, std::string_view key);
    /// A text that already begins with `sign` stays as it is, unless forced.
    static OptionalString Encrypt(const OptionalString& src, const std::string& sign, std::string_view key,
                                  bool force);
};

}  // namespace corvane
