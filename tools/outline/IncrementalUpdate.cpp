#include "IncrementalUpdate.h"

#include "CheckedFile.h"
#include "PdfFile.h"

#include <qpdf/Buffer.hh>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_Flate.hh>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <set>

namespace qs::outline {

namespace {

bool isWhite(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0';
}

// The number after the file's last "startxref", if it is one.
std::optional<long long> startXref(const std::string &bytes) {
    const std::size_t tail = bytes.size() > 2048 ? bytes.size() - 2048 : 0;
    const std::size_t at = bytes.rfind("startxref");
    if (at == std::string::npos || at < tail)
        return std::nullopt;
    std::size_t i = at + 9;
    while (i < bytes.size() && isWhite(bytes[i]))
        ++i;
    long long offset = 0;
    std::size_t digits = 0;
    for (; i < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[i])); ++i, ++digits) {
        offset = offset * 10 + (bytes[i] - '0');
        if (offset >= static_cast<long long>(bytes.size()))
            return std::nullopt;
    }
    if (digits == 0)
        return std::nullopt;
    return offset;
}

// Below this, compressing a stream saves less than the filter's name costs.
constexpr std::size_t kSmallestToCompress = 64;

std::shared_ptr<Buffer> deflated(Buffer &data) {
    Pl_Buffer buffer("deflated");
    Pl_Flate flate("deflate", &buffer, Pl_Flate::a_deflate);
    flate.write(data.getBuffer(), data.getSize());
    flate.finish();
    return buffer.getBufferSharedPointer();
}

void put(Pipeline &out, const std::string &text) {
    out.write(reinterpret_cast<const unsigned char *>(text.data()), text.size());
}

} // namespace

std::optional<long long> appendableXref(QPDF &pdf, const std::string &bytes) {
    if (pdf.isEncrypted() || pdf.anyWarnings())
        return std::nullopt;
    QPDFObjectHandle trailer = pdf.getTrailer();
    if (trailer.hasKey("/XRefStm") || !trailer.getKey("/Root").isIndirect())
        return std::nullopt;
    const std::optional<long long> offset = startXref(bytes);
    if (!offset)
        return std::nullopt;
    std::size_t i = static_cast<std::size_t>(*offset);
    while (i < bytes.size() && isWhite(bytes[i]))
        ++i;
    if (bytes.compare(i, 4, "xref") != 0)
        return std::nullopt;
    return offset;
}

void writeIncrementalUpdate(Pipeline &out, QPDF &pdf, const std::string &bytes, long long prevXref,
                            const std::vector<QPDFObjectHandle> &objects,
                            const StandInStreams *standIns) {
    out.write(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
    long long at = static_cast<long long>(bytes.size());
    auto emit = [&](const std::string &text) {
        put(out, text);
        at += static_cast<long long>(text.size());
    };
    if (bytes.empty() || (bytes.back() != '\n' && bytes.back() != '\r'))
        emit("\n");

    std::map<int, std::pair<long long, int>> written; // number -> offset, generation
    for (QPDFObjectHandle object : objects) {
        const QPDFObjGen id = object.getObjGen();
        written[id.getObj()] = {at, id.getGen()};
        const std::string head =
            std::to_string(id.getObj()) + " " + std::to_string(id.getGen()) + " obj\n";
        const StandInStreams::Stream *standIn = standIns ? standIns->find(id) : nullptr;
        if (!object.isStream() && !standIn) {
            emit(head + object.unparseResolved() + "\nendobj\n");
            continue;
        }
        // A stream goes as it is stored, still filtered, its length the data's own; one
        // stored plain (a stamp's drawing, say) is compressed.
        QPDFObjectHandle dict = standIn ? QPDFObjectHandle(standIn->dict).shallowCopy()
                                        : object.getDict().shallowCopy();
        std::shared_ptr<Buffer> data =
            standIn ? std::make_shared<Buffer>(standIn->data.size()) : object.getRawStreamData();
        if (standIn)
            std::copy(standIn->data.begin(), standIn->data.end(), data->getBuffer());
        if (!dict.hasKey("/Filter") && data->getSize() >= kSmallestToCompress) {
            data = deflated(*data);
            dict.replaceKey("/Filter", QPDFObjectHandle::newName("/FlateDecode"));
            dict.removeKey("/DecodeParms");
        }
        dict.replaceKey("/Length",
                        QPDFObjectHandle::newInteger(static_cast<long long>(data->getSize())));
        emit(head + dict.unparseResolved() + "\nstream\n");
        out.write(data->getBuffer(), data->getSize());
        at += static_cast<long long>(data->getSize());
        emit("\nendstream\nendobj\n");
    }

    const long long xref = at;
    std::string table = "xref\n";
    for (auto run = written.begin(); run != written.end();) {
        auto end = run;
        int next = run->first;
        std::string entries;
        for (; end != written.end() && end->first == next; ++end, ++next) {
            char entry[32];
            std::snprintf(entry, sizeof entry, "%010lld %05d n\r\n", end->second.first,
                          end->second.second);
            entries += entry;
        }
        table +=
            std::to_string(run->first) + " " + std::to_string(next - run->first) + "\n" + entries;
        run = end;
    }
    emit(table);

    QPDFObjectHandle old = pdf.getTrailer();
    long long size = 0;
    if (old.getKey("/Size").isInteger())
        size = old.getKey("/Size").getIntValue();
    if (!written.empty())
        size = std::max(size, static_cast<long long>(written.rbegin()->first) + 1);
    std::string trailer =
        "trailer\n<< /Size " + std::to_string(size) + " /Prev " + std::to_string(prevXref);
    for (const std::string &key : old.getKeys())
        if (key != "/Size" && key != "/Prev" && key != "/XRefStm") {
            trailer += ' ';
            trailer += QPDFObjectHandle::newName(key).unparse();
            trailer += ' ';
            trailer += old.getKey(key).unparse();
        }
    emit(trailer + " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n");
}

std::vector<QPDFObjectHandle> objectsMadeSince(QPDF &pdf, std::size_t before) {
    std::vector<QPDFObjectHandle> made;
    const std::size_t highest = pdf.getObjectCount();
    for (std::size_t number = before + 1; number <= highest; ++number) {
        QPDFObjectHandle object = pdf.getObjectByID(static_cast<int>(number), 0);
        if (!object.isNull())
            made.push_back(object);
    }
    return made;
}

void saveChanges(PdfFile &pdf, const std::vector<QPDFObjectHandle> &changed,
                 const std::function<void(const std::string &written)> &check,
                 const WriteForm &form, StandInStreams *standIns) {
    std::vector<QPDFObjectHandle> objects;
    std::set<QPDFObjGen> listed;
    for (QPDFObjectHandle object : changed)
        if (listed.insert(object.getObjGen()).second)
            objects.push_back(object);
    // Appending takes a moment; writing the file anew means reading every object first.
    const std::optional<long long> xref =
        form.any() ? std::nullopt : appendableXref(pdf.qpdf(), pdf.bytes());
    if (!xref) {
        if (standIns)
            standIns->materialize(pdf.qpdf());
        rewriteWhole(pdf.path(), pdf.qpdf(), check, form);
        return;
    }
    replaceFile(
        pdf.path(), true,
        [&](Pipeline &out) {
            writeIncrementalUpdate(out, pdf.qpdf(), pdf.bytes(), *xref, objects, standIns);
        },
        check);
}

} // namespace qs::outline
