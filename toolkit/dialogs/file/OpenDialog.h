// The file-open dialog as a component of a form: its filter ("description|pattern|..."),
// the filter selected when it opens, the file name (at most 79 characters, the common
// dialog's 80-byte buffer), title, starting directory and options. Execute runs the
// common dialog and answers whether the user chose a file, FileName then holding its
// full path. Each run starts with the filter index as set, whichever filter the user
// chose last time.
#pragma once

#include "toolkit/core/Component.h"

#include <string>
#include <string_view>

namespace velmora {

// Options, as bits.
enum TOpenOption : unsigned {
    ofReadOnly = 1,
    ofHideReadOnly = 2,
    ofNoChangeDir = 4,
    ofPathMustExist = 8,
    ofFileMustExist = 16,
};

class TOpenDialog : public TComponent {
public:
    static constexpr std::size_t MaxFileName = 79;

    explicit TOpenDialog(TComponent* owner) : TComponent(owner) {}

    const ComponentClass& Class() const override;
    static const ComponentClass& StaticClass();
    const PropertyList& PublishedProperties() const override;

    const std::string& Filter() const { return filter_; }
    void SetFilter(std::string_view filter) { filter_ = filter; }
    // From 1.
    int FilterIndex() const { return filterIndex_; }
    void SetFilterIndex(int index) { filterIndex_ = index; }
    const std::string& FileName() const { return fileName_; }
    // A longer name is cut to MaxFileName characters.
    void SetFileName(std::string_view name);
    const std::string& Title() const { return title_; }
    void SetTitle(std::string_view title) { title_ = title; }
    const std::string& InitialDir() const { return initialDir_; }
    void SetInitialDir(std::string_view directory) { initialDir_ = directory; }
    unsigned Options() const { return options_; }
    void SetOptions(unsigned options) { options_ = options; }

    bool Execute();

private:
    std::string filter_;
    int filterIndex_ = 1;
    std::string fileName_;
    std::string title_;
    std::string initialDir_;
    unsigned options_ = 0;
};

} // namespace velmora
