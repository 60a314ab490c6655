#include "support/x_server.h"

#include <cstdlib>

#include "base/error.h"
#include "support/child_process.h"

namespace corvane {

XServer::XServer() {
    // With -displayfd the server picks a free display and tells its number once it takes clients.
    process_ = std::make_unique<ChildProcess>(std::vector<std::string>{
        "/usr/bin/Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"});
    const auto display = process_->NextLine();
    if (!display) throw Error("Xvfb did not start");
    setenv("DISPLAY", (":" + *display).c_str(), 1);
}

XServer::~XServer() = default;

void XServer::Start() {
    static const XServer server;
}

}  // namespace corvane
