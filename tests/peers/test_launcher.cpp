// A stand-in for the desktop host program: it shows a window for the game to live in, serves the game's
// pipe, and follows commands on its standard input. It reports on its standard output, a line each.
//
//     test_launcher WIDTH HEIGHT [UID]     UID: serve the pipe as that user
//
// Commands: send TEXT, close, deaf (stop reading the pipe), resize W H, children, post WINDOW MSG WPARAM
// LPARAM, quit.

#include <X11/Xlib.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// Takes XDG_RUNTIME_DIR, then TMPDIR, then /tmp, treating an empty variable like an unset one.
// With neither set and process id 4711 the path is /tmp/dwkorPipe4711.
std::string PipePath() {
    const char* folder = std::getenv("XDG_RUNTIME_DIR");
    if (!folder || !*folder) folder = std::getenv("TMPDIR");
    if (!folder || !*folder) folder = "/tmp";
    return std::string(folder) + "/dwkorPipe" + std::to_string(getpid());
}

// std::endl flushes, so a reader at the other end of a pipe gets each line at once.
void Say(const std::string& line) {
    std::cout << line << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, std::atoi(argv[1]),
                                              std::atoi(argv[2]), 0, 0, 0);
    XMapWindow(display, window);
    XSync(display, False);
    // The group changes first, because after setuid has given up root, setgid would be refused.
    // Both come before bind, so the socket file belongs to the new user.
    if (argc > 3 && (setgid(std::atoi(argv[3])) != 0 || setuid(std::atoi(argv[3])) != 0)) return 1;

    const std::string path = PipePath();
    // A socket file left by an earlier process with the same id would make bind fail.
    unlink(path.c_str());
    // SOCK_SEQPACKET keeps message boundaries, so each send by the game is reported as one
    // message.
    const int listener = socket(AF_UNIX, SOCK_SEQPACKET, 0);
    sockaddr_un address{.sun_family = AF_UNIX};
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 1) != 0) {
        return 1;
    }
    // Reported only once the socket is listening, so whoever reads these lines can connect right
    // away.
    Say("window " + std::to_string(window));
    Say("pipe " + path);

    int connection = -1;
    bool deaf = false;
    for (;;) {
        // poll ignores an entry with a negative descriptor, so without a client, or once deaf, the
        // pipe is not read.
        pollfd fds[] = {{0, POLLIN, 0}, {listener, POLLIN, 0}, {deaf ? -1 : connection, POLLIN, 0}};
        if (poll(fds, 3, -1) < 0) break;
        if (fds[1].revents & POLLIN) {
            if (connection >= 0) close(connection);
            connection = accept(listener, nullptr, nullptr);
            Say("connected");
        }
        if (fds[2].revents & (POLLIN | POLLHUP)) {
            // Peeking with MSG_TRUNC and no buffer gives the full length of the waiting message
            // without taking it; the second recv then takes it whole. A size of zero or less
            // counts as the client having gone.
            const ssize_t size = recv(connection, nullptr, 0, MSG_PEEK | MSG_TRUNC);
            std::string message(size > 0 ? size : 0, '\0');
            if (size <= 0 || recv(connection, message.data(), message.size(), 0) != size) {
                Say("disconnected");
                close(connection);
                connection = -1;
            } else {
                Say("got " + message);
            }
        }
        // POLLHUP lets the end of the input through to getline, which then fails and ends the
        // loop.
        if (!(fds[0].revents & (POLLIN | POLLHUP))) continue;

        std::string line;
        if (!std::getline(std::cin, line)) break;
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "send") {
            // Cuts off the five characters of "send " and keeps the rest with its spaces, so "send
            // a b" sends "a b".
            const std::string text = line.substr(5);
            // MSG_NOSIGNAL turns a send to a client that has gone into an error, reported as
            // unsent, where SIGPIPE would end the program. With no client the descriptor is -1 and
            // send fails as well.
            Say(send(connection, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size())
                    ? "sent"
                    : "unsent");
        } else if (command == "close") {
            close(connection);
            connection = -1;
            Say("closed");
        } else if (command == "deaf") {
            deaf = true;
            Say("deaf");
        } else if (command == "resize") {
            unsigned width = 0;
            unsigned height = 0;
            words >> width >> height;
            XResizeWindow(display, window, width, height);
            XSync(display, False);
            Say("resized");
        } else if (command == "children") {
            Window root;
            Window parent;
            Window* children = nullptr;
            unsigned count = 0;
            XQueryTree(display, window, &root, &parent, &children, &count);
            for (unsigned i = 0; i < count; ++i) {
                XWindowAttributes attributes;
                XGetWindowAttributes(display, children[i], &attributes);
                // The position is relative to this program's window, not to the screen.
                Say("child " + std::to_string(children[i]) + " " + std::to_string(attributes.x) + " " +
                    std::to_string(attributes.y) + " " + std::to_string(attributes.width) + " " +
                    std::to_string(attributes.height));
            }
            if (children) XFree(children);
            // The number of child lines varies and may be zero, so this line tells the reader
            // where the list stops.
            Say("end");
        } else if (command == "post") {
            unsigned long target = 0;
            long values[3] = {};
            words >> target >> values[0] >> values[1] >> values[2];
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = target;
            event.xclient.message_type = XInternAtom(display, "CORVANE_WINDOW_MESSAGE", False);
            event.xclient.format = 32;
            for (int i = 0; i < 3; ++i) event.xclient.data.l[i] = values[i];
            // With this mask the event goes to the clients that selected StructureNotifyMask on
            // the target window.
            XSendEvent(display, target, False, StructureNotifyMask, &event);
            XSync(display, False);
            Say("posted");
        } else if (command == "quit") {
            break;
        }
    }
    // Quit, the end of the input and a failed poll all come through here, so the socket file is
    // removed in each case.
    unlink(path.c_str());
    return 0;
}
