/*
 * Converts between bytes and padded Base64 through OpenSSL's block functions, adding the checks
 * and the length corrections that those leave to the caller.
 */
#include "crypto/base64.h"

#include <openssl/evp.h>

#include "base/error.h"

namespace corvane {
namespace {

// OpenSSL wants unsigned pointers; the const is cast away so that one helper serves inputs and
// outputs alike.
unsigned char* Unsigned(const char* bytes) {
    return reinterpret_cast<unsigned char*>(const_cast<char*>(bytes));
}

// OpenSSL takes lengths as int, so larger sizes must be refused before they narrow.
int CheckedSize(std::string_view bytes) {
    if (bytes.size() > 1 << 30) throw Error("too much data for Base64");
    return bytes.size();
}

}  // namespace

std::string EncodeBase64(std::string_view bytes) {
    // The extra byte is for the terminating zero that OpenSSL writes: 4 bytes need 8 characters
    // and 1 more.
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    text.resize(EVP_EncodeBlock(Unsigned(text.data()), Unsigned(bytes.data()), CheckedSize(bytes)));
    return text;
}

std::string DecodeBase64(std::string_view text) {
    std::string digits(text);
    std::erase_if(digits, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    // Everything from the first non-digit on must be padding; with no such character, the end is
    // the whole length.
    const size_t end = std::min(
        digits.size(),
        digits.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"));
    const std::string_view padding = std::string_view(digits).substr(end);
    if (digits.size() % 4 != 0 || !std::string_view("==").starts_with(padding)) {
        throw Error("the text is not valid Base64");
    }

    std::string bytes(digits.size() / 4 * 3, '\0');
    EVP_DecodeBlock(Unsigned(bytes.data()), Unsigned(digits.data()), CheckedSize(digits));
    // The decoder counts padding as zero bytes: "Zg==" fills 3 bytes, and 2 are cut to leave 1.
    bytes.resize(bytes.size() - padding.size());
    return bytes;
}

}  // namespace corvane
