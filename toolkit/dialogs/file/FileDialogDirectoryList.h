// The directory list of the file-open dialog: the open folders from the drive's root
// down to the current directory, each indented one step further than the one above it,
// then the current directory's subfolders, closed, one step further still. Each row
// shows a small folder glyph before its name; the selection highlights the name only.
#pragma once

#include "platform/kernel/DosPath.h"
#include "toolkit/controls/ListBox.h"

#include <vector>

namespace velmora {

class TDirectoryListBox : public TListBox {
public:
    explicit TDirectoryListBox(TComponent* owner);

    const ComponentClass& Class() const override;
    static const ComponentClass& StaticClass();

    // Shows a directory: its ancestors and itself open, its subfolders closed; the
    // directory itself is selected and scrolled into view.
    void SetDirectory(const DosPath& directory);
    const DosPath& Directory() const { return directory_; }
    // The row of the directory itself.
    int CurrentIndex() const { return static_cast<int>(directory_.Names().size()); }
    // The directory a row stands for.
    DosPath PathOf(int index) const;

    static constexpr int IndentStep = 8;

protected:
    void DrawItem(TCanvas& canvas, int index, const win::RECT& rect, bool selected) override;
    win::RECT FocusRectOf(TCanvas& canvas, int index, const win::RECT& rect) override;

private:
    int LevelOf(int index) const;

    DosPath directory_;
};

} // namespace velmora
