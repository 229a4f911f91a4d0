/*
 * Carries the coordinates in annotations and destinations over to resized pages. moveAnnotation
 * applies the one move it is given, while moveDestinations sends a single DestinationWalk through
 * the document and looks up each destination's move by the page it leads to. What the walk finds
 * goes through visitValue, whose set of objects already met keeps a shared destination from moving
 * twice. Moves are relative to the old coordinates, so calling either function again on the same
 * objects would move them again.
 */
#include "PageMoves.h"

#include <set>

namespace qs::outline {

namespace {

// At most four decimals, with trailing zeros trimmed.
QPDFObjectHandle movedNumber(double value) {
    return QPDFObjectHandle::newReal(value, 4, true);
}

// Moves the numbers of a flat list of x, y pairs; what is no number stays.
bool moveCoordinates(QPDFObjectHandle list, const PageMove &move) {
    if (!list.isArray())
        return false;
    const int count = list.getArrayNItems();
    bool changed = false;
    // A pair moves whole or not at all, and an odd number at the end is left alone. The list is
    // changed in place, so callers pass one that no other object shares.
    for (int i = 0; i + 1 < count; i += 2) {
        QPDFObjectHandle x = list.getArrayItem(i);
        QPDFObjectHandle y = list.getArrayItem(i + 1);
        if (!x.isNumber() || !y.isNumber())
            continue;
        list.setArrayItem(i, movedNumber(move.x(x.getNumericValue())));
        list.setArrayItem(i + 1, movedNumber(move.y(y.getNumericValue())));
        changed = true;
    }
    return changed;
}

// A key's array, made the annotation's own where another object shares it.
QPDFObjectHandle ownArray(QPDFObjectHandle holder, const std::string &key) {
    QPDFObjectHandle value = holder.getKey(key);
    if (!value.isArray())
        return QPDFObjectHandle::newNull();
    // Changing a shared array in place would move the points of its other holders as well. The
    // copy goes back as a direct value; it is shallow, which is enough for a flat list of numbers.
    if (value.isIndirect()) {
        value = value.shallowCopy();
        holder.replaceKey(key, value);
    }
    return value;
}

// The numbers of a destination array that move, as the kind after the page says: the
// positions are x, y or null (kept).
bool moveDestinationArray(QPDFObjectHandle array, const PageMove &move) {
    const int count = array.getArrayNItems();
    const std::string kind = count > 1 && array.getArrayItem(1).isName()
                                 ? array.getArrayItem(1).getName()
                                 : std::string();
    // Which coordinate each place after the kind holds: 'x', 'y', or none.
    std::string axes;
    // The zoom of /XYZ has no letter here and so stays. With scale 0.5, dx 10 and dy 20, [page
    // /XYZ 72 700 2] becomes [page /XYZ 46 370 2]. Kinds without coordinates, such as /Fit, leave
    // axes empty.
    if (kind == "/XYZ")
        axes = "xy";
    else if (kind == "/FitH" || kind == "/FitBH")
        axes = "y";
    else if (kind == "/FitV" || kind == "/FitBV")
        axes = "x";
    else if (kind == "/FitR")
        axes = "xyxy";
    bool changed = false;
    // A damaged array may end before its kind's last coordinate, hence the second bound.
    for (std::size_t i = 0; i < axes.size() && int(i) + 2 < count; ++i) {
        const int place = int(i) + 2;
        QPDFObjectHandle value = array.getArrayItem(place);
        if (!value.isNumber())
            continue;
        const double old = value.getNumericValue();
        array.setArrayItem(place, movedNumber(axes[i] == 'x' ? move.x(old) : move.y(old)));
        changed = true;
    }
    return changed;
}

// Walks the holders of destinations, moving each destination once.
class DestinationWalk {
public:
    DestinationWalk(QPDF &pdf, const PageMoves &moves) : m_pdf(pdf), m_moves(moves) {}

    // A destination or action held under key by holder; owner is the indirect object a
    // change is written with.
    void visit(QPDFObjectHandle holder, const std::string &key, QPDFObjectHandle owner) {
        visitValue(holder.getKey(key), owner);
    }

    void visitValue(QPDFObjectHandle value, QPDFObjectHandle owner) {
        // Only an indirect value can be reached through several references, so only these are
        // remembered. Such a value is also written as an object of its own and takes over as
        // owner; a direct one keeps the owner passed in.
        if (value.isIndirect()) {
            if (!m_seen.insert(value.getObjGen()).second)
                return;
            owner = value;
        }
        if (value.isArray()) {
            moveArray(value, owner);
        } else if (value.isDictionary()) {
            // A named destination's dictionary, or an action: a GoTo's /D.
            QPDFObjectHandle action = value.getKey("/S");
            // Other actions, such as links to web addresses, are left alone. The /D goes through
            // visit again because it may be indirect itself. A /D that is a name or string matches
            // neither branch and stays, as its target is moved by namedDestinations.
            if (action.isNull() || (action.isName() && action.getName() == "/GoTo"))
                visit(value, "/D", owner);
        }
    }

    void outline() {
        QPDFObjectHandle outlines = m_pdf.getRoot().getKey("/Outlines");
        if (!outlines.isDictionary())
            return;
        // A stack of its own rather than recursion, so that a long chain of siblings or deep
        // nesting can't exhaust the call stack. Missing links are pushed as nulls and dropped by
        // the dictionary check.
        std::vector<QPDFObjectHandle> stack{outlines.getKey("/First")};
        std::set<QPDFObjGen> items;
        while (!stack.empty()) {
            QPDFObjectHandle item = stack.back();
            stack.pop_back();
            // An outline that loops is walked once round.
            if (!item.isDictionary() ||
                (item.isIndirect() && !items.insert(item.getObjGen()).second))
                continue;
            visit(item, "/Dest", item);
            visit(item, "/A", item);
            stack.push_back(item.getKey("/Next"));
            stack.push_back(item.getKey("/First"));
        }
    }

    void annotations() {
        for (QPDFObjectHandle page : m_pdf.getAllPages()) {
            QPDFObjectHandle annots = page.getKey("/Annots");
            if (!annots.isArray())
                continue;
            for (QPDFObjectHandle annotation : annots.aitems()) {
                if (!annotation.isDictionary())
                    continue;
                const QPDFObjectHandle owner = annotation.isIndirect() ? annotation : page;
                visit(annotation, "/Dest", owner);
                visit(annotation, "/A", owner);
            }
        }
    }

    void namedDestinations() {
        QPDFObjectHandle root = m_pdf.getRoot();
        QPDFObjectHandle old = root.getKey("/Dests");
        // Each key is a destination's name. When the dictionary is direct, its changes are written
        // with the catalog.
        if (old.isDictionary())
            for (const std::string &name : old.getKeys())
                visit(old, name, old.isIndirect() ? old : root);
        QPDFObjectHandle names = root.getKey("/Names");
        if (names.isDictionary())
            nameTree(names.getKey("/Dests"), names.isIndirect() ? names : root);
    }

    void openAction() {
        QPDFObjectHandle root = m_pdf.getRoot();
        visit(root, "/OpenAction", root);
    }

    // An object can appear more than once, for example a names array holding several direct
    // destinations that moved.
    std::vector<QPDFObjectHandle> changed() const { return m_changed; }

private:
    void moveArray(QPDFObjectHandle array, QPDFObjectHandle owner) {
        if (array.getArrayNItems() < 1)
            return;
        QPDFObjectHandle page = array.getArrayItem(0);
        // The page may also be given as a number, as in destinations to other files; that has no
        // object to look up.
        if (!page.isIndirect())
            return;
        const auto found = m_moves.find(page.getObjGen());
        if (found == m_moves.end())
            return;
        // The move comes first in the condition, so it happens even when the owner is direct and
        // can't be listed.
        if (moveDestinationArray(array, found->second) && owner.isIndirect())
            m_changed.push_back(owner);
    }

    // The tree's leaves hold name, destination pairs in /Names; a tree that loops is
    // walked once round.
    void nameTree(QPDFObjectHandle node, QPDFObjectHandle owner) {
        // Each node travels with the nearest indirect object above it, which is the one to write
        // when the node itself is direct.
        std::vector<std::pair<QPDFObjectHandle, QPDFObjectHandle>> stack{{node, owner}};
        std::set<QPDFObjGen> nodes;
        while (!stack.empty()) {
            auto [at, holder] = stack.back();
            stack.pop_back();
            if (!at.isDictionary())
                continue;
            if (at.isIndirect()) {
                if (!nodes.insert(at.getObjGen()).second)
                    continue;
                holder = at;
            }
            QPDFObjectHandle pairs = at.getKey("/Names");
            if (pairs.isArray()) {
                const QPDFObjectHandle pairsOwner = pairs.isIndirect() ? pairs : holder;
                const int count = pairs.getArrayNItems();
                // Names sit at even places and their destinations at odd ones, so a last name
                // without a partner is passed over.
                for (int i = 1; i < count; i += 2)
                    visitValue(pairs.getArrayItem(i), pairsOwner);
            }
            QPDFObjectHandle kids = at.getKey("/Kids");
            if (kids.isArray())
                for (const QPDFObjectHandle &kid : kids.aitems())
                    stack.emplace_back(kid, holder);
        }
    }

    QPDF &m_pdf;
    const PageMoves &m_moves;
    // Shared by all the walks, so a destination used by both a bookmark and a link moves once. The
    // sets of outline items and tree nodes are kept apart from it, as they only stop loops.
    std::set<QPDFObjGen> m_seen;
    std::vector<QPDFObjectHandle> m_changed;
};

} // namespace

// Keeps no record of what it has moved, so the caller must pass each annotation once.
bool moveAnnotation(QPDFObjectHandle annotation, const PageMove &move) {
    bool changed = false;
    if (QPDFObjectHandle rect = ownArray(annotation, "/Rect"); rect.isArray()) {
        changed = moveCoordinates(rect, move);
        // Kept lower left, upper right, as a reader expects.
        if (changed && rect.getArrayNItems() == 4 && rect.getArrayItem(0).isNumber() &&
            rect.getArrayItem(2).isNumber() &&
            rect.getArrayItem(0).getNumericValue() > rect.getArrayItem(2).getNumericValue()) {
            QPDFObjectHandle left = rect.getArrayItem(2);
            rect.setArrayItem(2, rect.getArrayItem(0));
            rect.setArrayItem(0, left);
        }
    }
    for (const char *key : {"/QuadPoints", "/Vertices", "/L", "/CL"})
        if (QPDFObjectHandle points = ownArray(annotation, key); points.isArray())
            changed = moveCoordinates(points, move) || changed;
    if (QPDFObjectHandle ink = ownArray(annotation, "/InkList"); ink.isArray()) {
        const int count = ink.getArrayNItems();
        for (int i = 0; i < count; ++i) {
            QPDFObjectHandle path = ink.getArrayItem(i);
            if (!path.isArray())
                continue;
            // ownArray copied only the outer list, and its paths may still be shared, so each is
            // copied and put back before it moves.
            path = path.shallowCopy();
            ink.setArrayItem(i, path);
            changed = moveCoordinates(path, move) || changed;
        }
    }
    // These are distances from the rectangle's edges, not points, so they take the scale without
    // the shift: at scale 0.5 an inset of 4 becomes 2.
    if (QPDFObjectHandle differences = ownArray(annotation, "/RD"); differences.isArray()) {
        const int count = differences.getArrayNItems();
        for (int i = 0; i < count; ++i)
            if (QPDFObjectHandle d = differences.getArrayItem(i); d.isNumber())
                differences.setArrayItem(i, movedNumber(d.getNumericValue() * move.scale));
    }
    return changed;
}

std::vector<QPDFObjectHandle> moveDestinations(QPDF &pdf, const PageMoves &moves) {
    if (moves.empty())
        return {};
    // One walk serves all four calls, because what it has already moved is known only to that
    // object.
    DestinationWalk walk(pdf, moves);
    walk.outline();
    walk.annotations();
    walk.namedDestinations();
    walk.openAction();
    return walk.changed();
}

} // namespace qs::outline
