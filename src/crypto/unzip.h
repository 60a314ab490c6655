#pragma once

#include <atomic>
#include <memory>
#include <stop_token>
#include <vector>

#include "base/text.h"
#include "script/lua_refs.h"

namespace corvane {

class ByteSource;
class ReadStream;
class ZipOutputStream;

/// Packs files and folders into ZIP archives and unpacks them, reporting each entry and the outcome as named
/// events. Every callback may be null.
///
/// Unpacking never writes outside the target folder, follows no link that is already in it, and replaces a
/// file only once its entry has been read whole and has passed its checks: a failed entry leaves what was
/// there. Entries are streamed to disk, so memory does not grow with them.
class Unzip : public Object {
public:
    using ZipCallback = Callback<const std::string&, const std::string&>;
    /// (eventName, tips, entryType, curEntryCount, totalEntryCount, curUnZipSize, totalUnZipSize).
    using UnzipCallback = Callback<const std::string&, const std::string&, const std::string&, int64_t,
                                   int64_t, int64_t, int64_t>;

    /// What `AsyncUnzipFile` started; it is alive until its last event has been posted.
    class Thread : public Object {
    public:
        bool IsAlive() const { return *running_; }

    private:
        friend class Unzip;
        std::shared_ptr<std::atomic<bool>> running_ = std::make_shared<std::atomic<bool>>(true);
    };

    static bool Zip(const std::optional<std::vector<std::string>>& fileOrDirectoryPathArray,
                    const std::string& outputPathName, const OptionalString& password = std::nullopt,
                    const ZipCallback& zipCallback = nullptr);
    static bool ZipDirectory(const std::string& inputDirPath, const std::string& parentDirPath,
                             ZipOutputStream& outputFileStream, const ZipCallback& zipCallback = nullptr);
    static bool ZipFile(const std::string& inputFilePath, const std::string& parentDirPath,
                        ZipOutputStream& outputFileStream, const ZipCallback& zipCallback = nullptr);

    static int64_t GetZipEntryCount(const std::string& inputFilePath);

    static bool UnzipFile(const std::string& inputFilePath, const std::string& outputFilePath,
                          const OptionalString& password = std::nullopt,
                          const UnzipCallback& unzipCallback = nullptr);
    static bool UnzipBytes(const OptionalString& inputFileBytes, const std::string& outputFilePath,
                           const OptionalString& password = std::nullopt,
                           const UnzipCallback& unzipCallback = nullptr);
    /// Failures before the first entry are raised.
    static bool UnzipStream(ReadStream* inputFileStream, const std::string& outputFilePath,
                            const OptionalString& password = std::nullopt,
                            const UnzipCallback& unzipCallback = nullptr);

    /// Unpacks on a new thread; the events reach the callback on the main thread, in order. Null when the
    /// arguments are refused, which is reported at once. Quitting stops the thread between reads.
    static Ref<Thread> AsyncUnzipFile(const std::string& inputFilePath, const std::string& outputFilePath,
                                      const OptionalString& password = std::nullopt,
                                      const UnzipCallback& unzipCallback = nullptr);

private:
    static bool UnzipSource(const std::shared_ptr<ByteSource>& source, const std::string& outputFilePath,
                            const OptionalString& password, const UnzipCallback& unzipCallback,
                            const std::stop_token& stop);
    static bool UnzipPath(const std::string& inputFilePath, const std::string& outputFilePath,
                          const OptionalString& password, const UnzipCallback& unzipCallback,
                          const std::stop_token& stop);
};

/// The same operations for host code that holds a script function.
class UnzipLua {
public:
    static bool Zip(const std::optional<std::vector<std::string>>& paths, const std::string& output,
                    const OptionalString& password, LuaFunctionRef function) {
        return Unzip::Zip(paths, output, password, function);
    }
    static bool ZipDirectory(const std::string& dir, const std::string& parent, ZipOutputStream& out,
                             LuaFunctionRef function) {
        return Unzip::ZipDirectory(dir, parent, out, function);
    }
    static bool ZipFile(const std::string& file, const std::string& parent, ZipOutputStream& out,
                        LuaFunctionRef function) {
        return Unzip::ZipFile(file, parent, out, function);
    }
    static bool UnzipFile(const std::string& input, const std::string& output, const OptionalString& password,
                          LuaFunctionRef function) {
        return Unzip::UnzipFile(input, output, password, function);
    }
    static bool UnzipBytes(const OptionalString& input, const std::string& output,
                           const OptionalString& password, LuaFunctionRef function) {
        return Unzip::UnzipBytes(input, output, password, function);
    }
    static bool UnzipStream(ReadStream* input, const std::string& output, const OptionalString& password,
                            LuaFunctionRef function) {
        return Unzip::UnzipStream(input, output, password, function);
    }
    static Ref<Unzip::Thread> AsyncUnzipFile(const std::string& input, const std::string& output,
                                             const OptionalString& password, LuaFunctionRef function) {
        return Unzip::AsyncUnzipFile(input, output, password, function);
    }
};

}  // namespace corvane
