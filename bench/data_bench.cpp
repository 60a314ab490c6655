#include <sys/resource.h>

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

void Check(const CommandResult& result, benchmark::State& state) {
    if (result.exitCode != 0) state.SkipWithError(result.output.c_str());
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

void UnzipProgram(benchmark::State& state) {
    const TemporaryFolder& folder = Archive();
    for (auto _ : state)
        Check(Shell("unzip -o -qq " + (folder / "big.zip") + " -d " + (folder / "theirs")), state);
}

/// 256 MiB of bytes on disk.
const TemporaryFolder& BigFile() {
    static const TemporaryFolder folder;
    static const bool made = Shell("head -c 268435456 /dev/urandom > " + (folder / "big.bin")).exitCode == 0;
    (void)made;
    return folder;
}

void MD5OfFile(benchmark::State& state) {
    const std::string path = BigFile() / "big.bin";
    BenchGame game;
    for (auto _ : state) {
        if (MD5::MD5File(path).empty()) state.SkipWithError("MD5File failed");
    }
}

void MD5Program(benchmark::State& state) {
    const std::string path = BigFile() / "big.bin";
    for (auto _ : state) Check(Shell("md5sum " + path + " > /dev/null"), state);
}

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

void DownloadOurs(benchmark::State& state) {
    LoopbackHttpServer& server = Server();
    BenchGame game;
    // As a script follows a download: a function that hears every piece.
    game.Run("pieces = 0; follow = function(event) pieces = pieces + 1 end");
    const std::string file = game.data / "download.bin";
    const auto follow = HttpUtil::HttpEventCallback(LuaFunctionRef(game.Run("return follow")));
    for (auto _ : state) {
        std::string outcome;
        HttpUtil::DownloadFile(server.Url(), file, 0,
                               [&](const std::string& event, const std::string& text, uint64_t now,
                                   uint64_t total, double speed) {
                                   follow(event, text, now, total, speed);
                                   if (event != "trans") outcome = event;
                               });
        if (outcome != "succ") state.SkipWithError(outcome.c_str());
    }
}

void DownloadCurl(benchmark::State& state) {
    LoopbackHttpServer& server = Server();
    TemporaryFolder folder;
    for (auto _ : state) Check(Shell("curl -sf -o " + (folder / "download.bin") + " " + server.Url()), state);
}

BENCHMARK(UnzipEntry)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(UnzipProgram)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(MD5OfFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(MD5Program)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(DownloadOurs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(DownloadCurl)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

const RatioTarget kRatios[] = {
    {"Unzip.UnzipFile of a 128 MiB entry / unzip", "UnzipEntry", "UnzipProgram", 1.0},
    {"MD5.MD5File of 256 MiB / md5sum", "MD5OfFile", "MD5Program", 1.1},
    {"HttpUtil.DownloadFile of 256 MiB on loopback / curl", "DownloadOurs", "DownloadCurl", 1.5},
};
const ZeroTarget kMemory[] = {
    {"MiB that unpacking a 128 MiB entry holds beyond 16", "UnzipEntry", "grew_beyond_16MiB"},
};

}  // namespace
}  // namespace corvane
