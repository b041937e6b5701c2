// The catalogue against the template files it names: every row's value survives a write
// and a read by its kind's rules, lands in its own file and section, and writing all rows
// changes nothing in the files but those rows' lines.
#include "settings/SettingsCatalogue.h"

#include "platform/kernel/AnsiCase.h"
#include "platform/kernel/ProfileStore.h"
#include "settings/HelpColor.h"
#include "tests/support/TemplateDrive.h"

#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace velmora {
namespace {

using velmora::testing::TempFolder;

// Checks the settings catalogue by writing its rows into profile files on a temporary drive and
// reading them back. WriteRowValue picks one of two values by the row's kind and returns the text
// expected in the file. The round-trip test compares that text with what the open profile and a
// second store read, while the whole-file test removes the rows' own lines with WithoutKeyLines
// and compares the rest. The fixture has to lay out the template files and create the profile
// files before a row is written.
std::string FileName(SettingFile file)
{
    switch (file) {
    case SettingFile::WinIni:
        return "WIN.INI";
    case SettingFile::SystemIni:
        return "SYSTEM.INI";
    case SettingFile::ProgmanIni:
        return "PROGMAN.INI";
    case SettingFile::OwnIni:
        return "tarnwick.ini";
    case SettingFile::SystemParameters:
        break;
    }
    return {};
}

// The kind decides this, not the file. Tests skip the other rows before they dereference
// ProfileHandle or call FileName, which gives an empty name for SystemParameters.
bool IsProfileRow(const CatalogueRow& row)
{
    return row.kind != SettingKind::SystemFlag;
}

// A value for a row other than what the template holds, written the way the applier will
// write it; returns the text that must then stand in the file.
std::string WriteRowValue(const CatalogueRow& row, const ProfileFile& profile, bool on)
{
    switch (row.kind) {
    case SettingKind::Text: {
        // A row with control Edit3 gives C:\APPS\Edit3.EXE when on. When off the value is empty,
        // and the round trip then expects empty text back, not the row's default.
        std::string text = on ? "C:\\APPS\\" + std::string(row.control) + ".EXE" : "";
        profile.WriteText(row.section, row.key, text);
        return text;
    }
    case SettingKind::Flag:
        // The dereference relies on each Flag row having a spelling, which the first test checks.
        profile.WriteText(row.section, row.key, FlagText(*row.spelling, on));
        return std::string(FlagText(*row.spelling, on));
    case SettingKind::Number:
        // Two unlike numbers, so a read that still gives the earlier one fails the round trip.
        profile.WriteNumber(row.section, row.key, on ? 43 : 60);
        return on ? "43" : "60";
    case SettingKind::Choice: {
        // On picks the last item and off picks -1, a negative number that must survive as text:
        // five items give 4, then -1. The size is cast to signed before the subtraction, so it
        // cannot wrap round.
        std::int32_t index = on ? static_cast<std::int32_t>(row.items.size()) - 1 : -1;
        profile.WriteNumber(row.section, row.key, index);
        return std::to_string(index);
    }
    case SettingKind::Colour:
        // The expected texts are spelled out here and not taken from FormatHelpColor, so the
        // written format is checked on its own. The three unlike parts of 1 2 3 would show up a
        // swapped channel.
        WriteHelpColor(profile, row.section, row.key, on ? win::RGB(255, 255, 0) : win::RGB(1, 2, 3));
        return on ? "255 255 0" : "1 2 3";
    case SettingKind::SystemFlag:
        break;
    }
    return {};
}

class SettingsCatalogueTest : public velmora::testing::TemplateDrive {
protected:
    void SetUp() override
    {
        // The base puts the templates in place and maps drive C, so it has to run before the
        // profile files are created there.
        TemplateDrive::SetUp();
        CreateProfileFiles();
    }
};

TEST_F(SettingsCatalogueTest, RowsComeInLoadingOrderAndEachKindHasWhatItNeeds)
{
    const auto& rows = SettingsCatalogue();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const CatalogueRow& row = rows[i];
        SCOPED_TRACE(row.control);
        // Numbers start at 1 and have no gaps: the row at index 0 is number 1.
        EXPECT_EQ(row.number, static_cast<int>(i) + 1);
        // These comparisons of two conditions fail in both directions: a Flag row without a
        // spelling fails, and so does a row of another kind that has one. WriteRowValue depends on
        // this and on a Choice row having items.
        EXPECT_EQ(row.spelling.has_value(), row.kind == SettingKind::Flag);
        EXPECT_EQ(!row.items.empty(), row.kind == SettingKind::Choice);
        EXPECT_EQ(row.writtenBy == SettingWriter::HintSwitch, row.file == SettingFile::OwnIni);
        EXPECT_EQ(row.section.empty(), !IsProfileRow(row));
    }
}

TEST_F(SettingsCatalogueTest, EveryRowRoundTripsByItsKindsRules)
{
    for (const CatalogueRow& row : SettingsCatalogue()) {
        if (!IsProfileRow(row))
            continue;
        SCOPED_TRACE(std::to_string(row.number) + " " + std::string(row.control));
        const ProfileFile& profile = *ProfileHandle(row.file);
        // Off is written over on in the same file, so the second pass also proves that an existing
        // value is replaced.
        for (bool on : {true, false}) {
            std::string written = WriteRowValue(row, profile, on);
            switch (row.kind) {
            case SettingKind::Text:
                EXPECT_EQ(profile.ReadText(row.section, row.key, row.defaultText), written);
                break;
            case SettingKind::Flag:
                // Flags are compared by meaning here; their exact spelling is checked against the
                // file below.
                EXPECT_EQ(FlagIsOn(profile.ReadText(row.section, row.key, row.defaultText)), on);
                break;
            case SettingKind::Number:
            case SettingKind::Choice:
                EXPECT_EQ(profile.ReadNumber(row.section, row.key, row.defaultNumber), std::stoi(written));
                break;
            case SettingKind::Colour:
                EXPECT_EQ(FormatHelpColor(ReadHelpColor(profile, row.section, row.key)), written);
                break;
            case SettingKind::SystemFlag:
                break;
            }
            // The text stands under the row's section and key in the file it names.
            ProfileStore fresh;
            // This store took no part in the write, so the check does not rest on what the
            // session's own store remembers.
            EXPECT_EQ(fresh.Read(Windows(FileName(row.file)), row.section, row.key), written);
        }
    }
}

// Splits a file into its lines (with their ends) and drops those that are key lines of
// the given keys of each section; what remains must not change when those rows are
// written.
std::string WithoutKeyLines(const std::string& content, const std::multimap<std::string, std::string>& keys)
{
    std::string kept;
    std::string section;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        // The line keeps its line feed. A last line without one runs to the end of the content and
        // is handled like the others.
        end = end == std::string::npos ? content.size() : end + 1;
        std::string line = content.substr(start, end - start);
        // Moving on before the key test matters, because a dropped line leaves the loop body
        // early.
        start = end;
        std::string_view text = ProfileDocument::Trim(std::string_view(line).substr(0, line.find_first_of("\r\n")));
        if (text.starts_with('[') && text.find(']') != std::string_view::npos) {
            // For [Hints] the last bracket is at index 6, so five characters from index 1 give
            // Hints. The name is folded to match the folded keys of the caller, and the header
            // line itself is kept.
            section = FoldedAnsi(ProfileDocument::Trim(text.substr(1, text.rfind(']') - 1)));
        } else if (std::size_t equals = text.find('='); equals != std::string_view::npos) {
            std::string key = FoldedAnsi(ProfileDocument::Trim(text.substr(0, equals)));
            // One section may hold several keys, hence the range. A key of the same name in
            // another section is not matched and its line stays.
            auto [first, last] = keys.equal_range(section);
            if (std::any_of(first, last, [&](const auto& entry) { return entry.second == key; }))
                continue;
        }
        kept += line;
    }
    return kept;
}

TEST_F(SettingsCatalogueTest, WritingEveryRowChangesNothingButThoseLines)
{
    std::map<std::string, std::string> before;
    for (const char* file : TemplateFiles)
        before.emplace(file, ReadWindows(file));
    std::map<std::string, std::multimap<std::string, std::string>> keysByFile;
    for (const CatalogueRow& row : SettingsCatalogue()) {
        if (!IsProfileRow(row))
            continue;
        // Both names are folded because WithoutKeyLines compares them with folded text from the
        // file.
        keysByFile[FileName(row.file)].emplace(FoldedAnsi(row.section), FoldedAnsi(row.key));
        WriteRowValue(row, *ProfileHandle(row.file), true);
    }
    for (const auto& [file, content] : before) {
        SCOPED_TRACE(file);
        std::string after = ReadWindows(file);
        // Lines added for new keys drop out of the later text too, but section headers are kept,
        // so a section added to the file would fail here.
        EXPECT_EQ(WithoutKeyLines(after, keysByFile[file]), WithoutKeyLines(content, keysByFile[file]));
        // Every line still ends in CR LF.
        std::size_t lineFeeds = std::count(after.begin(), after.end(), '\n');
        EXPECT_EQ(static_cast<std::size_t>(std::count(after.begin(), after.end(), '\r')), lineFeeds);
        EXPECT_EQ(after.find("\r\n"), after.find('\r'));
    }
    // Existing keys keep their spelling; missing ones are added in the catalogue's.
    std::string win = ReadWindows("WIN.INI");
    // The line ends on both sides make this match a whole line, not the tail of a longer key or
    // the start of a longer value.
    EXPECT_NE(win.find("\r\nBeep=YES\r\n"), std::string::npos);
    EXPECT_NE(win.find("\r\nPrograms=C:\\APPS\\Edit3.EXE\r\n"), std::string::npos);
    EXPECT_NE(win.find("\r\nJumpColor=255 255 0\r\n"), std::string::npos);
    EXPECT_NE(win.find("\r\nIFpopupcolor=255 255 0\r\n"), std::string::npos);
    std::string system = ReadWindows("SYSTEM.INI");
    EXPECT_NE(system.find("\r\nFileSysChange=TRUE\r\n"), std::string::npos);
    EXPECT_NE(system.find("\r\nMouseInDosBox=TRUE\r\n"), std::string::npos);
    EXPECT_NE(system.find("\r\nLocalReboot=On\r\n"), std::string::npos);
    // This file is not among the templates, so it has no earlier content to compare with and is
    // checked whole.
    EXPECT_EQ(ReadWindows("tarnwick.ini"), "[Hints]\r\nWindows=1\r\nSystem=1\r\nProgman=1\r\nHelp=1\r\n");
    std::string progman = ReadWindows("PROGMAN.INI");
    EXPECT_NE(progman.find("\r\nEditLevel=4\r\n"), std::string::npos);
    EXPECT_NE(progman.find("\r\nNoRun=1\r\n"), std::string::npos);
}

} // namespace
} // namespace velmora
