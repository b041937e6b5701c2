// Reading the drive mappings out of DOSBox and 86Box configuration files.
#include "host/EmulatorConfig.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace velmora {
namespace {

// The lines of a text, without their line ends, numbered from 1.
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit)
{
    int number = 0;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        visit(++number, line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
}

std::string_view Trimmed(std::string_view text)
{
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The name of a "[section]" line, in lower case; nullopt for any other line.
std::optional<std::string> SectionName(std::string_view line)
{
    line = Trimmed(line);
    if (!line.starts_with('[') || !line.ends_with(']'))
        return std::nullopt;
    return Lower(Trimmed(line.substr(1, line.size() - 2)));
}

std::string HostPath(std::string_view text, const std::filesystem::path& folder)
{
    std::filesystem::path path(text);
    if (path.is_absolute() || text == "~" || text.starts_with("~/"))
        return std::string(text);
    return (folder / path).string();
}

struct Word {
    std::string text;
    bool quoted = false;
};

// A command line's words: split at blanks, except within double quotes, which are
// removed.
std::vector<Word> Words(std::string_view line)
{
    std::vector<Word> words;
    std::optional<Word> word;
    bool inQuotes = false;
    for (char c : line) {
        if (c == '"') {
            inQuotes = !inQuotes;
            word = word.value_or(Word{});
            word->quoted = true;
        } else if (!inQuotes && (c == ' ' || c == '\t')) {
            if (word)
                words.push_back(std::move(*word));
            word.reset();
        } else {
            word = word.value_or(Word{});
            word->text += c;
        }
    }
    if (word)
        words.push_back(std::move(*word));
    return words;
}

// What a mount or imgmount command says: its first two plain words (the drive, then the
// folder or first image) and the options that decide what kind of drive it is.
struct MountCommand {
    std::vector<std::string> arguments;
    std::string type;       // -t, lower case
    std::string fileSystem; // -fs, lower case
    bool unmount = false;   // -u
};

// The options of the two commands that take a value, which is no drive or path.
bool TakesValue(std::string_view option)
{
    constexpr std::string_view Options[] = {"t", "fs", "size", "freesize", "label", "ide", "usecd"};
    return std::find(std::begin(Options), std::end(Options), option) != std::end(Options);
}

MountCommand ReadMountCommand(const std::vector<Word>& words)
{
    MountCommand command;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const Word& word = words[i];
        if (word.quoted || !word.text.starts_with('-')) {
            if (command.arguments.size() < 2)
                command.arguments.push_back(word.text);
            continue;
        }
        std::string option = Lower(word.text.substr(1));
        if (option == "u")
            command.unmount = true;
        if (!TakesValue(option) || i + 1 == words.size())
            continue;
        std::string value = Lower(words[++i].text);
        if (option == "t")
            command.type = value;
        else if (option == "fs")
            command.fileSystem = value;
    }
    return command;
}

// The drive letter a mount names ("c" or "C:"); nullopt for a drive number or anything
// that is no letter.
std::optional<char> DriveLetter(std::string_view text)
{
    if (text.ends_with(':'))
        text.remove_suffix(1);
    if (text.size() != 1 || !std::isalpha(static_cast<unsigned char>(text[0])))
        return std::nullopt;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
}

void ApplyMount(const MountCommand& command, int line, const std::filesystem::path& folder,
                std::vector<EmulatorDrive>& drives)
{
    std::optional<char> letter = command.arguments.empty() ? std::nullopt : DriveLetter(command.arguments[0]);
    if (!letter)
        return;
    auto mapped =
        std::find_if(drives.begin(), drives.end(), [&](const EmulatorDrive& drive) { return drive.letter == *letter; });
    if (command.unmount) {
        if (mapped != drives.end())
            drives.erase(mapped);
        return;
    }
    if (command.arguments.size() < 2)
        return;
    if (command.type == "overlay")
        throw EmulatorConfigError("line " + std::to_string(line) + ": drive " + std::string(1, *letter) +
                                  " is an overlay, whose files the emulator reads over the folder below; "
                                  "give the drive with --drive instead");
    if (mapped != drives.end())
        return;
    if (command.type == "cdrom" || command.type == "iso" || command.fileSystem == "none")
        return;
    drives.push_back(EmulatorDrive{*letter, HostPath(command.arguments[1], folder), line});
}

} // namespace

std::vector<EmulatorDrive> DosBoxDrives(std::string_view config, const std::filesystem::path& folder)
{
    std::vector<EmulatorDrive> drives;
    bool inAutoexec = false;
    ForEachLine(config, [&](int number, std::string_view line) {
        if (std::optional<std::string> section = SectionName(line)) {
            inAutoexec = *section == "autoexec";
            return;
        }
        std::string_view command = Trimmed(line);
        if (command.starts_with('@'))
            command.remove_prefix(1);
        std::vector<Word> words = Words(command);
        if (!inAutoexec || words.empty())
            return;
        std::string name = Lower(words[0].text);
        if (name == "mount" || name == "imgmount")
            ApplyMount(ReadMountCommand(words), number, folder, drives);
    });
    return drives;
}

std::vector<EmulatorDrive> EightySixBoxDrives(std::string_view config, const std::filesystem::path& folder)
{
    constexpr std::string_view Prefix = "hdd_";
    constexpr std::string_view Suffix = "_fn";
    std::vector<EmulatorDrive> drives;
    bool inHardDisks = false;
    ForEachLine(config, [&](int number, std::string_view line) {
        if (std::optional<std::string> section = SectionName(line)) {
            inHardDisks = *section == "hard disks";
            return;
        }
        std::size_t equals = line.find('=');
        if (!inHardDisks || equals == std::string_view::npos)
            return;
        std::string key = Lower(Trimmed(line.substr(0, equals)));
        std::string_view value = Trimmed(line.substr(equals + 1));
        if (!key.starts_with(Prefix) || !key.ends_with(Suffix) || key.size() <= Prefix.size() + Suffix.size() ||
            value.empty())
            return;
        std::string_view digits =
            std::string_view(key).substr(Prefix.size(), key.size() - Prefix.size() - Suffix.size());
        int disk = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), disk);
        if (error != std::errc() || end != digits.data() + digits.size() || disk < 1 || disk > 'Z' - 'C' + 1)
            return;
        drives.push_back(EmulatorDrive{static_cast<char>('C' + disk - 1), HostPath(value, folder), number});
    });
    return drives;
}

} // namespace velmora
