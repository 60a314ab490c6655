#include "crypto/zip_output_stream.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <unistd.h>
#include <zip.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "base/error.h"
#include "base/files.h"

namespace corvane {
namespace {

constexpr char kEmptyArchive[22] = {'P', 'K', 5, 6};

/// A file's content for libzip, read when the archive is finished and dated `packed`. The traditional
/// encryption takes its password check byte from the date of the source, so that date has to be the one
/// that the entry's header carries, not the file's own.
class DatedFile {
public:
    DatedFile(std::string path, uint64_t size, std::time_t packed)
        : path_(std::move(path)), size_(size), packed_(packed) {
        zip_error_init(&error_);
    }
    ~DatedFile() {
        if (file_ >= 0) close(file_);
        zip_error_fini(&error_);
    }

    static zip_int64_t Call(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
        auto* self = static_cast<DatedFile*>(state);
        switch (command) {
            case ZIP_SOURCE_OPEN: return self->Open();
            case ZIP_SOURCE_READ: return self->Read(static_cast<char*>(data), length);
            case ZIP_SOURCE_CLOSE: close(std::exchange(self->file_, -1)); return 0;
            case ZIP_SOURCE_STAT: {
                auto* status = static_cast<zip_stat_t*>(data);
                zip_stat_init(status);
                status->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME;
                status->size = self->size_;
                status->mtime = self->packed_;
                return sizeof *status;
            }
            case ZIP_SOURCE_ERROR: return zip_error_to_data(&self->error_, data, length);
            case ZIP_SOURCE_FREE: delete self; return 0;
            case ZIP_SOURCE_SUPPORTS:
                return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                      ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
            default: return Fail(self, ZIP_ER_OPNOTSUPP, 0);
        }
    }

private:
    static zip_int64_t Fail(DatedFile* self, int error, int system) {
        zip_error_set(&self->error_, error, system);
        return -1;
    }

    // The file may have been swapped since it was added; what is not a file any more is not waited on.
    zip_int64_t Open() {
        file_ = open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (file_ < 0) return Fail(this, ZIP_ER_OPEN, errno);
        struct stat status;
        if (fstat(file_, &status) != 0 || !S_ISREG(status.st_mode)) return Fail(this, ZIP_ER_OPEN, EINVAL);
        done_ = 0;
        return 0;
    }

    // The entry holds the size that the file had when it was added; a file that shrank since fails.
    zip_int64_t Read(char* buffer, zip_uint64_t length) {
        length = std::min<uint64_t>(length, size_ - done_);
        if (length == 0) return 0;
        const ssize_t read = TEMP_FAILURE_RETRY(::read(file_, buffer, length));
        if (read < 0) return Fail(this, ZIP_ER_READ, errno);
        if (read == 0) return Fail(this, ZIP_ER_READ, EIO);
        done_ += read;
        return read;
    }

    std::string path_;
    uint64_t size_;
    std::time_t packed_;
    int file_ = -1;
    uint64_t done_ = 0;
    zip_error_t error_;
};

/// Checks now that the file can be read, as libzip reads it only when the archive is finished.
zip_source_t* DatedFileSource(zip_t& archive, const std::string& path, std::time_t packed) {
    const int file = open(CheckedPath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file < 0) throw SystemError("cannot open " + path);
    struct stat status;
    const bool regular = fstat(file, &status) == 0 && S_ISREG(status.st_mode);
    close(file);
    if (!regular) throw Error(path + " is not a file");

    auto* state = new DatedFile(path, status.st_size, packed);
    zip_source_t* source = zip_source_function(&archive, DatedFile::Call, state);
    if (!source) {
        delete state;
        throw Error(fmt::format("cannot add {}: {}", path, zip_strerror(&archive)));
    }
    return source;
}

}  // namespace

ZipOutputStream::ZipOutputStream(const std::string& path) : path_(path) {
    // libzip writes nothing before it finishes; a path that cannot take the file fails now instead.
    struct stat status;
    const bool existed = stat(CheckedPath(path).c_str(), &status) == 0;
    // The archive takes the place of what is there, so only a file may be.
    if (existed && !S_ISREG(status.st_mode))
        throw Error("cannot create the archive " + path + ": it is not a file");
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (file < 0) throw SystemError("cannot create the archive " + path);
    close(file);
    if (!existed) unlink(path.c_str());

    // The archive replaces its file in one step when it is finished; through a link, the file the link names.
    // It is written beside it under a name that tells which process wrote it, so that one a kill left
    // there goes with the next archive written to that file.
    target_ = LinkTarget(path);
    RemoveStaleTemporaries(target_);
    temporary_ = TemporaryPathBeside(target_);
    int error = 0;
    archive_ = zip_open(temporary_.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive_) {
        zip_error_t reason;
        zip_error_init_with_code(&reason, error);
        const std::string message = zip_error_strerror(&reason);
        zip_error_fini(&reason);
        throw Error(fmt::format("cannot create the archive {}: {}", path, message));
    }
}

ZipOutputStream::~ZipOutputStream() {
    if (archive_) zip_discard(archive_);
}

zip& ZipOutputStream::archive() const {
    if (!archive_) throw Error("the archive " + path_ + " is already finished");
    return *archive_;
}

void ZipOutputStream::SetLevel(int level) {
    if (level < 0 || level > 9) throw Error(fmt::format("a compression level is 0 to 9, not {}", level));
    level_ = level;
}

void ZipOutputStream::Stamp(int64_t index, std::time_t time) const {
    if (zip_file_set_mtime(&archive(), index, time, 0) != 0) {
        throw Error(fmt::format("cannot date an entry of {}: {}", path_, zip_strerror(&archive())));
    }
}

void ZipOutputStream::AddFolder(const std::string& name) {
    const zip_int64_t index = zip_dir_add(&archive(), name.c_str(), ZIP_FL_ENC_UTF_8);
    if (index < 0) throw Error(fmt::format("cannot add the folder {}: {}", name, zip_strerror(&archive())));
    Stamp(index, std::time(nullptr));
}

void ZipOutputStream::AddFile(const std::string& name, const std::string& filePath) {
    const std::time_t packed = std::time(nullptr);
    zip_t& into = archive();
    zip_source_t* source = DatedFileSource(into, filePath, packed);
    const zip_int64_t index = zip_file_add(&into, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        throw Error(fmt::format("cannot add {}: {}", name, zip_strerror(&into)));
    }
    Stamp(index, packed);
    if (zip_set_file_compression(&into, index, ZIP_CM_DEFLATE, level_) != 0 ||
        (!password_.empty() &&
         zip_file_set_encryption(&into, index, ZIP_EM_TRAD_PKWARE, password_.c_str()) != 0)) {
        const std::string message = zip_strerror(&into);
        zip_delete(&into, index);
        throw Error(fmt::format("cannot add {}: {}", name, message));
    }
}

void ZipOutputStream::Finish() {
    zip_t& closing = archive();
    // libzip removes an archive without entries instead of writing one; a valid empty archive is its
    // end record alone.
    if (zip_get_num_entries(&closing, 0) == 0) {
        zip_discard(&closing);
        archive_ = nullptr;
        WriteFileAtomically(path_, std::string_view(kEmptyArchive, sizeof kEmptyArchive));
        return;
    }
    if (zip_close(&closing) != 0) {
        const std::string message = zip_strerror(&closing);
        zip_discard(&closing);
        archive_ = nullptr;
        unlink(temporary_.c_str());
        throw Error(fmt::format("cannot write the archive {}: {}", path_, message));
    }
    archive_ = nullptr;
    // The archive keeps the permissions of the file it replaces.
    if (struct stat old; stat(target_.c_str(), &old) == 0) chmod(temporary_.c_str(), old.st_mode & 07777);
    if (rename(temporary_.c_str(), target_.c_str()) != 0) {
        const Error failure = SystemError("cannot write the archive " + path_);
        unlink(temporary_.c_str());
        throw failure;
    }
}

}  // namespace corvane
