#!/usr/bin/python3
"""A web server whose replies never end, for the HTTP client's limits.

Usage: http_flood_peer.py MODE [SIZE]

Listens on a free port of 127.0.0.1 and prints "PORT <n>". Each connection
reads the request head, then answers by MODE; the body starts with the date
"20050621" so that a version check would take it for a newer version:

  body    status line, empty line, then body bytes for ever
  length  as body, announced with a Content-Length of 10^15
  chunk   "Transfer-Encoding: chunked" and one chunk that never ends
  header  status line, then one header line that never ends
  exact   a whole reply of exactly SIZE bytes (head and body), then the close

When the client closes while bytes are still being sent, prints
"CLOSED <bytes sent>"; after an exact reply, "SENT <bytes>". Stops on SIGTERM.
"""
import signal
import socket
import sys

PIECE = b"x" * 65536


def read_head(conn):
    data = b""
    while b"\r\n\r\n" not in data:
        more = conn.recv(4096)
        if not more:
            return False
        data += more
    return True


def flood(conn, start):
    sent = 0
    try:
        conn.sendall(start)
        sent += len(start)
        while True:
            conn.sendall(PIECE)
            sent += len(PIECE)
    except OSError:
        print("CLOSED", sent, flush=True)


def exact(conn, size):
    head = b"HTTP/1.0 200 OK\r\n\r\n"
    body = b"20050621 "
    reply = head + body + b"y" * max(0, size - len(head) - len(body))
    conn.sendall(reply[:size])
    print("SENT", size, flush=True)
    conn.shutdown(socket.SHUT_WR)
    try:
        while conn.recv(4096):
            pass
    except OSError:
        pass


def main():
    mode = sys.argv[1]
    size = int(sys.argv[2]) if len(sys.argv) > 2 else 0
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.bind(("127.0.0.1", 0))
    server.listen(4)
    print("PORT", server.getsockname()[1], flush=True)
    starts = {
        "body": b"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n20050621 ",
        "length": b"HTTP/1.1 200 OK\r\nContent-Length: 1000000000000000\r\n\r\n20050621 ",
        "chunk": b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nfffffffffffff\r\n20050621 ",
        "header": b"HTTP/1.0 200 OK\r\nX-Filler: ",
    }
    while True:
        conn, _ = server.accept()
        with conn:
            if not read_head(conn):
                continue
            if mode == "exact":
                exact(conn, size)
            else:
                flood(conn, starts[mode])


main()
