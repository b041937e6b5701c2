// The profile document's parser and its edits on any bytes: a set value reads back, and
// the bytes an edit removes never hold a line end, so no other line changes.
#include "platform/kernel/ProfileDocument.h"
#include "platform/kernel/ProfileEdit.h"
#include "tests/fuzz/FuzzInput.h"

namespace velmora {
namespace {

// The part of before that after does not keep: what lies between the longest common
// prefix and the longest common suffix.
std::string_view Removed(std::string_view before, std::string_view after)
{
    std::size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    return before.substr(prefix, before.size() - prefix - suffix);
}

bool IsWritable(std::string_view section, std::string_view key, std::string_view value)
{
    std::string_view name = ProfileDocument::Trim(key);
    return !fuzz::HasLineBreak(section) && !fuzz::HasLineBreak(key) && !fuzz::HasLineBreak(value) &&
           !ProfileDocument::Trim(section).empty() && !name.empty() && key.find('=') == std::string_view::npos &&
           !name.starts_with('[') && !name.starts_with(';') && section.find(']') == std::string_view::npos;
}

void CheckSet(const ProfileDocument& document, std::string_view section, std::string_view key, std::string_view value)
{
    std::optional<std::string> edited = SetProfileValue(document, section, key, value);
    ProfileDocument after(edited ? *edited : document.Content());
    const ProfileDocument::Section* found = after.FindSection(section);
    const ProfileDocument::Key* entry = found ? after.FindKey(*found, key) : nullptr;
    if (!entry || after.RawValue(*entry) != ProfileDocument::Trim(value))
        fuzz::Fail();
    if (edited && Removed(document.Content(), *edited).find_first_of("\r\n") != std::string_view::npos)
        fuzz::Fail();
}

} // namespace
} // namespace velmora

void velmora::fuzz::CheckOne(const Input& input)
{
    std::vector<std::string_view> fields = input.Fields(4);
    ProfileDocument document{std::string(fields[3])};
    for (const ProfileDocument::Section& section : document.Sections())
        for (const ProfileDocument::Key& key : document.Keys(section))
            (void)document.Value(key);
    if (IsWritable(fields[0], fields[1], fields[2]))
        CheckSet(document, fields[0], fields[1], fields[2]);
    if (std::optional<std::string> removed = RemoveProfileKey(document, fields[0], fields[1]))
        ProfileDocument check(std::move(*removed));
    if (std::optional<std::string> removed = RemoveProfileSection(document, fields[0]))
        ProfileDocument check(std::move(*removed));
}
