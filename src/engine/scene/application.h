#pragma once

#include <optional>

#include "base/signal.h"
#include "os/package.h"

namespace corvane {

class Json;

/// The running game as a whole.
class Application {
public:
    /// Opens the package, reads its "settings.json" and creates the data folder.
    static void Open(const std::string& packageLocation, const std::string& dataFolder);
    /// Tells the components, then destroys them, the script environment, the workers and every `Global`.
    static void Close();

    static const Package& package();
    /// A top-level member of the package's "settings.json", or null.
    static const Json* Setting(std::string_view name);

    static const std::string& persistentDataPath();
    /// Put before a package path, it makes a path that `OpenFile` reads.
    static const std::string& streamingAssetsPath();
    /// A file of the file system or of the package. Throws when there is none.
    static std::shared_ptr<ByteSource> OpenFile(const std::string& path);

    /// Ends the game after this frame. The first exit code stands.
    static void Quit(int exitCode = 0);
    /// Set once the game has been asked to quit.
    static std::optional<int> exitCode();
    /// Emitted by `Close` after the last script has run: the time to save.
    static Signal<>& closing();
};

}  // namespace corvane
