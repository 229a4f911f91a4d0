/*
 * Keeps new streams beside the QPDF object, in a map from the number of a placeholder dictionary
 * to the stream's dictionary and data. Other objects refer to the placeholder from the start, so
 * materialize has only to swap a real stream under that number.
 */
#include "StandInStreams.h"

namespace qs::outline {

QPDFObjectHandle StandInStreams::add(NewObjects &numbers, QPDFObjectHandle dict, std::string data) {
    QPDFObjectHandle holder = reserve(numbers);
    fill(holder, dict, std::move(data));
    return holder;
}

QPDFObjectHandle StandInStreams::reserve(NewObjects &numbers) {
    QPDFObjectHandle holder = numbers.dictionary();
    // From here on find answers for this number, with an empty dictionary and no data until fill
    // is called.
    m_streams[holder.getObjGen()] = {QPDFObjectHandle::newDictionary(), std::string()};
    return holder;
}

void StandInStreams::fill(QPDFObjectHandle holder, QPDFObjectHandle dict, std::string data) {
    // Handles share their object, so the key also goes from the caller's dictionary.
    dict.removeKey("/Length");
    m_streams[holder.getObjGen()] = {dict, std::move(data)};
}

const StandInStreams::Stream *StandInStreams::find(QPDFObjGen number) const {
    const auto found = m_streams.find(number);
    return found == m_streams.end() ? nullptr : &found->second;
}

void StandInStreams::materialize(QPDF &pdf) {
    for (auto &[number, stream] : m_streams) {
        QPDFObjectHandle real = pdf.newStream();
        real.replaceStreamData(stream.data, stream.dict.getKey("/Filter"),
                               stream.dict.getKey("/DecodeParms"));
        for (const std::string &key : stream.dict.getKeys())
            if (key != "/Filter" && key != "/DecodeParms")
                real.getDict().replaceKey(key, stream.dict.getKey(key));
        // The stream takes the number everything refers to; the holder, now under the
        // stream's number, is referred to by nothing and is not written.
        pdf.swapObjects(real.getObjGen(), number);
    }
    m_streams.clear();
}

} // namespace qs::outline
