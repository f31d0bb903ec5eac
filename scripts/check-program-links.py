#!/usr/bin/env python3
"""Fails when the wiremill program holds code of what is Tracemill's alone.

Usage: check-program-links.py WIREMILL_EXE LIBORDERING LIBLAYOUT_SHELL LIBNETLIST_EXPORT

Every function and table (strong symbols: nm types T, D, B, R) that the ordering library or the
layout_shell library defines, and those of the netlist export library's netlist reading (the netlist
link's reader and its checks), must be absent from the wiremill executable. Static libraries lend a
program only the members it calls, so a symbol found there means a call path from Wiremill's code into
Tracemill's: the script names the symbols and the member that defines them.
"""
import subprocess
import sys

# The members of libnetlist_export.a that read netlists for Tracemill's link; its exports are shared.
NETLIST_LINK_MEMBERS = ("netlist_reading.cpp.o", "linked_netlist_checks.cpp.o", "netlist_text_files.cpp.o",
                        "netlist_text_scanner.cpp.o")


def strong_symbols(path):
    """{symbol: member} of the strong definitions in an archive or {symbol: ""} in an executable."""
    out = subprocess.run(["nm", "--defined-only", path], capture_output=True, text=True, check=True).stdout
    found, member = {}, ""
    for line in out.splitlines():
        if line.endswith(":") and not line.startswith(" "):
            member = line[:-1].rsplit("/", 1)[-1]
            continue
        parts = line.split()
        if len(parts) == 3 and parts[1] in "TDBR":
            found[parts[2]] = member
    return found


def main(argv):
    if len(argv) != 5:
        print(__doc__)
        return 2
    program = set(strong_symbols(argv[1]))
    forbidden = dict(strong_symbols(argv[2]))
    forbidden.update(strong_symbols(argv[3]))
    forbidden.update({s: m for s, m in strong_symbols(argv[4]).items() if m in NETLIST_LINK_MEMBERS})
    found = sorted((forbidden[s], s) for s in program & set(forbidden))
    if found:
        print("wiremill holds code of Tracemill's alone:")
        for member, symbol in found:
            demangled = subprocess.run(["c++filt", symbol], capture_output=True, text=True).stdout.strip()
            print(f"  {member}: {demangled}")
        return 1
    print(f"Program links: wiremill holds none of the {len(forbidden)} symbols of ordering, layout_shell "
          "and the netlist link")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
