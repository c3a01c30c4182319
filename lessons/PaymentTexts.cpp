/*
 * Builds two kinds of lesson text from the string table. Payment advice is filled from a localized
 * template with mana symbols, amounts and land words, then cached in the formatted-text table
 * under a key made from the numbers and a hash of the template. Ability explanations come from a
 * fixed table of per-card topic chains. Each call to PickAbilityExplanation walks one card's chain
 * and returns the first topic this audience has not had yet, marking it in a per-topic bit set
 * that lasts until ResetAbilityExplained. When only a formatted variant of that text exists, the
 * record is left in the advisor slot for GetAdvisorFormattedRecord to read.
 */
#include "lessons/PaymentTexts.h"

#include "cards/CardIds.h"
#include "engine/core/StringTable.h"
#include "engine/core/TextHelpers.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

// Topic numbers run from 0 to 31. They index both TOPIC_KEY_PARTS and s_Explained, and
// IsAbilityUnexplained and MarkAbilityExplained reject anything outside that range.
constexpr int TOPIC_COUNT = 32;
// These are the bits of an s_Explained entry: one for the learner's audience, one for the
// opponent's, and one shared by both for general topics. A single topic can therefore be marked in
// up to three ways.
constexpr int BIT_LEARNER = 1;
constexpr int BIT_OPPONENT = 2;
constexpr int BIT_GENERAL = 4;
// SymbolString never repeats a colour letter more than this many times, whatever coloured amount
// it is given.
constexpr int MAX_SYMBOLS = 4;
// Colour index 5 stands for a land of any kind.
constexpr int ANY_LAND = 5;

// COLOUR_LETTERS and the three word tables share one index. Colour index 0, for example, pairs
// u'B' with the STR_aSwamp, STR_Swamp and STR_Swamps keys. Index 5 exists only in the word tables.
constexpr std::array<char16_t, 5> COLOUR_LETTERS = {u'B', u'R', u'G', u'U', u'W'};
constexpr std::array<const char16_t*, 6> A_LAND_WORDS = {u"STR_aSwamp",  u"STR_aMountain", u"STR_aForest",
                                                         u"STR_anIsland", u"STR_aPlains",  u"STR_aland"};
constexpr std::array<const char16_t*, 6> LAND_WORDS = {u"STR_Swamp",  u"STR_Mountain", u"STR_Forest",
                                                       u"STR_Island", u"STR_Plain",    u"STR_land"};
constexpr std::array<const char16_t*, 6> LANDS_WORDS = {u"STR_Swamps",  u"STR_Mountains", u"STR_Forests",
                                                        u"STR_Islands", u"STR_Plains",    u"STR_lands"};

// This is the key part for each topic, indexed by topic number. Topics 2 and 3, 6 and 7, and 14
// and 15 share the Stop1 and Stop2 parts, so their keys differ only by the card word, while their
// explained bits stay separate.
constexpr std::array<const char16_t*, TOPIC_COUNT> TOPIC_KEY_PARTS = {
    u"Artifact", u"ArtifactCr", u"Stop1",     u"Stop2",   u"CounterCr", u"CounterSp",  u"Stop1",    u"Stop2",
    u"EnchCr",   u"EnchGl",     u"EnchLand",  u"Fear",    u"FirstStr",  u"Haste",      u"Stop1",    u"Stop2",
    u"ManaAct",  u"ManaTapAct", u"PlayResx",  u"MorePower", u"PreventDmg", u"PumpAll", u"PumpP",    u"PumpT",
    u"Regen",    u"SacAct",     u"Sorc",      u"TapAct",  u"Tougher",   u"Wall",       u"XSpell",   u"ZeroTough",
};

// Index 20 in TOPIC_KEY_PARTS is PreventDmg. AskTopic handles this topic like the stop topics,
// except that it does not need the card to be in play.
constexpr int TOPIC_PREVENT_DAMAGE = 20;

bool IsStopTopic(int topic)
{
    // These are exactly the six topic numbers whose key part is Stop1 or Stop2.
    return topic == 2 || topic == 3 || topic == 6 || topic == 7 || topic == 14 || topic == 15;
}

// A topic of a card's chain; general topics are explained once for every audience.
struct ChainTopic {
    int topic;
    // A general topic is asked with the _E ending under the shared bit, unless it is a stop or
    // damage-prevention topic, which AskTopic tests first.
    bool general;
};

// This is the longest chain in CHAINS. Entries past a chain's count keep their default value and
// are never read, because every loop stops at count.
constexpr int MAX_CHAIN = 4;

struct ExplanationChain {
    // The card word begins every key built for this card, as in Draumber_Sorc_E.
    int cardId;
    const char16_t* word;
    int count;
    std::array<ChainTopic, MAX_CHAIN> topics;
};

// G(n) builds a general topic. A(n) builds an audience topic, which is explained separately to the
// learner and to the opponent.
constexpr ChainTopic G(int topic)
{
    return {topic, true};
}

constexpr ChainTopic A(int topic)
{
    return {topic, false};
}

// Explained bits are kept per topic, not per card. Once Draumber's G(26) has been picked,
// Celilric's G(26) is skipped for both audiences until ResetAbilityExplained runs.
constexpr ExplanationChain CHAINS[] = {
    {CD_DRAUMBER, u"Draumber", 1, {G(26)}},
    {CD_CASEVMEL, u"Casevmel", 2, {G(29), G(28)}},
    {CD_NODURMAR, u"Nodurmar", 1, {G(28)}},
    {CD_BRAUNWYN, u"Braunwyn", 1, {G(13)}},
    {CD_BELURDRE, u"Belurdre", 2, {G(12), G(19)}},
    {CD_HOSURBER, u"Hosurber", 1, {A(4)}},
    {CD_ZOLOLRIK, u"Zololrik", 2, {G(26), A(30)}},
    {CD_CELILRIC, u"Celilric", 1, {G(26)}},
    {CD_DRAISNEL, u"Draisnel", 2, {G(0), A(17)}},
    {CD_HOSEDMEL, u"Hosedmel", 2, {G(0), A(17)}},
    {CD_NESUNMAR, u"Nesunmar", 1, {A(8)}},
    {CD_FENANSAR, u"Fenansar", 2, {G(0), A(18)}},
    {CD_CASUMWYN, u"Casumwyn", 2, {A(27), A(20)}},
    {CD_JAVINRIK, u"Javinrik", 1, {G(28)}},
    {CD_ZOLOTGAST, u"Zolotgast", 2, {G(26), A(30)}},
    {CD_WENISMEL, u"Wenismel", 2, {G(29), G(28)}},
    {CD_JORAKMAR, u"Jorakmar", 1, {G(28)}},
    {CD_ULMENSAR, u"Ulmensar", 1, {G(26)}},
    {CD_TAVEDRIK, u"Tavedrik", 1, {G(19)}},
    {CD_GALUMSK, u"Galumsk", 1, {G(26)}},
    {CD_VEKAKDRE, u"Vekakdre", 1, {G(19)}},
    {CD_VORUNDAL, u"Vorundal", 2, {G(13), G(19)}},
    {CD_ZOLORSAR, u"Zolorsar", 1, {G(19)}},
    {CD_ESKINRIC, u"Eskinric", 1, {G(26)}},
    {CD_HALENMEL, u"Halenmel", 2, {G(1), G(28)}},
    {CD_QUELARVIN, u"Quelarvin", 1, {A(8)}},
    {CD_PELINTON, u"Pelinton", 2, {G(28), A(23)}},
    {CD_ULMILVIN, u"Ulmilvin", 1, {A(27)}},
    {CD_TAVENGAST, u"Tavengast", 1, {A(23)}},
    {CD_ZOLEDMAR, u"Zoledmar", 3, {A(17), A(6), A(7)}},
    {CD_CELAKBER, u"Celakber", 1, {G(12)}},
    {CD_DRAARTH, u"Draarth", 1, {A(9)}},
    {CD_GALURWYN, u"Galurwyn", 1, {G(26)}},
    {CD_GREUMDRE, u"Greumdre", 3, {A(25), A(14), A(15)}},
    {CD_LUMOLDAL, u"Lumoldal", 1, {G(28)}},
    {CD_JAVILSAR, u"Javilsar", 1, {G(28)}},
    {CD_NESEDRIC, u"Nesedric", 1, {G(26)}},
    {CD_SAVEVNEL, u"Savevnel", 1, {A(5)}},
    {CD_RALARMEL, u"Ralarmel", 2, {G(9), A(16)}},
    {CD_WENANSK, u"Wenansk", 4, {G(29), G(19), A(16), G(24)}},
    {CD_VORUMTON, u"Vorumton", 1, {G(19)}},
    {CD_BELUNVIN, u"Belunvin", 1, {A(21)}},
    {CD_ESKOTMAR, u"Eskotmar", 1, {G(26)}},
    {CD_JORINBER, u"Jorinber", 2, {G(26), A(31)}},
    {CD_HALILTH, u"Halilth", 1, {A(27)}},
    {CD_MERENWYN, u"Merenwyn", 2, {G(28), A(22)}},
    {CD_LOREDDRE, u"Loreddre", 2, {G(29), G(28)}},
    {CD_QUELAKDAL, u"Quelakdal", 2, {A(8), G(12)}},
    {CD_ORBUNSAR, u"Orbunsar", 1, {G(28)}},
    {CD_TORURRIK, u"Torurrik", 2, {A(16), G(24)}},
    {CD_SELOTRIC, u"Selotric", 3, {G(29), G(28), A(27)}},
    {CD_YAROLNEL, u"Yarolnel", 2, {G(9), A(16)}},
    {CD_BRAILMEL, u"Brailmel", 1, {A(10)}},
    {CD_CASISSK, u"Casissk", 3, {A(8), A(16), G(24)}},
    {CD_GALEDTON, u"Galedton", 4, {G(0), A(17), A(2), A(3)}},
    {CD_FALEVVIN, u"Falevvin", 1, {A(8)}},
    {CD_KAVARGAST, u"Kavargast", 1, {G(11)}},
    {CD_JAVANMAR, u"Javanmar", 1, {G(28)}},
};

// This holds one byte of explained bits per topic. It is shared by every card and keeps its value
// across calls.
std::array<std::uint8_t, TOPIC_COUNT> s_Explained = {};
// PickAbilityExplanation sets this to null on every call and to a FMT_ record only when a topic
// has no plain string.
FormattedText* s_AdvisorRecord = nullptr;

// This is a linear search that returns the first chain whose id matches, or null for a card
// without a chain.
const ExplanationChain* FindChain(int cardId)
{
    for (const ExplanationChain& chain : CHAINS) {
        if (chain.cardId == cardId)
            return &chain;
    }
    return nullptr;
}

std::u16string_view StringOrEmpty(const char16_t* key)
{
    const char16_t* const text = GetString(key);
    // A missing key becomes an empty view, so an absent land word fills its placeholder with
    // nothing rather than failing.
    return text != nullptr ? std::u16string_view(text) : std::u16string_view();
}

std::u16string SymbolString(int colorIndex, int colored)
{
    // The coloured amount is clamped to the range 0 to MAX_SYMBOLS: -1 gives an empty string and 6
    // gives four letters. Colour index 1 with amount 2 gives "RR". Index 5 or any unknown index
    // repeats a space instead of a letter.
    const int count = colored < 0 ? 0 : (colored > MAX_SYMBOLS ? MAX_SYMBOLS : colored);
    const bool known = colorIndex >= 0 && colorIndex < static_cast<int>(COLOUR_LETTERS.size());
    const char16_t letter = known ? COLOUR_LETTERS[static_cast<std::size_t>(colorIndex)] : u' ';
    return std::u16string(static_cast<std::size_t>(count), letter);
}

// The key ending and the bit a chain topic is explained with for the audience; none when it is not asked.
struct TopicAsk {
    // The defaults mean "not asked", so `return {}` in AskTopic skips the topic for this audience
    // and place.
    bool asked = false;
    int bit = 0;
    const char16_t* ending = u"";
};

TopicAsk AskTopic(const ChainTopic& entry, int audience, bool inPlay)
{
    // Stop and damage-prevention topics are only ever explained to the learner, with _P. Stop
    // topics also need inPlay, so for them the learner's card in hand gets nothing, and the
    // opponent never gets either kind.
    if (IsStopTopic(entry.topic) || entry.topic == TOPIC_PREVENT_DAMAGE) {
        if (audience != 1 || (IsStopTopic(entry.topic) && !inPlay))
            return {};
        return {true, BIT_LEARNER, u"_P"};
    }
    if (entry.general)
        return {true, BIT_GENERAL, u"_E"};
    // Audience 1 gets the learner bit with _P. Any other audience gets the opponent bit with _O,
    // although PickAbilityExplanation only passes 2 here.
    return audience == 1 ? TopicAsk{true, BIT_LEARNER, u"_P"} : TopicAsk{true, BIT_OPPONENT, u"_O"};
}

std::u16string ExplanationKey(const ExplanationChain& chain, const ChainTopic& entry, const TopicAsk& ask)
{
    // For example, Draisnel's A(17) for audience 2 gives Draisnel_ManaTapAct_O, and its G(0) gives
    // Draisnel_Artifact_E for either audience.
    return std::u16string(chain.word) + u"_" + TOPIC_KEY_PARTS[static_cast<std::size_t>(entry.topic)] + ask.ending;
}

} // namespace

std::int32_t HashText(std::u16string_view text)
{
    // Each code unit is multiplied by its 1-based position and XORed in. For u"AB", the result is
    // 65*1 ^ 66*2, which is 65 ^ 132 = 197. The unsigned value is then reinterpreted as signed, so
    // large hashes print as negative numbers in the key.
    std::uint32_t hash = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        hash ^= static_cast<std::uint32_t>(text[i]) * static_cast<std::uint32_t>(i + 1);
    return static_cast<std::int32_t>(hash);
}

bool BuildPaymentText(int generic, int colorIndex, int colored, std::u16string_view text, FormattedText** out)
{
    // Generic 2, coloured 1 and colour index 4 give PAY_2_14_ followed by the hash. The coloured
    // amount and the colour index are written without a separator between them.
    const std::u16string key = u"PAY_" + IntToWString(generic) + u"_" + IntToWString(colored) +
                               IntToWString(colorIndex) + u"_" + IntToWString(HashText(text));
    FormattedText* record = GetFormattedText(key);
    // The template is filled only on a cache miss. Later calls with the same numbers and text
    // reuse the stored record.
    if (record == nullptr) {
        // A colour index outside the range 0 to 5 falls back to the any-land words at index 5,
        // while SymbolString turns such an index into spaces.
        const std::size_t words = colorIndex >= 0 && colorIndex <= ANY_LAND ? static_cast<std::size_t>(colorIndex)
                                                                             : static_cast<std::size_t>(ANY_LAND);
        const std::u16string symbols = SymbolString(colorIndex, colored);
        const std::u16string genericText = IntToWString(generic);
        const std::u16string coloredText = IntToWString(colored);
        const std::u16string totalText = IntToWString(generic + colored);
        const std::u16string_view plural = StringOrEmpty(LANDS_WORDS[words]);
        // The singular land word is used only when exactly one coloured symbol is needed. Amount 2
        // at index 2, for example, looks up STR_Forests for both the landWord and plural
        // placeholders.
        const std::u16string_view landWord = colored == 1 ? StringOrEmpty(LAND_WORDS[words]) : plural;
        // These are positional placeholders in order: symbols, generic amount, coloured amount,
        // their total, the land word, the word with its article, and the plural. A template may
        // use any subset of them.
        const std::u16string filled = FormatString(
            text, {symbols, genericText, coloredText, totalText, landWord, StringOrEmpty(A_LAND_WORDS[words]), plural});
        record = AddFormattedText(key, filled);
    }
    // When out is given, it is written even when no record was made, and then it receives null.
    if (out != nullptr)
        *out = record;
    return record != nullptr;
}

std::optional<std::u16string> PickAbilityExplanation(int cardId, int audience, bool inPlay)
{
    // The record is cleared first, so a caller never reads an explanation record left over from an
    // earlier call.
    s_AdvisorRecord = nullptr;
    const ExplanationChain* const chain = FindChain(cardId);
    if (chain == nullptr || (audience != 1 && audience != 2))
        return std::nullopt;
    // Only the first topic that is asked and still unexplained is used. A chain with every topic
    // done yields nothing.
    for (int i = 0; i < chain->count; ++i) {
        const ChainTopic& entry = chain->topics[static_cast<std::size_t>(i)];
        const TopicAsk ask = AskTopic(entry, audience, inPlay);
        if (!ask.asked || !IsAbilityUnexplained(entry.topic, ask.bit))
            continue;
        // The topic is marked before its text is looked up, so a topic with neither a plain nor a
        // formatted text is not tried again on the next call.
        MarkAbilityExplained(entry.topic, ask.bit);
        const std::u16string key = ExplanationKey(*chain, entry, ask);
        if (const char16_t* const text = GetString(key))
            return std::u16string(text);
        // When there is no plain text, the FMT_-prefixed record goes to the advisor slot and the
        // caller gets nullopt, the same as when nothing was picked.
        s_AdvisorRecord = GetFormattedText(u"FMT_" + key);
        return std::nullopt;
    }
    return std::nullopt;
}

std::vector<std::u16string> AbilityExplanationKeys()
{
    std::vector<std::u16string> keys;
    for (const ExplanationChain& chain : CHAINS)
        for (int i = 0; i < chain.count; ++i)
            for (const int audience : {1, 2})
                for (const bool inPlay : {false, true}) {
                    const ChainTopic& entry = chain.topics[static_cast<std::size_t>(i)];
                    const TopicAsk ask = AskTopic(entry, audience, inPlay);
                    if (!ask.asked)
                        continue;
                    std::u16string key = ExplanationKey(chain, entry, ask);
                    if (std::find(keys.begin(), keys.end(), key) == keys.end())
                        keys.push_back(std::move(key));
                }
    return keys;
}

bool IsAbilityUnexplained(int topic, int bits)
{
    // Topics outside the range 0 to 31 count as already explained, so they are never picked.
    if (topic < 0 || topic >= TOPIC_COUNT)
        return false;
    // The result is true only when none of the given bits is set yet.
    return (s_Explained[static_cast<std::size_t>(topic)] & bits) == 0;
}

void MarkAbilityExplained(int topic, int bits)
{
    if (topic < 0 || topic >= TOPIC_COUNT)
        return;
    s_Explained[static_cast<std::size_t>(topic)] |= static_cast<std::uint8_t>(bits);
}

void ResetAbilityExplained()
{
    s_Explained.fill(0);
}

FormattedText* GetAdvisorFormattedRecord()
{
    return s_AdvisorRecord;
}

void SetAdvisorFormattedRecord(FormattedText* record)
{
    s_AdvisorRecord = record;
}
