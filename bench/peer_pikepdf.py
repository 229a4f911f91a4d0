#!/usr/bin/python3
"""The peer that bench/run measures Quiresmith against: the whole binding job in one
pikepdf process. It builds the outline Quiresmith builds: one bookmark per source,
titled with its file name without extension, at its first page (left 22, top of the
page), with that source's own bookmarks nested under it at their new pages.

    peer_pikepdf.py OUT SOURCE...
"""

import os
import sys

import pikepdf
from pikepdf import Array, Name, OutlineItem


def named_destinations(pdf):
    """Looks names up in the name tree and in the old /Dests dictionary."""
    root = pdf.Root
    tree = None
    if "/Names" in root and "/Dests" in root.Names:
        tree = pikepdf.NameTree(root.Names.Dests)
    old = root.get("/Dests")

    def find(name):
        key = str(name)
        if tree is not None and key in tree:
            return tree[key]
        if old is not None and Name("/" + key) in old:
            return old[Name("/" + key)]
        return None

    return find


def target(item, find):
    """The explicit destination array an outline item leads to, or None."""
    dest = item.destination
    if dest is None and item.action is not None and item.action.get("/S") == Name.GoTo:
        dest = item.action.get("/D")
    for _ in range(4):  # a name may lead to a dictionary holding /D
        if isinstance(dest, (pikepdf.String, pikepdf.Name)):
            dest = find(dest)
        elif isinstance(dest, pikepdf.Dictionary):
            dest = dest.get("/D")
        else:
            break
    return dest if isinstance(dest, pikepdf.Array) and len(dest) > 0 else None


def copy_items(items, out_items, page_index, offset, out_pages, find):
    for item in items:
        dest = target(item, find)
        if dest is not None and isinstance(dest[0], pikepdf.Dictionary):
            page = page_index.get(dest[0].objgen, 0)
        elif dest is not None and isinstance(dest[0], int):
            page = int(dest[0])
        else:
            page = 0
        view = list(dest)[1:] if dest is not None else [Name.Fit]
        new = OutlineItem(item.title, Array([out_pages[offset + page].obj] + view))
        new.is_closed = item.is_closed
        copy_items(item.children, new.children, page_index, offset, out_pages, find)
        out_items.append(new)


def main():
    out_name, sources = sys.argv[1], sys.argv[2:]
    out = pikepdf.new()
    opened = []
    with out.open_outline() as outline:
        for path in sources:
            src = pikepdf.open(path)
            opened.append(src)
            offset = len(out.pages)
            out.pages.extend(src.pages)
            page_index = {page.obj.objgen: i for i, page in enumerate(src.pages)}
            first = out.pages[offset]
            top = float(first.cropbox[3])
            title = os.path.splitext(os.path.basename(path))[0]
            head = OutlineItem(title, offset, "XYZ", left=22, top=top)
            with src.open_outline() as src_outline:
                copy_items(src_outline.root, head.children, page_index, offset, out.pages,
                           named_destinations(src))
            outline.root.append(head)
    out.Root.PageMode = Name.UseOutlines
    out.save(out_name)


if __name__ == "__main__":
    main()
