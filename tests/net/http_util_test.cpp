/*
 * Checks Host.HttpUtil against a loopback server: single requests, downloads that resume a file,
 * and a retry that goes round a list of addresses. RequestInfo and DownloadFile block, so their
 * events are complete when the call returns; the Async functions and the retry report in later
 * frames, which the tests wait for with RunUntil or WaitForRequests. Serve comes before a script
 * uses `url`. `note` joins the callback's arguments with spaces, so an empty text leaves two
 * spaces or one at the end.
 */
#include <chrono>

#include <future>
#include <map>
#include <thread>

#include "base/files.h"
#include "host/lua_env_util.h"
#include "net/loopback_http_server.h"
#include "support/child_process.h"
#include "support/host_test.h"

namespace corvane {
namespace {

using Response = LoopbackHttpServer::Response;

class HttpUtilTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        Run(R"(
            Http, data = Host.HttpUtil, Host.Application.persistentDataPath
            events, note = recorder())");
    }

    void TearDown() override {
        // The game ends before the server, so requests still in flight lose their client first.
        HostTest::TearDown();
        server.reset();
    }

    /// Serves with `handler` from now on; its address is the script's `url`.
    void Serve(LoopbackHttpServer::Handler handler) {
        // The handler runs on the server's threads and stays until TearDown or the next Serve.
        // What it captures by reference must last as long as a request can still arrive.
        server.emplace(std::move(handler));
        Run("url = '" + server->Url() + "'");
    }

    /// Runs frames until the server has seen `count` requests.
    void WaitForRequests(size_t count) {
        // The deadline turns a request that never comes into a failure instead of a hang. More
        // requests than asked for pass here, so a test that needs an exact number has to check it
        // itself.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (server->Requests().size() < count && std::chrono::steady_clock::now() < deadline) Frames();
        EXPECT_GE(server->Requests().size(), count);
    }

    std::optional<LoopbackHttpServer> server;
};

TEST_F(HttpUtilTest, StatusesDecideTheEvent) {
    Serve([](const LoopbackHttpServer::Request& request) {
        // The path is the status to answer with: "/404" without its slash gives 404.
        return Response{.status = std::stoi(request.target.substr(1)), .body = "body"};
    });
    // 201 and 206 count neither as success nor as failure: the callback is not called, and the
    // missing event reads as an empty string. The 204 answer comes without a body, hence "fail "
    // with nothing after it.
    const std::pair<int, const char*> cases[] = {
        {200, "succ body"}, {204, "fail "},     {404, "fail body"}, {500, "fail body"},
        {503, "fail body"}, {418, "fail body"}, {201, ""},          {206, ""},
    };
    for (const auto& [status, expected] : cases) {
        SCOPED_TRACE(status);
        Run("events, note = recorder(); Http.RequestInfo(url .. '" + std::to_string(status) +
            "', note, nil)");
        EXPECT_EQ(Eval<std::string>("events[1] or ''"), expected);
    }
    // IsErrorCode is narrower than what fails a request: it says false for 503, although the
    // request above failed with it.
    Run(R"(
        eq({Http.IsErrorCode(204), Http.IsErrorCode(505), Http.IsErrorCode(503), Http.IsErrorCode(200)},
           {true, true, false, false}))");
}

TEST_F(HttpUtilTest, BodiesCrossAsAscii) {
    Serve([](const LoopbackHttpServer::Request& request) {
        if (request.target == "/bom") return Response{.body = "\xEF\xBB\xBF魚 ok"};
        // The length is given because the last byte is zero and would otherwise be cut from the
        // literal.
        if (request.target == "/utf16") return Response{.body = std::string("\xFF\xFE\x2D\x4E\x41\0", 6)};
        return Response{.body = "魚 " + request.body};
    });
    // A character outside ASCII in the request becomes one question mark, but in the answer each
    // of its three UTF-8 bytes becomes one. A byte order mark changes that: the body is then
    // decoded by the encoding it names, and the bytes 2D 4E 41 00 read as two UTF-16 characters.
    // The body is sent only for exactly "POST"; "post" goes out as written, without it.
    Run(R"(
        Http.RequestInfo(url, note, "fish 魚", "POST")
        Http.RequestInfo(url, note, "ignored", "GET")
        Http.RequestInfo(url, note, "ignored", "post")
        Http.RequestInfo(url .. "bom", note, nil)
        Http.RequestInfo(url .. "utf16", note, nil, "GET", 8000, "text/plain")
        eq(events, {"succ ??? fish ?", "succ ??? ", "succ ??? ", "succ 魚 ok", "succ 中A"})
    )");
    const auto requests = server->Requests();
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_EQ(requests[0].body, "fish ?");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[1].Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[2].method, "post");
    EXPECT_EQ(requests[2].body, "");
    EXPECT_EQ(requests[4].Header("Content-Type"), "text/plain");
}

TEST_F(HttpUtilTest, FailuresTimeoutsAndWhatIsNeverSpoken) {
    // The paths cover a body that does not come, a redirect within the server and one that leads
    // to a local file.
    Serve([](const LoopbackHttpServer::Request& request) {
        if (request.target == "/stall") return Response{.body = "never", .stallAfter = 0};
        if (request.target == "/to-file")
            return Response{.status = 302, .headers = {"Location: file:///etc/passwd"}};
        if (request.target == "/moved") return Response{.status = 302, .headers = {"Location: /final"}};
        return Response{.body = request.target};
    });
    // Events 3 to 7 must be plain failures: a file address, a redirect to one, a line break in the
    // method, one in the content type, and a port where nothing listens. The redirect to /final is
    // followed without the script noticing.
    Run(R"(
        Http.RequestInfo(url .. "stall", note, nil, "GET", 300)
        Http.RequestInfo(url .. "moved", note, nil)
        Http.RequestInfo("file:///etc/passwd", note, nil)
        Http.RequestInfo(url .. "to-file", note, nil)
        Http.RequestInfo(url, note, nil, "GET\r\nX-Injected: 1")
        Http.RequestInfo(url, note, nil, "GET", 8000, "text/plain\r\nX-Injected: 1")
        Http.RequestInfo("http://127.0.0.1:1/", note, nil)
        eq({events[1], events[2]}, {"timeout ", "succ /final"})
        for i = 3, 7 do assert(events[i]:match("^fail .+"), events[i]) end
    )");
    // The two calls with a line break must not have reached the server with an extra header.
    for (const auto& request : server->Requests()) EXPECT_EQ(request.Header("X-Injected"), "");
}

TEST_F(HttpUtilTest, CertificatesAreVerified) {
    // The certificate names the right address and is valid for a day, so what remains to refuse is
    // that it is self-signed.
    const CommandResult made =
        Shell("cd " + data.path() +
              " && openssl req -x509 -newkey rsa:2048 -nodes -keyout key.pem -out cert.pem "
              "-days 1 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1");
    ASSERT_EQ(made.exitCode, 0) << made.output;
    // A free port: the server is handed the one that a throwaway listener got.
    const std::string port = [] {
        const LoopbackHttpServer probe([](const LoopbackHttpServer::Request&) { return Response{}; });
        const std::string url = probe.Url();
        // Cuts the digits from between the last colon and the closing slash. With the colon at
        // index 16 of 22 characters, 22 - 16 - 2 leaves four digits. The probe ends with this
        // function, which frees the port for the real server.
        return url.substr(url.rfind(':') + 1, url.size() - url.rfind(':') - 2);
    }();
    ChildProcess server({"/usr/bin/openssl", "s_server", "-accept", "127.0.0.1:" + port, "-cert",
                         data / "cert.pem", "-key", data / "key.pem", "-www", "-quiet"});
    const std::string url = "https://127.0.0.1:" + port + "/";
    // The server needs a moment to listen, so it is asked up to 100 times with 50 ms between. The
    // -k option skips the certificate check, as only an answer matters here.
    for (int tries = 0; Shell("curl -skf -o /dev/null " + url).exitCode != 0 && tries < 100; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Keeps a server that did not start apart from a certificate that was refused.
    ASSERT_EQ(Shell("curl -skf -o /dev/null " + url).exitCode, 0) << "the TLS server does not answer";
    Run("Http.RequestInfo('" + url + "', note, nil)");
    Run(R"(assert(events[1]:match("^fail .*[Cc]ertificate"), events[1]))");
}

TEST_F(HttpUtilTest, ACallbackThatFailsHearsOfItOnce) {
    Serve([](const LoopbackHttpServer::Request&) { return Response{.body = "ok"}; });
    // An error raised on "succ" is reported to the same function as "fail" with the message. If
    // that call raises as well, the error reaches the caller of RequestInfo, which the last line
    // checks. Only the first line of the text is noted, as an error message can run over several.
    Run(R"(
        Http.RequestInfo(url, function(event, text)
            note(event, text:match("^[^\n]*"))
            if event == "succ" then error("boom") end
        end, nil)
        eq(events[1], "succ ok")
        assert(events[2]:match("^fail .*boom"), events[2])
        eq(#events, 2)
        fails("again", Http.RequestInfo, url, function() error("again") end, nil)
    )");
    // The second function raised twice but is logged once, since its second error went to the
    // caller instead.
    EXPECT_THAT(TakeLog(), ElementsAre(HasSubstr("boom"), HasSubstr("again")));
}

TEST_F(HttpUtilTest, AsyncRequestsReportOnTheMainThread) {
    Serve([](const LoopbackHttpServer::Request& request) { return Response{.body = request.target}; });
    // The list is still empty at the end of the chunk, because results are delivered between
    // scripts and not during one.
    Run(R"(
        Http.AsyncRequestInfo(url .. "a", note, nil)
        Http.AsyncRequestInfoLua(url .. "b", note, nil)
        Http.AsyncRequestInfo(url .. "c", nil, nil)
        eq(events, {})
    )");
    RunUntil("#events == 2");
    // The two requests may finish in either order, so the events are sorted before they are
    // compared.
    Run(R"(table.sort(events); eq(events, {"succ /a", "succ /b"}))");
    // The request without a callback is made all the same.
    WaitForRequests(3);
}

TEST_F(HttpUtilTest, RetryGoesRoundTheListAndReportsTheFirstSuccess) {
    Serve([](const LoopbackHttpServer::Request& request) {
        return Response{.status = request.target == "/good" ? 200 : 500, .body = request.target};
    });
    // An empty or missing list is reported through the callback in a later frame, while an
    // interval of 0 raises at once.
    Run(R"(
        eq(Http.RepeatRequestInfoUntilSucc({}, 10, 0, note), "")
        eq(Http.RepeatRequestInfoUntilSucc(nil, 10, 0, note), "")
        fails("must be positive", Http.RepeatRequestInfoUntilSucc, {url}, 0, 0, note)
    )");
    Frames(2);
    Run(R"(eq(events, {"fail urls invalid", "fail urls invalid"}))");

    // One try every 250 ms within 1400 ms leaves room for more than four, so the list of three is
    // passed and begun again: /a, /b, /c, /a. The failures on the way are reported, and
    // "allTimeout" comes last.
    Run(R"(events, note = recorder(); Http.RepeatRequestInfoUntilSucc({url .. "a", url .. "b", url .. "c"}, 250, 0, note, 8000, 1400))");
    RunUntil("events[#events] == 'allTimeout '");
    const auto requests = server->Requests();
    ASSERT_GE(requests.size(), 4u);
    EXPECT_EQ(requests[0].target + requests[1].target + requests[2].target + requests[3].target, "/a/b/c/a");
    Run(R"(
        for i = 1, #events - 1 do assert(events[i]:match("^fail /[abc]$"), events[i]) end
        count = #events
    )");

    Run(R"(events, note = recorder(); Http.RepeatRequestInfoUntilSucc({url .. "good"}, 20, 0, note, 8000, 400))");
    RunUntil("#events > 0");
    // The interval is 20 ms, so a retry that went on after its success would add events during
    // these frames.
    Frames(40);
    Run(R"(eq(events, {"succ /good"}))");
}

TEST_F(HttpUtilTest, RetryKeepsThreeInFlightAndDropsWhatComesAfterTheEnd) {
    Serve([](const LoopbackHttpServer::Request& request) {
        if (request.target == "/slow") return Response{.body = "late", .stallAfter = 0};
        return Response{.body = "x"};
    });
    // No request is answered, and each would take 700 ms to time out. The whole retry ends after
    // 400 ms, a span in which a 20 ms interval would start about twenty requests if three in
    // flight were not the limit.
    Run(R"(Http.RepeatRequestInfoUntilSucc({url .. "slow"}, 20, 0, note, 700, 400))");
    RunUntil("#events > 0");
    Run(R"(eq(events, {"allTimeout "}))");
    WaitForRequests(3);
    Frames(10);
    // An exact count, after ten more frames, because WaitForRequests lets a fourth request pass.
    EXPECT_EQ(server->Requests().size(), 3u);
    // The stalled requests time out later, but the retry has ended.
    Frames(60);
    Run(R"(eq(events, {"allTimeout "}))");
}

class DownloadTest : public HttpUtilTest {
protected:
    void SetUp() override {
        HttpUtilTest::SetUp();
        // Neighbouring bytes differ and the pattern repeats after 26, so a resume that is a few
        // bytes off breaks the comparison.
        for (int i = 0; i < 200000; ++i) content += static_cast<char>('a' + i * 7 % 26);
        Run("file = data .. '/dl/file.bin'");
    }

    std::string File() {
        return IsRegularFile(data / "dl/file.bin") ? ReadFile(data / "dl/file.bin") : "<none>";
    }

    std::string content;
};

TEST_F(DownloadTest, FetchesAndResumesByteForByte) {
    // The server's handler reads this by reference, so a case can switch range support without a
    // new server.
    bool honour = true;
    Serve([&](const LoopbackHttpServer::Request& request) {
        return LoopbackHttpServer::File(content, request, honour);
    });
    struct Case {
        const char* what;
        bool honour;
        std::string before;  ///< The file before, or "<none>".
        // The position the script claims to have reached, which need not match the file's real
        // length.
        int64_t downloadPos;
        const char* range;
        // The bytes in this response, not the size of the file: 200000 less the start of the range
        // if the server honours it.
        size_t total;
    };
    // The request starts at the smaller of position and file length: 500 bytes with a position of
    // 1000 ask from 500 and leave 199500. A longer file is cut back to the position, which drops
    // "garbage". If the server sends the whole body in spite of the range, the file is written
    // from its start again and the total is 200000.
    const Case cases[] = {
        {"first", true, "<none>", 0, "bytes=0-", 200000},
        {"first, a position but no file", true, "<none>", 1000, "bytes=0-", 200000},
        {"resumed", true, content.substr(0, 1000), 1000, "bytes=1000-", 199000},
        {"resumed, the server ignores ranges", false, content.substr(0, 1000), 1000, "bytes=1000-", 200000},
        {"the file is shorter than the position", true, content.substr(0, 500), 1000, "bytes=500-", 199500},
        {"the file runs on past the position", true, content.substr(0, 1000) + "garbage", 1000, "bytes=1000-",
         199000},
        {"a position of 0 replaces the file", true, "old", 0, "bytes=0-", 200000},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        honour = test.honour;
        if (test.before != "<none>") WriteData("dl/file.bin", test.before);
        // The index that the next request will have, since the server's list grows over all the
        // cases.
        const size_t asked = server->Requests().size();
        // The wrapper leaves the speed out, because it differs from run to run.
        Run("events, note = recorder(); Http.DownloadFile(url, file, " + std::to_string(test.downloadPos) +
            ", function(event, tip, now, total, speed) note(event, tip, tostring(now), tostring(total)) "
            "end)");
        EXPECT_EQ(server->Requests().at(asked).Header("Range"), test.range);
        EXPECT_EQ(server->Requests().at(asked).Header("Cache-Control"), "no-cache, no-store");
        EXPECT_TRUE(File() == content);
        const auto events = Eval<std::vector<std::string>>("events");
        ASSERT_GE(events.size(), 2u);
        const std::string total = std::to_string(test.total);
        EXPECT_EQ(events[events.size() - 2], "trans  " + total + " " + total);
        EXPECT_EQ(events.back(), "succ  " + total + " " + total);
        ASSERT_EQ(ParentPath(data / "dl/x"), data / "dl");
        Shell("rm -f " + (data / "dl/file.bin"));
    }
}

TEST_F(DownloadTest, RefusalsLeaveTheFileAsItWas) {
    Serve([&](const LoopbackHttpServer::Request& request) {
        if (request.target == "/elsewhere") {
            // The answer claims to start at byte 5, although the download asks for byte 7, the
            // length of "partial".
            return Response{.status = 206, .body = "zzz", .headers = {"Content-Range: bytes 5-7/8"}};
        }
        return Response{.status = std::stoi(request.target.substr(1)), .body = "oops"};
    });
    WriteData("dl/file.bin", "partial");
    // Four downloads give three events, because 201 is passed over in silence. 404 is told as
    // "fail" with its status, while 503 and the wrong start byte come as "error". Writing the zzz
    // body at the requested place would have damaged the file, so it must stay untouched.
    Run(R"(
        for _, path in ipairs({"404", "201", "503", "elsewhere"}) do Http.DownloadFile(url .. path, file, 7, note) end
        eq(events[1], "fail 网络错误 状态码:404 0 0 0")
        eq(#events, 3)
        assert(events[2]:match("^error .*503"), events[2])
        assert(events[3]:match("^error .*byte 5"), events[3])
    )");
    EXPECT_EQ(File(), "partial");
}

TEST_F(DownloadTest, ACutOffTransferResumesToTheSameBytes) {
    bool cut = true;
    Serve([&](const LoopbackHttpServer::Request& request) {
        Response response = LoopbackHttpServer::File(content, request);
        // The head still announces the full length, so the client can tell that the body broke
        // off.
        if (cut) response.cutAfter = 70000;
        return response;
    });
    Run(R"(Http.DownloadFile(url, file, 0, note))");
    Run(R"(assert(events[#events]:match("^unknowError .+ 0 0 0$"), events[#events]))");
    // The 70000 bytes that arrived stay in the file although the event reports 0. The script has
    // to take the position for the next try from the file itself; the rest is then 200000 - 70000
    // = 130000.
    const size_t kept = File().size();
    EXPECT_EQ(kept, 70000u);
    cut = false;
    Run("events, note = recorder(); Http.DownloadFile(url, file, " + std::to_string(kept) + ", note)");
    Run(R"(assert(events[#events]:match("^succ  130000 130000"), events[#events]))");
    EXPECT_TRUE(File() == content);
}

TEST_F(DownloadTest, BodiesWithoutLengthOrEmptyStillSucceed) {
    Serve([&](const LoopbackHttpServer::Request& request) {
        if (request.target == "/empty") return Response{.body = ""};
        return Response{.body = "streamed", .sendLength = false};
    });
    // An unknown length is reported as a total of 0, and the end of the connection ends the body.
    // An empty body brings no "trans" event at all, but it does replace the "streamed" that was
    // there.
    Run(R"(
        Http.DownloadFile(url .. "unknown", file, 0, note)
        eq(events[#events], "succ  8 0 0")
        eq(events[#events - 1], "trans  8 0 0")
        events, note = recorder()
        Http.DownloadFile(url .. "empty", file, 0, note)
        eq(events, {"succ  0 0 0"})
    )");
    EXPECT_EQ(File(), "");
}

// A head whose length cannot be read, or that declares two, leaves the end of the body unknown: every
// client fails the response, though the server then sends a body and hangs up. Equal lengths are one.
TEST_F(DownloadTest, AHeadWithoutOneLengthFailsEveryClient) {
    const std::map<std::string, std::vector<std::string>> heads = {
        {"/huge", {"Content-Length: 99999999999999999999999"}},
        {"/negative", {"Content-Length: -10240"}},
        {"/empty", {"Content-Length:"}},
        {"/two", {"Content-Length: 10", "Content-Length: 10240"}},
        {"/list", {"Content-Length: 10240, 10"}},
        {"/same", {"Content-Length: 10240", "Content-Length: 10240, 10240"}},
    };
    Serve([&](const LoopbackHttpServer::Request& request) {
        // sendLength is off so that the server adds no Content-Length of its own to those under
        // test.
        return Response{
            .body = content.substr(0, 10240), .headers = heads.at(request.target), .sendLength = false};
    });
    WriteData("dl/file.bin", "what was there");
    for (const auto& [path, head] : heads) {
        SCOPED_TRACE(path);
        const bool good = path == "/same";
        // `url` already ends with a slash, so the path is handed over without its own.
        Run("path = '" + path.substr(1) + "'" + R"(
            events, note = recorder()
            Http.DownloadFile(url .. path, file, 0, note)
            Http.RequestInfo(url .. path, note, nil)
            request = Host.WebRequest.Get(url .. path)
            request:SendWebRequest())");
        RunUntil("request.isDone");
        if (good) {
            // The last event is "succ " and the whole body, so its length must be 5 + 10240.
            Run(R"(
                eq(events[#events - 1], "succ  10240 10240 0")
                eq(#events[#events], #"succ " + 10240)
                eq({request.error, request.downloadedBytes}, {"", 10240}))");
            // The good download replaced the file. The map is sorted, so "/two" still follows
            // "/same" and expects the old content.
            WriteData("dl/file.bin", "what was there");
        } else {
            // The hyphen is escaped because it is a repetition sign in Lua patterns.
            Run(R"(
                eq(#events, 2)
                assert(events[1]:match("^error .*Content%-Length.* 0 0 0$"), events[1])
                assert(events[2]:match("^fail .*Content%-Length"), events[2])
                assert(request.error:match("Content%-Length"), request.error))");
            EXPECT_EQ(File(), "what was there");
        }
    }
}

TEST_F(DownloadTest, StallsTimeOutAndCallbackErrorsEndTheTransfer) {
    Serve([&](const LoopbackHttpServer::Request& request) {
        Response response = LoopbackHttpServer::File(content, request);
        if (request.target == "/stall") response.stallAfter = 1000;
        return response;
    });
    // The first 1000 bytes arrive before the stall, yet the time-out reports zeros. An error
    // raised on the first "trans" stops the transfer at once: one more event carries the message
    // with the bytes so far and the total, and then nothing follows.
    Run(R"(
        Http.DownloadFile(url .. "stall", file, 0, note, 300)
        assert(events[#events]:match("^timeout .+ 0 0 0$"), events[#events])
        events, note = recorder()
        Http.DownloadFile(url, file, 0, function(event, tip, now, total)
            note(event, tip:match("^[^\n]*"), now, total)
            if event == "trans" then error("enough") end
        end)
        eq(#events, 2)
        assert(events[2]:match("^error .*enough %d+ 200000$"), events[2])
    )");
}

// The time-out bounds each wait, never the whole exchange: a head that comes late but in time, and a
// body that pauses between its bytes, each for less than the time-out, however long it all takes.
TEST_F(DownloadTest, TimeOutsBoundEachWaitNotTheWholeExchange) {
    Serve([&](const LoopbackHttpServer::Request& request) {
        if (request.target == "/silent") return Response{.body = "late", .headDelayMs = 3000};
        // The head takes 1200 ms, then come 1200 ms before the first byte and 1200 ms after the
        // third: 3600 ms in all against a time-out of 2000, but no single wait exceeds it. The
        // pause after three bytes also splits the download into "trans 3" and "trans 6". The
        // silent head of 3000 ms is a single wait longer than its 1000.
        return Response{.body = "abcdef", .headDelayMs = 1200, .pauses = {{0, 1200}, {3, 1200}}};
    });
    Run(R"(
        Http.RequestInfo(url .. "slow", note, nil, "GET", 2000)
        Http.DownloadFile(url .. "slow", file, 0, function(event, tip, now) note(event, now) end, 2000)
        Http.RequestInfo(url .. "silent", note, nil, "GET", 1000)
        Http.DownloadFile(url .. "silent", file, 0, function(event, tip, now) note(event, now) end, 1000)
        eq(events, {"succ abcdef", "trans 3", "trans 6", "succ 6", "timeout ", "timeout 0"})
    )");
    EXPECT_EQ(File(), "abcdef");
}

// An error that the callback raises on an error status is told to it once more as "error"; only an error
// raised there reaches the caller. A path that no file can have is told the same way, and asks nothing.
TEST_F(DownloadTest, FailuresBeforeTheCopyReachTheCallback) {
    Serve([](const LoopbackHttpServer::Request&) { return Response{.status = 404, .body = "gone"}; });
    // `raising` without an argument raises on each event, so there the "error" call fails too and
    // its error reaches the caller. The zero byte makes the file name impossible.
    Run(R"(
        local function raising(on)
            return function(event, tip, ...)
                note(event, tip:match("^[^\n]*"), ...)
                if event == on or not on then error("boom on " .. event) end
            end
        end
        Http.DownloadFile(url, file, 0, raising("fail"))
        eq(events[1], "fail 网络错误 状态码:404 0 0 0")
        assert(events[2]:match("^error .*boom on fail 0 0 0$"), events[2])
        eq(#events, 2)
        events, note = recorder()
        fails("boom on error", Http.DownloadFile, url, file, 0, raising())
        eq(#events, 2)

        events, note = recorder()
        Http.DownloadFile(url, file .. "\0.bin", 0, note)
        eq(#events, 1)
        assert(events[1]:match("^error .+ 0 0 0$"), events[1])
        Http.AsyncDownloadFile(url, file .. "\0.bin", 0, note)
    )");
    RunUntil("#events == 2");
    Run(R"(assert(events[2]:match("^error .+ 0 0 0$"), events[2]))");
    // The two requests are those of the raising callbacks; the downloads to the impossible path
    // sent none.
    EXPECT_EQ(server->Requests().size(), 2u);
    EXPECT_EQ(File(), "<none>");
}

TEST_F(DownloadTest, AsyncDownloadsDeliverInOrderAndQuittingDoesNotWait) {
    Serve([&](const LoopbackHttpServer::Request& request) {
        Response response = LoopbackHttpServer::File(content, request);
        if (request.target == "/stall") response.stallAfter = 1000;
        return response;
    });
    // Turning the count into a string and dropping the speed gives events that can be compared
    // exactly.
    Run(R"(Http.AsyncDownloadFile(url, file, 0, function(event, tip, now, total, speed) note(event, tostring(now)) end))");
    RunUntil("events[#events] and events[#events]:match('^succ')");
    // The raw string needs its own delimiter, because the pattern in it contains a closing bracket
    // followed by a quote.
    Run(R"lua(
        local last = 0
        for i = 1, #events - 1 do
            local now = tonumber(events[i]:match("^trans (%d+)"))
            assert(now and now > last, events[i])
            last = now
        end
        eq(events[#events], "succ 200000")
    )lua");
    EXPECT_TRUE(File() == content);

    Run(R"(
        Http.AsyncDownloadFile(url .. "stall", file .. "2", 0, note)
        Http.AsyncRequestInfo(url .. "stall", note, nil)
        Http.RepeatRequestInfoUntilSucc({url .. "stall"}, 10, 0, note))");
    // The finished download is the first request, the stalled download and request are two more,
    // and the retry adds at least two.
    WaitForRequests(5);
    // Has to return while the server still holds these transfers open.
    StartGame();
}

TEST_F(DownloadTest, ARestartDropsTheResultsOfTransfersInFlight) {
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    // The server's threads may outlive this body, so they hold the future themselves.
    Serve([released, &body = content](const LoopbackHttpServer::Request& request) {
        released.wait();
        return LoopbackHttpServer::File(body, request);
    });
    Run(R"(
        Http.AsyncRequestInfo(url, note, nil)
        Http.AsyncDownloadFile(url, file, 0, note)
        Http.RepeatRequestInfoUntilSucc({url}, 10, 0, note, 8000, 5000))");
    WaitForRequests(3);
    // The answers are held back until after the restart, so the requests seen so far are certainly
    // still open when the environment goes.
    LuaEnvUtil::Clear();
    LuaEnvUtil::Init();
    release.set_value();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (File() != content && std::chrono::steady_clock::now() < deadline) Frames();
    // Once the file is complete, a few more frames let a late result show itself.
    Frames(10);
    EXPECT_TRUE(File() == content);
    // The new environment has no `events` of its own, and a dropped result must not create one.
    // The download itself still ran to its end.
    EXPECT_EQ(Eval<bool>("events == nil"), true);
}

}  // namespace
}  // namespace corvane
