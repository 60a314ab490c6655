#include "base/zip_reader.h"

#include <zip.h>

#include <cerrno>

#include "base/error.h"

namespace corvane {

/// Presents a `ByteSource` to libzip.
struct ZipReader::Input {
    static zip_int64_t Serve(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command) {
        Input& input = *static_cast<Input*>(self);
        switch (command) {
            case ZIP_SOURCE_SUPPORTS: return ZIP_SOURCE_SUPPORTS_SEEKABLE;
            case ZIP_SOURCE_OPEN: input.position = 0; return 0;
            case ZIP_SOURCE_READ: return input.Read(static_cast<char*>(data), length);
            case ZIP_SOURCE_TELL: return input.position;
            case ZIP_SOURCE_ERROR: return zip_error_to_data(&input.error, data, length);
            case ZIP_SOURCE_SEEK: {
                const zip_int64_t target = zip_source_seek_compute_offset(
                    input.position, input.source->size(), data, length, &input.error);
                if (target < 0) return -1;
                input.position = target;
                return 0;
            }
            case ZIP_SOURCE_STAT: {
                auto& status = *static_cast<zip_stat_t*>(data);
                zip_stat_init(&status);
                status.size = input.source->size();
                status.valid = ZIP_STAT_SIZE;
                return sizeof status;
            }
            default: return 0;
        }
    }

    zip_int64_t Read(char* buffer, size_t count) {
        try {
            const size_t read = source->ReadAt(position, buffer, count);
            position += read;
            return read;
        } catch (const Error&) {
            zip_error_set(&error, ZIP_ER_READ, EIO);
            return -1;
        }
    }

    std::shared_ptr<ByteSource> source;
    uint64_t position = 0;
    zip_error_t error{};
};

namespace {

using OpenEntry = std::unique_ptr<zip_file_t, int (*)(zip_file_t*)>;

OpenEntry OpenIndex(zip_t* archive, size_t index, const std::string& name) {
    // libzip leaks what it has set up when it meets a method that it cannot read, so those are refused first.
    zip_stat_t status;
    if (zip_stat_index(archive, index, 0, &status) == 0) {
        if ((status.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(status.comp_method, 0))
            throw Error("cannot open the entry " + name + ": its compression method is not supported");
        if ((status.valid & ZIP_STAT_ENCRYPTION_METHOD) &&
            !zip_encryption_method_supported(status.encryption_method, 0))
            throw Error("cannot open the entry " + name + ": its encryption method is not supported");
    }
    OpenEntry file(zip_fopen_index(archive, index, 0), zip_fclose);
    if (!file) throw Error("cannot open the entry " + name + ": " + zip_strerror(archive));
    return file;
}

}  // namespace

ZipReader::ZipReader(std::shared_ptr<ByteSource> source, const std::string& password)
    : input_(std::make_shared<Input>()) {
    input_->source = std::move(source);
    if (input_->source->size() == 0) throw Error("cannot open the archive: it is empty");

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* input = zip_source_function_create(Input::Serve, input_.get(), &error);
    zip_t* archive = input ? zip_open_from_source(input, ZIP_RDONLY, &error) : nullptr;
    if (!archive) {
        const std::string reason = zip_error_strerror(&error);
        zip_error_fini(&error);
        zip_source_free(input);
        throw Error("cannot open the archive: " + reason);
    }
    archive_.reset(archive, [keep = input_](zip_t* closed) { zip_discard(closed); });
    if (!password.empty()) zip_set_default_password(archive, password.c_str());

    for (zip_int64_t i = 0, count = zip_get_num_entries(archive, 0); i < count; ++i) {
        zip_stat_t status;
        if (zip_stat_index(archive, i, 0, &status) != 0) throw Error(zip_strerror(archive));
        entries_.push_back({status.name, status.size});
    }
}

std::optional<size_t> ZipReader::Find(const std::string& name) const {
    const zip_int64_t index = zip_name_locate(archive_.get(), name.c_str(), 0);
    if (index < 0 || entries_[index].name != name) return std::nullopt;
    return index;
}

void ZipReader::Stream(size_t index, const std::function<void(std::string_view)>& sink) const {
    const Entry& entry = entries_.at(index);
    const OpenEntry file = OpenIndex(archive_.get(), index, entry.name);
    char buffer[64 * 1024];
    uint64_t total = 0;
    while (const zip_int64_t read = zip_fread(file.get(), buffer, sizeof buffer)) {
        if (read < 0)
            throw Error("cannot read the entry " + entry.name + ": " + zip_file_strerror(file.get()));
        total += read;
        if (total > entry.size) break;
        sink({buffer, static_cast<size_t>(read)});
    }
    if (total != entry.size) throw Error("the entry " + entry.name + " does not have its declared size");
}

std::string ZipReader::Read(size_t index) const {
    std::string bytes;
    Stream(index, [&](std::string_view piece) { bytes += piece; });
    return bytes;
}

std::shared_ptr<ByteSource> ZipReader::Open(size_t index) const {
    const Entry& entry = entries_.at(index);
    zip_stat_t status;
    if (zip_stat_index(archive_.get(), index, 0, &status) == 0 && status.comp_method == ZIP_CM_STORE &&
        status.encryption_method == ZIP_EM_NONE && entry.size > 0 && status.comp_size == entry.size) {
        // libzip does not tell where an entry's data lies, but reading its first byte shows it.
        char first;
        if (zip_fread(OpenIndex(archive_.get(), index, entry.name).get(), &first, 1) == 1) {
            return ByteSource::OfRange(input_->source, input_->position - 1, entry.size);
        }
    }
    return ByteSource::OfMemory(Read(index));
}

}  // namespace corvane
