#pragma once

#include "NewObjects.h"

#include <map>
#include <string>

#include <qpdf/QPDF.hh>

namespace qs::outline {

// New streams without qpdf's own: QPDF makes a stream only after it has read every
// object of the file to find a free number, seconds on a book of thousands of pages.
// A stand-in holds the stream's number (a dictionary there, under a number NewObjects
// gives) and its dictionary and data beside; an incremental update writes it as the
// stream, and before a whole new write materialize() makes qpdf's own streams of them.
class StandInStreams {
public:
    // A new stream of these bytes as stored (filtered as dict's /Filter says); pages and
    // resources refer to what this returns.
    QPDFObjectHandle add(NewObjects &numbers, QPDFObjectHandle dict, std::string data);
    // The same in two steps, for a stream whose dictionary refers back to it: its
    // number first, then what it holds.
    QPDFObjectHandle reserve(NewObjects &numbers);
    void fill(QPDFObjectHandle holder, QPDFObjectHandle dict, std::string data);

    struct Stream {
        QPDFObjectHandle dict; // direct; its /Length is the writer's to set
        std::string data;
    };
    // The stream standing in under this number, or none.
    const Stream *find(QPDFObjGen number) const;
    bool empty() const { return m_streams.empty(); }

    // Puts qpdf's own stream under every stand-in's number, for a writer that does not
    // know them; afterwards there are none.
    void materialize(QPDF &pdf);

private:
    std::map<QPDFObjGen, Stream> m_streams;
};

} // namespace qs::outline
