/*
 * Checks the ciphers and digests that scripts call, first against the openssl program, then
 * against fixed values, then with input that must be refused. Each text goes to the script as the
 * global `plain` and to openssl through a file in the data folder, so both sides work on the same
 * bytes. Texts are empty, shorter than a block, exactly one DES block and longer, which covers the
 * padding cases.
 */
#include <fmt/core.h>

#include "base/text.h"
#include "support/host_test.h"

namespace corvane {
namespace {

std::string HexOf(std::string_view text) {
    std::string hex;
    for (const unsigned char byte : text) hex += fmt::format("{:02x}", byte);
    return hex;
}

// A Lua long string takes quotes, backslashes and UTF-8 bytes as they are; the text must not
// contain "]==]" itself.
std::string Quoted(const std::string& text) {
    return "[==[" + text + "]==]";
}

class TextCiphersTest : public HostTest {
protected:
    /// What the openssl program makes of `plain` in the file it is written to.
    std::string OpenSsl(const std::string& plain, const std::string& arguments) {
        data.Write("plain", plain);
        const CommandResult result = Shell("< " + (data / "plain") + " openssl " + arguments);
        EXPECT_EQ(result.exitCode, 0) << result.output;
        return std::string(Trim(result.output));
    }
};

TEST_F(TextCiphersTest, AgreeWithTheOpensslProgram) {
    for (const std::string plain : {"", "abc", "exactly8", "魚が泳ぐ, and more than a block of text"}) {
        SCOPED_TRACE(plain);
        Run("plain = " + Quoted(plain));

        // The same eight bytes serve as key and IV. DES lives in OpenSSL's legacy provider, and
        // naming one provider stops the default from loading by itself, so both are named.
        const std::string desKey = "k3y-8ch!";
        std::string des =
            OpenSsl(plain, "enc -des-cbc -provider legacy -provider default -K " + HexOf(desKey) + " -iv " +
                               HexOf(desKey) + " | od -An -v -tx1 | tr -d ' \\n'");
        for (char& c : des) c = static_cast<char>(toupper(c));
        EXPECT_EQ(Eval<std::string>("Host.DesCrypt.Encrypt(plain, '" + desKey + "')"), des);
        // Encrypt answers in upper-case hex; lowering it first shows that Decrypt takes either
        // case.
        EXPECT_EQ(Eval<std::string>("Host.DesCrypt.Decrypt(string.lower(Host.DesCrypt.Encrypt(plain, '" +
                                    desKey + "')), '" + desKey + "')"),
                  plain);

        for (const std::string aesKey :
             {"0123456789abcdef", "0123456789abcdef01234567", "0123456789abcdef0123456789abcdef"}) {
            const std::string bits = std::to_string(aesKey.size() * 8);
            // An empty text is expected to stay empty, whereas openssl would give a whole block of
            // padding.
            const std::string aes =
                plain.empty() ? ""
                              : OpenSsl(plain, "enc -aes-" + bits + "-ecb -base64 -A -K " + HexOf(aesKey));
            EXPECT_EQ(Eval<std::string>("Host.AesCrypt.Encrypt(plain, '" + aesKey + "')"), aes);
            EXPECT_EQ(Eval<std::string>("Host.AesCrypt.Decrypt(Host.AesCrypt.Encrypt(plain, '" + aesKey +
                                        "'), '" + aesKey + "')"),
                      plain);
        }

        std::string md5 = OpenSsl(plain, "md5 -r | cut -d' ' -f1");
        for (char& c : md5) c = static_cast<char>(toupper(c));
        // The file still holds `plain` from the last OpenSsl call.
        Run("file = " + Quoted(data / "plain"));
        EXPECT_EQ(Eval<std::string>("Host.MD5.MD5String32(plain)"), md5);
        EXPECT_EQ(Eval<std::string>("Host.MD5.MD5String32(plain, false)"), md5);
        EXPECT_EQ(Eval<std::string>("Host.MD5.MD5String16(plain)"), md5.substr(8, 16));
        EXPECT_EQ(Eval<std::string>("Host.MD5.MD5File(file)"), md5);
    }
}

TEST_F(TextCiphersTest, KnownValuesAndLengths) {
    // DES pads "" to one 8-byte block, so 16 hex digits. AES pads 16 bytes to 32, which is 44
    // characters of Base64. An odd last hex digit is ignored, and empty or nil text gives "" even
    // with a key of the wrong length.
    Run(R"(
        local MD5, Des, Aes = Host.MD5, Host.DesCrypt, Host.AesCrypt
        eq(MD5.MD5String32("abc", true), "900150983CD24FB0D6963F7D28E17F72")
        eq(MD5.MD5String16("abc"), "3CD24FB0D6963F7D")
        eq(MD5.MD5String32(""), "D41D8CD98F00B204E9800998ECF8427E")
        eq(#Des.Encrypt("", "12345678"), 16)
        eq(Des.Decrypt(Des.Encrypt("", "12345678"), "12345678"), "")
        eq(Des.Decrypt(Des.Encrypt("odd", "12345678") .. "F", "12345678"), "odd")
        eq(#Aes.Encrypt("sixteen bytes!!!", "0123456789abcdef"), 44)
        eq({Aes.Encrypt("", "short"), Aes.Encrypt(nil, "short"), Aes.Decrypt(nil, "short")}, {"", "", ""})
    )");
}

TEST_F(TextCiphersTest, BadInputIsAnErrorForTheScript) {
    Run(R"(
        local Des, Aes = Host.DesCrypt, Host.AesCrypt
        fails("8 characters", Des.Encrypt, "x", "seven77")
        fails("8 characters", Des.Decrypt, "00", "nine99999")
        fails("no hexadecimal byte", Des.Decrypt, "0G11", "12345678")
        fails("bad padding", Des.Decrypt, Des.Encrypt("secret", "12345678"), "87654321")
        fails("16, 24 or 32", Aes.Encrypt, "x", "short")
        fails("Base64", Aes.Decrypt, "not base64!", "0123456789abcdef")
        fails("bad padding", Aes.Decrypt, Aes.Encrypt("secret", "0123456789abcdef"), "fedcba9876543210")
        fails("nil", Host.MD5.MD5String32, nil)
    )");
    // Unlike a nil text, a missing file raises nothing in the script: the result is "" and the
    // reason goes to the log.
    EXPECT_EQ(Eval<std::string>("Host.MD5.MD5File('" + (data / "missing") + "')"), "");
    EXPECT_THAT(TakeLog(),
                ElementsAre(StartsWith("[error] MD5File error, filePath:" + (data / "missing") + ", msg:")));
}

}  // namespace
}  // namespace corvane
