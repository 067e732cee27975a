#!/usr/bin/env python3
"""Prints the module graph of src/ and fails on a cycle or an upward include.

A module is a folder of src/. Its layer comes from LAYERS below; a module may include
modules of its own layer or lower ones, never a higher one, and no two modules may reach
each other through includes. The game_* libraries are checked the same way from the
DEPS of each src/<module>/CMakeLists.txt. A module split into parts (PARTS below) keeps its
parts' includes to the order given there; files right in the module's folder may include
every part, and in the modules of SHARED_ROOT every part may include them.

The engine's areas (folders of engine/) are checked alike: no include cycle among them, and
no library cycle among the engine_* libraries of their CMakeLists.txt.

Every include edge, between modules or between areas, needs a link behind it: the including
library reaches the included one through DEPS (directly or through another library).

Usage: scripts/modules.py [--dot] [--readme]
  --dot     prints the graph in Graphviz form instead of the report
  --readme  checks that src/README.md names every module with its layer
"""
import os, re, sys
from collections import defaultdict

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))
SRC = os.path.join(ROOT, "src")
ENGINE = os.path.join(ROOT, "engine")

INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_0-9]+/(?:[a-z_0-9]+/)?)', re.M)
# Folders whose subfolders are modules of their own (one namespace each, one library).
NESTED = {"vocab"}
# Modules in parts: each part (a subfolder) and the parts it may include.
PARTS = {
    "effects": {
        "engine": set(),
        "looks": {"engine"},
        "events": {"engine", "looks"},
        "dev": {"engine", "looks", "events"},
    },
    # The chat window's two layouts over its shared model, files and drawing routines.
    "chatwin": {
        "desktop": set(),
        "phone": set(),
    },
}
# Modules whose parts stand beside shared files right in the module's folder: every part may
# include those (and still no part it is not allowed).
SHARED_ROOT = {"chatwin"}
PART_INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_0-9]+)/([a-z_0-9]+)(/|\.)', re.M)


def modules():
    mods = []
    for d in sorted(os.listdir(SRC)):
        if not os.path.isdir(os.path.join(SRC, d)):
            continue
        if d in NESTED:
            sub = os.path.join(SRC, d)
            mods += [f"{d}/{s}" for s in sorted(os.listdir(sub)) if os.path.isdir(os.path.join(sub, s))]
        else:
            mods.append(d)
    return mods


def module_of(path):
    """The module an include path ("hud/stats.hpp", "vocab/hud/stats.hpp") belongs to."""
    parts = path.strip("/").split("/")
    if parts[0] in NESTED and len(parts) > 1:
        return f"{parts[0]}/{parts[1]}"
    return parts[0]


def include_graph(mods):
    graph = defaultdict(set)
    where = defaultdict(list)
    for m in mods:
        for dirpath, _, files in os.walk(os.path.join(SRC, m)):
            for f in files:
                if not f.endswith((".hpp", ".cpp", ".h", ".inc")):
                    continue
                path = os.path.join(dirpath, f)
                text = open(path, encoding="utf-8", errors="replace").read()
                for found in INCLUDE.findall(text):
                    dep = module_of(found)
                    if dep in mods and dep != m:
                        graph[m].add(dep)
                        where[(m, dep)].append(os.path.relpath(path, ROOT))
    return graph, where


DEPS = re.compile(r"\bgame_([a-z_0-9]+)")


def library_graph(mods):
    graph = defaultdict(set)
    for m in sorted({x.split("/")[0] for x in mods}):
        cm = os.path.join(SRC, m, "CMakeLists.txt")
        if not os.path.exists(cm):
            continue
        text = open(cm).read()
        text = re.sub(r"#.*", "", text)
        own = re.search(r"vorn_module\(\s*([a-z_0-9]+)", text)
        name = own.group(1) if own else m
        for dep in DEPS.findall(text):
            if dep != name:
                graph[name].add(dep)
    return graph


def library_owner(mods):
    """The library (without its game_ prefix) each module is built into."""
    owner = {}
    for m in mods:
        top = m.split("/")[0]
        cm = os.path.join(SRC, top, "CMakeLists.txt")
        name = top
        if os.path.exists(cm):
            own = re.search(r"vorn_module\(\s*([a-z_0-9]+)", re.sub(r"#.*", "", open(cm).read()))
            name = own.group(1) if own else top
        owner[m] = name
    return owner


def reach(libs, start):
    seen, todo = set(), [start]
    while todo:
        for w in libs.get(todo.pop(), ()):
            if w not in seen:
                seen.add(w)
                todo.append(w)
    return seen


def unlinked(graph, where, owner, libs, prefix):
    """Include edges whose including library does not reach the included one."""
    for a in sorted(graph):
        for b in sorted(graph[a]):
            la, lb = owner[a], owner[b]
            if la != lb and lb not in reach(libs, la):
                yield (f"include without link: {a} -> {b} ({prefix}{la} does not link {prefix}{lb}): "
                       + ", ".join(where[(a, b)][:3]))


ENGINE_INCLUDE = re.compile(r'^\s*#\s*include\s+"engine/([a-z_0-9]+)/', re.M)
ENGINE_DEPS = re.compile(r"\bengine_([a-z_0-9]+)")


def engine_graphs():
    """The include graph of the engine's areas, where each edge is found, and their libraries."""
    areas = sorted(d for d in os.listdir(ENGINE) if os.path.isdir(os.path.join(ENGINE, d)))
    graph, where, libs = defaultdict(set), defaultdict(list), defaultdict(set)
    for a in areas:
        for dirpath, _, files in os.walk(os.path.join(ENGINE, a)):
            for f in sorted(files):
                if not f.endswith((".hpp", ".cpp", ".h", ".inc")):
                    continue
                path = os.path.join(dirpath, f)
                for b in ENGINE_INCLUDE.findall(open(path, encoding="utf-8", errors="replace").read()):
                    if b in areas and b != a:
                        graph[a].add(b)
                        where[(a, b)].append(os.path.relpath(path, ROOT))
        cm = os.path.join(ENGINE, a, "CMakeLists.txt")
        if os.path.exists(cm):
            text = re.sub(r"#.*", "", open(cm).read())
            libs[a] = {d for d in ENGINE_DEPS.findall(text) if d != a}
    return areas, graph, where, libs


def engine_problems():
    areas, graph, where, libs = engine_graphs()
    for comp in sccs(graph, areas):
        lines = [f"engine include cycle ({len(comp)} areas): {' '.join(comp)}"]
        lines += [f"  {a} -> {b}: {where[(a, b)][0]}" for a in comp for b in sorted(graph[a]) if b in comp]
        yield "\n".join(lines)
    for comp in sccs(libs, areas):
        yield f"engine library cycle ({len(comp)}): {' '.join('engine_' + c for c in comp)}"
    yield from unlinked(graph, where, {a: a for a in areas}, libs, "engine_")


def sccs(graph, nodes):
    """Tarjan's strongly connected components; returns those with more than one node."""
    index, low, stack, on, out = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(graph.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on.discard(w)
                comp.append(w)
                if w == v:
                    break
            if len(comp) > 1:
                out.append(sorted(comp))

    sys.setrecursionlimit(10000)
    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return out


def read_layers():
    path = os.path.join(ROOT, "scripts", "layers.txt")
    layers = {}
    if not os.path.exists(path):
        return layers
    for n, line in enumerate(open(path), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        head, _, rest = line.partition(":")
        for m in rest.split():
            layers[m] = int(head)
    return layers


def graph_problems(mods, graph, where, libs, layers):
    for comp in sccs(graph, mods):
        lines = [f"include cycle ({len(comp)} modules): {' '.join(comp)}"]
        lines += [f"  {a} -> {b}: {where[(a, b)][0]}" for a in comp for b in sorted(graph[a]) if b in comp]
        yield "\n".join(lines)
    for comp in sccs(libs, set(libs) | {d for v in libs.values() for d in v}):
        yield f"library cycle ({len(comp)}): {' '.join('game_' + c for c in comp)}"
    yield from (f"{m}: no layer in scripts/layers.txt" for m in mods if m not in layers)
    yield from (f"scripts/layers.txt: {m} is no module of src/" for m in layers if m not in mods)
    for m in mods:
        for d in sorted(graph[m]):
            if m in layers and d in layers and layers[d] > layers[m]:
                yield (f"upward include: {m} (layer {layers[m]}) -> {d} (layer {layers[d]}): "
                       + ", ".join(where[(m, d)][:3]))


def part_problems():
    """Includes between the parts of a module that its PARTS row does not allow."""
    for mod, parts in PARTS.items():
        top = os.path.join(SRC, mod)
        for part in sorted(parts):
            for dirpath, _, files in os.walk(os.path.join(top, part)):
                for f in sorted(files):
                    if not f.endswith((".hpp", ".cpp", ".h", ".inc")):
                        continue
                    path = os.path.join(dirpath, f)
                    text = open(path, encoding="utf-8", errors="replace").read()
                    for m, sub, sep in PART_INCLUDE.findall(text):
                        if m != mod or sub == part:
                            continue
                        rel = os.path.relpath(path, ROOT)
                        if sep == "." or sub not in parts:
                            if mod not in SHARED_ROOT:
                                yield f"{rel}: part {mod}/{part} includes the module's own {mod}/{sub}.hpp"
                        elif sub in parts and sub not in parts[part]:
                            yield f"{rel}: part {mod}/{part} includes part {mod}/{sub}"


def readme_problems(mods, layers):
    """src/README.md has one row per module, `| module | layer | ...`, and no other rows."""
    readme = os.path.join(SRC, "README.md")
    text = open(readme).read() if os.path.exists(readme) else ""
    rows = dict(re.findall(r"^\|\s*`?([a-z_0-9/]+)`?\s*\|\s*(\d+)\s*\|", text, re.M))
    for m in mods:
        if m not in rows:
            yield f"src/README.md: no row for {m}"
        elif m in layers and int(rows[m]) != layers[m]:
            yield f"src/README.md: {m} is in layer {layers[m]}, the README says {rows[m]}"
    yield from (f"src/README.md: row for {n}, which is no module of src/" for n in rows if n not in mods)


def main():
    mods = modules()
    graph, where = include_graph(mods)
    if "--dot" in sys.argv:
        print("digraph modules {")
        for m in mods:
            for d in sorted(graph[m]):
                print(f'  "{m}" -> "{d}";')
        print("}")
        return 0
    layers = read_layers()
    problems = list(graph_problems(mods, graph, where, library_graph(mods), layers))
    problems += part_problems()
    problems += unlinked(graph, where, library_owner(mods), library_graph(mods), "game_")
    problems += engine_problems()
    if "--readme" in sys.argv:
        problems += readme_problems(mods, layers)
    areas, egraph, _, _ = engine_graphs()
    print(f"modules: {len(mods)}, include edges: {sum(len(v) for v in graph.values())}; "
          f"engine areas: {len(areas)}, include edges: {sum(len(v) for v in egraph.values())}")
    for p in problems:
        print(p)
    print("module graph: " + ("ok" if not problems else f"{len(problems)} problem(s)"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
