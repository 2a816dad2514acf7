#!/usr/bin/python3
"""An FTP server that misbehaves on purpose, for the FTP client's limits.

Usage: ftp_flood_peer.py MODE [SIZE]

Listens on a free port of 127.0.0.1 and prints "PORT <n>". Serves one
connection at a time; every command line received is printed as
"GOT <line>". The greeting, by MODE:

  multiline  "220-" and continuation lines for ever
  reply      a multi-line 220 greeting of exactly SIZE bytes (lines of at
             most 65,536 bytes with their CR LF), then a plain session
  line       a one-line greeting of exactly SIZE bytes before its CR LF,
             then a plain session
  silent     "220 Hello", then never another word
  plain      "220 Hello", then a plain session

A plain session answers USER 331, PASS 230, TYPE 200, NOOP 200, QUIT 221
(and closes), anything else 502. PASV answers an address that is not this
host's, 192.0.2.1, with the port of a data listener on 127.0.0.1; LIST
then sends one listing line over the data connection taken there, and RETR
(any name) 2,000 bytes in 20 pieces a quarter of a second apart.

When the client closes while lines are still being sent, prints
"CLOSED <bytes sent>". Stops on SIGTERM.
"""
import signal
import socket
import sys
import time


def greeting_of(size):
    """A multi-line 220 reply of exactly size bytes, CR LF included."""
    lines = []
    left = size
    while left > 65536 + 8:
        lines.append(b"220-" + b"m" * (65536 - 6) + b"\r\n")
        left -= 65536
    if left > 8:
        # Two lines left: a continuation line, then the closing one.
        first = left - 8
        lines.append(b"220-" + b"m" * (first - 6) + b"\r\n")
        left -= first
    lines.append(b"220 " + b"e" * (left - 6) + b"\r\n")
    return b"".join(lines)


class Session:
    def __init__(self, conn):
        self.conn = conn
        self.data = None
        self.buffer = b""

    def send(self, text):
        self.conn.sendall(text.encode() + b"\r\n")

    def line(self):
        while b"\r\n" not in self.buffer:
            more = self.conn.recv(4096)
            if not more:
                return None
            self.buffer += more
        line, self.buffer = self.buffer.split(b"\r\n", 1)
        return line.decode("latin-1")

    def serve(self):
        while True:
            line = self.line()
            if line is None:
                return
            print("GOT", line, flush=True)
            verb = line.split(" ", 1)[0].upper()
            if verb == "USER":
                self.send("331 Password please")
            elif verb == "PASS":
                self.send("230 Logged on")
            elif verb in ("TYPE", "NOOP"):
                self.send("200 OK")
            elif verb == "PASV":
                self.data = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
                self.data.bind(("127.0.0.1", 0))
                self.data.listen(1)
                port = self.data.getsockname()[1]
                self.send("227 Entering Passive Mode (192,0,2,1,%d,%d)" % (port >> 8, port & 255))
            elif verb == "LIST" and self.data is not None:
                self.send("150 Here it comes")
                self.data.settimeout(20)
                conn, _ = self.data.accept()
                conn.sendall(b"-rw-r--r-- 1 u g 5 Jan 5 12:30 far.txt\r\n")
                conn.close()
                self.data.close()
                self.data = None
                self.send("226 Done")
            elif verb == "RETR" and self.data is not None:
                # 20 pieces of 100 bytes, a quarter of a second apart.
                self.send("150 Slowly")
                self.data.settimeout(20)
                conn, _ = self.data.accept()
                for _ in range(20):
                    conn.sendall(b"s" * 100)
                    time.sleep(0.25)
                conn.close()
                self.data.close()
                self.data = None
                self.send("226 Done")
            elif verb == "QUIT":
                self.send("221 Bye")
                return
            else:
                self.send("502 Not here")


def flood(conn):
    sent = 0
    line = b"220-" + b"z" * 200 + b"\r\n"
    try:
        conn.sendall(b"220-Welcome\r\n")
        while True:
            conn.sendall(line * 64)
            sent += len(line) * 64
    except OSError:
        print("CLOSED", sent, flush=True)


def main():
    mode = sys.argv[1]
    size = int(sys.argv[2]) if len(sys.argv) > 2 else 0
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.bind(("127.0.0.1", 0))
    server.listen(4)
    print("PORT", server.getsockname()[1], flush=True)
    while True:
        conn, _ = server.accept()
        with conn:
            try:
                if mode == "multiline":
                    flood(conn)
                    continue
                if mode == "reply":
                    conn.sendall(greeting_of(size))
                elif mode == "line":
                    conn.sendall(b"220 " + b"l" * (size - 4) + b"\r\n")
                else:
                    conn.sendall(b"220 Hello\r\n")
                if mode == "silent":
                    while conn.recv(4096):
                        pass
                    continue
                Session(conn).serve()
            except OSError:
                print("CLOSED", 0, flush=True)


main()
