#pragma once

#include <juce_graphics/juce_graphics.h>

// Keeps a rendered picture in the temporary folder for a look by eye. A
// picture that cannot be written fails no test: the checks are on the image.
inline void savePicture (const juce::Image& image, const juce::String& fileName)
{
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (fileName);
    file.deleteFile();
    juce::FileOutputStream out (file);

    if (out.openedOk())
        juce::PNGImageFormat().writeImageToStream (image, out);
}
