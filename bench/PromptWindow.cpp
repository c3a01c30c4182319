// A lesson in a real SDL2 window, played by the tests' scripted learners until the game waits for the learner at a
// chosen screen; from there on the program runs as the shipped one does, its loop paced and sleeping through still
// frames, until it is closed. scripts/bench.sh measures the share of a core the process takes while it waits there.
//
//   bench_PromptWindow end-of-turn|block|casting|payment|tour-2|tour-4|...|tour-20 READY_FILE
//
// end-of-turn: the opponent's end-of-turn prompt in the basic online lesson; block: the learner's block decision
// when the opponent attacks there. casting: the opponent's casting box in the basic physical lesson ("Your opponent
// is casting ... Click OK to let it happen.", its spell glowing); payment: the payment box there, the card being
// paid for glowing and blinking. tour-N: the basic online lesson's intro tour at its step N, a region framed by
// its blinking frame, waiting for the learner's click inside it. Once the screen stands, the mouse resting on its
// words, READY_FILE.reached is written; READY_FILE follows once the loop first comes to sleep there: the target,
// the turn and the words. Should the screen then give way to another, READY_FILE.left is written with the words
// shown instead. Until the screen stands the loop runs unpaced, so that the game gets there sooner. The learner's
// clicks are real: the pointer is moved to each click's place and the press is given once the window has seen the
// pointer there.
#include "app/Application.h"
#include "app/MainLoop.h"
#include "app/ScriptedRun.h"
#include "app/StillScreen.h"
#include "cards/TableReset.h"
#include "engine/core/StringTable.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/OnlineTurnState.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/TurnFlags.h"
#include "gui/Messagebox.h"
#include "lessons/LessonBox.h"
#include "lessons/OnlineTurnServices.h"
#include "platform/Backend.h"
#include "platform/Platform.h"
#include "rules/Decks.h"
#include "screens/IntroChoice.h"
#include "screens/OnlineIntro.h"
#include "tests/app/IntroLearner.h"
#include "tests/app/OnlineBot.h"
#include "tests/app/ScriptedLearner.h"
#include "tests/app/WaitingBoxes.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int FIELD_ZONE = 15;
constexpr int SEED = 3;
constexpr int PHYSICAL_SEED = 2;
// The frames a press waits for the window to see the pointer where the click goes.
constexpr int POINTER_WAIT_FRAMES = 200;
// The frame of the window's pacing: the loop sleeps when it may skip frames of this length.
constexpr std::uint32_t PACING_FRAME_MS = 16;
// How often the screen's words are looked at once the learner waits.
constexpr std::uint32_t LOOK_MS = 1000;
// From a box's corner to the point on its words where the pointer rests, clear of its buttons.
constexpr int BOX_REST_INSET = 12;

// The words of the online message field's prompt the opponent's turn asks with, when it is one of the keys'. The
// field shows a key's words as the lesson chooses them, as its prompts do.
std::u16string FieldWords(std::initializer_list<std::u16string_view> keys)
{
    if (s_HumanTurn || !s_CpuTurn)
        return {};
    for (const auto& prompt : GetGameDisplay()->GetFieldPromptsDrawn())
        for (const std::u16string_view key : keys)
            if (prompt.buttons != 0 && prompt.text == KeyText(FieldPromptKey(key)))
                return prompt.text;
    return {};
}

std::u16string EndOfTurnWords()
{
    return FieldWords({u"ONL_EOT_IA_PROMPT"});
}

std::u16string BlockWords()
{
    return FieldWords({u"ONL_DECL_BLOCK"});
}

// The tour step a tour-N target waits at.
int s_TourStep = 0;

const Intro_Online* Tour()
{
    return dynamic_cast<const Intro_Online*>(s_pCurrentIntro);
}

// The tour box's words while the tour waits at its step.
std::u16string TourWords()
{
    const Intro_Online* const tour = Tour();
    if (tour == nullptr || tour->GetStep() != s_TourStep || tour->GetBox() == nullptr)
        return {};
    return tour->GetBox()->GetText();
}

// The online learner rests on the message field's words; the physical one on the box's, the tour's on its box's.
void FieldRestPoint(int& x, int& y)
{
    const RasterRect& field = GetGameDisplay()->GetZoneRectByIndex(FIELD_ZONE);
    x = field.left + 10;
    y = field.top + 10;
}

void BoxRestPoint(const GUI_Window* box, int& x, int& y)
{
    x = box != nullptr ? box->GetLeft() + BOX_REST_INSET : 0;
    y = box != nullptr ? box->GetTop() + BOX_REST_INSET : 0;
}

void LessonBoxRestPoint(int& x, int& y)
{
    BoxRestPoint(GetLessonBox(), x, y);
}

void TourBoxRestPoint(int& x, int& y)
{
    BoxRestPoint(Tour() != nullptr ? Tour()->GetBox() : nullptr, x, y);
}

enum class Learner { OnlineLandsOnly, OnlineNeverFights, Physical, Tour };

struct Target {
    const char* name;
    int mode;
    Learner learner;
    // The screen's words while it waits for the learner, else empty.
    std::u16string (*words)();
    void (*restPoint)(int& x, int& y);
};

const Target TARGETS[] = {
    {"end-of-turn", 3, Learner::OnlineLandsOnly, EndOfTurnWords, FieldRestPoint},
    // The block decision needs the learner's creatures: they are cast, but never sent into a fight.
    {"block", 3, Learner::OnlineNeverFights, BlockWords, FieldRestPoint},
    {"casting", 1, Learner::Physical, test::CastingBoxWords, LessonBoxRestPoint},
    {"payment", 1, Learner::Physical, test::PaymentBoxWords, LessonBoxRestPoint},
};

// Each tour-N target: the step is set from the name.
const Target TOUR_TARGET = {"tour", 3, Learner::Tour, TourWords, TourBoxRestPoint};

std::string Narrow(std::u16string_view text)
{
    std::string out;
    for (const char16_t c : text)
        out += c >= 32 && c < 128 ? static_cast<char>(c) : ' ';
    return out;
}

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
    PromptVisit(const Target& target, std::string name, std::string readyFile)
        : m_Target(target), m_Name(std::move(name)), m_ReadyFile(std::move(readyFile)),
          m_Clicks(plat::MakeHeadlessBackend())
    {
        if (target.learner == Learner::OnlineLandsOnly)
            m_Bot.SetLandsOnly(true);
        else if (target.learner == Learner::OnlineNeverFights)
            m_Bot.SetPolicy(test::LearnerPolicy::NeverFights, SEED);
        else if (target.learner == Learner::Physical)
            m_Learner.emplace(test::LearnerPolicy::Sensible, PHYSICAL_SEED);
    }

    void BeforePass(int) override
    {
        if (!m_Started) {
            m_Started = true;
            const bool physical = m_Target.learner == Learner::Physical;
            if (physical)
                SetChosenColours(COLOUR_RED, COLOUR_GREEN, COLOUR_BLUE, COLOUR_BLACK, COLOUR_WHITE);
            else
                SetChosenColours(COLOUR_GREEN, COLOUR_GREEN, COLOUR_RED, COLOUR_RED, COLOUR_RED);
            // The physical game is dealt from the seed, as the tests deal it; the online one plays from it.
            if (physical)
                plat::SeedRand(PHYSICAL_SEED);
            ResetTable(m_Target.mode);
            if (!physical)
                plat::SeedRand(SEED);
            return;
        }
        if (m_Waiting || s_GameMode != m_Target.mode || s_FrameCounter == m_LastFrame)
            return;
        m_LastFrame = s_FrameCounter;
        if (!PassOnClicks())
            return;
        const bool tour = m_Target.learner == Learner::Tour;
        const bool idle = tour ? !m_Tour.Busy() : m_Learner ? m_Learner->Idle() : !m_Bot.ClickPending();
        if (idle && !m_Target.words().empty()) {
            Rest();
            return;
        }
        if (tour)
            m_Tour.Step();
        else if (m_Learner)
            m_Learner->Step();
        else
            m_Bot.Step();
        TakeClicks();
    }

    void AfterTick(int frame) override
    {
        if (!m_Waiting)
            return;
        NoteScreenLeft();
        // The screen is measured once its loop sleeps: a voice that reads it out, or what still settles, has ended.
        if (!m_Ready && StillFramesAhead(PACING_FRAME_MS) != 0) {
            m_Ready = true;
            std::ofstream(m_ReadyFile) << m_Name << " " << Where() << ": " << Narrow(m_Words) << "\n";
        }
        m_Pacing.AfterTick(frame);
    }

    bool Wait() override { return m_Pacing.Wait(); }

private:
    // Where the game stands: its turn, or the tour's step.
    std::string Where() const
    {
        if (m_Target.learner == Learner::Tour)
            return "step " + std::to_string(Tour() != nullptr ? Tour()->GetStep() : ONLINE_INTRO_END);
        return "turn " + std::to_string(m_Target.learner == Learner::Physical ? s_HumanTurnCount : s_TurnNumber);
    }

    // The learner's queued mouse events, taken from where the scripted learner queues them.
    void TakeClicks()
    {
        plat::Event event;
        while (m_Clicks->Poll(event))
            m_Events.push_back(event);
    }

    // A move goes to the pointer itself; a press or a release waits until the window has the pointer where it
    // goes. False while one waits, and in the pass that gave one: the learner rests only once the frame has
    // answered its last press or release, or the screen it rests on may give way under that very click.
    bool PassOnClicks()
    {
        SDL_Window* const window = GameWindow();
        bool given = false;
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
            given = true;
        }
        return !given;
    }

    // The learner leaves the mouse on the screen's words and waits; the loop now runs as the program's own.
    void Rest()
    {
        int x = 0;
        int y = 0;
        m_Target.restPoint(x, y);
        ToClient(x, y);
        if (SDL_Window* const window = GameWindow())
            SDL_WarpMouseInWindow(window, x, y);
        m_Waiting = true;
        m_Words = m_Target.words();
        m_Since = plat::TimeGetTime();
        std::ofstream(m_ReadyFile + ".reached") << m_Name << " " << Where() << ": " << Narrow(m_Words)
                                                << "\n";
    }

    // Once, when the screen waited at gives way to another; looked at once a second at most, so that the look
    // costs the measured screen next to nothing.
    void NoteScreenLeft()
    {
        const std::uint32_t now = plat::TimeGetTime();
        if (m_Left || now - m_LastLook < LOOK_MS)
            return;
        m_LastLook = now;
        const std::u16string words = m_Target.words();
        if (words == m_Words)
            return;
        m_Left = true;
        std::ofstream(m_ReadyFile + ".left") << "after " << (plat::TimeGetTime() - m_Since) / 1000 << " s, "
                                             << Where() << ": \"" << Narrow(words) << "\"\n";
    }

    const Target& m_Target;
    // The target as named on the command line.
    std::string m_Name;
    std::string m_ReadyFile;
    // A headless backend of its own reads back the events the scripted learner queues for the headless one.
    std::unique_ptr<plat::Backend> m_Clicks;
    test::OnlineBot m_Bot;
    std::optional<test::ScriptedLearner> m_Learner;
    test::IntroLearner m_Tour;
    std::deque<plat::Event> m_Events;
    RealTimePacing m_Pacing;
    std::u16string m_Words;
    std::uint32_t m_Since = 0;
    std::uint32_t m_LastLook = 0;
    bool m_Started = false;
    bool m_Waiting = false;
    bool m_Ready = false;
    bool m_Left = false;
    int m_LastFrame = -1;
    int m_PointerWait = 0;
};

} // namespace

int main(int argc, char** argv)
{
    const Target* target = nullptr;
    std::string name = argc == 3 ? argv[1] : "";
    for (const Target& t : TARGETS)
        if (name == t.name)
            target = &t;
    if (name.starts_with("tour-")) {
        const int step = std::atoi(name.c_str() + 5);
        if (name == "tour-" + std::to_string(step) && step >= 2 && step <= 20 && step % 2 == 0) {
            s_TourStep = step;
            target = &TOUR_TARGET;
        }
    }
    if (target == nullptr) {
        std::fprintf(stderr, "usage: bench_PromptWindow end-of-turn|block|casting|payment|tour-2|...|tour-20 "
                             "READY_FILE\n");
        return 2;
    }
    const std::filesystem::path game = std::filesystem::path(plat::ExecutableFolder()) / ".." / "game";
    if (!plat::SetCurrentFolder(game.string())) {
        std::fprintf(stderr, "bench_PromptWindow: no install folder at %s\n", game.c_str());
        return 1;
    }
    if (!plat::Init(plat::BackendKind::Sdl)) {
        std::fprintf(stderr, "bench_PromptWindow: no display could be opened\n");
        return 1;
    }
    SetIntroChoice(target->learner == Learner::Tour ? IntroChoice::LessonIntros : IntroChoice::EndAtOnce);
    PromptVisit visit(*target, name, argv[2]);
    ApplicationOptions app;
    app.driver = &visit;
    app.singleInstance = false;
    const int exitCode = RunApplication(app);
    plat::Shutdown();
    return exitCode;
}
