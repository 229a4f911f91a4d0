#include "ContentNesting.h"

#include <algorithm>
#include <vector>

#include <qpdf/Buffer.hh>

namespace qs::outline {

namespace {

bool isWhite(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\0';
}

bool isDelimiter(char c) {
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' ||
           c == '}' || c == '/' || c == '%';
}

bool isRegular(char c) {
    return !isWhite(c) && !isDelimiter(c);
}

// Past a literal string that opens at i: nested parentheses count, a backslash escapes
// the next byte. A string the content leaves open adds what closes it to unclosed.
std::size_t pastString(std::string_view s, std::size_t i, std::string &unclosed) {
    long long open = 0;
    for (; i < s.size(); ++i) {
        if (s[i] == '\\')
            ++i;
        else if (s[i] == '(')
            ++open;
        else if (s[i] == ')' && --open == 0)
            return i + 1;
    }
    unclosed.append(std::size_t(open), ')');
    return s.size();
}

// Past an inline image's data, which starts after the one blank that follows ID: at its
// EI, one between blanks (or at the end), as readers find it.
std::size_t pastImageData(std::string_view s, std::size_t i, std::string &unclosed) {
    for (std::size_t at = s.find("EI", i); at != std::string_view::npos; at = s.find("EI", at + 1))
        if (at > i && isWhite(s[at - 1]) && (at + 2 == s.size() || !isRegular(s[at + 2])))
            return at + 2;
    unclosed += "\nEI";
    return s.size();
}

// Past a hex string that opens at i; one left open is closed.
std::size_t pastHexString(std::string_view s, std::size_t i, std::string &unclosed) {
    const std::size_t end = s.find('>', i);
    if (end != std::string_view::npos)
        return end + 1;
    unclosed += '>';
    return s.size();
}

// The arrays and dictionaries still open, innermost last, closed.
std::string closing(const std::string &open) {
    std::string text;
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        text += *it == '[' ? " ]" : " >>";
    return text;
}

// An array or dictionary closes the innermost one open, when it is of its kind.
void unnest(std::string &open, char opener) {
    if (!open.empty() && open.back() == opener)
        open.pop_back();
}

} // namespace

ContentNesting contentNesting(std::string_view s) {
    ContentNesting nesting;
    std::string open; // '[' and '<' for the arrays and dictionaries open, in order
    std::string unclosed;
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (isWhite(c) || c == ')' || c == '{' || c == '}') {
            ++i;
        } else if (c == '[' || c == ']') {
            c == '[' ? open.push_back('[') : unnest(open, '[');
            ++i;
        } else if (c == '%') {
            i = std::min(s.find_first_of("\r\n", i), s.size());
        } else if (c == '(') {
            i = pastString(s, i, unclosed);
        } else if (c == '<') {
            // "<<" opens a dictionary; "<" a hex string, which holds no ">".
            if (i + 1 < s.size() && s[i + 1] == '<') {
                open.push_back('<');
                i += 2;
            } else {
                i = pastHexString(s, i, unclosed);
            }
        } else if (c == '>') {
            if (i + 1 < s.size() && s[i + 1] == '>') {
                unnest(open, '<');
                ++i;
            }
            ++i;
        } else if (c == '/') {
            for (++i; i < s.size() && isRegular(s[i]); ++i) {
            }
        } else {
            const std::size_t start = i;
            for (; i < s.size() && isRegular(s[i]); ++i) {
            }
            const std::string_view word = s.substr(start, i - start);
            if (word == "q") {
                ++nesting.depth;
            } else if (word == "Q") {
                nesting.lowest = std::min(nesting.lowest, --nesting.depth);
            } else if (word == "BT") {
                nesting.inText = true;
            } else if (word == "ET") {
                nesting.inText = false;
            } else if (word == "ID") {
                i = pastImageData(s, i + 1, unclosed);
            }
        }
    }
    nesting.unclosed = unclosed + closing(open);
    return nesting;
}

ContentNesting pageNesting(QPDFObjectHandle page, const StandInStreams &standIns) {
    QPDFObjectHandle contents = page.getKey("/Contents");
    std::vector<QPDFObjectHandle> streams;
    if (contents.isArray())
        streams = contents.getArrayAsVector();
    else if (!contents.isNull())
        streams.push_back(contents);
    std::string content;
    try {
        for (QPDFObjectHandle &stream : streams) {
            const StandInStreams::Stream *standIn =
                stream.isIndirect() ? standIns.find(stream.getObjGen()) : nullptr;
            if (standIn && !QPDFObjectHandle(standIn->dict).hasKey("/Filter")) {
                content += standIn->data;
            } else if (stream.isStream()) {
                const std::shared_ptr<Buffer> data = stream.getStreamData(qpdf_dl_generalized);
                content.append(reinterpret_cast<const char *>(data->getBuffer()), data->getSize());
            }
            // Streams are read as one, split between tokens.
            content += '\n';
        }
    } catch (const std::exception &) {
        return ContentNesting();
    }
    return contentNesting(content);
}

} // namespace qs::outline
