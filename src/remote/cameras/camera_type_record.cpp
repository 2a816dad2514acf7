#include "remote/cameras/camera_type_record.h"

#include <algorithm>
#include <cstring>

namespace orv {

namespace {

// Offset of user-defined function n in the record, or 0 for a bad n.
size_t EntryOffset(int n)
{
    using L = CameraTypeLayout;
    if (n < 1 || n > L::UserFunctionCount)
        return 0;
    return L::UserFunctions + size_t(n - 1) * L::UserFunctionSize;
}

} // namespace

CameraTypeRecord CameraTypeRecord::FromBytes(const uint8_t* data, size_t length)
{
    CameraTypeRecord r;
    std::memcpy(r.bytes().data(), data, std::min(length, kSize));
    return r;
}

std::string CameraTypeRecord::Text(TextField field) const
{
    return StringField{field, 255}.read(bytes().data());
}

void CameraTypeRecord::SetText(TextField field, std::string_view text)
{
    StringField{field, 255}.write(bytes().data(), text);
}

bool CameraTypeRecord::FunctionEnabled(int n) const
{
    const size_t e = EntryOffset(n);
    return e && bytes()[e + L::FunctionEnabled] != 0;
}

std::string CameraTypeRecord::FunctionName(int n) const
{
    const size_t e = EntryOffset(n);
    return e ? StringField{e + L::FunctionName, 255}.read(bytes().data()) : std::string();
}

std::string CameraTypeRecord::FunctionHint(int n) const
{
    const size_t e = EntryOffset(n);
    return e ? StringField{e + L::FunctionHint, 255}.read(bytes().data()) : std::string();
}

bool CameraTypeRecord::FunctionBrowse(int n) const
{
    const size_t e = EntryOffset(n);
    return e && bytes()[e + L::FunctionBrowse] != 0;
}

std::string CameraTypeRecord::FunctionUrl(int n) const
{
    const size_t e = EntryOffset(n);
    return e ? StringField{e + L::FunctionUrl, 255}.read(bytes().data()) : std::string();
}

void CameraTypeRecord::SetFunction(int n, bool enabled, std::string_view name, std::string_view hint,
                                   bool browse, std::string_view url)
{
    const size_t e = EntryOffset(n);
    if (!e)
        return;
    uint8_t* rec = bytes().data();
    rec[e + L::FunctionEnabled] = enabled ? 1 : 0;
    StringField{e + L::FunctionName, 255}.write(rec, name);
    StringField{e + L::FunctionHint, 255}.write(rec, hint);
    rec[e + L::FunctionBrowse] = browse ? 1 : 0;
    StringField{e + L::FunctionUrl, 255}.write(rec, url);
}

} // namespace orv
