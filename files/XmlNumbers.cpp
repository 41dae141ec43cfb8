#include "files/XmlNumbers.h"

#include <limits>

double XmlNumbers::real (const juce::String& text)
{
    // Walks the number as the framework does: sign, digits, one point,
    // digits, then the exponent.
    auto p = text.getCharPointer().findEndOfWhitespace();
    const bool negative = *p == '-';

    if (*p == '-' || *p == '+')
        ++p;

    bool nonZero = false;

    for (bool point = false;; ++p)
    {
        if (*p == '.' && ! point)
            point = true;
        else if (p.isDigit())
            nonZero = nonZero || *p != '0';
        else
            break;
    }

    if (*p != 'e' && *p != 'E')
        return text.getDoubleValue();

    ++p;
    const bool negativeExponent = *p == '-';

    if (*p == '-' || *p == '+')
        ++p;

    while (*p == '0')
        ++p;

    int digits = 0;

    for (; p.isDigit(); ++p)
        ++digits;

    // Far beyond any double (whose exponents end near 308) and still well
    // inside the framework's int.
    if (digits <= 5)
        return text.getDoubleValue();

    const auto magnitude = negativeExponent || ! nonZero ? 0.0 : std::numeric_limits<double>::infinity();
    return negative ? -magnitude : magnitude;
}

double XmlNumbers::real (std::string_view text)
{
    return real (juce::String::fromUTF8 (text.data(), (int)text.size()));
}
