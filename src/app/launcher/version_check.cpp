/*
 * Reads this build's date from the version tag and fetches the version file through the caller's
 * HTTP component, with the reply capped. It then compares the first tag-length characters of the
 * reply with that date.
 */
#include "app/launcher/version_check.h"

#include "inet/http/tnet_http.h"
#include "remote/messages/messages.h"
#include "remote/messages/product_endpoints.h"

#include <algorithm>
#include <stdexcept>

namespace orv {

std::string VersionTagDigits()
{
    const std::string tag = LoadResString(msg::VersionTag);
    return tag.size() > 1 ? tag.substr(1, 20) : std::string();
}

void AppendVersionReply(std::string& reply, const std::string& piece)
{
    // With 65,530 bytes held, a 10-byte piece adds only its first 6; once the reply is full, later
    // pieces are dropped.
    if (reply.size() < kMaxVersionReply)
        reply.append(piece, 0, kMaxVersionReply - reply.size());
}

bool ReplyAnnouncesNewerVersion(const std::string& reply, const std::string& tag, std::string& text)
{
    if (reply.size() < tag.size())
        return false;
    text = reply;
    const std::string head = reply.substr(0, tag.size());
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (head.empty() || !std::all_of(head.begin(), head.end(), isDigit))
        throw std::runtime_error("The version file does not begin with a date: \"" + head + "\"");
    // Digit strings of one length compare as their numbers do.
    return head > tag;
}

bool CheckForNewVersionWith(TnetHTTP& http, std::string& reply, std::string& text)
{
    const std::string tag = VersionTagDigits();
    http.SetTimeout(kOnlineTimeoutMs);
    http.SetMaxResponse(kMaxVersionReply);
    http.SetURL(VersionFileUrl());
    // Cleared before the fetch so that pieces from an earlier run are not judged again; the reply
    // is judged once SetAction returns.
    reply.clear();
    http.SetAction(httpGet);
    return ReplyAnnouncesNewerVersion(reply, tag, text);
}

} // namespace orv
