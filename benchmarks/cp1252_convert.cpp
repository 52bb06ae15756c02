// Screen text into Windows-1252: 10 million characters, once all in the code page and
// once with characters it lacks spread through (letters of other alphabets, surrogate
// pairs, lone surrogates). Target: each under 0.5 s, the best of three runs.
#include "platform/text/Cp1252.h"

#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

constexpr qsizetype kChars = 10'000'000;
constexpr double kTargetSeconds = 0.5;

// A repeated piece cut to kChars UTF-16 units.
QString repeatedTo(const QString& piece)
{
    QString s;
    s.reserve(kChars + piece.size());
    while (s.size() < kChars)
        s += piece;
    s.truncate(kChars);
    // A cut in the middle of a pair leaves a lone high surrogate at the end: that is one
    // more character the code page lacks, and the check below counts it as such.
    return s;
}

// Characters as the operator sees them: a surrogate pair is one, anything else one unit.
qsizetype characters(const QString& s)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < s.size(); ++i, ++n)
        if (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
            ++i;
    return n;
}

bool measure(const char* name, const QString& text)
{
    double best = 1e9;
    qsizetype bytes = 0;
    for (int round = 0; round < 3; ++round) {
        const auto t0 = std::chrono::steady_clock::now();
        const plat::text::Cp1252 out = plat::text::Cp1252::fromQString(text);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        bytes = qsizetype(out.size());
    }
    const bool whole = bytes == characters(text);
    std::printf("%-44s %.3f s  %lld bytes%s\n", name, best, static_cast<long long>(bytes),
                whole ? "" : "  (not one byte per character)");
    return whole && best < kTargetSeconds;
}

} // namespace

int main()
{
    const QString inPage = QStringLiteral("Compañía 01 café €, ñandú; ");
    const QString mixed = QStringLiteral("Compañía Жш ") + QString::fromUtf16(u"\U0001F600") + QChar(0xD800) +
                          QStringLiteral(" ab") + QChar(0xDC00) + QStringLiteral("€ ");
    bool ok = true;
    ok = measure("10 M characters, all in the code page", repeatedTo(inPage)) && ok;
    ok = measure("10 M characters, some the code page lacks", repeatedTo(mixed)) && ok;
    std::printf("target: each under %.1f s (best of three)\n", kTargetSeconds);
    return ok ? 0 : 2;
}
