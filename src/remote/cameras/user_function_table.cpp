#include "remote/cameras/user_function_table.h"

#include <cstring>

namespace orv {

namespace {

// Field f of entry n (1..16), moved to that entry.
template <typename F> F InEntry(int n, F f)
{
    f.offset += size_t(n - 1) * UserFunctionLayout::EntrySize;
    return f;
}

bool ValidEntry(int n) { return n >= 1 && n <= UserFunctionLayout::Count; }

} // namespace

UserFunctionTable UserFunctionTable::FromBytes(const uint8_t* data)
{
    UserFunctionTable table;
    std::memcpy(table.bytes().data(), data, kSize);
    return table;
}

UserFunction UserFunctionTable::Entry(int n) const
{
    if (!ValidEntry(n))
        return {};
    return UserFunction{getAt(InEntry(n, L::Enabled)), getAt(InEntry(n, L::Name)), getAt(InEntry(n, L::Hint)),
                        getAt(InEntry(n, L::Browse)), getAt(InEntry(n, L::Url))};
}

void UserFunctionTable::SetEntry(int n, const UserFunction& f)
{
    if (!ValidEntry(n))
        return;
    const UserFunction now = Entry(n);
    // A flag byte of 2 reads as set: it is rewritten only when the flag changes.
    if (now.enabled != f.enabled)
        setAt(InEntry(n, L::Enabled), f.enabled);
    if (now.browse != f.browse)
        setAt(InEntry(n, L::Browse), f.browse);
    // A text written as it reads leaves its bytes as they were.
    setAt(InEntry(n, L::Name), f.name);
    setAt(InEntry(n, L::Hint), f.hint);
    setAt(InEntry(n, L::Url), f.url);
}

} // namespace orv
