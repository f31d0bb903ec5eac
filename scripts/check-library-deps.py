#!/usr/bin/env python3
"""Fails when a library's CMake dependencies are not exactly the libraries its files include.

Each folder's CMakeLists.txt names its library with tracemill_library(name ... PUBLIC_DEPS ...
PRIVATE_DEPS ...). Every "folder/header.h" a library's files include (headers and sources, subfolders
included) must name a declared dependency, and every declared dependency must be included by at least
one of its files: the CMake graph is then the picture of what uses what. Qt and the standard library
are not checked here (scripts/check-qt-includes.sh keeps Qt in its folders).

Usage: check-library-deps.py [root]
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([A-Za-z_]+)/[^"]+"', re.M)
CALL = re.compile(r'tracemill_library\(\s*([A-Za-z_]+)([^)]*)\)', re.S)
KEYWORDS = {"QT", "SUBDIRS", "PUBLIC_DEPS", "PRIVATE_DEPS"}


def declared_libraries(root):
    """name -> (folder, set of declared dependencies)."""
    libraries = {}
    for folder, _, files in os.walk(root):
        if "CMakeLists.txt" not in files or os.sep + "build" in folder or "/." in folder:
            continue
        with open(os.path.join(folder, "CMakeLists.txt"), encoding="utf-8") as f:
            text = re.sub(r"#.*", "", f.read())
        for match in CALL.finditer(text):
            words = match.group(2).split()
            deps, section = set(), None
            for word in words:
                if word in KEYWORDS:
                    section = word
                elif section in ("PUBLIC_DEPS", "PRIVATE_DEPS"):
                    deps.add(word)
            libraries[match.group(1)] = (os.path.relpath(folder, root), deps)
    return libraries


def included_libraries(root, folder, folders_of):
    """The libraries named by the includes of every file under folder, with one example file each."""
    found = {}
    for here, _, files in os.walk(os.path.join(root, folder)):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(here, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                for top in INCLUDE.findall(f.read()):
                    if top in folders_of:
                        found.setdefault(folders_of[top], os.path.relpath(path, root))
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    root = os.path.abspath(root)
    libraries = declared_libraries(root)
    # Only libraries that own a top folder of their own are include roots ("platform/files.h").
    folders_of = {folder: name for name, (folder, _) in libraries.items() if os.sep not in folder}
    problems = []
    for name, (folder, deps) in sorted(libraries.items()):
        used = included_libraries(root, folder, folders_of)
        used.pop(name, None)
        for library, example in sorted(used.items()):
            if library not in deps:
                problems.append(f"{name}: includes {library} ({example}) but does not declare it")
        for library in sorted(deps - set(used)):
            if library in libraries:
                problems.append(f"{name}: declares {library} but includes none of its headers")
    if problems:
        print("Library dependencies that differ from the includes:")
        print("\n".join(problems))
        return 1
    print(f"Library dependencies: every one of {len(libraries)} libraries declares exactly what it includes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
