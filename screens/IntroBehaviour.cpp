#include "screens/IntroBehaviour.h"

#include "cards/UndefinedCards.h"
#include "engine/scene/Actor.h"
#include "engine/scene/GameDisplay.h"
#include "rules/Decks.h"
#include "rules/PlayerState.h"
#include "screens/IntroChoice.h"

#include <vector>

namespace {

constexpr int OPENING_HAND = 7;

// False when a deck holds a card the card file does not define or the level script did not load: the file is told,
// and no game starts with holes.
bool DealBothDecks()
{
    SetOpeningHandSize(OPENING_HAND);
    SetupDecks();
    SetupCpuDeck();
    std::vector<int> dealt;
    for (const int player : {PLAYER_HUMAN, PLAYER_CPU}) {
        const DeckList& deck = GetDeckList(player);
        dealt.insert(dealt.end(), deck.begin(), deck.end());
    }
    if (ReportUndefinedCards(dealt, "the lesson's decks hold") || ReportUnloadedCards(dealt, "the lesson's decks hold"))
        return false;
    // An empty request only places channel 0's dialog in the middle of the screen for the messages to come.
    if (GameDisplay* const display = GetGameDisplay())
        display->AddMessageWindow(0, 100, u"", 0, 0, nullptr, true, display->m_Width / 2, display->m_Height / 2, 0,
                                  nullptr, nullptr, nullptr, 30, 0, 0);
    return true;
}

void StartIntro()
{
    delete s_pCurrentIntro;
    s_pCurrentIntro = NewLessonIntro();
    s_bNoIntroDefault = false;
}

// The intro has ended by itself: it and its actor go, and the byte-default gates open.
void EndIntro(Actor* actor)
{
    RemoveActor(actor);
    delete s_pCurrentIntro;
    s_pCurrentIntro = nullptr;
    MarkIntroEnded();
}

} // namespace

void IntroBehaviour(Actor* actor)
{
    const GameDisplay* const display = GetGameDisplay();
    if (display != nullptr && (display->m_bQuitPromptOpen || display->m_bQuitConfirmed))
        return;
    if ((actor->m_Flags & ACTOR_FLAG_FIRST_FRAME) != 0) {
        actor->m_Flags &= ~ACTOR_FLAG_FIRST_FRAME;
        // Undealt, the game goes no further: the frame loop's box about the card file leaves it next.
        if (!DealBothDecks())
            return;
        StartIntro();
    }
    if (s_pCurrentIntro == nullptr || !s_pCurrentIntro->Advance()) {
        EndIntro(actor);
        return;
    }
    s_pCurrentIntro->DrawStepHighlight();
}
