#include "crypto/zip_output_stream.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <unistd.h>
#include <zip.h>

#include <ctime>

#include "base/error.h"
#include "base/files.h"

namespace corvane {

ZipOutputStream::ZipOutputStream(const std::string& path) : path_(path) {
    // libzip writes nothing before it finishes; a path that cannot take the file fails now instead.
    const bool existed = access(CheckedPath(path).c_str(), F_OK) == 0;
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (file < 0) throw SystemError("cannot create the archive " + path);
    close(file);
    if (!existed) unlink(path.c_str());

    int error = 0;
    archive_ = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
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

void ZipOutputStream::Stamp(int64_t index) const {
    if (zip_file_set_mtime(&archive(), index, std::time(nullptr), 0) != 0) {
        throw Error(fmt::format("cannot date an entry of {}: {}", path_, zip_strerror(&archive())));
    }
}

void ZipOutputStream::AddFolder(const std::string& name) {
    const zip_int64_t index = zip_dir_add(&archive(), name.c_str(), ZIP_FL_ENC_UTF_8);
    if (index < 0) throw Error(fmt::format("cannot add the folder {}: {}", name, zip_strerror(&archive())));
    Stamp(index);
}

void ZipOutputStream::AddFile(const std::string& name, const std::string& filePath) {
    // libzip reads the file when the archive is finished; a file that cannot be read fails here instead.
    const int file = open(CheckedPath(filePath).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file < 0) throw SystemError("cannot open " + filePath);
    close(file);
    if (!IsRegularFile(filePath)) throw Error(filePath + " is not a file");

    zip_t& into = archive();
    zip_source_t* source = zip_source_file(&into, filePath.c_str(), 0, -1);
    const zip_int64_t index = source ? zip_file_add(&into, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
        zip_source_free(source);
        throw Error(fmt::format("cannot add {}: {}", name, zip_strerror(&into)));
    }
    Stamp(index);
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
    if (zip_close(&closing) != 0) {
        const std::string message = zip_strerror(&closing);
        zip_discard(&closing);
        archive_ = nullptr;
        throw Error(fmt::format("cannot write the archive {}: {}", path_, message));
    }
    archive_ = nullptr;
}

}  // namespace corvane
