// The text side of the SMTP client, without a socket: header folding, the
// address scanner, the sender address, dot-stuffing and list joining.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// Folds a header value for storing: CR and LF become blanks; from the
// width-th byte of each line on, the first blank, TAB or comma ends the
// line (a comma stays, a blank or TAB is dropped) and the next line starts
// with CR LF TAB. Width 0 keeps the text as it is.
std::string FoldHeader(std::string_view text, uint16_t width);

// Every run of CR, LF and TAB becomes one blank (a folded address unfolds;
// no line break can reach a command).
std::string UnfoldAddress(std::string_view text);

// The addresses of a comma-separated list: display names, quoted text and
// comments in parentheses are skipped, an address in angle brackets wins,
// a folded list gives the same addresses as the unfolded one. The whole
// list is scanned; addresses are unfolded, never cut.
std::vector<std::string> ScanAddressList(std::string_view list);

// The sender as written after "MAIL FROM:": "<a@b>" for "a@b", "<a@b>" and
// "Name <a@b>"; a text starting with byte 7 is written raw without it.
std::string SenderAddress(std::string_view from);

// Doubles a "." at the start of the text and after every LF.
std::string DotStuff(std::string_view text);

// "a", "b" -> "a, b"; no lines -> "".
std::string JoinAddressLines(const std::vector<std::string>& lines);

// A string list's text: each line followed by CR LF.
std::string ListText(const std::vector<std::string>& lines);
// The lines of a text, split at CR LF, LF or CR (a last line end adds no line).
std::vector<std::string> ListLines(std::string_view text);

} // namespace orv
