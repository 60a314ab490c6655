#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gmock/gmock.h>

#include "base/error.h"
#include "os/message_pipe.h"
#include "support/child_process.h"
#include "support/system.h"
#include "support/x_server.h"

namespace corvane::os {
namespace {

using namespace std::chrono_literals;

/// A pipe's server end in the test, in a runtime folder of the test's own.
class MessagePipeTest : public testing::Test {
protected:
    void SetUp() override { setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1); }

    void Listen(const std::string& name) {
        listener = socket(AF_UNIX, SOCK_SEQPACKET, 0);
        sockaddr_un address{.sun_family = AF_UNIX};
        MessagePipe::PathOf(name).copy(address.sun_path, sizeof address.sun_path - 1);
        ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(listen(listener, 1), 0);
    }

    /// A connected client, with the server's end of it.
    std::unique_ptr<MessagePipe> Connected(const std::string& name) {
        Listen(name);
        auto pipe = std::make_unique<MessagePipe>(name);
        EXPECT_EQ(pipe->Connect(1s, stop.get_token()), MessagePipe::Connection::Made);
        server = accept(listener, nullptr, nullptr);
        return pipe;
    }

    void TearDown() override {
        close(server);
        close(listener);
    }

    TemporaryFolder runtime;
    std::stop_source stop;
    int listener = -1;
    int server = -1;
};

TEST_F(MessagePipeTest, NamesArePlainFileNamesInTheRuntimeFolder) {
    EXPECT_EQ(MessagePipe::PathOf("dwkorPipe12"), runtime / "dwkorPipe12");
    const std::string names[] = {
        "", ".", "..", "../dwkorPipe", "a/b", std::string("a\0b", 3), std::string(200, 'p')};
    for (const std::string& name : names) {
        EXPECT_THROW(MessagePipe{name}, Error) << name;
    }
}

TEST_F(MessagePipeTest, KeepsTheMessagesWholeBothWays) {
    const auto pipe = Connected("whole");
    EXPECT_TRUE(pipe->connected());
    const std::string big(9000, 'm');
    for (const std::string& message : {std::string("one"), std::string(), big}) {
        send(server, message.data(), message.size(), 0);
    }
    EXPECT_EQ(pipe->Receive(stop.get_token()), "one");
    EXPECT_EQ(pipe->Receive(stop.get_token()), big) << "the empty message carries nothing";

    EXPECT_EQ(pipe->Send("first"), MessagePipe::Sending::Sent);
    EXPECT_EQ(pipe->Send(big), MessagePipe::Sending::Sent);
    char buffer[10000];
    EXPECT_EQ(recv(server, buffer, sizeof buffer, 0), 5);
    EXPECT_EQ(recv(server, buffer, sizeof buffer, 0), 9000);
    // Longer than the pipe carries in one message: refused as such, and the pipe stays.
    EXPECT_EQ(pipe->Send(std::string(8 << 20, 'h')), MessagePipe::Sending::TooLong);
    EXPECT_TRUE(pipe->connected());
}

TEST_F(MessagePipeTest, EndsWhenTheServerClosesAndThenSendsNothing) {
    const auto pipe = Connected("closing");
    send(server, "last", 4, 0);
    close(std::exchange(server, -1));
    EXPECT_EQ(pipe->Receive(stop.get_token()), "last");
    EXPECT_EQ(pipe->Receive(stop.get_token()), std::nullopt);
    EXPECT_FALSE(pipe->connected());
    EXPECT_EQ(pipe->Send("after"), MessagePipe::Sending::NotConnected);
}

TEST_F(MessagePipeTest, ASendToAServerThatDoesNotReadNeitherWaitsNorFails) {
    const auto pipe = Connected("deaf");
    const std::string message(4000, 'x');
    int sent = 0;
    while (sent < 100000 && pipe->Send(message) == MessagePipe::Sending::Sent) ++sent;
    EXPECT_LT(sent, 100000);
    EXPECT_EQ(pipe->Send(message), MessagePipe::Sending::NotRead);
    EXPECT_TRUE(pipe->connected()) << "a full queue is no broken pipe";
}

TEST_F(MessagePipeTest, WaitsForTheServerUntilTheTimeOrAStop) {
    MessagePipe pipe("nobody");
    EXPECT_EQ(pipe.Connect(60ms, stop.get_token()), MessagePipe::Connection::TimedOut);
    stop.request_stop();
    EXPECT_EQ(pipe.Connect(10s, stop.get_token()), MessagePipe::Connection::Stopped);
    EXPECT_FALSE(pipe.connected());
    EXPECT_EQ(pipe.Send("x"), MessagePipe::Sending::NotConnected);
}

TEST_F(MessagePipeTest, RefusesAServerOfAnotherUser) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to serve as another user";
    XServer::Start();
    chmod(runtime.path().c_str(), 0777);
    ChildProcess launcher({BuiltFile("corvane_test_launcher"), "10", "10", "65534"},
                          {"XDG_RUNTIME_DIR=" + runtime.path()});
    const auto path = launcher.LineAfter("pipe ");
    ASSERT_TRUE(path);
    MessagePipe pipe(path->substr(path->rfind('/') + 1));
    EXPECT_EQ(pipe.Connect(5s, stop.get_token()), MessagePipe::Connection::ForeignServer);
    EXPECT_FALSE(pipe.connected());
}

}  // namespace
}  // namespace corvane::os
