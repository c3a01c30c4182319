// A watch over every frame of a whole game, looking as a learner looks: what the screen says and shows, read
// against the table. It finds a card parked, or a draw waiting, with no words on screen about it; a box whose words
// are false of the table; a box lying under another box; a carried card not drawn at the pointer above the table's
// cards (read from the frame's pixels); a box hiding a quarter or more of a card it names (of every card of that
// name) or of the graveyard it sends the learner to. A
// person reads for seconds, so each finding must have stood its grace in game time; a carried card is judged at
// once, as the learner sees it move with the hand.
#pragma once

#include "tests/app/LearnerPolicy.h"

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class CardActor;
class GUI_Window;
class Messagebox;

namespace test {

enum class WatchFault { Unspoken, FalseWords, BoxUnderBox, CarriedCard, BoxCovers, SilentRefusal, Count };
const char* WatchFaultName(WatchFault kind);

// How long a fault must stand, in milliseconds of game time, before the watch counts it.
constexpr std::uint32_t UNSPOKEN_GRACE_MS = 2000;
constexpr std::uint32_t FALSE_WORDS_GRACE_MS = 1000;
// The draw step's prompt comes after this delay once it has been shown in a game.
constexpr std::uint32_t DRAW_PROMPT_DELAY_MS = 6000;
// A drop or a click of the learner's that changed nothing is judged refused with no word when no new words came on
// screen within this time.
constexpr std::uint32_t REFUSAL_WORD_MS = 1000;

// What the first main phase's box (kind 4 of the physical lesson) says of the land, the spells, Attack and its
// greyed-out button that the table does not hold; empty when its words are true. landLanded: the turn's land has
// come to rest on the table.
std::string MainPhaseBoxFalseWords(const Messagebox& box, int mode, bool landLanded);

class LearnerWatch {
public:
    struct Finding {
        WatchFault kind;
        std::string what;
        // Where: the turn and the game time; the frame's file when TESSEL_SAVE_FRAMES named a folder.
        std::string where;
        std::string frame;
    };

    // mode: the lesson's game mode (1-2 physical, 3-4 online); name: what the kept frames are called after.
    LearnerWatch(int mode, std::string name);
    // After each frame the game ticked.
    void Look();
    // The first finding of each fault, in the order found.
    const std::vector<Finding>& Findings() const { return m_Findings; }
    // How many times each kind of fault stood its grace.
    int Count(WatchFault kind) const { return m_Counts[static_cast<std::size_t>(kind)]; }
    // Frames in which a carried card was judged, and frames in which a box was read.
    int CarriedFrames() const { return m_CarriedFrames; }
    int BoxFrames() const { return m_BoxFrames; }

private:
    // The faults standing in this frame, by what they are, each with its grace.
    struct Standing {
        WatchFault kind;
        std::uint32_t grace;
    };
    void Stand(WatchFault kind, const std::string& what, std::uint32_t grace = FALSE_WORDS_GRACE_MS);
    void LookAtPending();
    void LookAtWords();
    void LookAtBlockStep(bool wordsUp);
    void LookAtBoxes();
    void LookAtCarriedCard();
    void LookAtRefusals();
    void Report(WatchFault kind, const std::string& what);

    // A drop or a click of the learner's waiting to be judged: what it was, when, the words on screen and the
    // table's state before it, and whether new words have come since.
    struct Gesture {
        std::string what;
        std::string card;
        std::uint32_t at;
        std::set<std::string> wordsBefore;
        std::string tableBefore;
        bool spoken;
    };

    int m_Mode;
    std::string m_Name;
    std::map<std::string, Standing> m_Now;
    // When each fault standing began, and whether it was counted.
    std::map<std::string, std::uint32_t> m_Since;
    std::map<std::string, bool> m_Counted;
    std::vector<Finding> m_Findings;
    std::map<std::string, bool> m_Found;
    // What the learner saw when the fault was judged, told with its finding.
    std::map<std::string, std::string> m_Detail;
    std::array<int, static_cast<std::size_t>(WatchFault::Count)> m_Counts{};
    std::array<int, static_cast<std::size_t>(WatchFault::Count)> m_Kept{};
    int m_CarriedFrames = 0;
    int m_BoxFrames = 0;
    // The frames the current carry has lasted: the first shows the card picked up.
    int m_CarryFrames = 0;
    const void* m_Carried = nullptr;
    int m_LandFrames = 0;
    // The online learner's block step and the field's OK presses as last seen; whether the blocks passed at one go,
    // under words on screen, without that OK.
    int m_BlockStep = 0;
    int m_FieldOkPresses = 0;
    bool m_BlocksPassedUnasked = false;
    // The press under way: where, what the learner saw and the table held then, and the card it pressed.
    bool m_Held = false;
    int m_PressX = 0;
    int m_PressY = 0;
    std::set<std::string> m_WordsAtPress;
    std::string m_TableAtPress;
    const CardActor* m_PressedCard = nullptr;
    std::string m_PressedName;
    bool m_CarriedFromHand = false;
    bool m_PressAsksNothing = false;
    std::vector<Gesture> m_Gestures;
    // What the learner saw and the table held in the last frame looked at; none while the learner was away.
    bool m_LookedBefore = false;
    std::set<std::string> m_WordsBefore;
    std::string m_TableBefore;
};

// The windows on screen in the order they are drawn, back to front: the message windows, then the game's windows.
std::vector<const GUI_Window*> ShownBoxes();
// The first window on screen that lies under another, told by their words ("'...' lies under '...'"); empty when
// every window stands clear of the others.
std::string WindowUnderWindow();

// Each finding of the watch fails the test, with where it stood and its kept frame.
void ExpectWatchedClean(const LearnerWatch& watch);

// The watched games of each policy in each mode, printed as one table: games, the faults of each kind that stood
// their grace, and the first findings of each kind with their game and kept frame.
class WatchTable {
public:
    void Add(LearnerPolicy policy, int mode, const std::string& game, const LearnerWatch& watch);
    void Print(const char* title) const;

private:
    struct Row {
        int games = 0;
        int carriedFrames = 0;
        int boxFrames = 0;
        std::array<int, static_cast<std::size_t>(WatchFault::Count)> counts{};
        std::array<std::vector<std::string>, static_cast<std::size_t>(WatchFault::Count)> examples;
    };
    std::map<std::pair<int, int>, Row> m_Rows;
};

} // namespace test
