// The online lesson in a real SDL2 window, played by the tests' scripted learner (lands only) until the game waits
// for the learner at a chosen prompt; from there on the program runs as the shipped one does, its loop paced and
// sleeping through still frames, until it is closed. scripts/bench.sh measures the share of a core the process
// takes while it waits there.
//
//   bench_OnlinePromptWindow end-of-turn|block READY_FILE
//
// end-of-turn: the opponent's end-of-turn prompt in the basic online lesson; block: the learner's block decision
// when the opponent attacks. READY_FILE is written once the prompt stands, the mouse resting on the message field.
// Until then the loop runs unpaced, so that the game gets there sooner. The learner's clicks are real: the pointer
// is moved to each click's place and the press is given once the window has seen the pointer there.
#include "app/Application.h"
#include "app/MainLoop.h"
#include "app/ScriptedRun.h"
#include "cards/TableReset.h"
#include "engine/core/StringTable.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/OnlineTurnState.h"
#include "gamestate/TurnFlags.h"
#include "platform/Backend.h"
#include "platform/Platform.h"
#include "rules/Decks.h"
#include "screens/IntroChoice.h"
#include "tests/app/OnlineBot.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int FIELD_ZONE = 15;
constexpr int SEED = 3;
// The frames a press waits for the window to see the pointer where the click goes.
constexpr int POINTER_WAIT_FRAMES = 200;

struct Target {
    const char* name;
    std::vector<std::u16string_view> keys;
    // Lands only, or creatures cast too but never in a fight: the block decision needs the learner's creatures.
    bool landsOnly;
};

const Target TARGETS[] = {
    {"end-of-turn", {u"ONL_EOT_IA_PROMPT"}, true},
    {"block", {u"ONL_DECL_BLOCK"}, false},
};

SDL_Window* GameWindow()
{
    for (Uint32 id = 1; id < 16; ++id)
        if (SDL_Window* window = SDL_GetWindowFromID(id))
            return window;
    return nullptr;
}

// Back-buffer pixels to the window's, as the learner's clicks are given.
void ToClient(int& x, int& y)
{
    int width = 0;
    int height = 0;
    plat::GetClientSize(width, height);
    x = x * width / std::max(s_ScreenRect.Width(), 1);
    y = y * height / std::max(s_ScreenRect.Height(), 1);
}

class PromptVisit final : public MainLoopDriver {
public:
    PromptVisit(const Target& target, std::string readyFile)
        : m_Target(target), m_ReadyFile(std::move(readyFile)), m_Clicks(plat::MakeHeadlessBackend())
    {
        if (target.landsOnly)
            m_Bot.SetLandsOnly(true);
        else
            m_Bot.SetPolicy(test::LearnerPolicy::NeverFights, SEED);
    }

    void BeforePass(int) override
    {
        if (!m_Started) {
            m_Started = true;
            SetChosenColours(COLOUR_GREEN, COLOUR_GREEN, COLOUR_RED, COLOUR_RED, COLOUR_RED);
            ResetTable(3);
            plat::SeedRand(SEED);
            return;
        }
        if (m_Waiting || s_GameMode != 3 || s_FrameCounter == m_LastFrame)
            return;
        m_LastFrame = s_FrameCounter;
        if (!PassOnClicks())
            return;
        if (!m_Bot.ClickPending() && Asked()) {
            Rest();
            return;
        }
        m_Bot.Step();
        TakeClicks();
    }

    void AfterTick(int frame) override
    {
        if (m_Waiting)
            m_Pacing.AfterTick(frame);
    }

    bool Wait() override { return m_Pacing.Wait(); }

private:
    // The field asks the learner the target's question, in the opponent's turn.
    bool Asked() const
    {
        if (s_HumanTurn || !s_CpuTurn)
            return false;
        for (const auto& prompt : GetGameDisplay()->GetFieldPromptsDrawn())
            for (const std::u16string_view key : m_Target.keys)
                if (prompt.buttons != 0 && prompt.text == GetString(key))
                    return true;
        return false;
    }

    // The learner's queued mouse events, taken from where the scripted learner queues them.
    void TakeClicks()
    {
        plat::Event event;
        while (m_Clicks->Poll(event))
            m_Events.push_back(event);
    }

    // A move goes to the pointer itself; a press or a release waits until the window has the pointer where it
    // goes. False while one waits.
    bool PassOnClicks()
    {
        SDL_Window* const window = GameWindow();
        while (!m_Events.empty()) {
            const plat::Event event = m_Events.front();
            if (event.type == plat::EventType::MouseMove) {
                if (window != nullptr)
                    SDL_WarpMouseInWindow(window, event.x, event.y);
                m_Events.pop_front();
                m_PointerWait = 0;
                continue;
            }
            int x = 0;
            int y = 0;
            plat::GetCursorPos(x, y);
            if ((x != event.x || y != event.y) && ++m_PointerWait < POINTER_WAIT_FRAMES)
                return false;
            plat::PostEvent(event);
            m_Events.pop_front();
        }
        return true;
    }

    // The learner leaves the mouse on the message field's words and waits; the loop now runs as the program's own.
    void Rest()
    {
        const RasterRect& field = GetGameDisplay()->GetZoneRectByIndex(FIELD_ZONE);
        int x = field.left + 10;
        int y = field.top + 10;
        ToClient(x, y);
        if (SDL_Window* const window = GameWindow())
            SDL_WarpMouseInWindow(window, x, y);
        m_Waiting = true;
        std::ofstream(m_ReadyFile) << m_Target.name << " turn " << s_TurnNumber << "\n";
    }

    const Target& m_Target;
    std::string m_ReadyFile;
    // A headless backend of its own reads back the events the scripted learner queues for the headless one.
    std::unique_ptr<plat::Backend> m_Clicks;
    test::OnlineBot m_Bot;
    std::deque<plat::Event> m_Events;
    RealTimePacing m_Pacing;
    bool m_Started = false;
    bool m_Waiting = false;
    int m_LastFrame = -1;
    int m_PointerWait = 0;
};

} // namespace

int main(int argc, char** argv)
{
    const Target* target = nullptr;
    for (const Target& t : TARGETS)
        if (argc == 3 && std::string_view(argv[1]) == t.name)
            target = &t;
    if (target == nullptr) {
        std::fprintf(stderr, "usage: bench_OnlinePromptWindow end-of-turn|block READY_FILE\n");
        return 2;
    }
    const std::filesystem::path game = std::filesystem::path(plat::ExecutableFolder()) / ".." / "game";
    if (!plat::SetCurrentFolder(game.string())) {
        std::fprintf(stderr, "bench_OnlinePromptWindow: no install folder at %s\n", game.c_str());
        return 1;
    }
    if (!plat::Init(plat::BackendKind::Sdl)) {
        std::fprintf(stderr, "bench_OnlinePromptWindow: no display could be opened\n");
        return 1;
    }
    SetIntroChoice(IntroChoice::EndAtOnce);
    PromptVisit visit(*target, argv[2]);
    ApplicationOptions app;
    app.driver = &visit;
    app.singleInstance = false;
    const int exitCode = RunApplication(app);
    plat::Shutdown();
    return exitCode;
}
