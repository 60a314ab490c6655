/*
 * Exposes the zip writer, the readable stream and the unpacker to scripts. A script gets a
 * ReadStream from one of its two static makers and may hand it to UnzipFile, which also accepts a
 * path or a byte array under the same name.
 */
#include "crypto/api_topics.h"
#include "crypto/read_stream.h"
#include "crypto/unzip.h"
#include "crypto/zip_output_stream.h"
#include "script/api.h"

namespace corvane {

void DeclareArchives(Api& api) {
    // The null getter makes Password write-only.
    api.Class<ZipOutputStream>("ZipOutputStream")
        .Constructor<std::string>()
        .Method<&ZipOutputStream::SetLevel>("SetLevel")
        .Property<nullptr, &ZipOutputStream::SetPassword>("Password")
        .Method<&ZipOutputStream::Finish>("Finish")
        .Method("Close",
                [](ZipOutputStream& stream) {
                    // Finish runs only if it has not run yet, so scripts may call Close after
                    // Finish, or twice.
                    if (!stream.finished()) stream.Finish();
                })
        .Property<&ZipOutputStream::finished>("IsFinished");

    api.Class<ReadStream>("ReadStream")
        .Static<ReadStream::OpenFile>("OpenFile")
        .Static<ReadStream::OfBytes>("OfBytes")
        .Property<&ReadStream::Length>("Length")
        .Property<&ReadStream::Position, &ReadStream::SetPosition>("Position")
        .Method<&ReadStream::Read>("Read")
        .Method<&ReadStream::Close>("Close");

    // The three UnzipFile overloads differ in their first argument alone: path, bytes or stream.
    api.Class<Unzip>("Unzip")
        .Constructor<>()
        .Static<Unzip::Zip>("Zip")
        .Static<Unzip::ZipDirectory>("ZipDirectory")
        .Static<Unzip::ZipFile>("ZipFile")
        .Static<Unzip::GetZipEntryCount>("GetZipEntryCount")
        .Static<Unzip::UnzipFile>("UnzipFile")
        .Static("UnzipFile",
                [](Bytes* bytes, const std::string& output, const OptionalString& password,
                   const Unzip::UnzipCallback& callback) {
                    // Null bytes go on as a null string, which UnzipBytes reports as a parameter
                    // error through the callback.
                    return Unzip::UnzipBytes(bytes ? OptionalString(bytes->data) : std::nullopt, output,
                                             password, callback);
                })
        .Static<Unzip::UnzipStream>("UnzipFile")
        .Static<Unzip::AsyncUnzipFile>("AsyncUnzipFile");

    api.Class<Unzip::Thread>("Unzip.Thread").Property<&Unzip::Thread::IsAlive>("IsAlive");
}

}  // namespace corvane
