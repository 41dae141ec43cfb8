#pragma once

#include <juce_core/juce_core.h>

// Real numbers read from the attributes of files the user picks. The
// framework's reader keeps an exponent in an int and overflows (undefined
// behaviour) on one of ten digits or more; such an exponent is read here as
// what it means, an infinity or a zero. Every other text reads as the
// framework reads it.
class XmlNumbers
{
public:
    static double real (const juce::String& text);

    // The attribute's value, 0 when it is missing.
    static double real (const juce::XmlElement& element, juce::StringRef attribute);
};
