#include "base/error.h"
#include "base/zip_reader.h"
#include "fuzz_target.h"

CORVANE_FUZZ_TARGET(zip) {
    using namespace corvane;
    const ZipReader archive(ByteSource::OfMemory(std::string(data)));
    for (size_t i = 0; i < archive.entries().size() && i < 16; ++i) {
        try {
            archive.Read(i);
        } catch (const Error&) {
            // A damaged entry need not spoil the others.
        }
    }
}
