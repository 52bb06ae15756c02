#include "platform/text/Cp1252.h"

#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <iterator>
#include <ostream>

namespace plat::text {

namespace {

// Qt's codec (ICU) maps all 256 bytes, the five bytes Windows leaves undefined included
// (to U+0081, U+008D, ...), so any byte string survives the trip to the screen and back.
constexpr const char* kCodePage = "windows-1252";

// Both directions as tables, taken once from Qt's decoder, so that the encoder is its
// exact inverse. Converting through the codec itself needed an encoder per character
// wherever one was missing from the page (to tell which), a cost far above the text's
// length; a table costs one look-up a character.
struct Tables {
    char16_t toUnicode[256];
    // The byte for each UTF-16 unit at or above 0x80, 0 where the page has none (no
    // unit from 0x80 up maps to byte 0).
    unsigned char fromUnicode[0x10000];

    Tables()
    {
        char all[256];
        for (int b = 0; b < 256; ++b)
            all[b] = char(b);
        QStringDecoder decode(kCodePage);
        const QString chars = decode(QByteArrayView(all, 256));
        std::fill(std::begin(fromUnicode), std::end(fromUnicode), 0);
        for (int b = 0; b < 256; ++b) {
            // The codec maps each byte to one unit of the basic plane; were it ever to
            // fail, Latin-1 keeps the trip to the screen and back exact.
            const char16_t c = chars.size() == 256 ? chars.at(b).unicode() : char16_t(b);
            toUnicode[b] = c;
            if (c >= 0x80)
                fromUnicode[c] = static_cast<unsigned char>(b);
        }
    }
};

const Tables& tables()
{
    static const Tables t;
    return t;
}

} // namespace

QString Cp1252::toQString(std::string_view bytes)
{
    const Tables& t = tables();
    QString out(qsizetype(bytes.size()), Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    for (char b : bytes)
        *o++ = t.toUnicode[static_cast<unsigned char>(b)];
    return out;
}

QString Cp1252::toQString() const
{
    return toQString(view());
}

Cp1252 Cp1252::fromQString(QStringView text)
{
    // One rule for every position: a character the page lacks, a surrogate pair (one
    // character) or a surrogate alone gives one "?", the last unit of the text included.
    const Tables& t = tables();
    std::string result;
    result.resize(size_t(text.size()));
    std::size_t n = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            result[n++] = char(c);
        } else if (const unsigned char b = t.fromUnicode[c]) {
            result[n++] = char(b);
        } else {
            if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(text[i + 1].unicode()))
                ++i;
            result[n++] = '?';
        }
    }
    result.resize(n);
    return fromBytes(std::move(result));
}

bool Cp1252::holds(QStringView text)
{
    const Tables& t = tables();
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c >= 0x80 && !t.fromUnicode[c])
            return false;
    }
    return true;
}

void Cp1252::wipe()
{
    // Volatile writes: the compiler cannot drop them as dead stores.
    auto* b = reinterpret_cast<volatile char*>(bytes_.data());
    for (std::size_t i = 0; i < bytes_.size(); ++i)
        b[i] = 0;
    bytes_.clear();
}

std::ostream& operator<<(std::ostream& os, const Cp1252& text)
{
    return os << text.bytes();
}

} // namespace plat::text
