// Command-line options of the tools: "--name value" pairs and --help; a bad
// option prints the message and the usage and ends the program with code 2.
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
    // know; --help (or -h) prints the usage and ends the program.
    void Parse(int argc, char** argv, const std::function<bool(const std::string& name, const std::string& value)>& take) const
    {
        for (int i = 1; i < argc; ++i) {
            const std::string name = argv[i];
            if (name == "--help" || name == "-h") {
                std::cout << usage_;
                std::exit(0);
            }
            if (i + 1 >= argc)
                Fail("missing value after " + name);
            if (!take(name, argv[++i]))
                Fail("unknown option " + name);
        }
    }

    // As Parse, for argv[first...]; an argument not starting with "--" is an
    // operand, handed back in order.
    std::vector<std::string> ParseWithOperands(int argc, char** argv, int first,
                                               const std::function<bool(const std::string& name, const std::string& value)>& take) const
    {
        std::vector<std::string> operands;
        for (int i = first; i < argc; ++i) {
            const std::string name = argv[i];
            if (name == "--help" || name == "-h") {
                std::cout << usage_;
                std::exit(0);
            }
            if (!name.starts_with("--")) {
                operands.push_back(name);
                continue;
            }
            if (i + 1 >= argc)
                Fail("missing value after " + name);
            if (!take(name, argv[++i]))
                Fail("unknown option " + name);
        }
        return operands;
    }

private:
    std::string tool_;
    std::string usage_;
};

} // namespace orvtools
