// The compiled data set in the build's install folder, checked with the program's own readers: every string key
// the program looks up is there in its form with the placeholders its callers fill, every formatted text
// parses, every voice clip and effect is there in the format its player expects.
#include "cards/LifeToken.h"
#include "engine/core/LanguageManager.h"
#include "engine/core/PrivateHeap.h"
#include "engine/core/StringTable.h"
#include "engine/core/TextHelpers.h"
#include "engine/sound/VoiceQueue.h"
#include "engine/sound/Wave.h"
#include "lessons/HumanOnlineTurn.h"
#include "lessons/OnlineAdviceFamilies.h"
#include "lessons/PaymentTexts.h"
#include "platform/Platform.h"
#include "platform/PlatformAudio.h"
#include "rules/PlayerState.h"
#include "tests/TestSupport.h"
#include "tests/app/BoxKinds.h"
#include "tests/app/NamedButtons.h"
#include "tools/StringKeyList.h"
#include "tools/VoiceClipCompiler.h"
#include "tools/WaveData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

namespace {

const std::string SOURCE_DATA = std::string(TESSEL_SOURCE_DIR) + "/data";
const std::string GAME = TESSEL_GAME_DIR;
// The speech engine's pace, with room on both sides; a cut clip falls far below.
constexpr double MIN_SECONDS_PER_WORD = 0.15;
constexpr double MAX_SECONDS_PER_WORD = 0.9;

std::string ReadUtf8(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lists names; "and N more" keeps a failure message readable.
std::string Names(const std::vector<std::string>& names)
{
    std::string text;
    for (std::size_t i = 0; i < names.size() && i < 60; ++i)
        text += "\n  " + names[i];
    if (names.size() > 60)
        text += "\n  ... and " + std::to_string(names.size() - 60) + " more";
    return text;
}

std::uint32_t U32(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

std::uint32_t U16(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return bytes[at] | (bytes[at + 1] << 8);
}

struct CanonicalHeader {
    std::uint32_t channels, rate, byteRate, blockAlign, bits, dataSize;
};

// The 44-byte header exactly as the effect loader reads it in one block: no other chunk may come between.
bool ReadCanonicalHeader(const std::vector<std::uint8_t>& bytes, CanonicalHeader& out)
{
    if (bytes.size() < datac::WAVE_HEADER_BYTES)
        return false;
    const std::string tags(bytes.begin(), bytes.begin() + 16);
    if (tags.substr(0, 4) != "RIFF" || tags.substr(8, 8) != "WAVEfmt " || U32(bytes, 16) != 16 ||
        U16(bytes, 20) != 1 || std::string(bytes.begin() + 36, bytes.begin() + 40) != "data" ||
        U32(bytes, 4) != bytes.size() - 8)
        return false;
    out = {U16(bytes, 22), U32(bytes, 24), U32(bytes, 28), U16(bytes, 32), U16(bytes, 34), U32(bytes, 40)};
    return out.dataSize == bytes.size() - datac::WAVE_HEADER_BYTES;
}

class DataSetTest : public ::testing::Test {
protected:
    DataSetTest() : m_folder(GAME) {}

    void SetUp() override
    {
        CreatePrivateHeap();
        ClearStringTables();
        GetLanguageManager()->SetLanguage(LANG_ENGLISH, false);
        ASSERT_TRUE(LoadStringTables()) << "no string table under " << GAME;
    }

    void TearDown() override
    {
        ClearStringTables();
        DestroyPrivateHeap();
        DeleteLanguageManager();
    }

    static std::vector<datac::ListedKey> KeyList()
    {
        std::vector<datac::ListedKey> wantedKeys;
        datac::Diagnostics diagnostics;
        datac::ShippedKeyList(wantedKeys, diagnostics);
        EXPECT_TRUE(diagnostics.Messages().empty()) << diagnostics.Messages().front();
        EXPECT_GT(wantedKeys.size(), 800u);
        return wantedKeys;
    }

    // The compiled file's entries as raw text: key, then its lines joined by the program's rule.
    static std::map<std::u16string, std::u16string> CompiledTexts()
    {
        std::vector<std::uint8_t> bytes;
        EXPECT_TRUE(plat::ReadFileBytes(u"data_en\\res_str_phys_u.txt", bytes));
        std::u16string text;
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            text.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
        std::map<std::u16string, std::u16string> entries;
        std::u16string key;
        std::vector<std::u16string> lines;
        std::size_t pos = 0;
        while (pos < text.size()) {
            std::size_t end = text.find(u"\r\n", pos);
            if (end == std::u16string::npos)
                end = text.size();
            const std::u16string line = text.substr(pos, end - pos);
            pos = end + 2;
            if (key.empty()) {
                key = line;
            } else if (line.starts_with(u"zzzz")) {
                std::u16string joined;
                for (const std::u16string& part : lines)
                    joined += part + (key.starts_with(u"PRE_") ? u"\r\n" : key.starts_with(u"FMT_") ? u" |" : u" ");
                const std::size_t last = joined.find_last_not_of(u"\r\n |");
                joined.resize(last == std::u16string::npos ? 0 : last + 1);
                entries[key] = joined;
                key.clear();
                lines.clear();
            } else {
                lines.push_back(line);
            }
        }
        return entries;
    }

    test::ScopedCurrentFolder m_folder;
};

TEST_F(DataSetTest, EveryKeyIsThereInItsFormWithItsPlaceholders)
{
    const std::map<std::u16string, std::u16string> compiled = CompiledTexts();
    std::vector<std::string> missing;
    std::vector<std::string> faults;
    for (const datac::ListedKey& wanted : KeyList()) {
        const std::u16string key = plat::FromUtf8(wanted.key);
        const bool formatted = key.starts_with(u"FMT_");
        const std::u16string formattedKey = u"FMT_" + key;
        const bool asPlain = !formatted && GetString(key) != nullptr;
        const bool asFormatted = formatted ? GetFormattedText(key) != nullptr
                                           : wanted.alternativeFormatted && GetFormattedText(formattedKey) != nullptr;
        if (!asPlain && !asFormatted) {
            missing.push_back(wanted.key);
            continue;
        }
        // A plain key must not have landed in the formatted table, nor the other way round.
        if (formatted && GetString(key) != nullptr)
            faults.push_back(wanted.key + ": in the plain table");
        if (asPlain && asFormatted)
            faults.push_back(wanted.key + ": authored both plain and as FMT_");
        const auto entry = compiled.find(asPlain || formatted ? key : formattedKey);
        if (entry == compiled.end()) {
            faults.push_back(wanted.key + ": not in the compiled file");
            continue;
        }
        if (asPlain && entry->second != std::u16string(GetString(key)))
            faults.push_back(wanted.key + ": the reader joined its text differently");
        std::vector<std::string> textFaults;
        datac::CheckText(wanted, !asPlain, entry->second, textFaults);
        for (const std::string& fault : textFaults)
            faults.push_back(wanted.key + ": " + fault);
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " keys missing:" << Names(missing);
    EXPECT_TRUE(faults.empty()) << Names(faults);
}

// The game log's line when the CPU pays a counterspell's mana sink: %1 is the resolving counterspell, whose
// price the opponent pays so that its own spell stands.
TEST_F(DataSetTest, TheOpponentPaysTheCounterspellsPriceInTheGameLog)
{
    const char16_t* const text = GetString(u"ONL_GL_OppPaysManaSink");
    ASSERT_NE(text, nullptr);
    const std::u16string line = FormatString(text, {u"2", u"Savevnel"});
    EXPECT_NE(line.find(u"pay Savevnel's price"), std::u16string::npos) << plat::ToUtf8(line);
    EXPECT_NE(line.find(u"not countered"), std::u16string::npos) << plat::ToUtf8(line);
}

TEST_F(DataSetTest, EveryFormattedTextParsesIntoSegments)
{
    std::size_t formattedTexts = 0;
    std::vector<std::string> faults;
    for (const auto& [key, text] : CompiledTexts()) {
        if (!key.starts_with(u"FMT_"))
            continue;
        ++formattedTexts;
        const FormattedText* record = GetFormattedText(key);
        if (record == nullptr || (record->m_pFirst == nullptr && !text.empty())) {
            faults.push_back(plat::ToUtf8(key) + ": no segments");
            continue;
        }
        for (const FormattedSegment* segment = record->m_pFirst.get(); segment != nullptr;
             segment = segment->m_pNext.get()) {
            const bool symbolsInRange =
                segment->m_Style != SEGMENT_STYLE_SYMBOLS ||
                std::u16string_view(segment->m_Text).find_first_not_of(
                    u"\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10") == std::u16string_view::npos;
            if (!symbolsInRange)
                faults.push_back(plat::ToUtf8(key) + ": a symbol segment holds a code that is no symbol");
        }
    }
    EXPECT_GT(formattedTexts, 50u);
    EXPECT_TRUE(faults.empty()) << Names(faults);
}

// A run of mana symbols eats the blank that ends it, so a word after it needs a blank of its own; without it a
// land's tooltip read "Add (U)to your mana pool".
TEST_F(DataSetTest, NoWordIsGluedToAManaSymbol)
{
    std::vector<std::string> faults;
    const auto gluedAfterSymbols = [](const FormattedSegment* segment) {
        for (; segment != nullptr && segment->m_pNext != nullptr; segment = segment->m_pNext.get()) {
            const char16_t next = segment->m_pNext->m_Text[0];
            if (segment->m_Style == SEGMENT_STYLE_SYMBOLS && segment->m_Text[0] != 0 && next < 128 &&
                std::isalnum(static_cast<unsigned char>(next)))
                return true;
        }
        return false;
    };
    for (const auto& [key, text] : CompiledTexts()) {
        const FormattedText* record = key.starts_with(u"FMT_") ? GetFormattedText(key) : nullptr;
        if (record != nullptr && gluedAfterSymbols(record->m_pFirst.get()))
            faults.push_back(plat::ToUtf8(key));
    }
    std::size_t rulesTexts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SOURCE_DATA + "/cards")) {
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#' || line.find('=') == std::string::npos)
                continue;
            const std::string value = line.substr(line.find('=') + 1);
            if (value.find('#') == std::string::npos)
                continue;
            ++rulesTexts;
            const FormattedText* record =
                AddFormattedText(u"CARD_RULES_TEXT_" + plat::FromUtf8(std::to_string(rulesTexts)), plat::FromUtf8(value));
            if (record == nullptr || gluedAfterSymbols(record->m_pFirst.get()))
                faults.push_back(entry.path().filename().string() + ": " + value);
        }
    }
    EXPECT_GT(rulesTexts, 40u);
    EXPECT_TRUE(faults.empty()) << Names(faults);
}

TEST_F(DataSetTest, EveryVoiceClipIsThereAndLastsWhatTheQueueEstimates)
{
    std::vector<std::string> missing;
    std::vector<std::string> faults;
    std::istringstream list(ReadUtf8(SOURCE_DATA + "/lists/voice-clips.txt"));
    std::size_t clips = 0;
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        ++clips;
        // As the voice queue resolves it: "data\" in the install folder, anything else in the language folder.
        const std::u16string path = plat::FromUtf8(line.starts_with("data\\") ? line : "data_en\\" + line);
        std::vector<std::uint8_t> bytes;
        if (!plat::ReadFileBytes(path, bytes)) {
            missing.push_back(line);
            continue;
        }
        CanonicalHeader header{};
        if (!ReadCanonicalHeader(bytes, header) || header.channels != 1 || header.rate != 11025 || header.bits != 8 ||
            header.blockAlign != 1 || header.byteRate != 11025) {
            faults.push_back(line + ": not an 11025 Hz 8-bit mono PCM wave");
            continue;
        }
        // The queue starts the next clip when the estimate has run out: it must not cut the clip short, and
        // the gap after it is the fixed 100 ms plus well under one percent.
        const double realMs = header.dataSize * 1000.0 / 11025.0;
        const double estimateMs = EstimateVoiceLength(bytes.size());
        if (estimateMs < realMs + 90.0 || estimateMs > realMs * 1.005 + 110.0)
            faults.push_back(line + ": lasts " + std::to_string(realMs) + " ms, estimated " +
                             std::to_string(estimateMs));
    }
    EXPECT_GT(clips, 500u);
    EXPECT_TRUE(missing.empty()) << missing.size() << " clips missing:" << Names(missing);
    EXPECT_TRUE(faults.empty()) << Names(faults);
}

// The advisor joins fragments into sentences: a long pause after each would break them up.
TEST_F(DataSetTest, FragmentClipsEndWithAShortPause)
{
    std::vector<datac::ClipSource> clips;
    datac::Diagnostics diagnostics;
    for (const std::string source : {"/voice/clips.en.txt", "/voice/online.en.txt"})
        ASSERT_TRUE(datac::ParseClipSources(source, ReadUtf8(SOURCE_DATA + source), clips, diagnostics));
    std::size_t fragments = 0;
    std::vector<std::string> faults;
    for (const datac::ClipSource& clip : clips) {
        if (!clip.key.empty() || !datac::IsFragment(datac::SpokenWords(plat::FromUtf8(clip.literal), false)))
            continue;
        ++fragments;
        std::ifstream in(datac::ClipOutputPath(GAME, "data_en", clip.clip), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::size_t end = bytes.size();
        while (end > datac::WAVE_HEADER_BYTES && std::abs(static_cast<int>(bytes[end - 1]) - 128) <= 1)
            --end;
        const double pauseMs = static_cast<double>(bytes.size() - end) * 1000.0 / datac::VOICE_SAMPLE_RATE;
        if (bytes.size() <= datac::WAVE_HEADER_BYTES || pauseMs > datac::FRAGMENT_TAIL_MS + 1.0)
            faults.push_back(clip.clip + ": " + std::to_string(pauseMs) + " ms of silence at its end");
    }
    EXPECT_GT(fragments, 100u);
    EXPECT_TRUE(faults.empty()) << Names(faults);
}

// What each clip says, in lower case, as the speech engine is given it: its quoted words or its key's text.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return text;
}

// Clip name -> its spoken words in lower case.
std::map<std::string, std::string> SpokenClips(const std::map<std::u16string, std::u16string>& compiled)
{
    std::vector<datac::ClipSource> clips;
    datac::Diagnostics diagnostics;
    for (const std::string source : {"/voice/clips.en.txt", "/voice/online.en.txt"})
        EXPECT_TRUE(datac::ParseClipSources(source, ReadUtf8(SOURCE_DATA + source), clips, diagnostics));
    std::map<std::string, std::string> spoken;
    for (const datac::ClipSource& clip : clips) {
        std::string words = clip.literal;
        if (!clip.key.empty()) {
            const auto entry = compiled.find(plat::FromUtf8(clip.key));
            words = entry == compiled.end() ? "" : datac::SpokenWords(entry->second, clip.key.starts_with("FMT_"));
        }
        spoken[clip.clip] = Lower(words);
    }
    return spoken;
}

// A clip as the file layer finds it: names that differ only in case are one file.
std::map<std::string, std::string>::const_iterator FindClip(const std::map<std::string, std::string>& spoken,
                                                             const std::string& name)
{
    return std::find_if(spoken.begin(), spoken.end(),
                        [&](const auto& entry) { return Lower(entry.first) == Lower(name); });
}

std::vector<std::string> Sentences(const std::string& words)
{
    std::vector<std::string> sentences;
    std::string current;
    for (const char ch : words) {
        current += ch;
        if (ch == '.' || ch == '!' || ch == '?') {
            const std::size_t start = current.find_first_not_of(' ');
            if (start != std::string::npos)
                sentences.push_back(current.substr(start));
            current.clear();
        }
    }
    return sentences;
}

// A clip and the box it is played with must make one point: what the box asks the learner to do, the clip says,
// and neither says what the table does not do. Clips played one after the other never say a sentence twice.
TEST_F(DataSetTest, ClipsAgreeWithTheirBoxesAndPairsSayNoSentenceTwice)
{
    const std::map<std::u16string, std::u16string> compiled = CompiledTexts();
    const std::map<std::string, std::string> spoken = SpokenClips(compiled);
    struct Pair {
        const char* clip;
        const char* box;
        const char* says;    // both say it (empty: no check)
        const char* saysNot; // neither says it
    };
    const Pair pairs[] = {
        {"vo_phys\\AttackDeclare", "PHYS_ATTACK_Declare", "click it again", "drag"},
        {"vo_phys\\AttackDeclare_misclick_done", "PHYS_ATTACK_Declare_Misclick_Done", "click a creature", "drag"},
        {"vo_phys\\basic_tavevsar_MustAttack", "PHYS_BASIC_MustAttack_1", "to make it attack", "drag"},
        {"vo_phys\\basic_tavevsar_MustAttack_N", "PHYS_BASIC_MustAttack_N", "click each of them", "drag"},
        {"vo_phys\\ERROR_CantDropToAttack", "PHYSDLG_ERROR_CantDropToAttack", "then attack in your main phase", "drag"},
        {"vo_phys\\basic_couldplay_zolaksar", "PHYSDLG_CARDSPECIFIC_PLAYCARDTOGETEXTRALAND", "on the table tapped", ""},
        {"vo_phys\\basic_spell_zolaksar01", "PHYS_PROMPT_ZOLAKSAR_SEARCH", "arrives tapped", ""},
        {"vo_phys\\basic_OppSpell_nodumber", "PHYS_BASIC_OPPSPELL_NODUMBER", "to your graveyard", "goes to your"},
        {"vo_phys\\basic_oppspell_galumsk", "PHYS_BASIC_OPPSPELL_GALUMSK", "drag it", "goes to your"},
        {"vo_phys\\basic_oppspell_damage_kill", "PHYS_BASIC_OPPSPELL_DAMAGE_DESTROY", "drag it", ""},
        {"vo_phys\\basic_oppspell_damage_killwounded", "PHYS_BASIC_OPPSPELL_DAMAGE_DESTROY_WOUNDED", "drag it", ""},
        // The fight clips follow who won, not the box, each name as the table of fights plays it: "NoKill" and
        // "nokill" are one file, heard after a bounce and after a fight the learner's creature lost; "Kill" and
        // "kill" one, after the learner's win and after a trade. No fight clip says "both survive", and the
        // bounce's clip claims no kill.
        {"vo_phys\\basic_1on1Combat_nokill", "PRE_PHYSDLG_BASIC_PLAYERATTACK_1ON1_BOUNCE", "", "dealt enough"},
        {"vo_phys\\basic_1on1Combat_nokill", "PRE_PHYSDLG_BASIC_OPPATTACK_1ON1_BOUNCE", "", "dealt enough"},
        {"vo_phys\\basic_1on1Combat_NoKill", "PRE_PHYSDLG_BASIC_PLAYERATTACK_1ON1_DIE", "", "both survive"},
        {"vo_phys\\basic_1on1Combat_NoKill", "PRE_PHYSDLG_BASIC_OPPATTACK_1ON1_KILL", "", "both survive"},
        {"vo_phys\\basic_1on1Combat_Kill", "PRE_PHYSDLG_BASIC_PLAYERATTACK_1ON1_KILL", "destroy", "both survive"},
        {"vo_phys\\basic_1on1Combat_Kill", "PRE_PHYSDLG_BASIC_OPPATTACK_1ON1_DIE", "destroy", "both survive"},
        {"vo_phys\\basic_1on1Combat_kill", "PRE_PHYSDLG_BASIC_PLAYERATTACK_1ON1_TRADE", "destroy", "both survive"},
        {"vo_phys\\basic_1on1Combat_kill", "PRE_PHYSDLG_BASIC_OPPATTACK_1ON1_TRADE", "destroy", "both survive"},
        {"vo_phys\\prompt_spell_draw_N", "PHYS_PROMPT_SPELL_DRAW_N", "cards", "draw a card"},
        {"vo_phys\\prompt_oppspell_discard_N", "PHYS_PROMPT_OPPSPELL_DISCARD_N", "cards", "discard a card"},
        {"vo_phys\\prompt_oppspell_discard_1", "PHYS_PROMPT_OPPSPELL_DISCARD_1", "discard a card", "ability"},
        // The CPU's first clip comes before its decision, which may be a mulligan.
        {"vo_phys\\adv_mulligan1a", "FMT_INTRO_MULLIGAN_CPU_YES", "", "keep"},
        {"vo_phys\\adv_mulligan2a", "FMT_INTRO_MULLIGAN_CPU_ANOTHER_YES", "", "keep"},
        // The learner decides first here: the CPU has not decided yet.
        {"vo_phys\\adv_mulligan3b", "FMT_INTRO_MULLIGAN_PLAYER", "mulligan", "your turn to decide"},
    };
    for (const Pair& pair : pairs) {
        const auto clip = FindClip(spoken, pair.clip);
        const auto box = compiled.find(plat::FromUtf8(pair.box));
        ASSERT_NE(clip, spoken.end()) << pair.clip;
        ASSERT_NE(box, compiled.end()) << pair.box;
        std::string boxWords = datac::SpokenWords(box->second, std::string_view(pair.box).starts_with("FMT_"));
        std::transform(boxWords.begin(), boxWords.end(), boxWords.begin(),
                       [](unsigned char ch) { return std::tolower(ch); });
        for (const auto& [who, words] : {std::pair{pair.clip, clip->second}, std::pair{pair.box, boxWords}}) {
            if (*pair.says != 0) {
                EXPECT_NE(words.find(pair.says), std::string::npos) << who << " does not say '" << pair.says << "'";
            }
            if (*pair.saysNot != 0) {
                EXPECT_EQ(words.find(pair.saysNot), std::string::npos) << who << " says '" << pair.saysNot << "'";
            }
        }
    }
    // Played one after the other by the mulligan and draw steps.
    const std::pair<const char*, const char*> sequences[] = {
        {"vo_phys\\adv_mulligan1a", "vo_phys\\adv_mulligan1b_no"}, {"vo_phys\\adv_mulligan1a", "vo_phys\\adv_mulligan1b_yes"},
        {"vo_phys\\adv_mulligan2a", "vo_phys\\adv_mulligan2b_no"}, {"vo_phys\\adv_mulligan2a", "vo_phys\\adv_mulligan2b_yes"},
        {"vo_phys\\adv_mulligan3a", "vo_phys\\adv_mulligan3b"},    {"vo_phys\\adv_mulligan6", "vo_phys\\adv_mulligan3b"},
        {"vo_phys\\adv_mulligan5a", "vo_phys\\adv_mulligan5b"},    {"vo_phys\\basic_intro11a", "vo_phys\\basic_intro11b"},
    };
    for (const auto& [first, second] : sequences) {
        ASSERT_TRUE(spoken.contains(first) && spoken.contains(second)) << first << " " << second;
        const std::vector<std::string> later = Sentences(spoken.at(second));
        for (const std::string& sentence : Sentences(spoken.at(first)))
            EXPECT_EQ(std::find(later.begin(), later.end(), sentence), later.end())
                << first << " and " << second << " both say '" << sentence << "'";
    }
}

// The innermost parenthesis or brace of the source text around `at`.
std::string EnclosingGroup(const std::string& text, std::size_t at)
{
    std::size_t begin = at;
    for (int depth = 0; begin > 0;) {
        const char ch = text[--begin];
        if (ch == ')' || ch == '}')
            ++depth;
        else if ((ch == '(' || ch == '{') && depth-- == 0)
            break;
    }
    std::size_t end = at;
    for (int depth = 0; end < text.size(); ++end) {
        const char ch = text[end];
        if (ch == '(' || ch == '{')
            ++depth;
        else if ((ch == ')' || ch == '}') && depth-- == 0)
            break;
    }
    return text.substr(begin, end - begin);
}

// The clauses of words: the pieces between punctuation, blanks folded.
std::vector<std::string> Clauses(const std::string& words)
{
    std::vector<std::string> clauses;
    std::string current;
    for (const char ch : words + ".") {
        if (std::string_view(".!?:;,").find(ch) == std::string_view::npos) {
            if (ch != ' ' || (!current.empty() && current.back() != ' '))
                current += ch;
            continue;
        }
        while (!current.empty() && current.back() == ' ')
            current.pop_back();
        if (!current.empty())
            clauses.push_back(current);
        current.clear();
    }
    return clauses;
}

// A placeholder stands for any words: "%0 survives" and "your %1 survives" say the same clause of a name.
std::string WithoutPlaceholderNumbers(std::string words)
{
    for (std::size_t at = words.find('%'); at != std::string::npos; at = words.find('%', at + 1))
        if (at + 1 < words.size() && std::isdigit(static_cast<unsigned char>(words[at + 1])))
            words.erase(at + 1, 1);
    return words;
}

// Texts the program joins into one box: the fight's words and the line that closes them. No clause of one says
// again what a clause of the other says.
TEST_F(DataSetTest, TextsJoinedInOneBoxSayNoClauseTwice)
{
    const std::map<std::u16string, std::u16string> compiled = CompiledTexts();
    std::vector<std::string> fights;
    for (const auto& [key, text] : compiled) {
        const std::string name = plat::ToUtf8(key);
        for (const char* const family : {"PRE_PHYSDLG_BASIC_PLAYERATTACK_1ON1_", "PRE_PHYSDLG_BASIC_OPPATTACK_1ON1_",
                                         "PHYSDLG_BLOCKED_ATT_", "PHYSDLG_GANGBLOCKED_ATT_"})
            if (name.starts_with(family))
                fights.push_back(name);
    }
    EXPECT_EQ(fights.size(), 8u + 7u + 11u);
    const std::vector<const char*> closings = {"PHYSDLG_BASIC_1ON1_YourCreatureSurvives",
                                               "PHYSDLG_COMBAT_BuryYourCreature", "PHYSDLG_COMBAT_BuryYourCreatures"};
    const auto clauses = [&compiled](const std::string& key) {
        const auto text = compiled.find(plat::FromUtf8(key));
        EXPECT_NE(text, compiled.end()) << key;
        return text == compiled.end() ? std::vector<std::string>()
                                      : Clauses(WithoutPlaceholderNumbers(Lower(datac::SpokenWords(text->second, false))));
    };
    std::vector<std::string> faults;
    for (const std::string& fight : fights) {
        for (const std::string closing : closings) {
            for (const std::string& said : clauses(fight))
                for (const std::string& again : clauses(closing))
                    if ((said.find(' ') != std::string::npos && again.find(said) != std::string::npos) ||
                        (again.find(' ') != std::string::npos && said.find(again) != std::string::npos))
                        faults.push_back(fight + " says '" + said + "' and " + closing + " '" + again + "'");
        }
    }
    EXPECT_TRUE(faults.empty()) << Names(faults);
}

// Words that say the opposite of each other: a clip that puts one where its box's clause holds the other teaches
// what the table does not do.
constexpr std::pair<const char*, const char*> OPPOSITE_WORDS[] = {
    {"up", "down"},           {"gain", "lose"},          {"gains", "loses"},       {"gained", "lost"},
    {"destroyed", "survives"}, {"destroy", "survive"},   {"destroys", "survives"}, {"more", "less"},
    {"more", "fewer"},        {"tapped", "untapped"},    {"tap", "untap"},         {"can", "can't"},
    {"draw", "discard"},      {"higher", "lower"},       {"power", "toughness"},   {"attack", "block"},
    {"attacks", "blocks"},    {"attacking", "blocking"}, {"attacker", "blocker"},  {"win", "lose"},
    {"before", "after"},      {"first", "last"},         {"hand", "graveyard"},    {"library", "graveyard"},
    {"drops", "rises"},
};

std::set<std::string> WordsOf(const std::string& text)
{
    std::set<std::string> words;
    std::string word;
    for (const char ch : text + " ") {
        if (std::islower(static_cast<unsigned char>(ch)) || ch == '\'') {
            word += ch;
        } else {
            if (!word.empty())
                words.insert(word);
            word.clear();
        }
    }
    return words;
}

// A box's words as the clips are read against them, in lower case: a line break of the formatted language ends a
// clause, as the heading of a page ends before its text.
std::string ReadableBoxWords(const std::u16string& key, const std::u16string& text)
{
    std::u16string broken = text;
    std::replace(broken.begin(), broken.end(), u'|', u'.');
    return Lower(datac::SpokenWords(broken, key.starts_with(u"FMT_")));
}

// A quoted clip is read against the boxes it is heard with: the box whose key the code names beside the clip (the
// bracket around the clip's name in the sources names that key alone), and the boxes its source line declares.
// Every quoted clip the code plays has one. A box the clips read aloud ("with") has each clause without a
// placeholder said by them (by one clip, or by the clips heard with it in turn), so a box whose words change takes
// its clips along; no clip heard with a box says the opposite of a word of one of its clauses that hold a
// placeholder, which a recording says in words of its own.
TEST_F(DataSetTest, QuotedClipsSayTheClausesOfTheirBoxes)
{
    const std::map<std::u16string, std::u16string> compiled = CompiledTexts();
    std::vector<datac::ClipSource> sources;
    datac::Diagnostics diagnostics;
    for (const std::string source : {"/voice/clips.en.txt", "/voice/online.en.txt"})
        ASSERT_TRUE(datac::ParseClipSources(source, ReadUtf8(SOURCE_DATA + source), sources, diagnostics));
    std::map<std::string, const datac::ClipSource*> quoted;
    for (const datac::ClipSource& clip : sources)
        if (clip.key.empty())
            quoted[Lower(clip.clip)] = &clip;
    // Clip (lower case) -> box key -> read aloud.
    std::map<std::string, std::map<std::string, bool>> heard;
    for (const auto& [clip, source] : quoted)
        for (const datac::ClipBox& box : source->boxes)
            heard[clip][box.key] = heard[clip][box.key] || box.reads;
    const std::regex clipLiteral(R"re(u"((?:vo_phys|data\\\\wavsonl)[^"]*)\.wav")re");
    const std::regex keyLiteral(R"re(u"((?:PHYS|PHYSDLG|PHYSEXPL|PRE|FMT|ONL|STR|INTRO)_\w*[A-Za-z0-9])")re");
    std::map<std::string, std::string> played; // clip -> the source file that plays it
    for (const char* folder : {"app", "cards", "gamestate", "lessons", "rules", "screens"}) {
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(std::string(TESSEL_SOURCE_DIR) + "/" + folder)) {
            if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h")
                continue;
            const std::string text = ReadUtf8(entry.path().string());
            for (auto m = std::sregex_iterator(text.begin(), text.end(), clipLiteral); m != std::sregex_iterator();
                 ++m) {
                std::string clip = (*m)[1].str();
                for (std::size_t at = clip.find("\\\\"); at != std::string::npos; at = clip.find("\\\\", at + 1))
                    clip.erase(at, 1);
                clip = Lower(clip);
                if (!quoted.contains(clip))
                    continue;
                played.emplace(clip, std::filesystem::relative(entry.path(), TESSEL_SOURCE_DIR).string());
                const std::string group = EnclosingGroup(text, static_cast<std::size_t>(m->position()));
                std::set<std::string> keys;
                for (auto k = std::sregex_iterator(group.begin(), group.end(), keyLiteral); k != std::sregex_iterator();
                     ++k)
                    keys.insert((*k)[1].str());
                if (keys.size() == 1 && compiled.contains(plat::FromUtf8(*keys.begin())))
                    heard[clip][*keys.begin()] = true;
            }
        }
    }
    std::vector<std::string> faults;
    for (const auto& [clip, file] : played)
        if (!heard.contains(clip))
            faults.push_back(clip + " is played in " + file +
                             " with no box to read its words against: its line names the box it is heard with");
    // The words read aloud with each box: its own key's clips and the quoted clips that read it.
    std::map<std::string, std::string> readWith;
    for (const datac::ClipSource& clip : sources) {
        const auto text = compiled.find(plat::FromUtf8(clip.key));
        if (!clip.key.empty() && text != compiled.end())
            readWith[clip.key] += " " + Lower(datac::SpokenWords(text->second, clip.key.starts_with("FMT_")));
    }
    for (const auto& [clip, boxes] : heard)
        for (const auto& [key, reads] : boxes)
            if (reads)
                readWith[key] += " " + Lower(quoted.at(clip)->literal);
    std::size_t pairs = 0;
    for (const auto& [clip, boxes] : heard) {
        const std::set<std::string> clipWords = WordsOf(Lower(quoted.at(clip)->literal));
        for (const auto& [key, reads] : boxes) {
            const auto box = compiled.find(plat::FromUtf8(key));
            if (box == compiled.end()) {
                faults.push_back(clip + " is heard with " + key + ", which the string table lacks");
                continue;
            }
            ++pairs;
            const std::string words = ReadableBoxWords(box->first, box->second);
            const std::set<std::string> boxWords = WordsOf(words);
            for (const std::string& clause : Clauses(words)) {
                if (clause.find('%') == std::string::npos) {
                    if (reads && readWith[key].find(clause) == std::string::npos)
                        faults.push_back(clip + " does not say '" + clause + "', which its box " + key + " says");
                    continue;
                }
                for (const auto& [one, other] : OPPOSITE_WORDS)
                    for (const auto& [said, against] : {std::pair{one, other}, std::pair{other, one}})
                        if (WordsOf(clause).contains(against) && clipWords.contains(said) && !boxWords.contains(said))
                            faults.push_back(clip + " says '" + said + "' where its box " + key + " says '" + clause +
                                             "'");
            }
        }
    }
    EXPECT_GT(played.size(), 120u);
    EXPECT_GT(pairs, 150u);
    EXPECT_TRUE(faults.empty()) << Names(faults);
}

// Texts and clips against what the program does where they are shown: the words each must say, and words that
// would teach what the table does not do. A name with a backslash is a clip.
TEST_F(DataSetTest, LessonWordsSayWhatTheProgramDoes)
{
    const std::map<std::u16string, std::u16string> compiled = CompiledTexts();
    const std::map<std::string, std::string> spoken = SpokenClips(compiled);
    struct Row {
        const char* name;
        const char* says;    // empty: no check
        const char* saysNot; // empty: no check
    };
    const Row rows[] = {
        // The advanced deck is built from the two colours the learner picks.
        {"FMT_COLOR_SELECT_ADV", "two colors", "three"},
        {"FMT_PHYSONLY_SplashText_15", "two colors", "three"},
        {"vo_phys\\adv_colors", "two colors", "three"},
        {"vo_phys\\adv_splash2", "two colors", "three"},
        // Life above 20 wraps round the track.
        {"PHYSDLG_CARDSPECIFIC_PLAYCARDTOGAINLIFE_OVER20", "starts again at 1", "stops"},
        {"PHYS_TakingDamage_Above20", "starts again at 1", "stops"},
        {"PHYS_GainingLife_Above20", "starts again at 1", "only goes to 20"},
        {"PHYS_TakingDamage_NoChange_Above20", "starts again at 1", "more than 20 life, so"},
        {"PHYS_GainingLife_NoChange_Above20", "starts again at 1", "more than 20 life, so"},
        {"PHYS_LossOfLife_NoChange_Above20", "starts again at 1", "more than 20 life, so"},
        {"vo_phys\\LifeToken_GainingLife_Above20", "starts again at 1", "only goes to 20"},
        {"PHYS_LossOfLife_Above20", "starts again at 1", ""},
        // A loss across 20 moves the token up the track, and a loss of 20 leaves it where it is.
        {"vo_phys\\LifeToken_LossOfLife", "new life total", "drag"},
        {"vo_phys\\LifeToken_TakingDamage", "new life total", "drag"},
        // A refused drop says where the card is taken and how it goes back.
        {"PHYS_Error_LandInWrongPlace", "above your land row", "next to your other lands"},
        {"PHYSDLG_Error_CreatureInWrongPlace", "drag it back into your hand", "creature row"},
        {"PHYSDLG_Error_ArtifactInWrongPlace", "drag it back into your hand", ""},
        {"PHYSDLG_Error_EnchantmentInWrongPlace", "drag it back into your hand", ""},
        {"PHYSDLG_Error_SorceryInWrongPlace", "drag it back into your hand", ""},
        {"PHYSDLG_Error_InstantInWrongPlace", "drag it back into your hand", ""},
        // A hand card pressed during a draw by hand stays there: the drawn card is dragged, and no other card moves.
        {"PHYSDLG_Error_DrawFirst", "drag the top card of your library into your hand", "click"},
        {"vo_phys\\Error_DrawFirst", "drag the top card of your library into your hand", "click"},
        // One text for a creature mistimed in either player's combat.
        {"PHYSDLG_ERROR_MistimeCreature_Combat", "your own main phases", "after combat"},
        // The intro's links raise their cards when pointed at.
        {"INTRO_YourHand_fmt", "point at the links", "click the links"},
        {"vo_phys\\basic_intro13", "point at the links", "click the links"},
        {"ONL_YOURHAND", "%3 among them: its %2", "%3 with %2"},
        // Words true for every count and moment they are shown at.
        {"ONL_MulliganExpText2", "another mulligan", "once more"},
        {"ONL_MulliganExpText2_SameHand", "another mulligan", "once more"},
        {"PHYSDLG_LostByDamage", "0 or below", ""},
        {"PHYSDLG_WonByDamage", "0 or below", ""},
        {"PHYSDLG_OpponentDeclaresAttackers", "marked attacking", "these creatures"},
        // A card's first-appearance dialog comes for either player's card: it tells no one what to do.
        {"PHYSDLG_CARDSPECIFIC_TAVENGAST", "its owner", "you can use"},
        {"PHYSDLG_CARDSPECIFIC_KELOLVIN", "the other player", "keep it"},
        {"PHYSDLG_CARDSPECIFIC_PRAILGAST", "its owner", "helps you"},
        {"PHYSDLG_CARDSPECIFIC_HOSURBER", "the other player", "cast it"},
        {"PHYSDLG_CARDSPECIFIC_BELUNVIN", "its owner", "you pay"},
        {"PHYSDLG_CARDSPECIFIC_SAVOTNEL", "it can finish", "use it"},
        // The opponent's balloons are its own words.
        {"PHYSDLG_OpponentDeclaresAttackers", "i attack", "your opponent"},
        // The CPU says it stays home once it has decided so, after its creatures could attack.
        {"PHYSDLG_OpponentNoAttack", "not to attack", "your opponent"},
        {"vo_phys\\opp_combat_noattack", "not to attack", ""},
        {"PHYS_ATTACK_Blockers2", "is destroyed", "dies"},
        {"PHYS_PROMPT_ZOLAKSAR_SEARCH", "", "you may"},
        {"ONL_WaitingForInstants1", "this step", "phase stop"},
        // The blocking explanation's pages come in the order of their keys; the last stays while attackers are chosen.
        {"ONL_ExplainBlocking1", "before you attack", ""},
        {"ONL_ExplainBlocking3", "attack with", "before you attack"},
        // Said of any creature by its name, without a pronoun that might not fit it.
        {"ONL_ExplainSummoningSickness", "and can't attack yet", "so it"},
        {"data\\wavsonl\\b101", "and can't attack yet", "so it"},
        {"PRE_PHYSDLG_BASIC_PreCombatMainPhase", "if a creature of yours can attack", ""},
        {"PRE_PHYSDLG_BASIC_PreCombatMainPhase_NoLandLeft", "if a creature of yours can attack", ""},
        // Words true at the moment they show. The advanced main phase's box is put together from what the learner
        // can still play and the button that fits; a greyed-out button is not offered.
        {"PRE_PHYSDLG_ADV_PreCombatMainPhase", "you can play a land and cast spells", "click"},
        {"PRE_PHYSDLG_ADV_PreCombatMainPhase_LandPlayed", "you have played your land", "play a land"},
        {"PRE_PHYSDLG_ADV_PreCombatMainPhase_EmptyHand", "your hand is empty", "cast spells"},
        // Without a land in the hand no land is offered, and spent mana leaves no spells to cast.
        {"PRE_PHYSDLG_ADV_PreCombatMainPhase_NoLandInHand", "no land to play, but you can cast spells", ""},
        {"PRE_PHYSDLG_ADV_PreCombatMainPhase_ManaUsed", "played your land and used your mana", "cast spells"},
        {"PRE_PHYSDLG_ADV_PreCombatMainPhase_NoMana", "no land to play and no mana for spells", "you can"},
        {"vo_phys\\adv_precombatmain_manaused", "played your land and used your mana", "cast spells"},
        // Spells are offered only while the learner can pay for a card of its hand: mana left that pays for none,
        // and a land with no spell to pay for, are said so.
        {"PRE_PHYSDLG_ADV_PreCombatMainPhase_ManaShort", "your mana pays for no spell in your hand", "cast spells"},
        {"PRE_PHYSDLG_ADV_PreCombatMainPhase_NoLand_ManaShort", "your mana pays for no spell", "cast spells"},
        {"PRE_PHYSDLG_ADV_PreCombatMainPhase_LandOnly", "you can play a land, but your mana pays for no spell",
         "cast spells"},
        {"vo_phys\\adv_precombatmain_landonly", "your mana pays for no spell", "cast spells"},
        {"PRE_PHYSDLG_BASIC_PreCombatMainPhase_NoSpell", "your mana pays for no spell", "cast spells"},
        {"PRE_PHYSDLG_BASIC_PreCombatMainPhase_NoSpell", "if a creature of yours can attack", ""},
        {"vo_phys\\basic_precombatmain_nospell", "your mana pays for no spell", "cast spells"},
        {"PRE_PHYSDLG_PostCombatMainPhase_LandOnly", "your mana pays for no spell", "cast spells"},
        {"PRE_PHYSDLG_PostCombatMainPhase_NothingToPlay", "no land to play, and your mana pays for no spell",
         "cast spells"},
        {"vo_phys\\prompt_postcombatmain_nothingtoplay", "your mana pays for no spell", "combat is over"},
        {"ONL_PRE_LAND", "play a land", "cast"},
        {"ONL_POST_LAND", "play a land", "cast"},
        // Respond is named only while it is lit, and it is lit for an ability as for an instant; without it the
        // combat prompts offer no instant.
        {"PHYSDLG_CreaturesDealCombatDamage", "respond to cast an instant or use an ability", ""},
        {"PHYSDLG_CreaturesDealCombatDamage_CPU", "respond to cast an instant or use an ability", ""},
        {"vo_phys\\CreaturesDealCombatDamage_CPU", "your opponent's creatures", ""},
        {"PHYSDLG_CreaturesDealCombatDamage_OK", "click ok", "respond"},
        {"PHYSDLG_CreaturesDealCombatDamage_CPU_OK", "click ok", "respond"},
        {"vo_phys\\CreaturesDealCombatDamage_OK", "click ok", "respond"},
        {"PHYSDLG_PlayerAttack_Pass_Prompt", "click pass", "instant"},
        {"PHYSDLG_PlayerBlock_Pass_Prompt", "click pass", "instant"},
        {"PHYSDLG_PlayerNoBlock_Pass_Prompt", "click pass", "instant"},
        {"vo_phys\\adv_Attack_PassPrompt", "click pass", "instant"},
        // The full online game's windows offer what is in reach: instants, an ability, or both.
        {"ONL_DECL_ATT_IA", "%0, or click ok", "cast instants"},
        {"ONL_DECL_BLOCK_IA", "%0, or click ok", "cast instants"},
        {"ONL_DECL_NOBLOCK_IA", "%0, or click ok", "cast instants"},
        {"ONL_EOT_IA_PROMPT", "%0, or click ok", "cast instants"},
        {"ONL_BEGIN_COMBAT_IA", "%0, or click ok", "cast instants"},
        {"ONL_OPP_DECL_ATT_IA", "%0, or click ok", "cast instants"},
        {"ONL_OPP_DECL_BLOCK_IA", "%0, or click ok", "cast instants"},
        {"ONL_OPP_DECL_NOBLOCK_IA", "%0, or click ok", "cast instants"},
        {"STACK_PLAYER_IA_PROMPT", "%0, or click ok", "cast an instant"},
        {"ONL_OFFER_Instants", "cast instants", "abilit"},
        {"ONL_OFFER_Abilities", "use an ability", "instant"},
        {"ONL_OFFER_InstantsAndAbilities", "cast an instant or use an ability", ""},
        // A sacrifice that finds no land to take says so, not that a target is missing.
        {"ONL_Refuse_NoLandToSacrifice", "one of your lands", "target"},
        {"PRE_PHYSDLG_ADV_PreCombat_Attack", "click attack", ""},
        {"PRE_PHYSDLG_ADV_PreCombat_NoAttacker", "click end turn", "attack to"},
        {"PRE_PHYSDLG_PreCombat_MustAttack", "must attack this turn, so click attack", "end turn"},
        {"vo_phys\\precombat_mustattack", "must attack this turn, so click attack", "end turn"},
        {"PHYS_ATTACK_Declare_MustAttack", "must attack has to be among them", "no attack"},
        {"vo_phys\\AttackDeclare_MustAttack", "must attack has to be among them", "no attack"},
        {"PHYS_ADV_MustAttack_1", "%0 must attack", ""},
        {"PHYS_ADV_MustAttack_N", "such as %0 must attack", ""},
        {"PHYS_ADV_MustAttack_1", "the done attacking button comes back", ""},
        {"PHYS_ADV_MustAttack_N", "the done attacking button comes back", ""},
        {"vo_phys\\adv_MustAttack", "the done attacking button comes back", ""},
        {"vo_phys\\adv_MustAttack_N", "the done attacking button comes back", ""},
        // The learner's attackers hit the opponent; the opponent's unblocked attackers hit the learner.
        {"PHYS_ATTACK_NoBlockers", "your opponent loses", "attacker takes"},
        {"vo_phys\\basic_attack_noblock", "your opponent loses", "attacker takes"},
        {"ONL_NoBlockInst2", "the attackers deal their damage to you", "to deal combat damage"},
        // The advanced result box has no button while the learner's dead lie on the table.
        {"PHYSDLG_COMBAT_BuryYourCreature", "drag your destroyed creature to your graveyard", ""},
        {"PHYSDLG_COMBAT_BuryYourCreatures", "drag your destroyed creatures to your graveyard", ""},
        // It names each other card of the learner's the box waits for, and where it goes.
        {"PHYSDLG_COMBAT_BuryYourEnchantment", "drag %0 to your graveyard", ""},
        {"PHYSDLG_COMBAT_BuryYourCard", "drag %0 to your graveyard", ""},
        // The opponent's aura is explained while it is being cast, before it is on a creature.
        {"PHYSDLG_CARDSPECIFIC_TOREDBER2", "the creature your opponent puts it on", "put toredber"},
        {"vo_phys\\adv_cardspecific_toredber_opp", "the creature your opponent puts it on", "put toredber"},
        {"PHYSDLG_CARDSPECIFIC_NESISMAR2", "is a creature enchantment", "put nesismar"},
        {"PHYSDLG_CARDSPECIFIC_LUMOTTON2", "the creature your opponent puts it on", "put lumotton"},
        // The opponent's card is explained while it is being cast, before the opponent has it.
        {"PHYSDLG_CARDSPECIFIC_RALEVTH2", "ralevth is an artifact creature", "your opponent has ralevth"},
        {"vo_phys\\adv_cardspecific_ralevth_opp", "ralevth is an artifact creature", "your opponent has ralevth"},
        // A spell refused for want of a target stays on the table.
        {"PRE_PHYSDLG_ERROR_NoTargets", "drag it back into your hand", ""},
        {"vo_phys\\ERROR_NoTargets", "drag it back into your hand", ""},
        {"PRE_PHYSDLG_ERROR_NoGoodNodumberTarget", "drag it back into your hand", ""},
        // A player is chosen by a click on that player's life track.
        {"PHYSDLG_TARGET_CREATUREORPLAYER", "click the player's life track", ""},
        {"vo_phys\\spelltarget_CreatureOrPlayer", "click the player's life track", ""},
        {"PHYSDLG_TARGET_PLAYER", "click that player's life track", ""},
        {"vo_phys\\spelltarget_Player", "click that player's life track", ""},
        {"PHYSDLG_ABILITYTARGET_CREATUREORPLAYER", "click the player's life track", ""},
        {"vo_phys\\adv_abilitytarget_CreatureOrPlayer", "click the player's life track", ""},
        {"PHYSDLG_ABILITYTARGET_PLAYER", "click that player's life track", ""},
        {"vo_phys\\adv_abilitytarget_Player", "click that player's life track", ""},
        // The cards' own target prompts too; in the basic lesson a hostile spell is refused at the learner.
        {"PHYSDLG_ESKINRIC_CHOOSETARGET", "click your opponent's life track", ""},
        {"PHYSDLG_VEKINDAL_CHOOSETARGET", "click your opponent's life track", ""},
        {"PHYSDLG_DRAUMBER_CHOOSETARGET", "or click your opponent's life track", ""},
        {"PHYSDLG_DOVANRIC_CHOOSETARGET", "or click a player's life track", "click your target"},
        {"PHYSDLG_DRAISNEL_CHOOSETARGET", "or click a player's life track", ""},
        {"vo_phys\\adv_abilitytarget_draisnel", "or click a player's life track", ""},
        // The tutor's box speaks of the opponent in every mulligan order.
        {"FMT_INTRO_MULLIGAN_CPU_NO", "your opponent", "my "},
        {"FMT_INTRO_MULLIGAN_CPU_YES", "your opponent", "my "},
        {"FMT_INTRO_MULLIGAN_CPU_ANOTHER_NO", "your opponent", "i keep"},
        {"FMT_INTRO_MULLIGAN_CPU_ANOTHER_YES", "your opponent", "i take"},
        {"vo_phys\\adv_mulligan1a", "your opponent", "my "},
        {"vo_phys\\adv_mulligan2a", "your opponent", "my "},
        // The advanced lesson may be the learner's first.
        {"FMT_PHYSONLY_SplashText_15", "two colors", "too"},
        {"vo_phys\\adv_splash2", "two colors", "too"},
        // One clip is played whether the ability is needed once or more often.
        {"vo_phys\\adv_tavengast_pumptosave", "ability", "once"},
        {"vo_phys\\adv_tavengast_pumptosave_resp", "ability", "once"},
        {"vo_phys\\adv_belunvin_pumptosave", "ability", "once"},
        {"vo_phys\\adv_belunvin_pumptosave_resp", "ability", "once"},
        // Advice 51 follows the learner's block; the field's window follows the CPU's block.
        {"ONL_DeclBlockInst1", "your blockers are set", "your opponent has blocked"},
        {"ONL_DeclBlockInst2", "your blockers are set", "your opponent has blocked"},
        {"data\\wavsonl\\DeclBlockInst1", "your blockers are set", "your opponent has blocked"},
        {"data\\wavsonl\\b250", "your blockers are set", "your opponent has blocked"},
        {"ONL_OPP_DECL_BLOCK_IA", "your opponent has blocked", "your blockers"},
        // The CPU's turn burns the learner's pool.
        {"PRE_PHYSDLG_PreCombatManaBurn_CPU", "you lose 1 life", "loses"},
        {"PRE_PHYSDLG_PostCombatManaBurn_CPU", "you lose 1 life", "loses"},
        {"PRE_PHYSDLG_EndOfTurnManaBurn_CPU", "you lose 1 life", "loses"},
        // Spells are cast, abilities used, lands played; a player is "it".
        {"ONL_CombatInstants1", "cast it", "play it"},
        {"PHYSDLG_ERROR_MistimeInstant_OppTurn", "cast that", "play that"},
        {"PHYSDLG_ERROR_MistimeCard_OppTurn", "cast", "played"},
        {"PHYSEXPL_TEXT_RESPOND", "", "one played"},
        {"PHYSDLG_ESKINRIC_CHOOSETARGET", "", "them"},
        {"ONL_CHOOSE_TARGET", "", "spell"},
        {"ONL_GL_Plays", "casts", "plays"},
        {"ONL_GL_PlaysAgainst", "casts", "plays"},
        {"ONL_GL_PlaysOn", "casts", "plays"},
        {"ONL_GL_PlaysOnOwned", "casts", "plays"},
        // Physical texts against the table.
        {"STR_Cleanup", "the turn is ending", "your turn"},
        {"PHYS_BASIC_SPELL_DAMAGE_DESTROY", "your opponent puts it", "drag it"},
        {"PHYS_BASIC_SPELL_DAMAGE_DESTROY_WOUNDED", "your opponent puts it", "drag it"},
        {"vo_phys\\basic_spell_damage_kill", "your opponent puts it", "drag it"},
        {"vo_phys\\basic_spell_damage_killwounded", "your opponent puts it", "drag it"},
        {"PHYSDLG_ERROR_MistimeSpell", "drag it back into your hand", ""},
        {"PRE_PHYS_NotEnoughUntappedLand", "drag it back into your hand", ""},
        {"PRE_PHYS_NotEnoughUntappedLand_Tapped", "drag it back into your hand", ""},
        {"vo_phys\\ERROR_MistimeSpell", "drag it back into your hand", ""},
        {"PHYSDLG_ERROR_MistimeLand", "drag it back into your hand", ""},
        {"PHYSDLG_ERROR_MistimeCreature_Combat", "drag it back into your hand", ""},
        {"PHYSDLG_ERROR_MistimeInstant_OppTurn", "drag it back into your hand", ""},
        {"PHYSDLG_ERROR_MistimeCard_OppTurn", "drag it back into your hand", ""},
        {"vo_phys\\ERROR_MistimeCard_OppTurn", "drag it back into your hand", ""},
        {"PRE_PHYSDLG_PostCombatMainPhase", "", "combat is over"},
        // Shown also once the turn's land is played.
        {"PRE_PHYSDLG_PostCombatMainPhase", "if you have not", "still play a land"},
        {"PHYS_PROMPT_ZOLAKSAR_SEARCH", "onto your lands", "onto the table"},
        {"FMT_INTRO_PartsOfTurn", "steps and phases", "this bar"},
        // The tour shows the hand before the cards are dealt.
        {"ONL_INTRO_Hand", "empty until the cards are dealt", "these are the cards"},
        // The bar's first two parts are steps, as the boxes call them.
        {"PHYS_BASIC_EXPLAIN_UNTAP", "untap step", ""},
        {"PHYS_BASIC_EXPLAIN_DRAW", "draw step", ""},
        {"PHYS_ADV_EXPLAIN_UNTAP", "untap step", ""},
        {"PHYS_ADV_EXPLAIN_DRAW", "draw step", ""},
        // Explanations of a topic are shown for the opponent's cards too: they tell no one what to do.
        {"Wenansk_Regen_E", "its player pays", "pay its cost"},
        {"Casissk_Regen_E", "its player pays", "pay its cost"},
        {"Torurrik_Regen_E", "its player pays", "pay its cost"},
        {"Draisnel_Artifact_E", "their player can use", "you can use"},
        {"Celilric_Sorc_E", "its player's own main phase", "you can cast"},
        // The learner drags the hand onto the library and clicks the library.
        {"FMT_INTRO_MULLIGAN_PLAYER_YES", "drag your hand onto your library", ""},
        {"vo_phys\\adv_mulligan4", "drag your hand onto your library", ""},
        // The last mulligan draws no new hand.
        {"FMT_INTRO_MULLIGAN_PLAYER_YES_FINAL", "drag your hand onto your library", "whatever you draw"},
        // The basic online lesson deals its hand again; the free game a new one.
        {"ONL_MulliganExpText_SameHand", "same hand", "new hand"},
        {"ONL_MulliganExpText2_SameHand", "same hand", "new hand"},
        {"data\\wavsonl\\b027_samehand", "same hand", "new one"},
        {"PHYSEXPL_TEXT_CREATUREENCHANTMENT", "put it on that creature", "next to"},
        // The message field's notes on a refused click: a summoning-sick creature still blocks, a card for the main
        // phase waits for the learner's own, and Fenansar's ability works in any step of its controller's turn.
        {"ONL_Refuse_SummoningSick", "can't attack or tap until your next turn", "block"},
        // Said in the opponent's turn as well, when the creature came in the learner's turn before.
        {"ONL_Refuse_SummoningSick", "", "this turn"},
        {"ONL_Refuse_MainPhaseOnly", "your own main phase", "play"},
        {"ONL_Refuse_LandMainPhaseOnly", "played only in your own main phase", "cast"},
        {"ONL_Refuse_OwnTurnOnly", "your own turn", "main phase"},
        {"ONL_Refuse_Paying", "click cancel", ""},
        // Notes on a click held back while the game moves on: at the turn's start it waits for the main phase; between
        // two steps it is taken once the next has begun.
        {"ONL_Refuse_TurnStarting", "once your main phase starts", "can't"},
        {"ONL_Refuse_StepChanging", "again in a moment", "can't"},
        {"ONL_Refuse_StepMovedOn", "back in your hand", "paid"},
        // Beside the basic game's advisor the field says only what to click, true whatever the hand holds.
        {"ONL_PRE_OK", "click ok", "cast"},
        {"ONL_POST_OK", "click ok", "cast"},
        {"ONL_DECL_ATT_OK", "click ok", "instant"},
        {"ONL_DECL_BLOCK_OK", "click ok", "instant"},
        {"ONL_DECL_NOBLOCK_OK", "click ok", "instant"},
        {"ONL_EOT_OK_PROMPT", "click ok", "instant"},
        {"ONL_BEGIN_COMBAT_OK", "click ok", "instant"},
        {"ONL_OPP_DECL_ATT_OK", "click ok", "instant"},
        {"ONL_OPP_DECL_BLOCK_OK", "click ok", "instant"},
        {"ONL_OPP_DECL_NOBLOCK_OK", "click ok", "instant"},
        {"STACK_PLAYER_OK_PROMPT", "click ok", "you may cast"},
        // The X prompt's OK ends the payment, with nothing paid too.
        {"ONL_PAY_X_COST", "then click ok", "then ok."},
        {"ONL_PAY_X_COST", "0 if none", ""},
        // A life below 0 ends the game as 0 does.
        {"ONL_INTRO_LifeTotal", "0 or below", ""},
        {"FMT_INTRO_DragLifeToken", "0 or below", "reaches 0"},
        {"vo_phys\\basic_intro07a", "0 or below", "reaches 0"},
        {"ONL_CPUWonGame", "0 or below", ""},
        {"ONL_PlayerWonGame", "0 or below", ""},
        // Lands and artifacts have no color.
        {"FMT_SplashText_6", "have no color", "every card"},
        {"data\\wavsonl\\b003", "have no color", "every card"},
        // The bar lists steps and phases, as the physical intro says; spells are cast; one card is one "it".
        {"ONL_INTRO_TurnSequence", "the steps and phases of the turn", "current phase"},
        {"ONL_EndPrecombatMain2", "cast a spell or play a land", "play a card"},
        {"PRE_PHYSDLG_BASIC_CASTSPELL_CD_KAVORVIN", "it can block", "they"},
        {"PRE_PHYSDLG_BASIC_CASTSPELL_CD_MAVOLNEL", "your mavolnel card is on the table. it can block", "they"},
        {"ONL_Vanilla_Resolved_Plural", "your %0 card arrived", "they"},
        {"ONL_Rosotsk_Resolved2", "its ability has worked", "their"},
        {"ONL_Rosotsk_Cast", "your rosotsk card has an ability that works when it comes", "they"},
        {"data\\wavsonl\\b730", "your rosotsk card has an ability that works when it comes", "they"},
        {"Javinrik_Tougher_E", "it survives many fights", "they"},
        {"FMT_PHYSEXPL_TEXT_CARD_MAVOLNEL", "is one card", "they"},
        {"FMT_PHYSEXPL_TEXT_CARD_KAVORVIN", "is one card", "they"},
        // A spell is cast and an ability used; a second Celisber is another.
        {"ONL_Refuse_Paying_Cast", "before you cast %0", "use"},
        {"ONL_Refuse_Paying", "before you use %0", "cast"},
        {"PHYSDLG_CARDSPECIFIC_CELISBERPROMPT_ANOTHER", "afford another celisber", ""},
        // The main phase's box without a creature on the table speaks of none.
        {"PRE_PHYSDLG_ADV_PreCombat_NoCreature", "you have no creature", "none of your creatures"},
        {"vo_phys\\adv_precombat_nocreature", "you have no creature", "none of your creatures"},
        // Every unblocked attacker hits: the opponent loses their total power.
        {"PHYS_ATTACK_NoBlockers", "the total power of your attackers", "each attacker's power"},
        {"vo_phys\\basic_attack_noblock", "the total power of your attackers", "each attacker's power"},
        {"INTRO_DragLibrary", "drop it back onto its pile", "its place"},
        {"vo_phys\\basic_intro06", "drop it back onto its pile", "its place"},
        {"FMT_PHYSDLG_CARDSPECIFIC_CELISBER", "its owner can tap it", "when you need"},
        {"vo_phys\\adv_cardspecific_celisber", "its owner can tap it", "when you need"},
    };
    for (const Row& row : rows) {
        std::string words;
        if (std::string_view(row.name).find('\\') != std::string_view::npos) {
            const auto clip = FindClip(spoken, row.name);
            ASSERT_NE(clip, spoken.end()) << row.name;
            words = clip->second;
        } else {
            const auto text = compiled.find(plat::FromUtf8(row.name));
            ASSERT_NE(text, compiled.end()) << row.name;
            words = Lower(datac::SpokenWords(text->second, std::string_view(row.name).starts_with("FMT_")));
        }
        if (*row.says != 0) {
            EXPECT_NE(words.find(row.says), std::string::npos) << row.name << " does not say '" << row.says << "'";
        }
        if (*row.saysNot != 0) {
            EXPECT_EQ(words.find(row.saysNot), std::string::npos) << row.name << " says '" << row.saysNot << "'";
        }
    }
}

// The kinds of box and prompt the lessons show, with the buttons on screen with each and the texts each shows: a
// text may tell the learner to click only a button its kind shows, and only a button some box has. Every text of
// the data set that names a button is shown by a kind of the table.
TEST_F(DataSetTest, TextsNameOnlyTheButtonsTheirBoxShows)
{
    const std::vector<test::BoxKind>& kinds = test::BoxKinds();
    const std::set<std::u16string>& labels = test::ButtonLabels();
    const auto wordsOf = [](const std::u16string& key) -> std::optional<std::u16string> {
        if (key.starts_with(u"FMT_")) {
            const FormattedText* const record = GetFormattedText(key);
            return record != nullptr ? std::optional(test::FormattedWords(record)) : std::nullopt;
        }
        const char16_t* const text = GetString(key);
        return text != nullptr ? std::optional(std::u16string(text)) : std::nullopt;
    };
    std::vector<std::string> faults;
    std::set<std::u16string> shown;
    for (const test::BoxKind& kind : kinds) {
        std::set<std::u16string> offered;
        for (const char16_t* const key : kind.buttons) {
            const char16_t* const label = GetString(key);
            ASSERT_NE(label, nullptr) << plat::ToUtf8(key);
            offered.insert(label);
        }
        for (const char16_t* const key : kind.texts) {
            shown.insert(key);
            const std::optional<std::u16string> words = wordsOf(key);
            if (!words) {
                faults.push_back(plat::ToUtf8(key) + ": not in the string table");
                continue;
            }
            for (const std::u16string& name : test::NamedButtonsIn(*words, labels))
                if (!offered.contains(name))
                    faults.push_back(plat::ToUtf8(key) + " names '" + plat::ToUtf8(name) + "', which " + kind.kind +
                                     " does not show");
        }
    }
    std::size_t naming = 0;
    for (const auto& [key, text] : CompiledTexts()) {
        const std::optional<std::u16string> words = wordsOf(key);
        if (!words)
            continue;
        for (const std::u16string& name : test::UnknownButtonsIn(*words, labels))
            faults.push_back(plat::ToUtf8(key) + " names '" + plat::ToUtf8(name) + "', and no button is called so");
        if (test::NamedButtonsIn(*words, labels).empty())
            continue;
        ++naming;
        if (!shown.contains(key))
            faults.push_back(plat::ToUtf8(key) + " names a button, and no kind of box in the table shows it");
    }
    EXPECT_GT(naming, 90u);
    EXPECT_TRUE(faults.empty()) << Names(faults);
}

// A text that takes a sentence's end as its argument reads as one sentence with each end it takes: the advice
// texts of the main phase take "..., or click OK to move on." and "..., then click OK to end your turn.".
TEST_F(DataSetTest, TextsReadAsSentencesWithEachEndTheyTake)
{
    const std::map<std::u16string, std::u16string> compiled = CompiledTexts();
    for (const char16_t* key : {u"ONL_Generic_PlaySpells", u"ONL_Generic_SpellPass", u"ONL_Generic_PlayInstants"}) {
        for (const char16_t* end : {u"ONL_MOVEALONG_SUFX", u"ONL_ENDTURN_SUFX"}) {
            ASSERT_TRUE(compiled.contains(key) && compiled.contains(end));
            const std::u16string text = compiled.at(key);
            const std::size_t at = text.find(u"%0");
            ASSERT_NE(at, std::u16string::npos) << plat::ToUtf8(key);
            // The clause the end is joined to is the text's last sentence, and it must be one that can go on
            // with "or" or "then": an order or a statement with its verb, not a bare "Nothing ... now".
            std::u16string clause = text.substr(0, at);
            const std::size_t stop = clause.find_last_of(u".!?:");
            if (stop != std::u16string::npos)
                clause = clause.substr(stop + 1);
            const std::string words = Lower(plat::ToUtf8(clause));
            EXPECT_EQ(words.find("nothing"), std::string::npos)
                << plat::ToUtf8(key) << " + " << plat::ToUtf8(end) << " reads '" << plat::ToUtf8(text.substr(0, at))
                << plat::ToUtf8(compiled.at(end)) << "'";
        }
    }
    // A blank ends a symbol run and is dropped with it, so a word after the run keeps its blank only when the
    // blank stands after the marker that ends the run: "pay #1W~ for", not "pay #1W ~for" ("pay 1Wfor").
    std::vector<std::string> glued;
    for (const auto& [key, text] : compiled) {
        for (std::size_t run = text.find(u'#'); run != std::u16string::npos; run = text.find(u'#', run + 1)) {
            const std::size_t end = text.find_first_of(u"~*^|\\", run + 1);
            if (end == std::u16string::npos || end + 1 >= text.size() || text[end - 1] != u' ')
                continue;
            const char16_t next = text[end + 1];
            if (next == u'%' || (next < 128 && std::isalnum(static_cast<unsigned char>(next))))
                glued.push_back(plat::ToUtf8(key) + ": " + plat::ToUtf8(text.substr(run, end + 8 - run)));
        }
    }
    EXPECT_TRUE(glued.empty()) << Names(glued);
}

// The program's own sources name keys and clips as literals: each key is in the key list the compiler checks
// texts against (or begins keys that the caller completes), each clip in the list the data test finds on disc.
TEST_F(DataSetTest, EveryKeyAndClipTheSourcesNameIsListed)
{
    std::vector<std::string> listedKeys;
    for (const datac::ListedKey& wanted : KeyList())
        listedKeys.push_back(wanted.key);
    const auto listed = [&](const std::string& key) {
        return std::any_of(listedKeys.begin(), listedKeys.end(), [&](const std::string& k) {
            return k == key || k == "FMT_" + key || (key.starts_with("FMT_") && k == key.substr(4)) ||
                   k.starts_with(key + "_");
        });
    };
    std::vector<std::string> listedClips;
    std::istringstream list(ReadUtf8(SOURCE_DATA + "/lists/voice-clips.txt"));
    for (std::string line; std::getline(list, line);) {
        if (!line.empty() && line[0] != '#')
            listedClips.push_back(Lower(line));
    }
    const std::regex keyLiteral(R"re(u"((?:PHYS|PHYSDLG|PHYSEXPL|PRE|FMT|ONL|STR|INTRO)_\w*[A-Za-z0-9])")re");
    const std::regex clipLiteral(R"re(u"((?:vo_phys|data\\\\wavsonl)[^"]*\.wav)")re");
    std::vector<std::string> faults;
    std::size_t keysSeen = 0;
    std::size_t clipsSeen = 0;
    for (const char* folder : {"app", "cards", "engine", "gamestate", "gui", "lessons", "rules", "screens"}) {
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(std::string(TESSEL_SOURCE_DIR) + "/" + folder)) {
            if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h")
                continue;
            const std::string text = ReadUtf8(entry.path().string());
            const std::string where = std::filesystem::relative(entry.path(), TESSEL_SOURCE_DIR).string();
            for (auto m = std::sregex_iterator(text.begin(), text.end(), keyLiteral); m != std::sregex_iterator(); ++m) {
                ++keysSeen;
                if (!listed((*m)[1].str()))
                    faults.push_back(where + ": key " + (*m)[1].str() + " is in no list");
            }
            for (auto m = std::sregex_iterator(text.begin(), text.end(), clipLiteral); m != std::sregex_iterator();
                 ++m) {
                ++clipsSeen;
                std::string clip = (*m)[1].str();
                for (std::size_t at = clip.find("\\\\"); at != std::string::npos; at = clip.find("\\\\", at + 1))
                    clip.erase(at, 1);
                if (std::find(listedClips.begin(), listedClips.end(), Lower(clip)) == listedClips.end())
                    faults.push_back(where + ": clip " + clip + " is in no list");
            }
        }
    }
    EXPECT_GT(keysSeen, 500u);
    EXPECT_GT(clipsSeen, 300u);
    EXPECT_TRUE(faults.empty()) << Names(faults);
}

// Names the program composes at run time, each from the code's own composer: the online advice's clip stems (named
// at the call or taken from its tables), the life token's texts and clips for every change it shows, the opening
// hand's colour clips and the cards' ability explanations.
TEST_F(DataSetTest, EveryNameTheProgramComposesIsThere)
{
    std::vector<std::string> listedClips;
    std::istringstream list(ReadUtf8(SOURCE_DATA + "/lists/voice-clips.txt"));
    for (std::string line; std::getline(list, line);) {
        if (!line.empty() && line[0] != '#')
            listedClips.push_back(Lower(line));
    }
    const auto clipListed = [&](std::u16string_view path) {
        return std::find(listedClips.begin(), listedClips.end(), Lower(plat::ToUtf8(path))) != listedClips.end();
    };
    std::vector<std::string> faults;
    std::vector<std::u16string> stems;
    const std::regex call(R"re(OnlineClip\(([^)]*)\))re");
    const std::regex literal(R"re(u"([^"]*)")re");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(TESSEL_SOURCE_DIR) + "/lessons")) {
        const std::string text = ReadUtf8(entry.path().string());
        for (auto c = std::sregex_iterator(text.begin(), text.end(), call); c != std::sregex_iterator(); ++c) {
            const std::string arguments = (*c)[1].str();
            for (auto l = std::sregex_iterator(arguments.begin(), arguments.end(), literal);
                 l != std::sregex_iterator(); ++l)
                stems.push_back(plat::FromUtf8((*l)[1].str()));
        }
    }
    const std::size_t namedAtCalls = stems.size();
    for (const std::u16string_view stem : TableClipStems())
        stems.emplace_back(stem);
    for (const std::u16string& stem : stems)
        if (!clipListed(OnlineClip(stem)))
            faults.push_back("online clip " + plat::ToUtf8(OnlineClip(stem)) + " is in no list");
    EXPECT_GT(namedAtCalls, 30u);
    EXPECT_GT(stems.size(), namedAtCalls + 10);

    std::set<std::u16string> lifeKeys;
    for (const int reason : {0, 1})
        for (const bool gained : {false, true})
            for (const bool noChange : {false, true})
                for (const bool above20 : {false, true}) {
                    const std::u16string key = LifeChangeKey(reason, gained, noChange, above20);
                    lifeKeys.insert(key);
                    if (GetString(key) == nullptr)
                        faults.push_back("life text " + plat::ToUtf8(key) + " is not in the string table");
                    if (!clipListed(LifeChangeVoice(reason, gained, above20)))
                        faults.push_back("life clip " + plat::ToUtf8(LifeChangeVoice(reason, gained, above20)) +
                                         " is in no list");
                }
    EXPECT_EQ(lifeKeys.size(), 12u);

    // The opening hand's clips name each deck colour of either side: the clip's first clause, up to its colon or
    // full stop, is said by the box beside it whatever the other side's colour.
    const std::map<std::string, std::string> spoken = SpokenClips(CompiledTexts());
    std::set<std::u16string> handClips;
    for (const int player : {PLAYER_HUMAN, PLAYER_CPU})
        for (int colour = 0; colour < 5; ++colour) {
            const std::u16string clip = OpeningHandClip(player, colour);
            handClips.insert(clip);
            const auto words = FindClip(spoken, plat::ToUtf8(clip.substr(0, clip.rfind(u".wav"))));
            if (!clipListed(clip) || words == spoken.end()) {
                faults.push_back("opening hand clip " + plat::ToUtf8(clip) + " is in no list");
                continue;
            }
            const std::string clause = words->second.substr(0, words->second.find_first_of(":."));
            for (int other = 0; other < 5; ++other) {
                const std::u16string box =
                    player == PLAYER_HUMAN ? OpeningHandText(colour, other) : OpeningHandText(other, colour);
                if (Lower(plat::ToUtf8(box)).find(clause) == std::string::npos) {
                    faults.push_back("opening hand clip " + plat::ToUtf8(clip) + " says '" + clause +
                                     "', and its box does not: '" + plat::ToUtf8(box) + "'");
                    break;
                }
            }
        }
    EXPECT_EQ(handClips.size(), 10u);

    // Each card's ability explanations, plain or formatted: a topic's name misspelt drops them all unseen.
    const std::vector<std::u16string> explanations = AbilityExplanationKeys();
    for (const std::u16string& key : explanations)
        if (GetString(key) == nullptr && GetFormattedText(u"FMT_" + key) == nullptr)
            faults.push_back("ability explanation " + plat::ToUtf8(key) + " is not in the string table");
    EXPECT_GT(explanations.size(), 100u);
    EXPECT_TRUE(faults.empty()) << Names(faults);
}

// A clip cut short by the speech engine or the trim lasts far less than its words take to say.
TEST_F(DataSetTest, EveryClipLastsAsLongAsItsWords)
{
    std::vector<std::string> faults;
    for (const auto& [clip, words] : SpokenClips(CompiledTexts())) {
        std::ifstream in(datac::ClipOutputPath(GAME, "data_en", clip), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::size_t count = 0;
        std::istringstream split(words);
        for (std::string word; split >> word;)
            count += std::any_of(word.begin(), word.end(), [](unsigned char ch) { return std::isalnum(ch); }) ? 1 : 0;
        if (count == 0)
            continue; // a pause, such as "."
        const double seconds = bytes.size() > datac::WAVE_HEADER_BYTES
                                   ? static_cast<double>(bytes.size() - datac::WAVE_HEADER_BYTES) /
                                         datac::VOICE_SAMPLE_RATE
                                   : 0.0;
        if (seconds < count * MIN_SECONDS_PER_WORD || seconds > count * MAX_SECONDS_PER_WORD + 1.0)
            faults.push_back(clip + ": " + std::to_string(count) + " words in " + std::to_string(seconds) + " s");
    }
    EXPECT_TRUE(faults.empty()) << Names(faults);
}

TEST_F(DataSetTest, EveryEffectSlotLoadsFromACanonicalWave)
{
    // The sound module's own table decides which slots exist: load them as start-up does.
    ASSERT_TRUE(InitSound());
    SetSoundOn(true);
    int loaded = 0;
    for (int slot = 0; slot < EFFECT_SLOT_COUNT; ++slot)
        loaded += IsEffectLoaded(slot) ? 1 : 0;
    SetSoundOn(true);
    ShutdownSound();
    SetSoundOn(false);
    plat::headless::ResetAudio();
    EXPECT_EQ(loaded, 48);

    std::vector<std::string> faults;
    std::size_t files = 0;
    for (const auto& item : std::filesystem::directory_iterator(GAME + "/data/sfx")) {
        std::ifstream in(item.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ++files;
        CanonicalHeader header{};
        if (!ReadCanonicalHeader(bytes, header) || header.channels != 1 || header.dataSize == 0 ||
            header.blockAlign != header.bits / 8 || header.byteRate != header.rate * header.blockAlign)
            faults.push_back(item.path().filename().string() + ": not a canonical mono PCM wave");
    }
    // 48 effects, the 4 streams that are no effect (cancel and discard are both) and the start-up voice.
    EXPECT_EQ(files, 53u);
    EXPECT_TRUE(faults.empty()) << Names(faults);
}

} // namespace
