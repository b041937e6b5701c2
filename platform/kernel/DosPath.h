// A DOS path inside the session: a drive letter and the names below the drive's root,
// already freed of ".", ".." and doubled separators. Parsing is the only way to make one,
// so a DosPath can never point above its drive's root.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class DosPath {
public:
    // Accepts "C:\WINDOWS\WIN.INI", "c:/windows/win.ini" and mixed separators. A path
    // without a drive ("\WIN.INI") takes the base's drive; one that is not rooted
    // ("SYSTEM\X.DRV", "C:X.INI") is taken relative to the base when the base is on that
    // drive, and to the drive's root otherwise. Without a base, only a full path parses.
    // Refused (nullopt): empty text, a drive that is no letter, a name with a control
    // character or one of < > : " | ? *, a name of three or more dots, and ".." above
    // the root.
    static std::optional<DosPath> Parse(std::string_view text, const DosPath* base = nullptr);

    // The root of a drive; the letter is taken in either case.
    static std::optional<DosPath> Root(char drive);

    char Drive() const { return drive_; }
    const std::vector<std::string>& Names() const { return names_; }
    bool IsRoot() const { return names_.empty(); }

    // "C:\WINDOWS\WIN.INI", names as spelled, the drive in upper case; a root is "C:\".
    std::string Text() const;

    // The same path with one more name below it; nullopt for a name Parse would refuse.
    std::optional<DosPath> Child(std::string_view name) const;

    friend bool operator==(const DosPath&, const DosPath&) = default;

private:
    DosPath(char drive, std::vector<std::string> names) : drive_(drive), names_(std::move(names)) {}

    char drive_;
    std::vector<std::string> names_;
};

} // namespace velmora
