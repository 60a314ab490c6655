/*
 * Runs the script modules pb, rapidjson, lpeg and ffi inside a script host and checks values,
 * bytes and error texts from Lua. The protocol buffer tests pass through a folder: C++ writes a
 * schema there, protoc turns it into a descriptor set, and those bytes reach Lua as a global
 * string that pb.load must take before pb can encode or decode. protoc is also the second opinion
 * on the wire format, since it writes bytes for pb to read and reads bytes that pb wrote. Many
 * values lie beyond 2^53, where a double would round them.
 */
#include <fstream>
#include <sstream>

#include "script/script_env.h"
#include "support/host_test.h"

namespace corvane {
namespace {

// The schema gathers field kinds that encode differently: varint, zigzag and fixed integers,
// packed and unpacked arrays, maps, a oneof, a nested message and a field with explicit presence.
// Field numbers are part of the tests, since one of them searches for the raw tags of fields 13
// and 14. Node holds a Node, so that a value of it can nest without end.
constexpr std::string_view kProto = R"(
syntax = "proto3";
package game;

enum Suit { SUIT_NONE = 0; HEARTS = 1; SPADES = 2; }

message Card {
    Suit suit = 1;
    int32 rank = 2;
}

message Player {
    message Stats {
        sint64 best = 1;
        fixed64 total = 2;
    }
    string name = 1;
    int64 gold = 2;
    uint64 tokens = 3;
    sint32 delta = 4;
    fixed32 seed = 5;
    sfixed32 offset = 6;
    sfixed64 debt = 7;
    float ratio = 8;
    double exact = 9;
    bool vip = 10;
    bytes blob = 11;
    uint32 level = 12;
    repeated int32 scores = 13;
    repeated sint64 marks = 14 [packed = false];
    repeated Card hand = 15;
    map<string, int32> items = 16;
    map<int64, Card> cards = 17;
    oneof contact {
        string email = 18;
        int64 phone = 19;
    }
    Stats stats = 20;
    optional int32 lives = 21;
    Suit favourite = 22;
}

message Node { Node next = 1; }
)";

// Binary mode keeps the bytes as they are, which descriptor sets and encoded messages need. A file
// that cannot be opened gives an empty string and no error, so a missing output shows up later, in
// the Lua code that uses it.
std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// GoogleTest builds a new fixture for each test, so schemas and outputs written by one test are
// not in the folder of the next.
class ModulesTest : public HostTest {
protected:
    /// Runs protoc, the reference implementation of the format, in `folder`.
    std::string Protoc(const std::string& arguments) {
        // The arguments go through a shell after the cd, so they may name files relative to the
        // folder and redirect with < and >. A failed run is recorded with protoc's output but does
        // not stop the test, and the output is returned either way.
        const CommandResult result = Shell("cd " + schema.path() + " && protoc -I . " + arguments);
        EXPECT_EQ(result.exitCode, 0) << result.output;
        return result.output;
    }

    // The order is fixed: protoc needs the written schema, and pb.load needs the global that holds
    // the compiled set. The chunk leaves pb and descriptor as Lua globals, which later chunks of
    // the same test rely on.
    void LoadSchema() {
        schema.Write("game.proto", kProto);
        Protoc("--descriptor_set_out=game.desc game.proto");
        ScriptEnv::Current()->Globals().Set("descriptor", ReadFile(schema / "game.desc"));
        Run("pb = require('pb'); assert(pb.load(descriptor))");
    }

    // The working folder of protoc, and the place where Lua and C++ exchange files.
    TemporaryFolder schema;
};

// The table is edited between encoding and comparing, because decoding returns a normal form: the
// enum number 2 comes back as the name SPADES, and the empty card at key -1 comes back with its
// default suit and rank. The favourite 5 has no name in Suit and stays a number. The gold value is
// 2^62 + 1, which needs a 64-bit cdata, while 2^40 fits a double and arrives as a plain number.
// Maps are written in an order that does not depend on how the table was built, so equal maps give
// equal bytes.
TEST_F(ModulesTest, ProtocolBuffersRoundTripEveryKindOfField) {
    LoadSchema();
    Run(R"(
        local player = {
            name = "Ann", gold = 4611686018427387905LL, tokens = 18446744073709551615ULL, delta = -7,
            seed = 4294967295, offset = -2147483648, debt = -9007199254740993LL, ratio = 0.5, exact = 1 / 3,
            vip = true, blob = "\0\1\255", level = 3, scores = {1, -2, 300}, marks = {-1, 2^40},
            hand = {{suit = "HEARTS", rank = 12}, {suit = 2, rank = 1}}, items = {sword = 1, shield = 0},
            cards = {[7] = {suit = "SPADES"}, [-1] = {}}, phone = 9007199254740993LL,
            stats = {best = -4611686018427387904LL, total = 12}, lives = 0, favourite = 5,
        }
        local decoded = pb.decode("game.Player", pb.encode(".game.Player", player))
        player.hand[2].suit, player.cards[-1] = "SPADES", {suit = "SUIT_NONE", rank = 0}
        player.cards[7].rank = 0
        eq(decoded, player)
        eq({type(decoded.gold), type(decoded.tokens), type(decoded.marks[2])}, {"cdata", "cdata", "number"})

        -- Fields without presence arrive with their defaults; others only when set.
        eq(pb.decode("game.Player", pb.encode("game.Player", {email = "a@b"})), {
            name = "", gold = 0, tokens = 0, delta = 0, seed = 0, offset = 0, debt = 0, ratio = 0, exact = 0,
            vip = false, blob = "", level = 0, scores = {}, marks = {}, hand = {}, items = {}, cards = {},
            email = "a@b", favourite = "SUIT_NONE",
        })
        eq(pb.encode("game.Player", {items = {b = 2, a = 1, c = 3}}),
           pb.encode("game.Player", {items = {c = 3, a = 1, b = 2}})))");
}

// In proto2 a field that is set is written even when it holds zero, so id = 0 takes two bytes, and
// an empty message decodes without id, without label and without the declared default "none".
// Repeated fields still arrive as empty tables.
TEST_F(ModulesTest, ProtocolBuffersOfTheOlderSyntaxKeepPresence) {
    schema.Write("legacy.proto", R"(
        syntax = "proto2";
        package legacy;
        message Item {
            required int32 id = 1;
            optional string label = 2 [default = "none"];
            repeated int32 packed = 3 [packed = true];
            repeated int32 plain = 4;
            optional group Extra = 5 { optional int32 weight = 6; }
        })");
    Protoc("--descriptor_set_out=legacy.desc legacy.proto");
    ScriptEnv::Current()->Globals().Set("descriptor", ReadFile(schema / "legacy.desc"));
    // A tag is the field number times 8 plus the wire type. So 8 is field 1 as a varint, 26 is
    // field 3 with a length (3 * 8 + 2), and 32 is field 4 as a varint. The group opens with 43 (5
    // * 8 + 3), holds field 6 as 48, and closes with 44 (5 * 8 + 4). Lua reaches the group under
    // its name in lower case.
    Run(R"(
        local pb = require("pb")
        pb.load(descriptor)
        local bytes = pb.encode("legacy.Item", {id = 0, packed = {1, 2}, plain = {3}, extra = {weight = 4}})
        eq(bytes, "\8\0\26\2\1\2\32\3\43\48\4\44")
        eq(pb.decode("legacy.Item", bytes), {id = 0, packed = {1, 2}, plain = {3}, extra = {weight = 4}})
        eq(pb.decode("legacy.Item", ""), {packed = {}, plain = {}}))");
}

TEST_F(ModulesTest, ProtocolBuffersAgreeWithTheReferenceEncoder) {
    LoadSchema();
    schema.Write(
        "player.txt",
        "name: \"Bo\" gold: -5 scores: [1, 2, 3] marks: [4, 5] hand { suit: SPADES rank: 9 } "
        "items { key: \"gem\" value: 2 } email: \"b@c\" stats { best: -1 total: 18446744073709551615 }");
    // protoc reads the message as text from standard input and writes its binary form to standard
    // output.
    Protoc("--encode=game.Player game.proto < player.txt > player.bin");
    ScriptEnv::Current()->Globals().Set("reference", ReadFile(schema / "player.bin"));
    ScriptEnv::Current()->Globals().Set("descriptorFolder", schema.path());
    // The tag 106 is 13 * 8 + 2 and is followed by the length 3; the tag 112 is 14 * 8 + 0 and
    // stands before each mark. Marks are zigzag encoded, which doubles positive values, so 4 and 5
    // appear as 8 and 10. The file must be closed in this chunk, as protoc reads it right after.
    Run(R"(
        local player = {
            name = "Bo", gold = -5, scores = {1, 2, 3}, marks = {4, 5}, hand = {{suit = "SPADES", rank = 9}},
            items = {gem = 2}, email = "b@c", stats = {best = -1, total = 18446744073709551615ULL},
        }
        local bytes = pb.encode("game.Player", player)
        eq(bytes, reference)
        -- Packed: one length-delimited field 13; not packed: field 14 twice as varints.
        assert(bytes:find("\106\3\1\2\3", 1, true) and bytes:find("\112\8\112\10", 1, true))
        eq(pb.decode("game.Player", reference).stats.total, 18446744073709551615ULL)

        local file = io.open(descriptorFolder .. "/ours.bin", "wb")
        file:write(pb.encode("game.Player", {phone = -9007199254740993LL, lives = 0, favourite = "HEARTS"}))
        file:close())");
    // lives is printed although it is 0, because an optional field keeps its presence on the wire.
    EXPECT_EQ(Protoc("--decode=game.Player game.proto < ours.bin"),
              "phone: -9007199254740993\nlives: 0\nfavourite: HEARTS\n");
}

// Bad bytes and misuse fail in different ways: pb.decode returns nil and a message for bytes that
// it cannot read, while wrong names, types and ranges raise errors. A refusal must leave the
// loaded types usable, which the last lines of the chunk check.
TEST_F(ModulesTest, ProtocolBuffersRefuseWhatTheyCannotRead) {
    LoadSchema();
    // The bytes 10, 200 promise a length whose varint is cut off. In 10, 200, 1, 200 the length is
    // complete, 72 + 128 = 200, but one byte follows. Cases that end in a nil argument are wrapped
    // in a function, since unpack would drop the nil and the message would say "no value". The
    // delta 2^31 is one above the largest 32-bit integer. For a float, -1e300 is refused but minus
    // infinity passes, as a float can hold it.
    Run(R"(
        eq({pb.enum("game.Suit", "SPADES"), pb.enum(".game.Suit", 1), pb.enum("game.Suit", "CLUBS"),
            pb.enum("game.Suit", 9)}, {2, "HEARTS", nil, nil})
        local none, message = pb.decode("game.Player", "\10\200")
        eq(none, nil)
        assert(message:find("pb.decode: the bytes are no game.Player", 1, true), message)
        fails("pb.decode: the bytes are no game.Card", function() assert(pb.decode("game.Card", "\10\200\1\200")) end)
        assert(pb.load(descriptor), "loading a set again is harmless")

        local deep = {}
        deep.next = deep
        local cases = {
            {"pb.encode: there is no message type 'game.Nobody'", pb.encode, "game.Nobody", {}},
            {"pb.decode: there is no message type 'game.Suit'", pb.decode, "game.Suit", ""},
            {"pb.enum: there is no enum type 'game.Card'", pb.enum, "game.Card", 1},
            {"pb.load: the bytes are no descriptor set", pb.load, "\255\255"},
            {"game.Player.gold expects a 64-bit integer, got number", pb.encode, "game.Player", {gold = 0.5}},
            {"game.Player.level expects an unsigned 32-bit integer", pb.encode, "game.Player", {level = -1}},
            {"game.Player.delta expects a 32-bit integer", pb.encode, "game.Player", {delta = 2^31}},
            {"game.Player.tokens expects an unsigned 64-bit", pb.encode, "game.Player", {tokens = -1LL}},
            {"game.Player.name expects a string, got number", pb.encode, "game.Player", {name = 1}},
            {"game.Player.vip expects a boolean", pb.encode, "game.Player", {vip = 1}},
            {"game.Player.scores expects a table, got number", pb.encode, "game.Player", {scores = 1}},
            {"game.Player.ItemsEntry.key expects a string", pb.encode, "game.Player", {items = {[1] = 1}}},
            {"game.Suit has no value 'CLUBS'", pb.encode, "game.Card", {suit = "CLUBS"}},
            {"game.Node is nested too deeply", pb.encode, "game.Node", deep},
            {"invalid UTF-8", pb.encode, "game.Player", {name = "\255"}},
            {"pb.encode: game.Player.scores is no array: it has an element 3 but none at 2", pb.encode,
             "game.Player", {scores = {[1] = 1, [3] = 3}}},
            {"game.Player.hand is no array: it has an element 2 but none at 1", pb.encode, "game.Player",
             {hand = {[2] = {}}}},
            {"pb.encode: game.Player.ratio expects a number within the range of a float", pb.encode,
             "game.Player", {ratio = -1e300}},
            {"pb.load expects a string as argument 1, got nil", function() pb.load(nil) end},
            {"pb.encode expects a string as argument 1, got nil", pb.encode, nil, {}},
            {"pb.encode expects a table as argument 2, got no value", pb.encode, "game.Player"},
            {"pb.decode expects a string as argument 2, got nil", function() pb.decode("game.Node", nil) end},
            {"pb.enum expects a string as argument 1, got number", pb.enum, 1, 1},
        }
        for _, case in ipairs(cases) do fails(unpack(case)) end
        eq(pb.decode("game.Player", pb.encode("game.Player", {name = "still loaded"})).name, "still loaded")
        eq(pb.decode("game.Player", pb.encode("game.Player", {ratio = -1/0, scores = {7, label = "x"}})).ratio, -1/0)
        eq(pb.decode("game.Player", pb.encode("game.Player", {scores = {7, label = "x"}})).scores, {7}))");

    // A set that does not fit the loaded ones leaves them alone.
    schema.Write("other.proto", "syntax = \"proto3\"; package game; message Card { int32 other = 1; }");
    // This set declares game.Card a second time with other fields, unlike the repeated load above,
    // which brings the same definitions and is accepted.
    Protoc("--descriptor_set_out=other.desc other.proto");
    ScriptEnv::Current()->Globals().Set("other", ReadFile(schema / "other.desc"));
    Run(R"(
        fails("pb.load:", pb.load, other)
        eq(pb.decode("game.Card", pb.encode("game.Card", {rank = 2})).rank, 2))");
}

// Encoding a decoded value must give the same text, so the decoded tables remember their key order
// and whether an empty one was an array or an object. A removed key leaves the order and a new one
// goes to the end. A plain Lua table has no such memory: its keys come out sorted and an empty one
// becomes an object. The integer 9007199254740993 is 2^53 + 1, the first that a double cannot
// hold.
TEST_F(ModulesTest, JsonKeepsKeyOrderNullAndRefusesBadText) {
    Run(R"(
        local json = require("rapidjson")
        local text = '{"zeta":1,"alpha":[1,2.5,"x",null,true],"mid":{"b":{},"a":[]},"big":9007199254740993}'
        local value = json.decode(text)
        eq({value.alpha[4] == json.null, value.big, #value.mid.a}, {true, 9007199254740993LL, 0})
        eq(json.encode(value), text)
        value.added, value.zeta = 2, nil
        eq(json.encode(value), '{"alpha":[1,2.5,"x",null,true],"mid":{"b":{},"a":[]},"big":9007199254740993,"added":2}')
        eq(json.encode({b = 1, a = {}}), '{"a":{},"b":1}')

        for _, bad in ipairs({"{", '{"a" 1}', "[1,]", string.rep("[", 100000)}) do
            local none, message = json.decode(bad)
            assert(none == nil and type(message) == "string", bad:sub(1, 10))
        end
        local loop = {}
        loop.self = loop
        fails("nested too deeply", json.encode, loop))");
}

// Integers up to 2^63 - 1 decode as signed and those from 2^63 to 2^64 - 1 as unsigned. One more,
// 18446744073709551616, fits neither and becomes the double 2^64.
TEST_F(ModulesTest, JsonKeepsEverySixtyFourBitIntegerAndNamesItsErrors) {
    Run(R"lua(
        local json, ffi = require("rapidjson"), require("ffi")
        local text = "[9223372036854775807,9223372036854775808,18446744073709551615,-9223372036854775808]"
        local value = json.decode(text)
        eq(value, {9223372036854775807LL, 9223372036854775808ULL, 18446744073709551615ULL, -9223372036854775808LL})
        eq(json.encode(value), text)
        eq(json.decode("18446744073709551615"), 18446744073709551615ULL)
        eq(json.encode({ffi.new("uint64_t", 18446744073709551615ULL), 5ULL, -5LL}), "[18446744073709551615,5,-5]")
        eq(json.decode("18446744073709551616"), 2^64)
        -- Keys that are not exactly 1 to the length make an object, which keeps every element.
        eq(json.encode({[1] = 1, [3] = 3}), '{"1":1,"3":3}')

        local cases = {
            {"rapidjson.decode expects a string, got nil", function() json.decode(nil) end},
            {"rapidjson.decode expects a string, got number", json.decode, 5},
            {"rapidjson.encode: JSON has no form for NaN or infinity", json.encode, {0/0}},
            {"rapidjson.encode: JSON has no form for NaN or infinity", json.encode, {a = -1/0}},
            {"rapidjson.encode: JSON has no form for a function", json.encode, {print}},
        }
        for _, case in ipairs(cases) do fails(unpack(case)) end)lua");
}

// The final "* -1" in the grammar demands the end of the text. Without it "12,,3" would match its
// first number and return {12} in place of nil. The buffer has four bytes though three are given,
// and index 2 is its third element, as ffi arrays count from 0.
TEST_F(ModulesTest, LpegAndFfiWork) {
    Run(R"(
        local lpeg = require("lpeg")
        local number = lpeg.C(lpeg.R("09") ^ 1) / tonumber
        local list = lpeg.Ct(number * ("," * number) ^ 0) * -1
        eq(list:match("12,3,456"), {12, 3, 456})
        eq(list:match("12,,3"), nil)

        local ffi = require("ffi")
        ffi.cdef("size_t strlen(const char *);")
        local buffer = ffi.new("uint8_t[4]", {1, 2, 3})
        eq({tonumber(ffi.C.strlen("corvane")), buffer[2], ffi.sizeof(buffer)}, {7, 3, 4})
        assert(rawequal(ffi, require("ffi"))))");
}

}  // namespace
}  // namespace corvane
