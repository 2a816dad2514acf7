// Command-line options of the tools: "--name value" pairs, flags without a
// value, operands, and --help. --help (or -h) prints the usage on standard
// output and ends the program with code 0; a bad option or a missing
// argument prints the message and the usage on standard error and ends it
// with code 2, before the tool acts on anything.
#pragma once

#include <cstdlib>
#include <exception>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace orvtools {

class ToolOptions {
public:
    ToolOptions(std::string tool, std::string usage) : tool_(std::move(tool)), usage_(std::move(usage)) {}

    [[noreturn]] void Fail(const std::string& message) const
    {
        std::cerr << tool_ << ": " << message << "\n" << usage_;
        std::exit(2);
    }

    [[noreturn]] void Help() const
    {
        std::cout << usage_;
        std::exit(0);
    }

    static bool IsHelp(const std::string& word) { return word == "--help" || word == "-h"; }
    // "-x" or "--name"; a lone "-" is an operand.
    static bool IsOption(const std::string& word) { return word.size() > 1 && word[0] == '-'; }

    // An integer in [low, high], or Fail("bad <what>: <text>").
    int ParseInt(const std::string& text, const char* what, int low, int high) const
    {
        try {
            size_t used = 0;
            const int value = std::stoi(text, &used);
            if (used == text.size() && value >= low && value <= high)
                return value;
        } catch (const std::exception&) {
        }
        Fail(std::string("bad ") + what + ": " + text);
    }

    // Hands each pair to take, which returns false for a name it does not
    // know.
    void Parse(int argc, char** argv, const std::function<bool(const std::string& name, const std::string& value)>& take) const
    {
        for (int i = 1; i < argc; ++i) {
            const std::string name = argv[i];
            if (IsHelp(name))
                Help();
            if (i + 1 >= argc)
                Fail("missing value after " + name);
            if (!take(name, argv[++i]))
                Fail("unknown option " + name);
        }
    }

    // As Parse, for argv[first...]; a word that is not an option is an
    // operand, handed back in order. The names in `flags` take no value
    // (take gets an empty one).
    std::vector<std::string> ParseWithOperands(int argc, char** argv, int first,
                                               const std::function<bool(const std::string& name, const std::string& value)>& take,
                                               const std::vector<std::string>& flags = {}) const
    {
        std::vector<std::string> operands;
        for (int i = first; i < argc; ++i) {
            const std::string name = argv[i];
            if (IsHelp(name))
                Help();
            if (!IsOption(name)) {
                operands.push_back(name);
                continue;
            }
            bool flag = false;
            for (const std::string& f : flags)
                flag |= f == name;
            if (flag) {
                if (!take(name, {}))
                    Fail("unknown option " + name);
                continue;
            }
            if (i + 1 >= argc)
                Fail("missing value after " + name);
            if (!take(name, argv[++i]))
                Fail("unknown option " + name);
        }
        return operands;
    }

    // Operands only: every option but --help is unknown.
    std::vector<std::string> Operands(int argc, char** argv, int first = 1) const
    {
        std::vector<std::string> operands;
        for (int i = first; i < argc; ++i) {
            const std::string word = argv[i];
            if (IsHelp(word))
                Help();
            if (IsOption(word))
                Fail("unknown option " + word);
            operands.push_back(word);
        }
        return operands;
    }

private:
    std::string tool_;
    std::string usage_;
};

} // namespace orvtools
