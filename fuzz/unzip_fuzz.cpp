#include <unistd.h>

#include <filesystem>

#include "base/files.h"
#include "crypto/unzip.h"
#include "fuzz_target.h"

// A downloaded archive unpacked into a folder: whatever its entries are named, nothing lands beside it.
CORVANE_FUZZ_TARGET(unzip) {
    using namespace corvane;
    namespace fs = std::filesystem;
    static const fs::path sandbox =
        fs::temp_directory_path() / ("corvane-unzip-fuzz-" + std::to_string(getpid()));
    const fs::path target = sandbox / "target";
    fs::remove_all(sandbox);
    fs::create_directories(target);
    // A link inside the folder that a later entry's path goes through.
    fs::create_directory_symlink(sandbox, target / "up");

    const std::string bytes(data);
    Unzip::UnzipBytes(bytes, target.string(), std::nullopt, nullptr);
    Unzip::UnzipBytes(bytes, target.string(), "secret", nullptr);

    for (const fs::directory_entry& entry : fs::directory_iterator(sandbox)) {
        if (entry.path() != target) __builtin_trap();
    }
    fs::remove_all(sandbox);
}
