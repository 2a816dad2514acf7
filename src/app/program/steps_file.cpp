/*
 * Turns a steps file's text into Step records. ParseSteps cuts the text into lines, numbering them
 * from 1 and skipping blank ones. ParseLine takes each line's first field as the kind, looks up
 * its field count in kKinds and splits the line into exactly that many fields. It then checks the
 * values that kind needs, so faulty lines become messages rather than steps.
 */
#include "app/program/steps_file.h"

#include <charconv>
#include <optional>

namespace orv {

namespace {

// At most `most` fields: the last takes the rest of the line.
std::vector<std::string> SplitFields(std::string_view line, size_t most, char separator = '|')
{
    std::vector<std::string> fields;
    size_t at = 0;
    // The line is split at most most-1 times, so the last field keeps any further separators: with
    // most 4, "text|Form|Edit|a|b" gives "text", "Form", "Edit" and "a|b".
    while (fields.size() + 1 < most) {
        const size_t bar = line.find(separator, at);
        if (bar == std::string_view::npos)
            break;
        fields.emplace_back(line.substr(at, bar - at));
        at = bar + 1;
    }
    fields.emplace_back(line.substr(at));
    return fields;
}

std::optional<int> Integer(std::string_view text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars must consume the whole text: "12" gives 12, while "12x", " 12", "+12" and "" give
    // nothing.
    if (ec != std::errc() || ptr != end || text.empty())
        return std::nullopt;
    return value;
}

struct KindName {
    const char* name;
    Step::Kind kind;
    size_t fields; // including the kind
};
// The field counts include the kind: click has kind, form and control, while file and open have
// two fields.
constexpr KindName kKinds[] = {
    {"click", Step::Kind::Click, 3}, {"text", Step::Kind::Text, 4}, {"check", Step::Kind::Check, 4},
    {"pick", Step::Kind::Pick, 4},   {"file", Step::Kind::File, 2}, {"key", Step::Kind::Key, 4},
    {"drag", Step::Kind::Drag, 4},   {"open", Step::Kind::Open, 2},
};

// One line; an empty result with why set when it is no step.
std::optional<Step> ParseLine(std::string_view line, std::string& why)
{
    // The kind is the text up to the first bar, or the whole line when there is no bar.
    const std::string kind(line.substr(0, line.find('|')));
    const KindName* known = nullptr;
    for (const KindName& k : kKinds)
        if (kind == k.name)
            known = &k;
    if (!known) {
        why = "unknown step \"" + kind + "\"";
        return std::nullopt;
    }
    const std::vector<std::string> fields = SplitFields(line, known->fields);
    // Only too few fields can fail here, since extra bars stay in the last field.
    if (fields.size() != known->fields) {
        why = "a " + kind + " step has " + std::to_string(known->fields) + " fields";
        return std::nullopt;
    }
    Step step;
    step.kind = known->kind;
    step.source = std::string(line);
    // For a file step, the second field is the path; for every other kind it is the form's class
    // name.
    if (step.kind == Step::Kind::File) {
        step.value = fields[1];
    } else {
        step.form = fields[1];
        if (step.form.empty()) {
            why = "no form named";
            return std::nullopt;
        }
    }
    if (known->fields >= 3) {
        step.control = fields[2];
        if (step.control.empty()) {
            why = "no control named";
            return std::nullopt;
        }
    }
    if (known->fields == 4)
        step.value = fields[3];
    switch (step.kind) {
    case Step::Kind::Check:
        if (step.value != "0" && step.value != "1") {
            why = "a check step ends in 0 or 1";
            return std::nullopt;
        }
        // Only "0" and "1" reach this point, so number is exactly 0 or 1.
        step.number = step.value == "1" ? 1 : 0;
        break;
    case Step::Kind::Pick: {
        const std::optional<int> n = Integer(step.value);
        if (!n || *n < 0) {
            why = "a pick step ends in an index from 0";
            return std::nullopt;
        }
        step.number = *n;
        break;
    }
    case Step::Kind::Drag: {
        // Splitting into at most five parts lets a fifth coordinate be caught: "1,2,3,4,5" fails.
        // "10, 20 ,30,40" passes once the blanks around each part are trimmed.
        const std::vector<std::string> parts = SplitFields(step.value, 5, ',');
        bool ok = parts.size() == 4;
        for (size_t i = 0; ok && i < 4; ++i) {
            std::string value = parts[i];
            // A part made only of blanks becomes empty here, and Integer then rejects it.
            value.erase(0, value.find_first_not_of(' '));
            value.erase(value.find_last_not_of(' ') + 1);
            const std::optional<int> n = Integer(value);
            ok = n.has_value();
            if (ok)
                step.points[i] = *n;
        }
        if (!ok) {
            why = "a drag step ends in X1,Y1,X2,Y2";
            return std::nullopt;
        }
        break;
    }
    case Step::Kind::Key:
    case Step::Kind::File:
        if (step.value.empty()) {
            why = step.kind == Step::Kind::Key ? "no key named" : "no path named";
            return std::nullopt;
        }
        break;
    default:
        break;
    }
    return step;
}

} // namespace

std::vector<Step> ParseSteps(std::string_view text, std::vector<std::string>& errors)
{
    std::vector<Step> steps;
    int number = 0;
    size_t at = 0;
    // at <= size lets a last line without a newline be read; reaching end == size then breaks out.
    // A trailing newline leaves an empty last line, which is skipped as blank.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++number;
        // Windows line ends are accepted by dropping the carriage return.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.find_first_not_of(" \t") == std::string_view::npos)
            continue;
        std::string why;
        if (std::optional<Step> step = ParseLine(line, why)) {
            // Blank lines are counted too, so the number matches the line in the file.
            step->line = number;
            steps.push_back(std::move(*step));
        } else {
            errors.push_back("line " + std::to_string(number) + ": " + why);
        }
        if (end == text.size())
            break;
    }
    return steps;
}

} // namespace orv
