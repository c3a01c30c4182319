// GUI_Manager and GUI_Interface: routing, hover, capture, the platform's events, screens, skins, deferred deletion.
#include "tests/gui/GuiFixture.h"

#include "engine/scene/FrameState.h"
#include "gui/GUI_Button.h"
#include "gui/GUI_Interface.h"

#include <climits>

namespace {

using guitest::GuiFixture;
using guitest::RecordingWindow;

class ManagerTest : public GuiFixture {};

TEST_F(ManagerTest, InputGoesToCaptureThenActiveScreenThenScreensThenWindowsLastToFirst)
{
    std::vector<std::string> log;
    GUI_Manager* const manager = GetGUIManager();
    GUI_Interface screenA;
    GUI_Interface screenB;
    auto* inA = new RecordingWindow(&log, "a", 0, 0, 10, 10);
    auto* inB = new RecordingWindow(&log, "b", 0, 0, 10, 10);
    screenA.AddWindow(inA);
    screenB.AddWindow(inB);
    RecordingWindow first(&log, "first", 0, 0, 10, 10);
    RecordingWindow second(&log, "second", 0, 0, 10, 10);
    manager->AddInterface(&screenA);
    manager->AddInterface(&screenB);
    manager->RegisterWindow(&first);
    manager->RegisterWindow(&second);
    // Every window declines the press, so dispatch goes on past each one, the log shows the whole
    // route and DispatchEvent returns false.
    inA->m_bTakes = inB->m_bTakes = first.m_bTakes = second.m_bTakes = false;
    const GUI_InputEvent down = Mouse(GUI_MOUSE_LEFT_DOWN, 5, 5);

    struct Case {
        const char* what;
        // A captureless lambda turned into a function pointer; it receives the manager, both
        // screens and the registered window first, and sets up the case's routing.
        void (*set)(GUI_Manager&, GUI_Interface&, GUI_Interface&, GUI_Window&);
        bool interfacesOnly;
        std::vector<std::string> expected;
    };
    // Without capture or an active screen the route is screen a, then screen b in the order added,
    // then the registered windows newest first; the screens-only flag stops after the screens, an
    // active screen takes the event alone, and a capture by a screen's window or by a registered
    // window sends it to that window alone.
    const Case cases[] = {
        {"screens in order, then windows last to first", [](GUI_Manager&, GUI_Interface&, GUI_Interface&, GUI_Window&) {},
         false, {"input a", "input b", "input second", "input first"}},
        {"screens only", [](GUI_Manager&, GUI_Interface&, GUI_Interface&, GUI_Window&) {}, true, {"input a", "input b"}},
        {"active screen alone",
         [](GUI_Manager& m, GUI_Interface&, GUI_Interface& b, GUI_Window&) { m.SetActiveInterface(&b); }, false,
         {"input b"}},
        {"capture screen",
         [](GUI_Manager&, GUI_Interface& a, GUI_Interface&, GUI_Window&) { a.SetCapture(a.GetWindows()[0]); }, false,
         {"input a"}},
        {"capture window", [](GUI_Manager& m, GUI_Interface&, GUI_Interface&, GUI_Window& w) { m.SetCapture(&w); },
         false, {"input first"}},
    };
    for (const Case& c : cases) {
        // Each case starts from no capture and no active screen, undoing what the previous case
        // set.
        manager->ReleaseCapture();
        manager->SetActiveInterface(nullptr);
        c.set(*manager, screenA, screenB, first);
        log.clear();
        EXPECT_FALSE(manager->DispatchEvent(down, c.interfacesOnly));
        // Capture changes log their losses; only the inputs count here.
        std::vector<std::string> inputs;
        for (const std::string& line : log) {
            if (line.starts_with("input"))
                inputs.push_back(line);
        }
        EXPECT_EQ(inputs, c.expected) << c.what;
    }
    // The capture is released before the stack windows are unregistered.
    manager->ReleaseCapture();
    manager->UnregisterWindow(&first);
    manager->UnregisterWindow(&second);
}

TEST_F(ManagerTest, HoverLeavesTheOldWindowBeforeEnteringTheNewAndClearsOutsideTheClient)
{
    std::vector<std::string> log;
    GUI_Manager* const manager = GetGUIManager();
    RecordingWindow left(&log, "left", 0, 0, 50, 50);
    RecordingWindow right(&log, "right", 50, 0, 100, 50);
    manager->RegisterWindow(&left);
    manager->RegisterWindow(&right);
    // Moves into left, then into right, then to x -5 outside the client area.
    MoveTo(10, 10);
    MoveTo(60, 10);
    MoveTo(-5, 10);
    std::vector<std::string> hover;
    // Each move also reaches the windows as input; only the hover calls are kept.
    for (const std::string& line : log) {
        if (!line.starts_with("input"))
            hover.push_back(line);
    }
    // The old window hears its leave before the new one hears its enter, and the move outside
    // leaves right with no hover window at all.
    EXPECT_EQ(hover, (std::vector<std::string>{"enter left", "leave left", "enter right", "leave right"}));
    EXPECT_EQ(manager->GetHoverWindow(), nullptr);
    manager->UnregisterWindow(&left);
    manager->UnregisterWindow(&right);
}

TEST_F(ManagerTest, PlatformEventsBecomeToolkitEventsWithTheirKeyBits)
{
    struct Case {
        plat::EventType type;
        int button;
        std::uint32_t held;
        bool translated;
        int code;
        std::uint32_t keys;
    };
    // Mouse events map their platform button bits to the toolkit's key bits; the wheel and a key
    // press are not translated and return false.
    const Case cases[] = {
        {plat::EventType::MouseMove, 0, plat::MK_LBUTTON | plat::MK_SHIFT, true, GUI_MOUSE_MOVE, GUI_KEY_LBUTTON | GUI_KEY_SHIFT},
        {plat::EventType::ButtonDown, plat::BUTTON_LEFT, plat::MK_CONTROL, true, GUI_MOUSE_LEFT_DOWN, GUI_KEY_CTRL},
        // The second press of a double click keeps its own code.
        {plat::EventType::DoubleClick, plat::BUTTON_LEFT, 0, true, GUI_MOUSE_LEFT_DBLCLK, 0},
        {plat::EventType::DoubleClick, plat::BUTTON_RIGHT, 0, true, GUI_MOUSE_RIGHT_DBLCLK, 0},
        {plat::EventType::ButtonUp, plat::BUTTON_RIGHT, plat::MK_RBUTTON, true, GUI_MOUSE_RIGHT_UP, GUI_KEY_RBUTTON},
        {plat::EventType::ButtonDown, plat::BUTTON_MIDDLE, plat::MK_MBUTTON, true, GUI_MOUSE_MIDDLE_DOWN, GUI_KEY_MBUTTON},
        {plat::EventType::Wheel, 0, 0, false, 0, 0},
        {plat::EventType::KeyDown, 0, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        plat::Event event;
        event.type = c.type;
        event.button = c.button;
        event.keyState = c.held;
        // Coordinates outside the window and beyond 16 bits, which must come through unchanged.
        event.x = -7;
        event.y = 70000;
        GUI_InputEvent out;
        EXPECT_EQ(GUI_Manager::TranslateMouseMessage(event, out), c.translated) << static_cast<int>(c.type);
        if (!c.translated)
            continue;
        EXPECT_EQ(out.code, c.code);
        EXPECT_EQ(out.keys, c.keys);
        EXPECT_EQ(out.x, -7);
        EXPECT_EQ(out.y, 70000);
    }
}

TEST_F(ManagerTest, LosingActivationReleasesTheCaptureAndTheButtonLearnsOfIt)
{
    GUI_Manager* const manager = GetGUIManager();
    GUI_Interface screen;
    auto* button = new GUI_Button();
    button->SetRect(10, 10, 60, 40, true);
    screen.AddWindow(button);
    manager->AddInterface(&screen);
    manager->DispatchEvent(Mouse(GUI_MOUSE_LEFT_DOWN, 20, 20));
    EXPECT_TRUE(button->IsCaptured());
    // The press captures both the button and the platform's mouse.
    EXPECT_TRUE(plat::headless::MouseCaptured());
    plat::Event off;
    off.type = plat::EventType::Activate;
    off.active = 0;
    // Deactivation through the window message releases both captures, and the button drops its
    // pressed state.
    manager->HandleWindowMessage(off, false);
    EXPECT_FALSE(button->IsCaptured());
    EXPECT_FALSE(button->IsPressed());
    EXPECT_FALSE(plat::headless::MouseCaptured());
    EXPECT_EQ(manager->GetCaptureWindow(), nullptr);
}

TEST_F(ManagerTest, RefreshMouseCarriesTheHeldKeysInSeparateBits)
{
    GUI_Manager* const manager = GetGUIManager();
    // Records the keys of the last input it is given.
    struct KeyProbe : GUI_Window {
        KeyProbe() : GUI_Window(0, 0, 100, 100) {}
        bool HandleInput(const GUI_InputEvent& event) override
        {
            keys = event.keys;
            return true;
        }
        std::uint32_t keys = 0;
    } probe;
    manager->RegisterWindow(&probe);
    plat::Event shift;
    shift.type = plat::EventType::KeyDown;
    shift.key = plat::KEY_SHIFT;
    plat::headless::QueueEvent(shift);
    // The same event is queued again with Control; the queue ends up holding both presses.
    shift.key = plat::KEY_CONTROL;
    plat::headless::QueueEvent(shift);
    plat::Event taken;
    // The queue is drained through PollEvent before RefreshMouse, which then reports both keys as
    // held.
    while (plat::PollEvent(taken)) {
    }
    plat::headless::SetCursorPos(5, 5);
    // The refresh dispatches at the pointer's place, 5, 5, inside the probe, with Shift and
    // Control as two separate bits.
    manager->RefreshMouse();
    EXPECT_EQ(probe.keys, GUI_KEY_SHIFT | GUI_KEY_CTRL);
    manager->UnregisterWindow(&probe);
}

TEST_F(ManagerTest, ScreensRemovedLaterStayUntilTheNextUpdateAndSkinsAreShared)
{
    GUI_Manager* const manager = GetGUIManager();
    GUI_Interface screen;
    manager->AddInterface(&screen);
    // A removal that is not immediate returns true but keeps the screen until the next Update;
    // once the screen is gone, removing it again returns false.
    EXPECT_TRUE(manager->RemoveInterface(&screen, false));
    EXPECT_TRUE(manager->HasInterface(&screen));
    manager->Update();
    EXPECT_FALSE(manager->HasInterface(&screen));
    EXPECT_FALSE(manager->RemoveInterface(&screen, true));

    WriteSkin("s.skn", "KEY value\n");
    // The same name returns the same skin, counted twice; each release lowers the count, and the
    // second release removes the skin from the manager.
    GUI_Skin* const one = manager->GetSkin(u"s.skn");
    GUI_Skin* const two = manager->GetSkin(u"s.skn");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one, two);
    EXPECT_EQ(one->m_RefCount, 2);
    EXPECT_TRUE(manager->ReleaseSkin(one));
    EXPECT_EQ(manager->GetSkinCount(), 1u);
    EXPECT_TRUE(manager->ReleaseSkin(one));
    EXPECT_EQ(manager->GetSkinCount(), 0u);
    // Releasing null returns false, and a missing skin file gives null without adding a skin.
    EXPECT_FALSE(manager->ReleaseSkin(nullptr));
    EXPECT_EQ(manager->GetSkin(u"missing.skn"), nullptr);
    EXPECT_EQ(manager->GetSkinCount(), 0u);
}

TEST_F(ManagerTest, AWindowDeletedByItsOwnHandlerGoesAfterTheDispatchAndLeavesNoReference)
{
    GUI_Manager* const manager = GetGUIManager();
    struct SelfDeleting : GUI_Window {
        SelfDeleting() : GUI_Window(0, 0, 50, 50) {}
        // The handler unregisters its own window and defers its deletion, so the window is not
        // freed while the dispatch is still in it.
        bool HandleInput(const GUI_InputEvent&) override
        {
            GetGUIManager()->UnregisterWindow(this);
            GetGUIManager()->DeleteWindowLater(this);
            return true;
        }
    };
    auto* window = new SelfDeleting();
    manager->RegisterWindow(window);
    MoveTo(10, 10);
    // After the move the manager holds neither a hover pointer nor a list entry for the deleted
    // window.
    EXPECT_EQ(manager->GetHoverWindow(), nullptr);
    EXPECT_TRUE(manager->GetWindows().empty());
    // A screen's window deleted by its owner while hovered and captured leaves nothing dangling.
    GUI_Interface screen;
    auto* button = new GUI_Button();
    button->SetRect(0, 0, 50, 50, true);
    screen.AddWindow(button);
    manager->AddInterface(&screen);
    MoveTo(10, 10);
    manager->DispatchEvent(Mouse(GUI_MOUSE_LEFT_DOWN, 10, 10));
    EXPECT_EQ(manager->GetCaptureWindow(), button);
    // Deleting a hovered, captured window directly clears the manager's capture and hover and
    // takes it off its screen; the last move then runs the hover code once more without it.
    delete button;
    EXPECT_EQ(manager->GetCaptureWindow(), nullptr);
    EXPECT_EQ(manager->GetHoverWindow(), nullptr);
    EXPECT_TRUE(screen.GetWindows().empty());
    MoveTo(20, 20);
}

TEST_F(ManagerTest, UnregisteringMarkedWindowsReleasesThePlatformCapture)
{
    GUI_Manager* const manager = GetGUIManager();
    GUI_Button box;
    box.SetRect(0, 0, 40, 40, true);
    // The second argument marks the box, which UnregisterMarkedWindows then takes out.
    manager->RegisterWindow(&box, true);
    manager->DispatchEvent(Mouse(GUI_MOUSE_LEFT_DOWN, 5, 5));
    EXPECT_TRUE(plat::headless::MouseCaptured());
    manager->UnregisterMarkedWindows();
    // Removing the marked box also releases the platform's mouse capture that its press took, and
    // the manager's capture window.
    EXPECT_FALSE(plat::headless::MouseCaptured());
    EXPECT_EQ(manager->GetCaptureWindow(), nullptr);
    EXPECT_FALSE(manager->IsRegistered(&box));
}

// The loop records a press before a window's handler may close the window on the release; a click that the closed
// window took whole must not reach what lay beneath it later in the frame.
TEST_F(ManagerTest, AClickAButtonTookWholeIsSpentOnlyWhenItsBoxGoesForGoodInTheSameFrame)
{
    struct Case {
        const char* what;
        bool marked;      // the frame registers the box anew, as the message windows
        bool onBody;      // pressed beside the button: nothing holds the mouse
        bool laterFrame;  // the box goes in a frame after the release
        bool spent;
    };
    // Only the first case spends the click; a box registered anew, a press beside the button or a
    // removal in a later frame leaves leftClicked at 1.
    const Case cases[] = {
        {"a box closed by its button's click", false, false, false, true},
        {"a box the frame registers anew", true, false, false, false},
        {"a press beside the button", false, true, false, false},
        {"a box closed in a later frame", false, false, true, false},
    };
    GUI_Manager* const manager = GetGUIManager();
    // Kept so that each case can put back the frame counter it may advance.
    const int frame = s_FrameCounter;
    for (const Case& c : cases) {
        GUI_Window box(0, 0, 100, 100);
        box.SetBorderMode(BORDER_NONE);
        auto* button = new GUI_Button();
        button->SetRect(10, 10, 50, 30, true);
        box.AddChild(button);
        manager->RegisterWindow(&box, c.marked);
        // x 80 lies inside the box, 0 to 100, but right of the button, 10 to 50.
        const int x = c.onBody ? 80 : 20;
        MoveTo(x, 20);
        manager->DispatchEvent(Mouse(GUI_MOUSE_LEFT_DOWN, x, 20, GUI_KEY_LBUTTON));
        // Set by hand, as the loop would record the press before the release.
        MouseState.leftClicked = 1;
        manager->DispatchEvent(Mouse(GUI_MOUSE_LEFT_UP, x, 20));
        // Advancing the counter makes the removal fall in a frame after the release.
        if (c.laterFrame)
            ++s_FrameCounter;
        manager->UnregisterWindow(&box);
        // A spent click is one that unregistering the box set back to 0.
        EXPECT_EQ(MouseState.leftClicked == 0, c.spent) << c.what;
        s_FrameCounter = frame;
        MouseState.leftClicked = 0;
    }
}

TEST_F(ManagerTest, ScreenBoundsAndMembership)
{
    GUI_Interface empty;
    int l = 0, t = 0, r = 0, b = 0;
    // An empty screen reports an inverted box, left and top at INT_MAX and right and bottom at
    // -INT_MAX.
    empty.GetBounds(l, t, r, b);
    EXPECT_EQ(l, INT_MAX);
    EXPECT_EQ(t, INT_MAX);
    EXPECT_EQ(r, -INT_MAX);
    EXPECT_EQ(b, -INT_MAX);
    GUI_Interface first;
    GUI_Interface second;
    auto* window = new GUI_Window(5, 6, 7, 8);
    first.AddWindow(window);
    // Adding the window to a second screen moves it there: the first screen's list is emptied and
    // the window's interface becomes the second.
    second.AddWindow(window);
    EXPECT_TRUE(first.GetWindows().empty());
    EXPECT_EQ(window->GetInterface(), &second);
    // With one window the bounds are that window's own, left 5 and bottom 8.
    second.GetBounds(l, t, r, b);
    EXPECT_EQ(l, 5);
    EXPECT_EQ(b, 8);
}

} // namespace
