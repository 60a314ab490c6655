/*
 * Puts a level before each message and passes the line, under one lock, to the redirected sink or
 * to standard error.
 */
#include "base/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace corvane {
namespace {

std::mutex mutex;
Log::Sink redirected;
std::atomic<int> errorCount;

void Write(std::string line, std::string_view text) {
    line += text;
    const std::lock_guard lock(mutex);
    // The sink runs with the lock held, so it must not log or redirect: the mutex is not
    // recursive.
    if (redirected) return redirected(line);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

void Log::Info(std::string_view text) {
    Write("[info] ", text);
}

void Log::Warning(std::string_view text) {
    Write("[warning] ", text);
}

void Log::Error(std::string_view text) {
    ++errorCount;
    Write("[error] ", text);
}

int Log::ErrorCount() {
    return errorCount;
}

void Log::Redirect(Sink sink) {
    const std::lock_guard lock(mutex);
    redirected = std::move(sink);
}

}  // namespace corvane
