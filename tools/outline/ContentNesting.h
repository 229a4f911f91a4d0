#pragma once

#include "StandInStreams.h"

#include <string>
#include <string_view>

#include <qpdf/QPDFObjectHandle.hh>

namespace qs::outline {

// How a page's content nests q and Q: how far below its start it pops (a Q without its
// q), how deep it ends, and whether it ends inside a text object (BT without its ET).
struct ContentNesting {
    long long depth = 0;
    long long lowest = 0;
    bool inText = false;
    // What closes the strings, image data, arrays and dictionaries the content leaves
    // open (a reader shows such a page), innermost first: whatever comes after it would
    // otherwise be read as part of them.
    std::string unclosed;
};

// Reads the operators of decoded content as a reader takes them apart: strings, names,
// comments, hex strings, dictionaries and inline image data hold no operator. A scan
// of the bytes rather than qpdf's tokenizer, which makes an object of every token: on a
// book of thousands of pages that took a second.
ContentNesting contentNesting(std::string_view content);

// How the page's content nests as it will be written: its streams decoded, those made in
// this write read from standIns. Content no reader can decode nests as nothing: it draws
// nothing that could move what goes after it.
ContentNesting pageNesting(QPDFObjectHandle page, const StandInStreams &standIns);

} // namespace qs::outline
