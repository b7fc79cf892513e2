#include "platform/paths/PathBytes.h"

namespace platform::paths {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

// Length of the valid UTF-8 sequence at s (strict: no overlongs, no surrogates, at most
// U+10FFFF), or 0 when the bytes there are not one.
int validSequence(const unsigned char* s, const unsigned char* end) {
    const unsigned char c = s[0];
    if (c < 0x80) return 1;
    auto cont = [&](int i) { return s + i < end && (s[i] & 0xC0) == 0x80; };
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1) || !cont(2)) return 0;
        if (c == 0xE0 && s[1] < 0xA0) return 0;  // overlong
        if (c == 0xED && s[1] >= 0xA0) return 0; // a surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) return 0;
        if (c == 0xF0 && s[1] < 0x90) return 0;  // overlong
        if (c == 0xF4 && s[1] >= 0x90) return 0; // above U+10FFFF
        return 4;
    }
    return 0;
}

bool allAscii(const char* data, qsizetype size) {
    for (qsizetype i = 0; i < size; ++i)
        if (static_cast<unsigned char>(data[i]) >= 0x80) return false;
    return true;
}

void appendUtf8(QByteArray& out, char32_t cp) {
    if (cp < 0x80) {
        out.append(char(cp));
    } else if (cp < 0x800) {
        out.append(char(0xC0 | (cp >> 6)));
        out.append(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.append(char(0xE0 | (cp >> 12)));
        out.append(char(0x80 | ((cp >> 6) & 0x3F)));
        out.append(char(0x80 | (cp & 0x3F)));
    } else {
        out.append(char(0xF0 | (cp >> 18)));
        out.append(char(0x80 | ((cp >> 12) & 0x3F)));
        out.append(char(0x80 | ((cp >> 6) & 0x3F)));
        out.append(char(0x80 | (cp & 0x3F)));
    }
}

bool isEscape(char16_t u) {
    return u >= 0xDC80 && u <= 0xDCFF;
}

// The marks and embeddings that reorder the text around them: shown as they are, they make
// "invoice<RLO>fdp.sh" read as "invoicehs.pdf".
bool changesDirection(char16_t u) {
    return u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) ||
           (u >= 0x2066 && u <= 0x2069);
}

} // namespace

QString fromBytes(const char* data, qsizetype size) {
    if (allAscii(data, size)) return QString::fromLatin1(data, size);
    const auto* s = reinterpret_cast<const unsigned char*>(data);
    const auto* end = s + size;
    QString out;
    out.reserve(size);
    const unsigned char* runStart = s;
    while (s < end) {
        const int n = validSequence(s, end);
        if (n > 0) {
            s += n;
            continue;
        }
        if (runStart < s)
            out.append(QString::fromUtf8(reinterpret_cast<const char*>(runStart), s - runStart));
        out.append(QChar(char16_t(kEscapeBase + *s)));
        ++s;
        runStart = s;
    }
    if (runStart < end)
        out.append(QString::fromUtf8(reinterpret_cast<const char*>(runStart), end - runStart));
    return out;
}

QString fromBytes(const QByteArray& bytes) {
    return fromBytes(bytes.constData(), bytes.size());
}

QByteArray toBytes(const QString& path) {
    if (!hasEscapedBytes(path)) return path.toUtf8();
    QByteArray out;
    out.reserve(path.size() * 3);
    const char16_t* u = reinterpret_cast<const char16_t*>(path.utf16());
    const qsizetype n = path.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = u[i];
        if (isEscape(c)) {
            out.append(char(c - kEscapeBase));
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(u[i + 1])) {
            appendUtf8(out, QChar::surrogateToUcs4(c, u[i + 1]));
            ++i;
        } else if (QChar::isSurrogate(c)) {
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, c);
        }
    }
    return out;
}

bool hasEscapedBytes(const QString& path) {
    for (QChar c : path)
        if (isEscape(c.unicode())) return true;
    return false;
}

QString forDisplay(const QString& path) {
    QString out = path;
    const qsizetype n = out.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = out.at(i).unicode();
        if (u < 0x20)
            out[i] = QChar(char16_t(0x2400 + u));
        else if (u == 0x7F)
            out[i] = QChar(char16_t(0x2421));
        else if (u == 0x85 || u == 0x2028 || u == 0x2029)
            out[i] = QChar(char16_t(0x2424)); // these break lines too
        else if ((u >= 0x80 && u < 0xA0) || changesDirection(u))
            out[i] = QChar(0xFFFD);
        else if (QChar::isHighSurrogate(u) && i + 1 < n && out.at(i + 1).isLowSurrogate())
            ++i;
        else if (QChar::isSurrogate(u))
            out[i] = QChar(0xFFFD); // an escaped byte, or any other lone half
    }
    return out;
}

} // namespace platform::paths
