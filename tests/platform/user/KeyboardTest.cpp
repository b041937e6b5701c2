// Keys routed to the focus window, system keys for Alt combinations, characters made by
// TranslateMessage, the key state, and what Alt+F4 and disabled windows do.
#include "WindowSystemTest.h"

#include "platform/user/internal/KeyboardLayout.h"

namespace velmora::test {
namespace {

using namespace win;

// Injects key presses into a window system holding a captioned dialog with an edit child, then
// compares the messages these windows logged with expected tables. The fixture gives the edit the
// focus and empties the log, so a test starts from a known route. Injected keys wait until
// DrainMessages takes them, and the key state test uses that gap to tell queued input from handled
// input. KeyData builds the lParam for those entries that compare one.
constexpr LPARAM Up = LPARAM{1} << 31;
// Set together with Up in the release messages expected below, since a key being released was down
// before.
constexpr LPARAM WasDown = LPARAM{1} << 30;
// Set on the Alt key's own press and release as well as on the key struck with it.
constexpr LPARAM Alt = LPARAM{1} << 29;

// The low word is the repeat count, here 1, and the scan code starts at bit 16. With scan code
// 0x1E for 'A', KeyData('A', 0) is 0x1E0001, and Up | WasDown turns the low 32 bits into
// 0xC01E0001.
LPARAM KeyData(UINT virtualKey, LPARAM flags)
{
    return 1 | static_cast<LPARAM>(velmora::ScanCodeOfKey(virtualKey)) << 16 | flags;
}

class Keyboard : public WindowSystemTest {
protected:
    void SetUp() override
    {
        dialog_ = Make("dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, {100, 100, 400, 300}, HWND{},
                       WS_EX_DLGMODALFRAME);
        edit_ = Make("edit", WS_CHILD | WS_VISIBLE, {10, 10, 100, 30}, dialog_);
        SetFocus(edit_);
        // Drain before clearing: messages still queued from the creation and the focus change
        // would otherwise show up in the first test step.
        DrainMessages();
        Log().Clear();
    }

    // Queues the whole chord before any of it is handled: 'A' with Shift becomes Shift down, A
    // down, A up, Shift up. By the time the A is taken Shift is already released, so a capital
    // depends on the key state following the queue.
    void Press(UINT virtualKey, std::vector<UINT> modifiers = {})
    {
        for (UINT modifier : modifiers)
            System().InjectKey(modifier, true);
        System().InjectKey(virtualKey, true);
        System().InjectKey(virtualKey, false);
        for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
            System().InjectKey(*it, false);
        DrainMessages();
    }

    HWND dialog_{};
    HWND edit_{};
};

struct KeyCase {
    const char* description;
    UINT key;
    std::vector<UINT> modifiers;
    std::vector<Expected> expected;
};

TEST_F(Keyboard, KeysGoToTheFocusWindowAndTranslateIntoCharacters)
{
    // A character message repeats the lParam of the key press that made it, so 'a' carries the
    // scan code of the A key. Ctrl+C gives 3, which is 'C' (0x43) & 0x1F.
    const std::vector<KeyCase> cases{
        {"a letter",
         'A',
         {},
         {{"edit", WM_KEYDOWN, 'A', KeyData('A', 0)},
          {"edit", WM_CHAR, 'a', KeyData('A', 0)},
          {"edit", WM_KEYUP, 'A', KeyData('A', Up | WasDown)}}},
        {"a capital",
         'A',
         {VK_SHIFT},
         {{"edit", WM_KEYDOWN, VK_SHIFT},
          {"edit", WM_KEYDOWN, 'A'},
          {"edit", WM_CHAR, 'A'},
          {"edit", WM_KEYUP, 'A'},
          {"edit", WM_KEYUP, VK_SHIFT}}},
        {"Shift+Tab",
         VK_TAB,
         {VK_SHIFT},
         {{"edit", WM_KEYDOWN, VK_SHIFT},
          {"edit", WM_KEYDOWN, VK_TAB},
          {"edit", WM_CHAR, '\t'},
          {"edit", WM_KEYUP, VK_TAB},
          {"edit", WM_KEYUP, VK_SHIFT}}},
        {"Enter",
         VK_RETURN,
         {},
         {{"edit", WM_KEYDOWN, VK_RETURN}, {"edit", WM_CHAR, '\r'}, {"edit", WM_KEYUP, VK_RETURN}}},
        {"Esc",
         VK_ESCAPE,
         {},
         {{"edit", WM_KEYDOWN, VK_ESCAPE}, {"edit", WM_CHAR, 0x1B}, {"edit", WM_KEYUP, VK_ESCAPE}}},
        {"a backslash",
         VK_OEM_5,
         {},
         {{"edit", WM_KEYDOWN, VK_OEM_5}, {"edit", WM_CHAR, '\\'}, {"edit", WM_KEYUP, VK_OEM_5}}},
        {"F1 makes no character", VK_F1, {}, {{"edit", WM_KEYDOWN, VK_F1}, {"edit", WM_KEYUP, VK_F1}}},
        {"Ctrl+C makes a control character",
         'C',
         {VK_CONTROL},
         {{"edit", WM_KEYDOWN, VK_CONTROL},
          {"edit", WM_KEYDOWN, 'C'},
          {"edit", WM_CHAR, 3},
          {"edit", WM_KEYUP, 'C'},
          {"edit", WM_KEYUP, VK_CONTROL}}},
        {"Alt+H is a system key",
         'H',
         {VK_MENU},
         {{"edit", WM_SYSKEYDOWN, VK_MENU, KeyData(VK_MENU, Alt)},
          {"edit", WM_SYSKEYDOWN, 'H', KeyData('H', Alt)},
          {"edit", WM_SYSCHAR, 'h', KeyData('H', Alt)},
          {"edit", WM_SYSKEYUP, 'H', KeyData('H', Alt | Up | WasDown)},
          {"edit", WM_SYSKEYUP, VK_MENU, KeyData(VK_MENU, Alt | Up | WasDown)}}},
        {"arrows are extended keys",
         VK_LEFT,
         {},
         {{"edit", WM_KEYDOWN, VK_LEFT, KeyData(VK_LEFT, LPARAM{1} << 24)},
          {"edit", WM_KEYUP, VK_LEFT, KeyData(VK_LEFT, LPARAM{1} << 24 | Up | WasDown)}}},
    };
    for (const KeyCase& key : cases) {
        SCOPED_TRACE(key.description);
        Press(key.key, key.modifiers);
        // The log covers both windows, so a stray message to the dialog fails the case too. Take
        // leaves the log empty for the next case.
        EXPECT_TRUE(SequenceIs(Log().Take(), key.expected));
    }
}

TEST_F(Keyboard, KeyStateFollowsTheMessagesTaken)
{
    std::vector<std::int16_t> shiftDuringA;
    // Samples the state while the A is being handled; after the drain Shift is up again and the
    // moment is gone. Returning nullopt keeps the default processing.
    Log().On(edit_, [&](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_KEYDOWN && w == 'A')
            shiftDuringA.push_back(GetKeyState(VK_SHIFT));
        return std::nullopt;
    });
    System().InjectKey(VK_SHIFT, true);
    System().InjectKey('A', true);
    System().InjectKey('A', false);
    System().InjectKey(VK_SHIFT, false);
    // Injected but not yet taken: the async state knows, the message state not yet.
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT) & 0x8000, 0);
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
    DrainMessages();
    // An assertion that ends the test, because the next line indexes the first element.
    ASSERT_EQ(shiftDuringA.size(), 1u);
    EXPECT_NE(shiftDuringA[0] & 0x8000, 0);
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
    Press(VK_CAPITAL);
    // The low bit is the toggle and outlasts the release, unlike the 0x8000 bit, which means the
    // key is down.
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1); // Caps Lock toggled on
    Log().Clear();
    Press('B');
    EXPECT_TRUE(SequenceIs(Only(Log().Take(), "edit"),
                           {{"edit", WM_KEYDOWN, 'B'}, {"edit", WM_CHAR, 'B'}, {"edit", WM_KEYUP, 'B'}}));
}

TEST_F(Keyboard, WithoutFocusTheActiveWindowGetsSystemKeys)
{
    SetFocus(HWND{});
    Log().Clear();
    Press('A');
    // The same key is a system key here although Alt is not held: with no focus window it goes to
    // the active one.
    EXPECT_TRUE(SequenceIs(
        Log().Take(), {{"dialog", WM_SYSKEYDOWN, 'A'}, {"dialog", WM_SYSCHAR, 'a'}, {"dialog", WM_SYSKEYUP, 'A'}}));
}

TEST_F(Keyboard, DisabledWindowsGetNoKeys)
{
    SetFocus(edit_);
    // Disabling takes the focus, so set it back to the disabled window's child by hand.
    EnableWindow(dialog_, FALSE);
    // The edit itself stays enabled, so what blocks the keys is its disabled parent.
    SetFocus(edit_);
    Log().Clear();
    Press('A');
    EXPECT_TRUE(Log().Take().empty());
}

TEST_F(Keyboard, AltF4ClosesTheWindowThroughTheSystemCommand)
{
    Press(VK_F4, {VK_MENU});
    std::vector<Logged> log = Log().Take();
    std::vector<Logged> commands;
    // The key, focus and activation messages around the closing are left out, so the table checks
    // just the order of command, close and destruction, parent before child.
    for (const Logged& entry : log)
        if (entry.message == WM_SYSCOMMAND || entry.message == WM_CLOSE || entry.message == WM_DESTROY)
            commands.push_back(entry);
    EXPECT_TRUE(SequenceIs(
        commands,
        {{"dialog", WM_SYSCOMMAND, SC_CLOSE}, {"dialog", WM_CLOSE}, {"dialog", WM_DESTROY}, {"edit", WM_DESTROY}}));
    EXPECT_FALSE(IsWindow(dialog_));
}

TEST_F(Keyboard, LayoutMapsCharactersToKeysAndBack)
{
    struct Case {
        char character;
        UINT scan; // what VkKeyScan answers
    };
    // The low byte is the virtual key and 0x100 stands for Shift: '%' is 0x100 | '5', or 0x135.
    for (const Case& key : {Case{'a', 'A'}, Case{'A', 0x100 | 'A'}, Case{'\\', VK_OEM_5}, Case{':', 0x100 | VK_OEM_1},
                            Case{'5', '5'}, Case{'%', 0x100 | '5'}, Case{' ', VK_SPACE}, Case{'\r', VK_RETURN}}) {
        SCOPED_TRACE(key.character);
        EXPECT_EQ(VkKeyScan(static_cast<unsigned char>(key.character)), key.scan);
        // Indexed by virtual key; the 0x80 bit marks a key as held.
        BYTE state[256] = {};
        if (key.scan & 0x100)
            state[VK_SHIFT] = 0x80;
        // Zeroed because the whole value is compared below, including bytes the call may leave
        // alone.
        DWORD translated = 0;
        EXPECT_EQ(ToAscii(key.scan & 0xFF, 0, state, &translated, 0), 1);
        EXPECT_EQ(translated, static_cast<unsigned char>(key.character));
    }
    EXPECT_EQ(VkKeyScan(0xE9), 0xFFFFu); // é has no key on the layout
    // Mode 0 goes from virtual key to scan code, mode 1 back again.
    EXPECT_EQ(MapVirtualKey('A', 0), 0x1Eu);
    EXPECT_EQ(MapVirtualKey(0x1E, 1), static_cast<UINT>('A'));
}

TEST_F(Keyboard, CharacterWithoutAKeyReachesTheFocusWindow)
{
    System().InjectCharacter(static_cast<char>(0xE9));
    DrainMessages();
    // No key messages surround the character. The code must arrive as 0xE9, not sign-extended,
    // even where char is signed.
    EXPECT_TRUE(SequenceIs(Log().Take(), {{"edit", WM_CHAR, 0xE9}}));
}

} // namespace
} // namespace velmora::test
