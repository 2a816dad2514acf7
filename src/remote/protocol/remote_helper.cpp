#include "remote/protocol/remote_helper.h"

#include "net/tcp_port.h"
#include "remote/protocol/remote_error_text.h"
#include "remote/protocol/request_codes.h"

#include <algorithm>
#include <stdexcept>

namespace orv {

tremoteorvhelper::tremoteorvhelper(std::string hostAddress, int32_t hostPort, std::string user,
                                   std::string password, std::string thirdLogin)
    : host_(std::move(hostAddress)),
      port_(hostPort),
      user_(std::move(user)),
      password_(std::move(password)),
      thirdLogin_(std::move(thirdLogin))
{
}

tremoteorvhelper::~tremoteorvhelper()
{
    // Off the list before they go, so that nothing they do on the way finds them.
    std::vector<std::unique_ptr<tremoterequest>> pending;
    pending.swap(pending_);
}

int32_t tremoteorvhelper::SendRequest(int32_t code, const RequestArguments& args, ReplyCallback callback,
                                      TnetTcpPort& port)
{
    // A port carries one request at a time; touching a busy port would
    // take the running exchange's events away from it.
    if (RequestOn(port))
        throw std::runtime_error(RemoteErrorText(StatusInProgress));
    const RequestRecord record = RequestRecord::Build(code, user_, password_, thirdLogin_, args);
    auto request = std::make_unique<tremoterequest>(*this, record, std::move(callback), port, limits_);
    // Registered only once it runs: a constructor that throws leaves nothing behind.
    pending_.push_back(std::move(request));
    return StatusSuccess;
}

std::unique_ptr<tremoterequest> tremoteorvhelper::ReleaseRequest(const tremoterequest* request)
{
    auto it = std::find_if(pending_.begin(), pending_.end(), [request](const auto& r) { return r.get() == request; });
    if (it == pending_.end())
        return nullptr;
    std::unique_ptr<tremoterequest> released = std::move(*it);
    pending_.erase(it);
    return released;
}

tremoterequest* tremoteorvhelper::RequestOn(const TnetTcpPort& port) const
{
    for (const auto& r : pending_)
        if (r->Port() == &port)
            return r.get();
    return nullptr;
}

void tremoteorvhelper::AbortRequestOn(const TnetTcpPort& port)
{
    if (tremoterequest* r = RequestOn(port))
        r->Abort();
}

void tremoteorvhelper::CancelRequestOn(const TnetTcpPort& port)
{
    if (tremoterequest* r = RequestOn(port))
        ReleaseRequest(r); // dropped here, without calling back
}

} // namespace orv
