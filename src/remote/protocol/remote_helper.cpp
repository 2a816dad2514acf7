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
    std::vector<tremoterequest*> pending;
    pending.swap(pending_);
    for (tremoterequest* r : pending)
        delete r;
}

int32_t tremoteorvhelper::SendRequest(int32_t code, const RequestArguments& args, ReplyCallback callback,
                                      TnetTcpPort& port)
{
    // A port carries one request at a time; touching a busy port would
    // take the running exchange's events away from it.
    if (RequestOn(port))
        throw std::runtime_error(RemoteErrorText(StatusInProgress));
    const RequestRecord record = RequestRecord::Build(code, user_, password_, thirdLogin_, args);
    auto* request = new tremoterequest(*this, record, std::move(callback), port, limits_);
    // Registered only once it runs: a constructor that throws leaves nothing behind.
    pending_.push_back(request);
    return StatusSuccess;
}

void tremoteorvhelper::RemoveRequest(tremoterequest* request)
{
    auto it = std::find(pending_.begin(), pending_.end(), request);
    if (it != pending_.end())
        pending_.erase(it);
}

tremoterequest* tremoteorvhelper::RequestOn(const TnetTcpPort& port) const
{
    for (tremoterequest* r : pending_)
        if (r->Port() == &port)
            return r;
    return nullptr;
}

void tremoteorvhelper::AbortRequestOn(const TnetTcpPort& port)
{
    if (tremoterequest* r = RequestOn(port))
        r->Abort();
}

void tremoteorvhelper::CancelRequestOn(const TnetTcpPort& port)
{
    if (tremoterequest* r = RequestOn(port)) {
        RemoveRequest(r);
        delete r;
    }
}

} // namespace orv
