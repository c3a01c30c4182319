/*
 * Helpers the online advice families share: building and comparing an advice's text, deciding
 * whether advice is new or stays on screen, the pump reminders' search start, a few card and
 * ability queries, string lookup and voice clip paths. Newness is judged only by the advice number
 * against m.lastAdvice, and KeepShown returns the shown advice stripped of the effects showing it
 * again would repeat.
 */
#include "lessons/OnlineAdvice.h"

#include "cards/CardActor.h"
#include "engine/core/StringTable.h"
#include "engine/core/TextHelpers.h"
#include "lessons/OnlineAdviceFamilies.h"
#include "lessons/OnlineSentences.h"
#include "rules/BoardQueries.h"
#include "rules/GameQueries.h"
#include "rules/PlayerState.h"
#include "rules/Usability.h"

#include <span>

std::u16string AdviceText(const Advice& advice)
{
    // A built text wins over the key; the arguments are then ignored.
    if (!advice.text.empty())
        return advice.text;
    const char16_t* const format = GetString(advice.key);
    // A key missing from the string table gives an empty text instead of formatting a null.
    if (format == nullptr)
        return {};
    // The arguments become views into advice.args, which outlives the call, so FormatStringV gets
    // the span it takes.
    std::vector<std::u16string_view> args(advice.args.begin(), advice.args.end());
    return FormatStringV(format, std::span<const std::u16string_view>(args));
}

bool IsSameAdvice(const Advice& a, const Advice& b)
{
    // Only on-screen fields are compared; voice, size, arrow, cost and owed fields are not, and
    // the record is compared as a pointer.
    return a.number == b.number && a.key == b.key && a.args == b.args && a.text == b.text && a.record == b.record &&
           a.ok == b.ok && a.cancel == b.cancel && a.choice == b.choice;
}

bool IsNewAdvice(const OnlineAdvisorState& m, int number)
{
    // Only the number counts: the same number with other arguments is not new.
    return number != m.lastAdvice;
}

AdviceChoice KeepShown(const OnlineAdvisorState& m)
{
    // The copy drops the voice, the cost explanation, the pool burn and the attack count, so
    // repeating the advice replays none of them.
    Advice a = m.shown;
    a.voice.clear();
    a.costGeneric = -1;
    a.burnsPool = false;
    a.explainsAttack = false;
    return a;
}

bool StaysShown(const OnlineAdvisorState& m, int number)
{
    // For example, lastAdvice 33 and shown.number 33 with no answer stays shown; once answered it
    // does not.
    return !IsNewAdvice(m, number) && m.shown.number == number && !m.answered;
}

int PumpSearchStart(OnlineAdvisorState& m)
{
    int position = m.pumpCursor.Position();
    // After 48 or 65 was offered, the search starts one past the cursor (position 3 becomes 4) so
    // the card it returned is not offered again; the flag is cleared so this step happens once.
    if (m.pumpOffered && (m.lastAdvice == 48 || m.lastAdvice == 65))
        ++position;
    m.pumpOffered = false;
    return position;
}

CardActor* AffordableLearnerCard(int id)
{
    CardActor* const card = FindCardActor(id, PLAYER_HUMAN, nullptr);
    return card != nullptr && CanAffordCard(card, false, true) ? card : nullptr;
}

bool HoldsCastableInstant()
{
    return CanCastFromHand(PLAYER_HUMAN, false);
}

bool IsAbilityUsableNow(CardActor& c)
{
    return c.CanActivate(nullptr, 0) != nullptr && WhyAbilityRefused(c).key == nullptr;
}

bool IsJustCast(const CardActor& card)
{
    return card.IsOnStack();
}

std::u16string ActorName(const Actor* actor)
{
    // A non-card actor or a nameless card gives an empty name.
    const auto* const card = dynamic_cast<const CardActor*>(actor);
    if (card == nullptr || card->GetNameField() == nullptr)
        return {};
    return card->GetNameField();
}

std::u16string KeyString(std::u16string_view key)
{
    const char16_t* const text = GetString(key);
    return text != nullptr ? std::u16string(text) : std::u16string();
}

std::u16string OnlineClip(std::u16string_view stem)
{
    return u"data\\wavsonl\\" + std::u16string(stem) + u".wav";
}

void AddCardClip(Advice& advice, int cardId, std::u16string_view suffix)
{
    // When no clip path exists nothing is added, and the spoken sentence just lacks that part.
    if (const auto clip = CardClipPath(cardId, suffix))
        advice.voice.push_back(*clip);
}

void AddNumberClip(Advice& advice, int n, std::u16string_view suffix)
{
    if (const auto clip = NumberClipPath(n, suffix))
        advice.voice.push_back(*clip);
}
