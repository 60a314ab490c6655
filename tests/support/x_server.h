#pragma once

#include <memory>

namespace corvane {

class ChildProcess;

/// An X server of the test program's own, started on a free display on first use and stopped when the
/// program ends. It sets DISPLAY for the program and the processes that it starts.
class XServer {
public:
    static void Start();

private:
    XServer();
    ~XServer();

    std::unique_ptr<ChildProcess> process_;
    void* keeper_ = nullptr;  ///< A connection that lives as long as the program.
};

}  // namespace corvane
