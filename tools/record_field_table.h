// Fields of a fixed record read and written by name, for the tools that
// scripts (the demo) use: one table of (name, meaning, get, set) over the
// record's own accessors, so that the layout lives only in the record.
#pragma once

#include "platform/text/windows1252.h"

#include <QString>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace orvtools {

struct NamedField {
    const char* name;
    const char* meaning;
};

template <class Record> struct FieldEntry {
    NamedField field;
    std::function<std::string(const Record&)> get;
    // Returns false when the text is not a value of the field.
    std::function<bool(Record&, const std::string&)> set;
    // When set: why the value cannot be stored ("" when it can), asked
    // before `set`.
    std::function<std::string(const std::string&)> check = {};
};

// Record texts are Windows-1252, one byte a character; the command line and
// the output are UTF-8. (Paths are neither: they keep the file system's bytes.)
inline std::string ArgumentText(const std::string& recordText)
{
    return orv::FromWindows1252(recordText).toStdString();
}
inline std::string RecordText(const std::string& argument)
{
    return orv::ToWindows1252(QString::fromStdString(argument));
}
// "" when every character of the argument has a byte in the records.
inline std::string RecordTextMisfit(const std::string& argument)
{
    bool fits = true;
    char32_t misfit = 0;
    orv::ToWindows1252(QString::fromStdString(argument), &fits, &misfit);
    if (fits)
        return "";
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", unsigned(misfit));
    return std::string("the character ") + code + " cannot be stored (records hold Windows-1252 text)";
}

// A whole decimal number (no blanks, no sign but "-").
inline bool ParseInt32(const std::string& text, int32_t& value)
{
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && stop == end && !text.empty();
}

template <class Record> class FieldTable {
public:
    explicit FieldTable(std::vector<FieldEntry<Record>> entries) : entries_(std::move(entries))
    {
        for (const auto& e : entries_)
            fields_.push_back(e.field);
    }

    // Every field, in the order "show" prints them.
    const std::vector<NamedField>& Fields() const { return fields_; }

    // The field's value as text; "" for an unknown name.
    std::string Show(const Record& record, const std::string& name) const
    {
        const FieldEntry<Record>* e = find(name);
        return e ? e->get(record) : std::string();
    }

    // Sets "name=value". Returns "" when done, else why not.
    std::string Set(Record& record, const std::string& assignment) const
    {
        const size_t eq = assignment.find('=');
        if (eq == std::string::npos)
            return "expected name=value: " + assignment;
        const std::string name = assignment.substr(0, eq);
        const FieldEntry<Record>* e = find(name);
        if (!e)
            return "unknown field: " + name;
        const std::string value = assignment.substr(eq + 1);
        if (e->check)
            if (const std::string why = e->check(value); !why.empty())
                return name + ": " + why;
        if (!e->set(record, value))
            return "bad value for " + name + ": " + value;
        return "";
    }

private:
    const FieldEntry<Record>* find(const std::string& name) const
    {
        for (const auto& e : entries_)
            if (name == e.field.name)
                return &e;
        return nullptr;
    }

    std::vector<FieldEntry<Record>> entries_;
    std::vector<NamedField> fields_;
};

} // namespace orvtools
