#pragma once

#include <string>
#include <vector>

namespace corvane {

class Api;

void DeclareDesktopApi(Api& api);

/// Before the first scene: takes the process's arguments, the program first, reads them, and starts the
/// desktop host as far as the run allows.
void PrepareDesktop(std::vector<std::string> arguments, bool headless);

}  // namespace corvane
