#include "platform/text/Cp1252.h"

#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

#include <ostream>

namespace plat::text {

namespace {

// Qt's codec (ICU) maps all 256 bytes, the five bytes Windows leaves undefined included
// (to U+0081, U+008D, ...), so any byte string survives the trip to the screen and back.
constexpr const char* kCodePage = "windows-1252";

} // namespace

QStringDecoder Cp1252::decoder()
{
    return QStringDecoder(kCodePage);
}

QString Cp1252::toQString() const
{
    QStringDecoder decode = decoder();
    return decode(QByteArrayView(bytes_.data(), qsizetype(bytes_.size())));
}

Cp1252 Cp1252::fromQString(const QString& text)
{
    {
        QStringEncoder encoder(kCodePage);
        const QByteArray out = encoder.encode(text);
        if (!encoder.hasError())
            return fromBytes(std::string(out.constData(), size_t(out.size())));
    }
    // Something is not in the code page. The codec would put its own substitute (0x1A)
    // there; the tool shows "?" like the platform does, one per character (a surrogate
    // pair is one character), so encode code point by code point.
    std::string result;
    result.reserve(size_t(text.size()));
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype len = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            len = 2;
        QStringEncoder one(kCodePage);
        const QByteArray b = one.encode(QStringView(text).mid(i, len));
        if (one.hasError() || b.size() != 1)
            result += '?';
        else
            result += b.at(0);
        i += len;
    }
    return fromBytes(std::move(result));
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
