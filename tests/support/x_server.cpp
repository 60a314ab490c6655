#include "support/x_server.h"

#include <cstdlib>

#include "base/error.h"
#include "support/child_process.h"

#include <X11/Xlib.h>

namespace corvane {

XServer::XServer() {
    // With -displayfd the server picks a free display and tells its number once it takes clients. With
    // -terminate it ends once its last client has gone, which this connection makes the test program, even
    // one that crashes.
    process_ = std::make_unique<ChildProcess>(std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", "1",
                                                                       "-terminate", "-nolisten", "tcp",
                                                                       "-screen", "0", "1280x1024x24"});
    const auto display = process_->NextLine();
    if (!display) throw Error("Xvfb did not start");
    setenv("DISPLAY", (":" + *display).c_str(), 1);
    keeper_ = XOpenDisplay(nullptr);
    if (!keeper_) throw Error("cannot reach Xvfb");
}

XServer::~XServer() {
    if (keeper_) XCloseDisplay(static_cast<Display*>(keeper_));
}

void XServer::Start() {
    static const XServer server;
}

}  // namespace corvane
