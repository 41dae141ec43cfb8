#pragma once

#include "files/CurveFile.h"

class CurveComponent;

// Takes the curve editor's geometry for a file and puts a file's back, the
// one way both the curve file and the parameter file do it.
namespace CurveEditorState
{
// The points (read under the list's lock), the ends and the markers.
CurveFile::Contents of (CurveComponent& editor);

// Empties the point list under its lock, creates the loaded points in the
// file's order, sets the ends' y and the markers the file holds, and
// repaints the editor. Nothing is sent to the device.
void restore (CurveComponent& editor, const CurveFile::Loaded& loaded);

// Saves the editor into `file`; a failure is shown in a warning box.
bool saveFile (CurveComponent& editor, const juce::File& file);

// Loads `file` into the editor. A file that is missing, not well-formed or
// refused leaves the editor exactly as it was and is shown in a warning box.
bool loadFile (CurveComponent& editor, const juce::File& file);
} // namespace CurveEditorState
