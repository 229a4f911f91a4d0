#include "Compaction.h"

#include <qpdf/Buffer.hh>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qs::outline {

namespace {

std::string_view bytesOf(const Buffer &buffer) {
    return {reinterpret_cast<const char *>(buffer.getBuffer()), buffer.getSize()};
}

// Object and cross-reference streams are the file's own layout, which a write makes anew.
bool isLayoutStream(QPDFObjectHandle &stream) {
    QPDFObjectHandle type = stream.getDict().getKey("/Type");
    return type.isNameAndEquals("/ObjStm") || type.isNameAndEquals("/XRef");
}

// The stream's dictionary as text, without the length that differs with nothing else.
// A number or name kept in an object of its own (a font file's /Length1, say) counts by
// its value; other references stay "N G R", so such dictionaries are equal only if they
// point at the same objects.
std::string dictionaryKey(QPDFObjectHandle &stream) {
    QPDFObjectHandle dictionary = stream.getDict().shallowCopy();
    dictionary.removeKey("/Length");
    for (const std::string &key : dictionary.getKeys()) {
        QPDFObjectHandle value = dictionary.getKey(key);
        if (value.isIndirect() && value.isScalar())
            dictionary.replaceKey(key, value.shallowCopy());
    }
    return dictionary.unparse();
}

using Replacements = std::map<QPDFObjGen, QPDFObjectHandle>;

// Points every reference held directly in object (its nested direct dictionaries and
// arrays included) that has a replacement at the replacement instead.
void redirect(QPDFObjectHandle object, const Replacements &replacements) {
    const auto replaced = [&](QPDFObjectHandle &item) -> const QPDFObjectHandle * {
        if (!item.isIndirect())
            return nullptr;
        const auto found = replacements.find(item.getObjGen());
        return found == replacements.end() ? nullptr : &found->second;
    };
    if (object.isDictionary()) {
        for (const std::string &key : object.getKeys()) {
            QPDFObjectHandle item = object.getKey(key);
            if (const QPDFObjectHandle *to = replaced(item))
                object.replaceKey(key, *to);
            else if (!item.isIndirect())
                redirect(item, replacements);
        }
    } else if (object.isArray()) {
        const int count = object.getArrayNItems();
        for (int i = 0; i < count; ++i) {
            QPDFObjectHandle item = object.getArrayItem(i);
            if (const QPDFObjectHandle *to = replaced(item))
                object.setArrayItem(i, *to);
            else if (!item.isIndirect())
                redirect(item, replacements);
        }
    }
}

} // namespace

std::size_t shareEqualStreams(QPDF &pdf) {
    struct Kept {
        QPDFObjectHandle stream;
        std::string dictionary;
    };
    // By the hash of dictionary and bytes: the streams kept, one of each content.
    std::unordered_map<std::size_t, std::vector<Kept>> kept;
    Replacements replacements;
    std::vector<QPDFObjectHandle> objects = pdf.getAllObjects();
    for (QPDFObjectHandle &object : objects) {
        if (!object.isStream() || isLayoutStream(object))
            continue;
        std::string dictionary = dictionaryKey(object);
        const std::shared_ptr<Buffer> data = object.getRawStreamData();
        const std::size_t hash = std::hash<std::string_view>{}(bytesOf(*data)) * 31 +
                                 std::hash<std::string>{}(dictionary);
        std::vector<Kept> &alike = kept[hash];
        bool found = false;
        for (Kept &candidate : alike) {
            if (candidate.dictionary != dictionary)
                continue;
            // Read again only on a match, so the bytes of every stream are not held at once.
            const std::shared_ptr<Buffer> earlier = candidate.stream.getRawStreamData();
            if (bytesOf(*earlier) == bytesOf(*data)) {
                replacements.emplace(object.getObjGen(), candidate.stream);
                found = true;
                break;
            }
        }
        if (!found)
            alike.push_back({object, std::move(dictionary)});
    }
    if (replacements.empty())
        return 0;
    for (QPDFObjectHandle &object : objects)
        redirect(object.isStream() ? object.getDict() : object, replacements);
    redirect(pdf.getTrailer(), replacements);
    return replacements.size();
}

void setUpWriter(QPDFWriter &writer, const WriteForm &form) {
    writer.setObjectStreamMode(form.compact ? qpdf_o_generate : qpdf_o_preserve);
    writer.setStreamDataMode(qpdf_s_preserve);
    writer.setLinearization(form.linearize);
}

} // namespace qs::outline
