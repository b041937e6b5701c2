// Finding and clicking the windows of a box.
#include "tests/toolkit/support/BoxDriving.h"

#include "tests/toolkit/support/ControlInput.h"

#include "platform/gdi/Png.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace velmora::test {

std::string ClassNameOf(win::HWND hwnd)
{
    char name[64] = {};
    win::GetClassName(hwnd, name, sizeof name);
    return name;
}

std::string WindowTextOf(win::HWND hwnd)
{
    std::string text(static_cast<std::size_t>(win::GetWindowTextLength(hwnd)) + 1, '\0');
    text.resize(static_cast<std::size_t>(win::GetWindowText(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::vector<win::HWND> Descendants(win::HWND root)
{
    std::vector<win::HWND> found;
    for (win::HWND child = win::GetWindow(root, win::GW_CHILD); child != win::HWND{};
         child = win::GetWindow(child, win::GW_HWNDNEXT)) {
        found.push_back(child);
        std::vector<win::HWND> below = Descendants(child);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

win::HWND FindInTree(win::HWND root, std::string_view className, std::optional<std::string_view> text)
{
    for (win::HWND hwnd : Descendants(root))
        if (ClassNameOf(hwnd) == className && (!text || WindowTextOf(hwnd) == *text))
            return hwnd;
    return win::HWND{};
}

win::POINT MiddleOf(win::HWND hwnd)
{
    win::RECT rect{};
    win::GetWindowRect(hwnd, &rect);
    return MiddleOf(rect);
}

void ClickAt(WindowSystem& system, win::POINT point, PointerButton button)
{
    system.InjectMouseMove(point.x, point.y);
    system.InjectMouseButton(point.x, point.y, button, true);
    system.InjectMouseButton(point.x, point.y, button, false);
}

void DoubleClickAt(WindowSystem& system, win::POINT point)
{
    ClickAt(system, point);
    ClickAt(system, point);
}

void ClickButton(WindowSystem& system, std::string_view caption)
{
    win::HWND button = FindInTree(win::GetActiveWindow(), "TButton", caption);
    ASSERT_NE(button, win::HWND{}) << "no button " << caption << " in the active window";
    ClickAt(system, MiddleOf(button));
}

void TypeText(WindowSystem& system, std::string_view text)
{
    for (char character : text)
        system.InjectCharacter(character);
}

void SaveScreen(WindowSystem& system, const std::string& name)
{
    std::filesystem::path folder = std::filesystem::path(VELMORA_BINARY_DIR) / "test-output";
    std::filesystem::create_directories(folder);
    WritePng(system.Screen(), folder / (name + ".png"));
}

} // namespace velmora::test
