// A scripted learner for the physical lesson. Each frame it looks at what a person sees (the card dialogs, the
// lesson box with its kind and buttons, the opponent's balloon, the stack's prompt window, the life token, the hand,
// the table) and acts only by queuing mouse events: it answers every box (the end-of-game box too), takes a refused
// card back into the hand, places and moves its life token, untaps, draws by dragging the card on its library pile, drags a land and an affordable creature to
// the play area and taps the lands the payment box asks for, attacks with the creatures a blocker would not kill,
// blocks when its creature survives or its life is at stake, buries its dead creatures, discards when asked and
// otherwise ends the turn.
#pragma once

#include "tests/app/LearnerPolicy.h"
#include "tests/app/MouseGesture.h"

#include <functional>
#include <map>
#include <set>
#include <vector>

class CardActor;
class Messagebox;

namespace test {

class ScriptedLearner {
public:
    explicit ScriptedLearner(LearnerPolicy policy = LearnerPolicy::Sensible, unsigned seed = 1)
        : m_Policy(policy), m_Dice(seed)
    {
    }
    // Once before every frame: queues the next event of the gesture under way, or chooses the next gesture.
    void Step();
    // No gesture under way: the mouse is free for another hand.
    bool Idle() const { return !m_Mouse.Busy(); }
    // The hesitating learner is pausing before its next action: the game's own time does not run out meanwhile.
    bool Hesitating() const { return m_Hesitation.Waiting(); }
    // Lesson boxes answered, by kind (-1 the opponent's balloon, -2 a card dialog, -3 the stack's prompt window,
    // -4 a card list closed).
    const std::map<int, int>& Answered() const { return m_Answered; }
    int Draws() const { return m_Draws; }
    int LandsPlayed() const { return m_Lands; }
    int SpellsPlayed() const { return m_Spells; }
    int AttackersDeclared() const { return m_Attackers; }
    int BlockersDeclared() const { return m_Blockers; }
    int Discards() const { return m_Discards; }
    int Burials() const { return m_Burials; }
    int Misclicks() const { return m_Misclicks; }
    int PermanentsClicked() const { return m_PermanentsClicked; }
    int InstantsCast() const { return m_InstantsCast; }
    int AbilitiesUsed() const { return m_AbilitiesUsed; }
    int OpponentCardsClicked() const { return m_OpponentCardsClicked; }
    int CardsDroppedAstray() const { return m_Astray; }
    int QuitWarningsOpened() const { return m_QuitWarnings; }
    // Hand cards the hasty learner pressed low on, and those presses that took nothing.
    int HastyPresses() const { return m_HastyPresses; }
    int HastyPressesMissed() const { return m_HastyMisses; }
    // For a test that stages a moment: a misclick at this point, played by the next Steps.
    void MisclickAt(int x, int y)
    {
        Click(x, y);
        m_Misclicked = true;
        ++m_Misclicks;
    }

private:
    void Click(int x, int y)
    {
        if (m_Policy == LearnerPolicy::DoubleClicks)
            m_Mouse.DoubleClick(x, y);
        else
            m_Mouse.Click(x, y);
    }
    void Drag(int fromX, int fromY, int toX, int toY) { m_Mouse.Drag(fromX, fromY, toX, toY); }
    bool ClickCard(const CardActor* card);
    bool DragCard(const CardActor* card, int toX, int toY);
    bool PressButton(int index);
    bool PressWindowButton(const Messagebox* window, int kind);
    int ChooseButton(const Messagebox& box, bool lessonBox, bool choice = false) const;
    bool Fights() const;
    bool Hesitate();
    void Misclick();
    bool ClickOwnPermanent();
    bool CloseCardList();
    void NoteTurn();
    bool AnswerDialog();
    bool AnswerBalloon();
    bool AnswerLessonBox();
    // With misplaced, also a token lying on another cell than the life it shows.
    bool PlaceLifeToken(bool misplaced);
    bool DrawCard();
    bool TakeBackParkedCard();
    bool Untap();
    bool Pay();
    bool Discard();
    bool DiscardOne();
    bool SearchLibrary();
    bool ClickLibraryPile();
    bool AnswerStack();
    bool Bury();
    bool Attack();
    bool Block();
    bool PlayCards();
    bool DropOnCreature(const CardActor* aura);
    // Its own main phase with nothing asked or pending.
    bool MainPhaseFree() const;
    // Respond was pressed and nothing is being played yet: the learner may play once.
    bool RespondFree() const;
    bool ChooseTarget();
    bool ClickLandAgain();
    bool CastInstant();
    bool UseAbility();
    bool ClickOpponentCard();
    bool DropAstray();
    bool StaysAtQuitWarning();
    bool OpenQuitWarning();

    LearnerPolicy m_Policy;
    LearnerDice m_Dice;
    Hesitation m_Hesitation;
    // The box kind a press chosen this frame answers, counted once the press is really made.
    int m_PressedKind = 0;
    bool m_Pressed = false;
    bool m_PressedRespond = false;
    int m_RespondKind = 0;
    // The windows whose Respond the learner pressed this turn, by kind.
    std::set<int> m_Responded;
    int m_Misclicks = 0;
    int m_PermanentsClicked = 0;
    std::set<const CardActor*> m_Clicked;
    // After each gesture it waits six frames before it looks again, as a person reads the answer; drags in six moves.
    MouseGesture m_Mouse{6, 6};
    std::map<int, int> m_Answered;
    int m_Draws = 0;
    int m_Lands = 0;
    int m_Spells = 0;
    int m_Attackers = 0;
    int m_Blockers = 0;
    int m_Discards = 0;
    int m_Burials = 0;
    // Cards tried this turn: a refused play is not tried again until the next turn.
    std::set<const CardActor*> m_Tried;
    int m_Turn = -1;
    bool m_WasHumanTurn = false;
    // Cards whose ability was started, opponent's cards clicked and targets tried: each once a turn.
    std::set<const CardActor*> m_Used;
    std::set<const CardActor*> m_OpponentClicked;
    std::set<const CardActor*> m_TargetsTried;
    bool m_PlayerTargetTried = false;
    // Lands clicked twice while paying, and the land whose second click comes next.
    std::set<const CardActor*> m_Doubled;
    const CardActor* m_ClickAgain = nullptr;
    bool m_RespondUsed = false;
    bool m_AstrayDone = false;
    int m_QuitStay = 0;
    bool m_QuitVisited = false;
    // The last gesture was a misclick, and the quit warning up was opened by one: the learner did not mean it.
    bool m_Misclicked = false;
    bool m_StrayWarning = false;
    int m_InstantsCast = 0;
    int m_AbilitiesUsed = 0;
    int m_OpponentCardsClicked = 0;
    int m_Astray = 0;
    int m_QuitWarnings = 0;
    // The hand card of the hasty drag under way, compared only, and whether the drag held it.
    const CardActor* m_HastyCard = nullptr;
    bool m_HastyTaken = false;
    int m_HastyPresses = 0;
    int m_HastyMisses = 0;
};

// The learner plays on, stepping every frame, until the condition holds; false when it never did.
bool PlayUntil(ScriptedLearner& learner, const std::function<bool()>& done, int maxFrames = 40000);
// The learner plays on until the condition holds between two of its gestures; false when it never did.
bool PlayUntilBetweenGestures(ScriptedLearner& learner, const std::function<bool()>& done, int maxFrames);
// The learner's main phase of a later turn, its land played and nothing under way: no card cast, paid, refused or
// on the stack, and no box up but the main phase's own advice.
bool IsQuietMainPhase();

} // namespace test
