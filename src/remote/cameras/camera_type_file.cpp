/*
 * Reads and writes camera-type files as one whole record, and derives the file name from the type
 * name.
 */
#include "remote/cameras/camera_type_file.h"

#include "platform/files/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace orv {

CameraTypeRecord ReadCameraTypeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw CameraTypeFileError("Cannot open \"" + path + "\": " + std::strerror(errno));
    CameraTypeRecord record;
    auto& bytes = record.bytes();
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    // gcount gives the bytes actually read. A short file fails here rather than yielding a partly
    // zero record.
    const std::streamsize got = in.gcount();
    if (got != std::streamsize(bytes.size()))
        throw CameraTypeFileError("\"" + path + "\" holds " + std::to_string(got) + " bytes, less than the "
                                  + std::to_string(bytes.size()) + " of a camera type");
    return record;
}

void WriteCameraTypeFile(const std::string& path, const CameraTypeRecord& record)
{
    ReplaceFileAtomically(path, record.bytes().data(), record.bytes().size());
}

// Drops the characters that cannot appear in the name.
std::string CameraTypeFileName(std::string_view typeName)
{
    std::string name;
    for (const char c : typeName)
        // Blanks, commas and full stops make no file name; a separator (or
        // a NUL) would make a path of it.
        if (c != ' ' && c != ',' && c != '.' && c != '/' && c != '\\' && c != '\0')
            name += c;
    // Example: "Pan Tilt 2.0" gives "PanTilt20.CDF". An empty result gets no extension, so it
    // never becomes a bare ".CDF".
    return name.empty() ? name : name + ".CDF";
}

} // namespace orv
