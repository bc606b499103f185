#!/usr/bin/env python3
"""Prints a C++ string literal holding the code page 932 bytes of each argument.

Japanese texts of the program are kept as such escaped literals, with the text in a comment,
because source files are UTF-8 and compilers differ in how they would convert them."""
import sys

for text in sys.argv[1:]:
    escaped = "".join("\\x%02X" % b for b in text.encode("cp932"))
    print('"%s"  // %s' % (escaped, text))
