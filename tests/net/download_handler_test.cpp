/*
 * Checks Host.HttpDownloadHandler, which hands a response to a script function piece by piece,
 * against a loopback server. The script helper `follow` starts a request whose function records
 * its events and gives a fixed answer; a test then runs frames until request.isDone and reads the
 * events, the handler's totals and the request's error.
 */
#include "net/loopback_http_server.h"
#include "support/host_test.h"

namespace corvane {
namespace {

using Response = LoopbackHttpServer::Response;

class DownloadHandlerTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // The letters repeat every 26 bytes, out of step with the 512-byte buffer, so lost or
        // swapped pieces would show in the comparison of the whole body.
        for (int i = 0; i < 5000; ++i) body += static_cast<char>('a' + i % 26);
        server.emplace([this](const LoopbackHttpServer::Request& request) {
            return Response{.body = body, .sendLength = request.target != "/unsized"};
        });
        // An event is stored as its name, the buffer size, the byte count and the announced
        // length. `answer` is returned for each event alike, and `keep` decides whether the
        // handler stores the body.
        Run("url, events = '" + server->Url() + R"(', {}
            function follow(path, keep, answer)
                local handler = Host.HttpDownloadHandler(function(event, bytes, count, length)
                    events[#events + 1] = {event, #bytes, count, length}
                    return answer
                end, keep)
                local request = Host.WebRequest.Get(url .. path)
                request.downloadHandler = handler
                request:SendWebRequest()
                return request, handler
            end)");
    }

    void TearDown() override {
        // The game goes first, so a transfer that a test left open is dropped while its server
        // still exists.
        HostTest::TearDown();
        server.reset();
    }

    // Declared before the server, and so destroyed after it, because the server's handler reads
    // it.
    std::string body;
    std::optional<LoopbackHttpServer> server;
};

TEST_F(DownloadHandlerTest, ReportsTheLengthEachPieceAndTheEnd) {
    Run(R"(request, handler = follow("", true, true))");
    RunUntil("request.isDone");
    // 5000 bytes need at least ten pieces, as nine full buffers hold 4608. The third value is how
    // much of the buffer is valid, so the sum of these must give the body length.
    Run(R"(
        eq(events[1], {"recv_length", 0, 5000, 5000})
        eq(events[#events], {"complete", 5000, 5000, 5000})
        local sum = 0
        for i = 2, #events - 1 do
            -- The whole receive buffer comes each time; the piece is its first n bytes.
            eq({events[i][1], events[i][2], events[i][3] <= 512, events[i][4]}, {"tran", 512, true, 5000})
            sum = sum + events[i][3]
        end
        eq({sum, handler.TotoalReceive, #handler.data, request.responseCode, request.error}, {5000, 5000, 5000, 200, ""})
        handler.Tag = "mine"
        eq(handler.Tag, "mine")
    )");
    EXPECT_EQ(Eval<std::string>("handler.data"), body);
}

TEST_F(DownloadHandlerTest, AnAnswerOtherThanTrueStopsTheTransfer) {
    // The function returns nil for recv_length too, and yet a piece follows. It is the answer to a
    // piece that stops the transfer, here after the first 512 bytes.
    Run(R"(request, handler = follow("", true, nil))");
    RunUntil("request.isDone");
    Frames(5);
    Run(R"(
        eq(events, {{"recv_length", 0, 5000, 5000}, {"tran", 512, 512, 5000}})
        eq({handler.TotoalReceive, request.error}, {512, "Request aborted"})
    )");
}

TEST_F(DownloadHandlerTest, KeepsNothingWhenToldAndCountsAnyway) {
    // Without a length from the server there is no recv_length event, and the length reads 0 in
    // the others. With keep off, "complete" also counts 0 bytes and data stays empty, while
    // TotoalReceive still reaches 5000.
    Run(R"(request, handler = follow("unsized", false, true))");
    RunUntil("request.isDone");
    Run(R"(
        eq(events[1][1], "tran")
        eq(events[1][4], 0)
        eq(events[#events], {"complete", 0, 0, 0})
        eq({handler.TotoalReceive, handler.data}, {5000, ""})
    )");
}

// An error that the handler's function raises ends the request as a failure with that error's message,
// whichever event it came on, and nothing more reaches the function.
TEST_F(DownloadHandlerTest, AHandlerErrorEndsTheRequestAsAFailure) {
    for (const char* event : {"recv_length", "tran", "complete"}) {
        SCOPED_TRACE(event);
        // For "tran" the error waits for the third event, that is the second piece after
        // recv_length, so the transfer fails when a piece has already been accepted.
        Run(std::string("raiseOn = '") + event + R"('
            heard = {}
            request = Host.WebRequest.Get(url)
            request.downloadHandler = Host.HttpDownloadHandler(function(event)
                heard[#heard + 1] = event
                if event == raiseOn and (event ~= "tran" or #heard == 3) then error("bad " .. event) end
                return true
            end)
            request:SendWebRequest())");
        RunUntil("request.isDone");
        // Extra frames give a stray event the time to show up in `heard`.
        Frames(5);
        Run(R"(
            assert(request.error:match("bad " .. raiseOn), request.error)
            eq(heard[#heard], raiseOn)
            if raiseOn == "tran" then eq(#heard, 3) end
        )");
        EXPECT_THAT(TakeLog(), ElementsAre(HasSubstr(std::string("bad ") + event)));
    }
}

TEST_F(DownloadHandlerTest, QuittingWithATransferInFlightDoesNotWait) {
    // The server sends one of the two bytes and then holds the connection. It is a new server, so
    // `url` has to be set again.
    server.emplace(
        [](const LoopbackHttpServer::Request&) { return Response{.body = "xx", .stallAfter = 1}; });
    Run("url = '" + server->Url() + "'; request = follow('', true, true)");
    while (server->Requests().empty()) Frames();
    // Starting a new game ends the old one while its request hangs. The frames before made sure
    // that the server had really got the request.
    StartGame();
}

}  // namespace
}  // namespace corvane
