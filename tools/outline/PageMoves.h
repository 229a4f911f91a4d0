#pragma once

#include <map>
#include <vector>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

namespace qs::outline {

// Where a point of a page's old user space lands on the resized page: scaled alike in
// both directions, then shifted.
struct PageMove {
    double scale = 1;
    double dx = 0;
    double dy = 0;
    double x(double old) const { return scale * old + dx; }
    double y(double old) const { return scale * old + dy; }
};

// The moves of the pages resized, by page object.
using PageMoves = std::map<QPDFObjGen, PageMove>;

// Moves the annotation's rectangle and points (/Rect, /QuadPoints, /Vertices, /L, /CL,
// /InkList; /RD scaled). Returns whether it changed.
bool moveAnnotation(QPDFObjectHandle annotation, const PageMove &move);

// Moves every destination that leads to a moved page by that page's move: those of the
// outline's items, of the links and other annotations on the pages (their /Dest and
// GoTo actions), of the named destinations (the /Dests name tree and the catalog's old
// /Dests) and of the open action. A destination shared by several holders moves once;
// names lead to the named destination, which moves. Returns the indirect objects changed.
std::vector<QPDFObjectHandle> moveDestinations(QPDF &pdf, const PageMoves &moves);

} // namespace qs::outline
