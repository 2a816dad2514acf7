// Debian's FTP servers as real peers of the FTP client, each serving a
// scratch folder on 127.0.0.1 at a free port.
#pragma once

#include "fakes/peer_process.h"

#include <cstdint>
#include <memory>
#include <string>

namespace orvtest {

// tests/fakes/ftp_peer.py (pyftpdlib): serves folder to user/password with
// every right.
class PyftpdlibPeer {
public:
    PyftpdlibPeer(const std::string& folder, const std::string& user, const std::string& password);
    uint16_t port() const { return port_; }

private:
    PeerProcess process_;
    uint16_t port_ = 0;
};

// vsftpd in the foreground with a configuration of its own (not the
// system's service): anonymous logon (no password), anon_root = root, with
// upload, folder and rename rights in root/pub. Needs root.
class VsftpdPeer {
public:
    // root must be an empty folder; it gets the layout vsftpd needs.
    explicit VsftpdPeer(const std::string& root);
    uint16_t port() const { return port_; }
    // The writable folder the client sees as "/pub".
    std::string pub() const { return root_ + "/pub"; }

private:
    std::string root_;
    std::unique_ptr<PeerProcess> process_;
    uint16_t port_ = 0;
};

// Empty when vsftpd can run here; otherwise why not.
std::string MissingVsftpd();

} // namespace orvtest
