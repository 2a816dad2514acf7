#!/usr/bin/python3
"""A mail server for the SMTP client tests, on a free port of 127.0.0.1.

Prints "PORT <n>" once it accepts connections. Refuses every recipient
starting with "refuse" with "550 No such user". Appends each accepted mail
to LOG as one JSON line: helo, mail_from, rcpt_tos, content (Latin-1).
With --refuse-ehlo it answers EHLO with 500, so clients must fall back to
HELO. Stops on SIGTERM.
"""
import argparse
import asyncio
import json
import signal
import socket

from aiosmtpd.smtp import SMTP


class Handler:
    def __init__(self, log, refuse_ehlo):
        self.log = log
        self.refuse_ehlo = refuse_ehlo

    async def handle_EHLO(self, server, session, envelope, hostname, responses):
        if self.refuse_ehlo:
            return ["500 Command not recognized"]
        session.host_name = hostname
        return responses

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.startswith("refuse"):
            return "550 No such user"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        record = {
            "helo": session.host_name,
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "content": envelope.original_content.decode("latin-1"),
        }
        with open(self.log, "a", encoding="utf-8") as f:
            f.write(json.dumps(record) + "\n")
        return "250 Message accepted for delivery"


async def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("log")
    parser.add_argument("--refuse-ehlo", action="store_true")
    args = parser.parse_args()
    handler = Handler(args.log, args.refuse_ehlo)
    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    sock.bind(("127.0.0.1", 0))
    sock.listen(16)
    loop = asyncio.get_running_loop()
    server = await loop.create_server(lambda: SMTP(handler, hostname="peer.test"), sock=sock)
    stop = asyncio.Event()
    loop.add_signal_handler(signal.SIGTERM, stop.set)
    print("PORT", sock.getsockname()[1], flush=True)
    await stop.wait()
    server.close()


asyncio.run(main())
