/*
 * Copies the curve editor's state into a CurveFile and back. `of` gathers the handle positions
 * under the point list's lock, plus the ends and the two static markers. `saveFile` writes that
 * through CurveFile::save. `loadFile` reads a file fitted to the editor's current size and passes
 * it to `restore` only on success, and `restore` rebuilds the editor. Either failure goes to
 * FileAlerts and returns false.
 */
#include "curve/CurveEditorState.h"

#include "app/FileAlerts.h"
#include "curve/CurveComponent.h"

CurveFile::Contents CurveEditorState::of (CurveComponent& editor)
{
    CurveFile::Contents contents;

    {
        const juce::ScopedLock lock (editor.points.getLock());

        for (auto* handle : editor.points)
            contents.handleCorners.push_back (handle->getPosition());
    }

    contents.startPoint = editor.startPoint;
    contents.endPoint = editor.endPoint;
    contents.currentPos = CurveComponent::getCurrentPos();
    contents.currentPosH = CurveComponent::getCurrentPosH();
    return contents;
}

void CurveEditorState::restore (CurveComponent& editor, const CurveFile::Loaded& loaded)
{
    {
        const juce::ScopedLock lock (editor.points.getLock());
        // Emptying first makes a loaded file replace the editor's points rather than add to them.
        // The new handles are added after the lock is released.
        editor.points.clear (true);
    }

    for (const auto& bounds : loaded.handleBounds)
        editor.addHandle (bounds);

    if (loaded.startY.has_value())
        editor.startPoint.y = *loaded.startY;

    if (loaded.endY.has_value())
        editor.endPoint.y = *loaded.endY;

    if (loaded.currentPos.has_value())
        CurveComponent::setCurrentPos (*loaded.currentPos);

    if (loaded.currentPosH.has_value())
        CurveComponent::setCurrentPosH (*loaded.currentPosH);

    editor.repaint();
}

bool CurveEditorState::saveFile (CurveComponent& editor, const juce::File& file)
{
    const auto result = CurveFile::save (file, of (editor));

    if (result.failed())
        FileAlerts::showSaveFailure (file, result.getErrorMessage());

    return result.wasOk();
}

bool CurveEditorState::loadFile (CurveComponent& editor, const juce::File& file)
{
    juce::String error;
    // The file's values are fitted to the editor's size at this moment; an editor not yet laid out
    // has size 0, and every loaded point and marker is then pressed to 0.
    const auto loaded = CurveFile::load (file, editor.getWidth(), editor.getHeight(), error);

    if (! loaded.has_value())
    {
        FileAlerts::showLoadFailure (file, error);
        return false;
    }

    restore (editor, *loaded);
    return true;
}
