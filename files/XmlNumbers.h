#pragma once

#include <juce_core/juce_core.h>

#include <string_view>

// Real numbers read from the attributes of files the user picks. The
// framework's reader keeps an exponent in an int and overflows (undefined
// behaviour) on one of ten digits or more; such an exponent is read here as
// what it means, an infinity or a zero. Every other text reads as the
// framework reads it.
class XmlNumbers
{
public:
    static double real (const juce::String& text);

    // The same for an attribute's UTF-8 text (empty when it is missing: 0).
    static double real (std::string_view text);
};
