#include <sys/resource.h>

#include <stdexcept>

#include "base/files.h"
#include "bench.h"
#include "crypto/text_ciphers.h"
#include "crypto/unzip.h"
#include "net/http_util.h"
#include "net/loopback_http_server.h"

namespace corvane {
namespace {

/// The largest resident size of this process so far, in MiB.
double PeakResidentMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

/// An archive with one entry of 128 MiB of text, made by the zip program so that none of it passes
/// through this process.
const TemporaryFolder& Archive() {
    static const TemporaryFolder folder;
    static const bool made = [] {
        return Shell("cd " + folder.path() +
                     " && head -c 100000000 /dev/urandom | base64 -w 100 | head -c 134217728 > big.txt"
                     " && zip -q -6 big.zip big.txt && rm big.txt")
                   .exitCode == 0;
    }();
    (void)made;
    return folder;
}

/// A step runs `command` through the shell.
Side Program(std::string name, const std::string& command) {
    return {std::move(name), [command](int64_t steps) {
                for (int64_t i = 0; i < steps; ++i) {
                    const CommandResult result = Shell(command);
                    if (result.exitCode != 0) throw std::runtime_error(result.output);
                }
            }};
}

void UnzipEntry(benchmark::State& state) {
    const TemporaryFolder& folder = Archive();
    BenchGame game;
    const double before = PeakResidentMiB();
    for (auto _ : state) {
        if (!Unzip::UnzipFile(folder / "big.zip", folder / "ours")) state.SkipWithError("unpacking failed");
    }
    // Beyond what the process had, the entry may not be held in memory.
    state.counters["grew_beyond_16MiB"] = std::max(0.0, PeakResidentMiB() - before - 16);
}

BENCHMARK(UnzipEntry)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

const SpeedTarget kUnzip({
    .title = "Unzip.UnzipFile of a 128 MiB entry / unzip",
    .limit = 1.0,
    .make =
        [] {
            const TemporaryFolder& folder = Archive();
            auto game = std::make_shared<BenchGame>();
            Side ours{"Unzip.UnzipFile", [game, &folder](int64_t steps) {
                          for (int64_t i = 0; i < steps; ++i) {
                              if (!Unzip::UnzipFile(folder / "big.zip", folder / "ours"))
                                  throw std::runtime_error("unpacking failed");
                          }
                      }};
            return std::vector<Side>{
                Program("unzip", "unzip -o -qq " + (folder / "big.zip") + " -d " + (folder / "theirs")),
                std::move(ours)};
        },
});

/// 256 MiB of bytes on disk.
const TemporaryFolder& BigFile() {
    static const TemporaryFolder folder;
    static const bool made = Shell("head -c 268435456 /dev/urandom > " + (folder / "big.bin")).exitCode == 0;
    (void)made;
    return folder;
}

const SpeedTarget kDigest({
    .title = "MD5.MD5File of 256 MiB / md5sum",
    .limit = 1.1,
    .make =
        [] {
            const std::string path = BigFile() / "big.bin";
            auto game = std::make_shared<BenchGame>();
            Side ours{"MD5.MD5File", [game, path](int64_t steps) {
                          for (int64_t i = 0; i < steps; ++i) {
                              if (MD5::MD5File(path).empty()) throw std::runtime_error("MD5File failed");
                          }
                      }};
            return std::vector<Side>{Program("md5sum", "md5sum " + path + " > /dev/null"), std::move(ours)};
        },
});

LoopbackHttpServer& Server() {
    static const std::string body = [] {
        std::string bytes(256 << 20, '\0');
        for (size_t i = 0; i < bytes.size(); i += 8) bytes[i] = static_cast<char>(i * 2654435761u >> 24);
        return bytes;
    }();
    static LoopbackHttpServer server(
        [](const LoopbackHttpServer::Request& request) { return LoopbackHttpServer::File(body, request); });
    return server;
}

const SpeedTarget kDownload({
    .title = "HttpUtil.DownloadFile of 256 MiB on loopback / curl",
    .limit = 1.5,
    .make =
        [] {
            LoopbackHttpServer& server = Server();
            auto game = std::make_shared<BenchGame>();
            // As a script follows a download: a function that hears every piece.
            game->Run("pieces = 0; follow = function(event) pieces = pieces + 1 end");
            // Both sides write into memory where the system has a folder for it: written to a disk, 256 MiB a
            // step meets the kernel's write-back now and then, which moves the figure by a fifth between
            // runs.
            const auto into = std::make_shared<TemporaryFolder>(IsDirectory("/dev/shm") ? "/dev/shm" : "");
            const std::string file = *into / "download.bin";
            const auto follow = HttpUtil::HttpEventCallback(LuaFunctionRef(game->Run("return follow")));
            Side ours{"HttpUtil.DownloadFile", [game, into, file, follow, &server](int64_t steps) {
                          for (int64_t i = 0; i < steps; ++i) {
                              std::string outcome;
                              HttpUtil::DownloadFile(server.Url(), file, 0,
                                                     [&](const std::string& event, const std::string& text,
                                                         uint64_t now, uint64_t total, double speed) {
                                                         follow(event, text, now, total, speed);
                                                         if (event != "trans") outcome = event;
                                                     });
                              if (outcome != "succ") throw std::runtime_error("download: " + outcome);
                          }
                      }};
            return std::vector<Side>{
                Program("curl", "curl -sf -o " + (*into / "theirs.bin") + " " + server.Url()),
                std::move(ours)};
        },
});

const ZeroTarget kMemory[] = {
    {"MiB that unpacking a 128 MiB entry holds beyond 16", "UnzipEntry", "grew_beyond_16MiB"},
};

}  // namespace
}  // namespace corvane
