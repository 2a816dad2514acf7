// The new-version check: the version file on the product's web site begins
// with the build date of the newest version ("20050621 ..."); a date after
// this build's tag announces a newer version.
#pragma once

#include <cstddef>
#include <string>

namespace orv {

class TnetHTTP;

// The most of a version reply read, head and body: a version file is a few
// bytes. A reply that passes it is not read further (the fetch stops and
// closes its connection, and the check fails), so that a server that never
// stops costs neither memory nor time.
inline constexpr size_t kMaxVersionReply = 64 * 1024;

// Appends a piece of the reply as the transfer event delivers it, up to
// kMaxVersionReply bytes in all.
void AppendVersionReply(std::string& reply, const std::string& piece);

// This build's date: the digits after the first character of the version
// tag (message 65166, "Z20050620" -> "20050620").
std::string VersionTagDigits();

// The reply's verdict. A reply shorter than the tag announces nothing and
// leaves text alone; otherwise text := the whole reply, and the result says
// whether the number formed by its first tag-length characters is greater
// than the tag's. Throws std::runtime_error when those characters are not
// all digits.
bool ReplyAnnouncesNewerVersion(const std::string& reply, const std::string& tag, std::string& text);

// Runs the check on http, whose transfer event appends each piece of the
// reply to `reply` with AppendVersionReply (the caller wires it): the version file is fetched
// (VersionFileUrl, every wait at most kOnlineTimeoutMs, the response at
// most kMaxVersionReply) and judged against VersionTagDigits. Throws
// EnetHTTP when the fetch fails and std::runtime_error for a reply that
// does not begin with a date.
bool CheckForNewVersionWith(TnetHTTP& http, std::string& reply, std::string& text);

} // namespace orv
