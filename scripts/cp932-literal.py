#!/usr/bin/env python3
"""Prints a C++ string literal holding the code page 932 bytes of each argument.

Japanese texts of the program are kept as such escaped literals, with the text in a comment,
because source files are UTF-8 and compilers differ in how they would convert them. Both bytes
of a double-byte character are escaped; ASCII stays readable, except a hexadecimal digit right
after an escape, which is escaped too so that the escape does not swallow it."""
import sys


def literal(text):
    out, escaped_last = "", False
    for ch in text:
        data = ch.encode("cp932")
        if len(data) == 1 and 0x20 <= data[0] < 0x7F and ch not in '"\\' and not (
                escaped_last and ch in "0123456789abcdefABCDEF"):
            out += ch
            escaped_last = False
        else:
            out += "".join("\\x%02X" % b for b in data)
            escaped_last = True
    return '"%s"' % out


for text in sys.argv[1:]:
    print("%s  // %s" % (literal(text), text))
