#!/usr/bin/env python3
"""Fails when a library's CMake dependencies are not exactly the libraries its files include.

Each folder's CMakeLists.txt names its library with tracemill_library(name ... PUBLIC_DEPS ...
PRIVATE_DEPS ...). Every "folder/header.h" a library's files include (headers and sources, subfolders
included) must name a declared dependency, and every declared dependency must be included by at least
one of its files: the CMake graph is then the picture of what uses what. Qt and the standard library
are not checked here (scripts/check-qt-includes.sh keeps Qt in its folders).

It also draws the library stack from the same declarations, as a Mermaid graph between the markers
of docs/architecture.md: --write-graph puts the current graph there, and every check fails when the
picture there is not the current one.

Usage: check-library-deps.py [--write-graph] [root]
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


GRAPH_START = "<!-- library graph: made by scripts/check-library-deps.py --write-graph -->"
GRAPH_END = "<!-- end of library graph -->"


def executables(root):
    """Each program of apps/ with the libraries it links."""
    programs = {}
    for folder in sorted(os.listdir(os.path.join(root, "apps"))):
        path = os.path.join(root, "apps", folder, "CMakeLists.txt")
        if not os.path.exists(path):
            continue
        with open(path, encoding="utf-8") as f:
            text = re.sub(r"#.*", "", f.read())
        for match in re.finditer(r"target_link_libraries\(\s*([A-Za-z_]+)\s+PRIVATE([^)]*)\)", text):
            programs[match.group(1)] = [w for w in match.group(2).split() if "::" not in w]
    return programs


def mermaid(libraries, programs):
    lines = ["```mermaid", "graph TD"]
    for name, links in sorted(programs.items()):
        lines.append(f"  {name}([{name}])")
        lines += [f"  {name} --> {library}" for library in sorted(links) if library in libraries]
    for name, (_, deps) in sorted(libraries.items()):
        lines += [f"  {name} --> {dep}" for dep in sorted(deps) if dep in libraries]
    lines.append("```")
    return "\n".join(lines)


def document_graph(root, graph, write):
    """True when docs/architecture.md shows the graph (after writing it there, with write)."""
    path = os.path.join(root, "docs", "architecture.md")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    start, end = text.find(GRAPH_START), text.find(GRAPH_END)
    if start < 0 or end < start:
        print(f"{path}: the library graph's markers are missing")
        return False
    current = text[:start] + GRAPH_START + "\n" + graph + "\n" + text[end:]
    if write and current != text:
        with open(path, "w", encoding="utf-8") as f:
            f.write(current)
        return True
    return current == text


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    write = "--write-graph" in sys.argv[1:]
    root = args[0] if args else os.path.join(os.path.dirname(__file__), "..")
    root = os.path.abspath(root)
    libraries = declared_libraries(root)
    if not document_graph(root, mermaid(libraries, executables(root)), write):
        print("docs/architecture.md does not show the current library graph: run "
              "python3 scripts/check-library-deps.py --write-graph")
        return 1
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
