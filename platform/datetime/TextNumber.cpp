#include "platform/datetime/TextNumber.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace TextNumber {

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

double toDouble(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }

    // Mantissa digits go to `mantissa`; the decimal exponent of its first significant digit
    // tells an overflow from an underflow when the value leaves the double range.
    std::string mantissa;
    qsizetype intDigits = 0;
    qsizetype leadingFractionZeros = 0;
    bool seenSignificant = false;
    bool anyDigit = false;
    for (; i < n && isDigit(text[i]); ++i) {
        mantissa += char(text[i].unicode());
        anyDigit = true;
        if (text[i] != u'0' || seenSignificant) {
            seenSignificant = true;
            ++intDigits;
        }
    }
    if (i < n && text[i] == u'.') {
        qsizetype j = i + 1;
        std::string fraction;
        for (; j < n && isDigit(text[j]); ++j) {
            fraction += char(text[j].unicode());
            if (!seenSignificant) {
                if (text[j] == u'0')
                    ++leadingFractionZeros;
                else
                    seenSignificant = true;
            }
        }
        // A point without digits after it is stepped over but not copied, so "5.e3" still reads as
        // 5000, while "." alone has no digit and gives 0.
        if (!fraction.empty()) {
            mantissa += '.';
            mantissa += fraction;
            anyDigit = true;
        }
        i = j;
    }
    if (!anyDigit) return 0.0;

    // An exponent counts only when digits follow the "e" and its optional sign.
    long long exponent = 0;
    std::string exponentText;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        bool expNegative = false;
        if (j < n && (text[j] == u'+' || text[j] == u'-')) {
            expNegative = text[j] == u'-';
            ++j;
        }
        if (j < n && isDigit(text[j])) {
            exponentText = expNegative ? "e-" : "e";
            for (; j < n && isDigit(text[j]); ++j) {
                exponentText += char(text[j].unicode());
                // The number stops growing at six digits, so a long exponent cannot overflow it;
                // exponentText still keeps every digit.
                if (exponent < 100000) exponent = exponent * 10 + (text[j].unicode() - u'0');
            }
            if (expNegative) exponent = -exponent;
        }
    }
    if (!seenSignificant) return negative ? -0.0 : 0.0;

    const std::string number = mantissa + exponentText;
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value,
                                              std::chars_format::general);
    // from_chars does not say which end was passed. "1e400" has magnitude 1 + 400 = 401 and
    // becomes the largest double; "0.001e-400" has -2 - 400 = -402 and becomes 0.
    if (error == std::errc::result_out_of_range) {
        // Position of the first significant digit as a power of ten decides the direction.
        const long long magnitude = (intDigits > 0 ? intDigits : -leadingFractionZeros) + exponent;
        value = magnitude > 0 ? std::numeric_limits<double>::max() : 0.0;
    } else if (error != std::errc{} || !std::isfinite(value)) {
        value = 0.0;
    }
    return negative ? -value : value;
}

qint32 toInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0) return std::numeric_limits<qint32>::max();
    // Values between this bound and the minimum, such as -2147483648.5, truncate to the minimum
    // and may be cast.
    if (value <= -2147483649.0) return std::numeric_limits<qint32>::min();
    return static_cast<qint32>(value);
}

qint64 toInt64(double value) {
    if (std::isnan(value)) return 0;
    // The largest qint64 has no exact double, so the test is against 2^63, the first value that
    // does not fit.
    if (value >= 9223372036854775808.0) return std::numeric_limits<qint64>::max();
    if (value < -9223372036854775808.0) return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(value);
}

} // namespace TextNumber
