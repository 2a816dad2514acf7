#include "remote/cameras/camera_type_record.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace orv {

namespace {

// Field f of user-defined function n, moved to that entry; nothing for a bad n.
template <typename F>
std::optional<F> FunctionField(int n, F f)
{
    using L = CameraTypeLayout;
    if (n < 1 || n > L::UserFunctionCount)
        return std::nullopt;
    f.offset += L::UserFunctions + size_t(n - 1) * L::UserFunctionSize;
    return f;
}

} // namespace

CameraTypeRecord CameraTypeRecord::FromBytes(const uint8_t* data, size_t length)
{
    CameraTypeRecord r;
    std::memcpy(r.bytes().data(), data, std::min(length, kSize));
    return r;
}

bool CameraTypeRecord::FunctionEnabled(int n) const
{
    const auto f = FunctionField(n, L::Function::Enabled);
    return f && getAt(*f);
}

std::string CameraTypeRecord::FunctionName(int n) const
{
    const auto f = FunctionField(n, L::Function::Name);
    return f ? getAt(*f) : std::string();
}

std::string CameraTypeRecord::FunctionHint(int n) const
{
    const auto f = FunctionField(n, L::Function::Hint);
    return f ? getAt(*f) : std::string();
}

bool CameraTypeRecord::FunctionBrowse(int n) const
{
    const auto f = FunctionField(n, L::Function::Browse);
    return f && getAt(*f);
}

std::string CameraTypeRecord::FunctionUrl(int n) const
{
    const auto f = FunctionField(n, L::Function::Url);
    return f ? getAt(*f) : std::string();
}

void CameraTypeRecord::SetFunction(int n, bool enabled, std::string_view name, std::string_view hint,
                                   bool browse, std::string_view url)
{
    if (n < 1 || n > L::UserFunctionCount)
        return;
    setAt(*FunctionField(n, L::Function::Enabled), enabled);
    setAt(*FunctionField(n, L::Function::Name), name);
    setAt(*FunctionField(n, L::Function::Hint), hint);
    setAt(*FunctionField(n, L::Function::Browse), browse);
    setAt(*FunctionField(n, L::Function::Url), url);
}

} // namespace orv
