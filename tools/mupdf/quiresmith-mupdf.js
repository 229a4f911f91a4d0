// The work behind quiresmith-mupdf, run by MuPDF's JavaScript (mutool run, MuPDF 1.21):
//   count FILE [FILE...]    prints for each FILE a first line, then "Pages: N", then
//                           "PageLabels: yes" when the document has page labels and
//                           "Signed: yes" when a signature field holds a value and
//                           "Locked: yes" when it opens only with a password
//   copy OUT FILE RANGES [FILE RANGES...]
//                           writes the selected pages of the sources, in order, to OUT;
//                           RANGES is "1-" (every page) or "3-1,5,7-9" (B-A: reversed)
// Failures print one line naming the file and end with status 1.
//
// A page count is the page tree's /Count only where the first level of the tree bears
// it out; otherwise the tree is walked, and the count is what pdftk and qpdf see too.
// copy walks every tree and refuses a source whose pages differ from that count.
//
// copy keeps each page's annotations. A link into its own source (explicit destination,
// named destination from the name tree or the old /Dests dictionary, GoTo action) is
// rewritten to an explicit destination of the page it leads to, so equal names in two
// sources cannot meet; links elsewhere (URI, GoToR, Launch) stay as they are. The
// rewriting is done on the source in memory (never saved) before its pages are grafted:
// its pages are cut from their tree first, so that whatever refers to a page (a link, an
// annotation's /P) is grafted onto that page's copy and never drags in a whole tree.

var me = "quiresmith-mupdf";

function fail(text) {
    print(me + ": " + text);
    quit(1);
}

function reason(error) {
    return String(error && error.message ? error.message : error);
}

// What a kid of the page tree is, told as mutool's own page lookup tells it: by /Type
// when it has one (/Pages: a node, anything else: a page), else a node when it has /Kids
// and no /MediaBox. qpdf and pdftk take anything with /Kids for a node, so a page with
// kids of its own is read differently by each: "ambiguous", and refused. A page whose
// /Kids is empty or no array is a page to every reader once the copy drops its /Kids.
function kindOf(node) {
    var type = node.get("Type");
    var kids = node.get("Kids");
    var isNode = type !== undefined ? type.isName() && type.asName() === "Pages"
                                    : kids !== undefined && node.get("MediaBox") === undefined;
    if (isNode)
        return "node";
    return kids !== undefined && kids.isArray() && kids.length > 0 ? "ambiguous" : "page";
}

function ambiguous(node) {
    return new Error("object " + node.asIndirect() + " is a page with pages of its own " +
                     "(/Kids), which readers take apart differently; the pdftk assembler " +
                     "binds it as pdftk reads it");
}

var inheritable = ["Resources", "MediaBox", "CropBox", "Rotate"];

// The page objects of doc in order, each an indirect object that appears only once and
// carries what it inherits. Walked with a stack of its own (no recursion a deep tree
// could exhaust); a node seen twice ends that branch, so a looping tree cannot hang.
// The top is a node whatever it says of itself, as it is to every reader. Throws on a
// page with pages under it.
function leafPages(doc) {
    var root = doc.getTrailer().get("Root");
    var top = root === undefined ? undefined : root.get("Pages");
    if (top === undefined || !top.isDictionary())
        throw new Error("no page tree");
    var pages = [];
    var seen = {};
    var stack = [{node: top, inherited: {}, top: true}];
    while (stack.length > 0) {
        var entry = stack.pop();
        var node = entry.node;
        if (!node.isDictionary())
            continue;
        if (!node.isIndirect())
            node = doc.addObject(node);
        var kind = entry.top ? "node" : kindOf(node);
        if (kind === "ambiguous")
            throw ambiguous(node);
        var number = node.asIndirect();
        if (seen[number]) {
            if (kind === "node")
                continue;
            node = doc.addObject(copyOfDictionary(doc, node));
            number = node.asIndirect();
        }
        seen[number] = true;
        var inherited = {};
        for (var i = 0; i < inheritable.length; ++i) {
            var key = inheritable[i];
            var own = node.get(key);
            inherited[key] = own !== undefined ? own : entry.inherited[key];
        }
        if (kind === "node") {
            var kids = node.get("Kids");
            if (kids === undefined || !kids.isArray())
                continue;
            for (var k = kids.length - 1; k >= 0; --k) {
                var kid = kids.get(k);
                if (kid !== undefined)
                    stack.push({node: kid, inherited: inherited});
            }
        } else {
            pages.push({page: node, inherited: inherited});
        }
    }
    return pages;
}

function copyOfDictionary(doc, dict) {
    var copy = doc.newDictionary();
    dict.forEach(function (key, value) {
        copy.put(key, value);
    });
    return copy;
}

// The page count that the tree's top claims, when its first level bears it out: the
// counts of the kids that are trees plus the kids that are pages. Else undefined.
// Cheap (it reads the top's kids only) where walking every page is not.
function claimedCount(doc) {
    var root = doc.getTrailer().get("Root");
    var top = root === undefined ? undefined : root.get("Pages");
    if (top === undefined || !top.isDictionary())
        return undefined;
    var claim = top.get("Count");
    var kids = top.get("Kids");
    if (claim === undefined || !claim.isNumber() || kids === undefined || !kids.isArray())
        return undefined;
    var sum = 0;
    for (var i = 0; i < kids.length; ++i) {
        var kid = kids.get(i);
        if (kid === undefined || !kid.isDictionary())
            return undefined;
        var kind = kindOf(kid);
        // The walk says what is wrong with it.
        if (kind === "ambiguous")
            return undefined;
        if (kind === "node") {
            var count = kid.get("Count");
            if (count === undefined || !count.isNumber())
                return undefined;
            sum += count.asNumber();
        } else {
            sum += 1;
        }
    }
    return sum === claim.asNumber() ? sum : undefined;
}

function openDocument(name) {
    try {
        return new PDFDocument(name);
    } catch (error) {
        fail("cannot read the PDF file " + name + ": " + reason(error));
    }
}

// The number of pages: the claim when its top bears it out, else the pages walked;
// and whether the document has page labels, which the binder then keeps.
function pageCount(name) {
    var doc = openDocument(name);
    try {
        var claimed = claimedCount(doc);
        var root = doc.getTrailer().get("Root");
        return {
            pages: claimed !== undefined ? claimed : leafPages(doc).length,
            labelled: root !== undefined && root.isDictionary() && root.get("PageLabels") !== undefined,
            signed: root !== undefined && root.isDictionary() && holdsSignature(root),
            locked: doc.needsPassword()
        };
    } catch (error) {
        fail("cannot read the PDF file " + name + ": " + reason(error));
    }
}

// Whether a signature field of the form holds a value: the document is signed. Field types
// pass down to the kids; every field is visited once, however the tree loops.
function holdsSignature(root) {
    var acroForm = root.get("AcroForm");
    var fields = acroForm === undefined || !acroForm.isDictionary() ? undefined : acroForm.get("Fields");
    var stack = [];
    if (fields !== undefined && fields.isArray())
        for (var i = 0; i < fields.length; ++i)
            stack.push({field: fields.get(i), type: undefined});
    var seen = {};
    while (stack.length > 0) {
        var item = stack.pop();
        var field = item.field;
        if (field === undefined || !field.isDictionary())
            continue;
        if (field.isIndirect()) {
            if (seen[field.asIndirect()])
                continue;
            seen[field.asIndirect()] = true;
        }
        var kind = field.get("FT");
        var type = kind !== undefined && kind.isName() ? kind.asName() : item.type;
        var value = field.get("V");
        if (type === "Sig" && value !== undefined && value.isDictionary())
            return true;
        var kids = field.get("Kids");
        if (kids !== undefined && kids.isArray())
            for (var k = 0; k < kids.length; ++k)
                stack.push({field: kids.get(k), type: type});
    }
    return false;
}

// A source with its pages walked. Its count must be the one pageCount gave: a tree
// whose deeper counts lie would otherwise put the binder's bookmarks on wrong pages.
function openSource(name) {
    var doc = openDocument(name);
    try {
        var pages = leafPages(doc);
        var claimed = claimedCount(doc);
        if (claimed !== undefined && claimed !== pages.length)
            throw new Error("its page tree claims " + claimed + " pages and holds " +
                            pages.length);
        return {doc: doc, pages: pages};
    } catch (error) {
        fail("cannot read the PDF file " + name + ": " + reason(error));
    }
}

// Named destinations of one source: the old /Dests dictionary, then the name tree,
// read in full on first use (trees are often not sorted as they should be).
function NamedDestinations(doc) {
    this.root = doc.getTrailer().get("Root");
    var old = this.root.get("Dests");
    this.old = old !== undefined && old.isDictionary() ? old : undefined;
    this.table = null;
}

NamedDestinations.prototype.lookUp = function (name) {
    if (this.old !== undefined) {
        var found = this.old.get(name);
        if (found !== undefined)
            return found;
    }
    if (this.table === null)
        this.table = nameTable(this.root);
    return this.table["k" + name];
};

function nameTable(root) {
    var table = {};
    var names = root.get("Names");
    var tree = names === undefined || !names.isDictionary() ? undefined : names.get("Dests");
    var seen = {};
    var stack = tree === undefined ? [] : [tree];
    while (stack.length > 0) {
        var node = stack.pop();
        if (!node.isDictionary())
            continue;
        if (node.isIndirect()) {
            if (seen[node.asIndirect()])
                continue;
            seen[node.asIndirect()] = true;
        }
        var kids = node.get("Kids");
        if (kids !== undefined && kids.isArray())
            for (var k = 0; k < kids.length; ++k)
                if (kids.get(k) !== undefined)
                    stack.push(kids.get(k));
        var pairs = node.get("Names");
        if (pairs !== undefined && pairs.isArray())
            for (var i = 0; i + 1 < pairs.length; i += 2) {
                var key = pairs.get(i);
                if (key !== undefined && key.isString() && !(("k" + key.asString()) in table))
                    table["k" + key.asString()] = pairs.get(i + 1);
            }
    }
    return table;
}

// Rewrites the destinations of one source's links and actions, in place, to explicit
// destinations whose page is one of the source's selected pages. A destination that
// leads nowhere in the selection is removed: the annotation stays, without a target.
function Rewriter(source, selected) {
    this.doc = source.doc;
    this.names = new NamedDestinations(source.doc);
    this.byName = {};
    this.pageOf = {};
    for (var i = 0; i < selected.length; ++i) {
        var page = source.pages[selected[i]].page;
        this.pageOf[page.asIndirect()] = page;
    }
    this.pages = source.pages;
}

// What dest becomes: dest itself when it is already an explicit destination of one of
// the source's pages, else such a destination made anew, or undefined when it leads
// nowhere in the source. A name is looked up once; each link gets its own direct copy
// of what it leads to: an object of its own per name would add one object to the
// output for every name, and a compact write's time grows with the objects.
Rewriter.prototype.rewritten = function (dest) {
    var key;
    if (dest.isString())
        key = "s" + dest.asString();
    else if (dest.isName())
        key = "n" + dest.asName();
    else
        return this.explicit(dest, 0);
    if (!(key in this.byName))
        this.byName[key] = this.explicit(this.names.lookUp(key.substring(1)), 0);
    var found = this.byName[key];
    return found === undefined ? undefined : this.copyOfArray(found);
};

Rewriter.prototype.copyOfArray = function (array) {
    var copy = this.doc.newArray();
    // A null in the array reads as undefined.
    for (var i = 0; i < array.length; ++i) {
        var value = array.get(i);
        copy.push(value === undefined ? null : value);
    }
    return copy;
};

Rewriter.prototype.explicit = function (dest, depth) {
    if (dest === undefined || depth > 4)
        return undefined;
    if (dest.isDictionary())
        return this.explicit(dest.get("D"), depth + 1);
    if (dest.isString())
        return this.explicit(this.names.lookUp(dest.asString()), depth + 1);
    if (dest.isName())
        return this.explicit(this.names.lookUp(dest.asName()), depth + 1);
    if (!dest.isArray() || dest.length < 1)
        return undefined;
    var target = dest.get(0);
    var page;
    if (target === undefined)
        return undefined;
    if (target.isIndirect()) {
        page = this.pageOf[target.asIndirect()];
        if (page !== undefined && depth === 0)
            return dest;
    } else if (target.isNumber() && target.asNumber() >= 0 &&
               target.asNumber() < this.pages.length) {
        page = this.pageOf[this.pages[Math.floor(target.asNumber())].page.asIndirect()];
    }
    if (page === undefined)
        return undefined;
    var out = this.doc.newArray();
    out.push(page);
    // A null in the array reads as undefined.
    for (var i = 1; i < dest.length; ++i) {
        var value = dest.get(i);
        out.push(value === undefined ? null : value);
    }
    return out;
};

Rewriter.prototype.setDest = function (holder, key) {
    var dest = holder.get(key);
    if (dest === undefined)
        return;
    var explicit = this.rewritten(dest);
    if (explicit === undefined)
        holder.delete(key);
    else if (explicit !== dest)
        holder.put(key, explicit);
};

// An action and the actions it chains to through /Next.
Rewriter.prototype.action = function (action, seen) {
    if (action === undefined)
        return;
    if (action.isArray()) {
        for (var i = 0; i < action.length; ++i)
            this.action(action.get(i), seen);
        return;
    }
    if (!action.isDictionary())
        return;
    if (action.isIndirect()) {
        if (seen[action.asIndirect()])
            return;
        seen[action.asIndirect()] = true;
    }
    var kind = action.get("S");
    if (kind !== undefined && kind == "GoTo")
        this.setDest(action, "D");
    this.action(action.get("Next"), seen);
};

Rewriter.prototype.additionalActions = function (holder) {
    var actions = holder.get("AA");
    if (actions === undefined || !actions.isDictionary())
        return;
    var self = this;
    actions.forEach(function (key, value) {
        self.action(value, {});
    });
};

Rewriter.prototype.annotation = function (annotation, page, pageNumber) {
    if (annotation === undefined || !annotation.isDictionary())
        return;
    // A /P that names another object would drag it into the output: it is set to the
    // page the annotation is on. Most annotations have none, and need none.
    var owner = annotation.get("P");
    if (owner !== undefined && (!owner.isIndirect() || owner.asIndirect() !== pageNumber))
        annotation.put("P", page);
    this.setDest(annotation, "Dest");
    this.action(annotation.get("A"), {});
    this.additionalActions(annotation);
};

// Readies one page for grafting: what it inherits is written into it, and everything
// that leads back to the source's tree, structure or threads is cut.
Rewriter.prototype.page = function (entry) {
    var page = entry.page;
    for (var i = 0; i < inheritable.length; ++i) {
        var key = inheritable[i];
        if (page.get(key) === undefined && entry.inherited[key] !== undefined)
            page.put(key, entry.inherited[key]);
    }
    page.delete("Parent");
    // What mutool took for a page is one to every reader of the output: typed /Page,
    // and without an empty /Kids that qpdf and pdftk would take for a node of no pages.
    page.put("Type", this.doc.newName("Page"));
    page.delete("Kids");
    page.delete("B");
    page.delete("StructParents");
    this.additionalActions(page);
    var annots = page.get("Annots");
    if (annots !== undefined && annots.isArray()) {
        var pageNumber = page.asIndirect();
        for (var a = 0; a < annots.length; ++a)
            this.annotation(annots.get(a), page, pageNumber);
    }
    else if (annots !== undefined)
        page.delete("Annots");
};

// The source's form fields, grafted, join the output's form (its default resources and
// appearance come from the first source that has them). Fields keep their names, except
// that a source with a top-level name already taken gets its fields put under a new
// top-level field named after its place in the list ("2.name"), so that two forms never
// share a field by accident.
function graftFields(source, number, map, form) {
    var root = source.doc.getTrailer().get("Root");
    var acroForm = root.get("AcroForm");
    if (acroForm === undefined || !acroForm.isDictionary())
        return;
    var fields = acroForm.get("Fields");
    var grafted = [];
    var clash = false;
    if (fields !== undefined && fields.isArray())
        for (var i = 0; i < fields.length; ++i) {
            var field = fields.get(i);
            if (field === undefined || !field.isDictionary())
                continue;
            field = map.graftObject(field);
            if (!field.isIndirect())
                field = form.doc.addObject(field);
            var title = field.get("T");
            var name = title !== undefined && title.isString() ? title.asString() : "";
            clash = clash || ("k" + name) in form.names;
            grafted.push({field: field, name: name});
        }
    if (clash) {
        var parentName = String(number);
        while (("k" + parentName) in form.names)
            parentName += "_";
        var parent = form.doc.addObject(form.doc.newDictionary());
        var kids = form.doc.newArray();
        for (var g = 0; g < grafted.length; ++g) {
            grafted[g].field.put("Parent", parent);
            kids.push(grafted[g].field);
        }
        parent.put("T", form.doc.newString(parentName));
        parent.put("Kids", kids);
        grafted = [{field: parent, name: parentName}];
    }
    for (var f = 0; f < grafted.length; ++f) {
        form.fields.push(grafted[f].field);
        form.names["k" + grafted[f].name] = true;
    }
    var keys = ["DR", "DA", "Q"];
    for (var k = 0; k < keys.length; ++k)
        if (form.dict.get(keys[k]) === undefined && acroForm.get(keys[k]) !== undefined)
            form.dict.put(keys[k], map.graftObject(acroForm.get(keys[k])));
    var need = acroForm.get("NeedAppearances");
    if (need !== undefined && need.isBoolean() && need.asBoolean())
        form.dict.put("NeedAppearances", true);
}

// The 0-based page indexes that RANGES selects from a source of count pages, in order.
function selection(ranges, count, name) {
    var pages = [];
    if (ranges === "1-") {
        for (var p = 0; p < count; ++p)
            pages.push(p);
        return pages;
    }
    var fields = ranges.split(",");
    for (var i = 0; i < fields.length; ++i) {
        var ends = fields[i].split("-");
        var first = Number(ends[0]), last = ends.length === 2 ? Number(ends[1]) : first;
        if (ends.length > 2 || !(first >= 1 && last >= 1 && first <= count && last <= count) ||
            Math.floor(first) !== first || Math.floor(last) !== last)
            fail("the pages " + fields[i] + " are not in " + name + ", which has " + count +
                 " pages");
        var step = last >= first ? 1 : -1;
        for (var q = first;; q += step) {
            pages.push(q - 1);
            if (q === last)
                break;
        }
    }
    return pages;
}

// A second appearance of a page: a page object of its own with copies of its
// annotations, so that no two pages of the output share one. Links that lead to the
// page still lead to the original, its first appearance.
function secondCopy(doc, page) {
    var copy = doc.addObject(copyOfDictionary(doc, page));
    var annots = page.get("Annots");
    if (annots !== undefined && annots.isArray()) {
        var copies = doc.newArray();
        for (var a = 0; a < annots.length; ++a) {
            var annotation = annots.get(a);
            if (annotation === undefined || !annotation.isDictionary())
                continue;
            var annotationCopy = doc.addObject(copyOfDictionary(doc, annotation));
            if (annotationCopy.get("P") !== undefined)
                annotationCopy.put("P", copy);
            copies.push(annotationCopy);
        }
        copy.put("Annots", copies);
    }
    return copy;
}

// Each file is let go before the next is read; the first that fails ends the run.
function count(names) {
    for (var i = 0; i < names.length; ++i) {
        var counted = pageCount(names[i]);
        print("PDF file:");
        print("Pages: " + counted.pages);
        if (counted.labelled)
            print("PageLabels: yes");
        if (counted.signed)
            print("Signed: yes");
        if (counted.locked)
            print("Locked: yes");
        gc();
    }
}

function copy(out, sources) {
    // One source at a time, each let go before the next is read: holding all of them
    // costs memory, and memory costs time. A source that cannot be read still stops
    // the copy before anything is written.
    var target = new PDFDocument();
    var form = {doc: target, dict: target.newDictionary(), fields: target.newArray(), names: {}};
    var total = 0;
    for (var s = 0; s + 1 < sources.length; s += 2) {
        var name = sources[s];
        var source = openSource(name);
        var selected = selection(sources[s + 1], source.pages.length, name);
        try {
            var rewriter = new Rewriter(source, selected);
            var done = {};
            for (var p = 0; p < selected.length; ++p)
                if (!done[selected[p]]) {
                    done[selected[p]] = true;
                    rewriter.page(source.pages[selected[p]]);
                }
            // The copies are made before the graft map, which knows the source's
            // objects as they were when it was made.
            var placed = {};
            var order = [];
            for (var q = 0; q < selected.length; ++q) {
                var page = source.pages[selected[q]].page;
                order.push(placed[selected[q]] ? secondCopy(source.doc, page) : page);
                placed[selected[q]] = true;
            }
            var map = target.newGraftMap();
            for (var o = 0; o < order.length; ++o)
                target.insertPage(-1, map.graftObject(order[o]));
            graftFields(source, s / 2 + 1, map, form);
        } catch (error) {
            fail("cannot copy the pages of " + name + ": " + reason(error));
        }
        total += selected.length;
        source = rewriter = map = null;
        gc();
    }
    if (form.fields.length > 0) {
        form.dict.put("Fields", form.fields);
        target.getTrailer().get("Root").put("AcroForm", target.addObject(form.dict));
    }

    try {
        target.save(out, "");
    } catch (error) {
        fail("cannot write the output file " + out + ": " + reason(error));
    }
    // A look at what landed on disk: the file opens, and the tree's /Count, mutool's
    // count and the pages found by walking the tree are all the pages copied, so that
    // every reader finds the bookmarks on the pages they were counted for.
    var written;
    try {
        var back = new PDFDocument(out);
        var counts = [claimedCount(back), back.countPages(), leafPages(back).length];
        written = counts.filter(function (n) { return n !== total; })[0];
    } catch (error) {
        fail("cannot read back the output file " + out + ": " + reason(error));
    }
    if (written !== undefined)
        fail(out + " has " + written + " pages instead of " + total);
}

// A damaged file as MuPDF repairs it while reading (a cross-reference table rebuilt from
// the objects, a trailer found again), written as a whole new file that other readers
// take as it is.
function repair(name, out) {
    var doc = openDocument(name);
    if (doc.needsPassword())
        fail("cannot repair " + name + ": it needs a password");
    try {
        if (doc.countPages() < 1)
            fail("cannot repair " + name + ": MuPDF finds no page in it");
        doc.save(out, "garbage");
    } catch (error) {
        fail("cannot repair " + name + ": " + reason(error));
    }
}

if (scriptArgs[0] === "count" && scriptArgs.length >= 2)
    count(scriptArgs.slice(1));
else if (scriptArgs[0] === "copy" && scriptArgs.length >= 4 && scriptArgs.length % 2 === 0)
    copy(scriptArgs[1], scriptArgs.slice(2));
else if (scriptArgs[0] === "repair" && scriptArgs.length === 3)
    repair(scriptArgs[1], scriptArgs[2]);
else
    fail("usage: count FILE... | copy OUT FILE RANGES... | repair FILE COPY");
