#!/usr/bin/env python3
"""The bare UIDL transfer, for comparison with a full check: USER, PASS, UIDL, QUIT over a raw
socket, each command waiting for its reply.   raw_uidl.py HOST PORT USER PASSWORD"""
import socket
import sys


def main():
    host, port, user, password = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
    with socket.create_connection((host, port), timeout=60) as s:
        s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        buf = b""

        def line():
            nonlocal buf
            while b"\r\n" not in buf:
                chunk = s.recv(65536)
                if not chunk:
                    sys.exit("closed")
                buf += chunk
            head, _, buf = buf.partition(b"\r\n")
            return head

        line()
        for command in (b"USER " + user.encode(), b"PASS " + password.encode()):
            s.sendall(command + b"\r\n")
            if not line().startswith(b"+OK"):
                sys.exit("login failed")
        s.sendall(b"UIDL\r\n")
        while not buf.endswith(b"\r\n.\r\n") and b"\r\n.\r\n" not in buf:
            chunk = s.recv(1 << 20)
            if not chunk:
                sys.exit("closed")
            buf += chunk
        count = buf.count(b"\r\n") - 2
        buf = buf[buf.index(b"\r\n.\r\n") + 5:]
        s.sendall(b"QUIT\r\n")
        line()
    print("lines", count)


main()
