// The connection helper of one camera manager: the host address and login
// strings, the builder of request records, and the requests still running,
// which it owns: a request is freed only by dropping it from that list.
#pragma once

#include "remote/protocol/remote_request.h"
#include "remote/protocol/request_record.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orv {

class TnetTcpPort;

class tremoteorvhelper {
public:
    tremoteorvhelper(std::string hostAddress, int32_t hostPort, std::string user, std::string password,
                     std::string thirdLogin);
    // Frees every request still running, without calling back.
    ~tremoteorvhelper();
    tremoteorvhelper(const tremoteorvhelper&) = delete;
    tremoteorvhelper& operator=(const tremoteorvhelper&) = delete;

    // Builds the request record and starts the exchange on the port; the
    // reply comes later through the callback. Returns 801. Throws, with
    // nothing registered, when the port still carries a request or refuses
    // to connect.
    int32_t SendRequest(int32_t code, const RequestArguments& args, ReplyCallback callback,
                        TnetTcpPort& port);

    // Takes a request off the pending list and hands its ownership over
    // (null when it is not on the list): a completing request holds itself
    // this way until its callback has returned.
    std::unique_ptr<tremoterequest> ReleaseRequest(const tremoterequest* request);

    // The running request on this port, or null.
    tremoterequest* RequestOn(const TnetTcpPort& port) const;
    // Ends the request on this port at once with 830 "Aborted" (its callback
    // runs); nothing when none runs.
    void AbortRequestOn(const TnetTcpPort& port);
    // Frees the request on this port without calling back (its owner goes away).
    void CancelRequestOn(const TnetTcpPort& port);

    size_t PendingCount() const { return pending_.size(); }

    const std::string& HostAddress() const { return host_; }
    int32_t HostPort() const { return port_; }

    // Where requests connect: the host's name is resolved once, by the first
    // request (the login), and its address serves every later request; a
    // request that fails to connect forgets it, so the next one resolves
    // the name again.
    const std::string& RequestHost() const { return resolved_.empty() ? host_ : resolved_; }
    void RememberResolvedHost(const std::string& address) { resolved_ = address; }
    void ForgetResolvedHost() { resolved_.clear(); }

    // Time limits of the requests started from now on.
    const RequestLimits& Limits() const { return limits_; }
    void SetConnectTimeout(uint32_t ms) { limits_.connectTimeoutMs = ms; }
    void SetInactivityLimit(uint32_t ms) { limits_.inactivityLimitMs = ms; }
    // What the buffers of picture replies started from now on count against
    // (null: nothing but their length limit); it outlives them.
    void SetPictureMemory(PictureMemory* memory) { limits_.pictureMemory = memory; }

private:
    std::string host_;
    std::string resolved_; // the dotted address of host_; empty = not resolved
    int32_t port_;
    std::string user_, password_, thirdLogin_;
    std::vector<std::unique_ptr<tremoterequest>> pending_;
    RequestLimits limits_;
};

} // namespace orv
