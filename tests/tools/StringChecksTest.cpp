/*
 * Runs the string-table, voice-clip and sound tools of the datac namespace on small in-memory
 * sources or temporary files and checks what they return, produce and report. Most tests pass a
 * Diagnostics object and then look for expected message fragments through HasMessage, so a message
 * only has to contain the quoted text. Two tests also load the tool's own key list with
 * ShippedKeyList, once to confirm that hand-written cases give the same arguments as the real
 * table, and once to run every real key against generated texts. No state is shared between tests.
 */
#include "tools/SoundEffectCompiler.h"
#include "tools/StringKeyList.h"
#include "tools/StringTableCompiler.h"
#include "tools/VoiceClipCompiler.h"
#include "tools/WaveData.h"

#include "platform/Platform.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

// Matches by substring, so a test can quote only the start of a message (for example up to
// "needs"); with no messages at all it returns false.
bool HasMessage(const datac::Diagnostics& diagnostics, std::string_view fragment)
{
    for (const std::string& message : diagnostics.Messages()) {
        if (message.find(fragment) != std::string::npos)
            return true;
    }
    return false;
}

TEST(StringChecksTest, KeyDefinedInTwoSourcesIsAnError)
{
    datac::Diagnostics diagnostics;
    std::vector<std::uint8_t> out;
    std::vector<datac::StringEntry> entries;
    EXPECT_FALSE(datac::CompileStringSources({{"a.en.txt", "STR_A\nx\nzzzz\n"}, {"b.en.txt", "\nSTR_A\ny\nzzzz\n"}},
                                             out, entries, diagnostics));
    EXPECT_TRUE(HasMessage(diagnostics, "b.en.txt:2: duplicate key 'STR_A' (first at a.en.txt:1)"));
    EXPECT_TRUE(out.empty());
}

TEST(StringChecksTest, TextsAreCheckedAgainstWhatTheirCallersFill)
{
    // Each list line is a key followed by its marks: a bare %N must be shown, %N? may be shown, %d
    // stands for one printf conversion, and fmtlang, altfmt and max=5 are the other marks these
    // entries test.
    const std::string list = "STR_Life %0 %1?\nSTR_Count %d\nPAY_T fmtlang %0\nSTR_Ability altfmt\nSTR_Phase max=5\n";
    std::vector<datac::ListedKey> wantedKeys;
    datac::Diagnostics diagnostics;
    ASSERT_TRUE(datac::ParseKeyList("keys.txt", list, wantedKeys, diagnostics));
    // Every entry is set to trip exactly one check except STR_Life, which trips two, and
    // FMT_STR_Ability, which stands for the listed STR_Ability and so must raise nothing.
    const std::vector<datac::StringEntry> entries = {
        {"STR_Life", u"STR_Life", u"You have %1 life, not %2.", "s.txt", 1},
        {"STR_Count", u"STR_Count", u"%d cards, 100%", "s.txt", 4},
        {"PAY_T", u"PAY_T", u"Pay #%0: now", "s.txt", 7},
        {"FMT_STR_Ability", u"FMT_STR_Ability", u"Fine", "s.txt", 10},
        {"STR_Phase", u"STR_Phase", u"Too long", "s.txt", 13},
        {"STR_Unknown", u"STR_Unknown", u"x", "s.txt", 16},
    };
    std::vector<std::string> missing;
    // The last argument collects listed keys that no entry provides; it stays empty here because
    // STR_Ability is matched through FMT_STR_Ability.
    datac::CheckEntries(wantedKeys, entries, diagnostics, &missing);
    EXPECT_TRUE(HasMessage(diagnostics, "s.txt:1: text of 'STR_Life' shows %2, which no caller fills"));
    EXPECT_TRUE(HasMessage(diagnostics, "s.txt:1: text of 'STR_Life' leaves out %0, which it must show"));
    EXPECT_TRUE(HasMessage(diagnostics, "s.txt:4: text of 'STR_Count' may hold one '%d' and no other '%'"));
    EXPECT_TRUE(HasMessage(diagnostics, "s.txt:7: text of 'PAY_T' symbol run holds ':'"));
    EXPECT_TRUE(HasMessage(diagnostics, "s.txt:13: text of 'STR_Phase' is 8 characters long"));
    EXPECT_TRUE(HasMessage(diagnostics, "s.txt:16: no caller looks up 'STR_Unknown'"));
    EXPECT_FALSE(HasMessage(diagnostics, "STR_Ability"));
    // Two faults for STR_Life plus one each for STR_Count, PAY_T, STR_Phase and STR_Unknown come
    // to six, so any extra message means a check fired where it should not.
    EXPECT_EQ(diagnostics.Messages().size(), 6u);
    EXPECT_TRUE(missing.empty());
}

TEST(StringChecksTest, SpokenWordsDropMarkers)
{
    // The first call strips '*', '~' and '|', and reads "#2G" as "two green"; the second turns the
    // "\r\n" line break into one space.
    EXPECT_EQ(datac::SpokenWords(u"*Tap* ~it for #2G ~now.| Go!", true), "Tap it for two green now. Go!");
    EXPECT_EQ(datac::SpokenWords(u"Line one\r\nline two.", false), "Line one line two.");
    // Text that neither ends in closing punctuation nor starts a new sentence after one counts as
    // a fragment, as in the first two cases; "Go!" and a phrase ending in '.' are complete.
    EXPECT_TRUE(datac::IsFragment("Cast Praunrik on"));
    EXPECT_TRUE(datac::IsFragment(". That means you need"));
    EXPECT_FALSE(datac::IsFragment("to make it stronger."));
    EXPECT_FALSE(datac::IsFragment("Go!"));
}

// Keys with the arguments their callers pass (a name, a count that can be 1, a number), as the key list must
// give them, and texts that break or keep them.
TEST(StringChecksTest, TextsShowOnlyWhatTheirCallersPassAndCountsReadRight)
{
    // Fault holds a fragment that must appear among the joined faults, or is empty when the text
    // must pass with no faults.
    struct Case {
        const char* key;
        const char* marks;
        const char16_t* text;
        const char* fault; // empty: the text is accepted
    };
    const Case cases[] = {
        {"PHYS_BASIC_MustAttack_1", "%0", u"%0 must attack every turn if it can.", ""},
        {"PHYS_BASIC_MustAttack_1", "%0", u"Tavevsar must attack every turn.", "leaves out %0, which it must show"},
        // The life token's box names the cell to move the token to; the box that keeps it in place need not.
        {"PHYS_TakingDamage", "%0 %1 %2 %3 %4 %5", u"You take %0 %5, from %1 to %2. Move your life token.",
         "leaves out %3"},
        {"PHYS_TakingDamage_NoChange", "%0 %1 %2 %3? %4? %5", u"You take %0 %5, from %1 to %2. It stays.", ""},
        {"PHYS_ATTACK_Declare", "", u"Click %0 to attack.", "shows %0, which no caller fills"},
        {"PHYS_TappedWrongLand_N", "fmtlang %1n %0? %2? %3? %4? %5? %6?", u"Tap exactly %1 lands to pay #%1 ~.",
         "reads '1 lands' when its count %1 is 1"},
        {"PHYS_TappedWrongLand_N", "fmtlang %1n %0? %2? %3? %4? %5? %6?",
         u"Tap exactly %1 of your lands to pay #%1 ~.", ""},
        {"ONL_GL_OppPaysManaSink", "%0n %1", u"Opponent taps %0 lands to counter %1.", "reads '1 lands'"},
        {"ONL_GL_OppPaysManaSink", "%0n %1", u"Opponent pays %0 mana against %1.", ""},
        {"PHYS_PROMPT_SPELL_DRAW_N", "%1 %0", u"%0 lets you draw %1 cards.", ""},
        {"PRE_PHYSDLG_BASIC_PLAYERATTACK_1ON1_DIE", "%0 %1 %2? %3 %4? %5? %6? %7",
         u"%1 dealt %3 %7 to %0. %1 survives.", ""},
        {"PRE_PHYSDLG_BASIC_PLAYERATTACK_1ON1_DIE", "%0 %1 %2? %3 %4? %5? %6? %7", u"%0 %1 %3 %7 lost %8 life.",
         "shows %8, which no caller fills"},
    };
    datac::Diagnostics diagnostics;
    std::vector<datac::ListedKey> shipped;
    // The shipped list is read once, outside the loop, so that each case can be compared with the
    // entry the tool actually uses for that key.
    ASSERT_TRUE(datac::ShippedKeyList(shipped, diagnostics));
    for (const Case& c : cases) {
        std::vector<datac::ListedKey> wantedKeys;
        // Each case's marks are parsed as a one-line list, so the key's only entry is front().
        ASSERT_TRUE(
            datac::ParseKeyList("keys.txt", std::string(c.key) + " " + c.marks + "\n", wantedKeys, diagnostics));
        const datac::ListedKey& wanted = wantedKeys.front();
        std::vector<std::string> faults;
        datac::CheckText(wanted, false, c.text, faults);
        std::string all;
        for (const std::string& fault : faults)
            all += fault + "; ";
        // An empty fault string means the text must pass. Otherwise only the named fragment has to
        // appear, so other faults may be reported alongside it.
        if (*c.fault == 0) {
            EXPECT_TRUE(faults.empty()) << c.key << ": " << all;
        } else {
            EXPECT_NE(all.find(c.fault), std::string::npos) << c.key << ": " << all;
        }
        // The shipped list passes the same arguments for the key.
        const auto listed = std::find_if(shipped.begin(), shipped.end(),
                                         [&](const datac::ListedKey& s) { return s.key == c.key; });
        // The required, optional and count bits parsed from each case must match the shipped
        // entry, which keeps these hand-written cases in step with the real table.
        ASSERT_NE(listed, shipped.end()) << c.key;
        EXPECT_EQ(listed->required, wanted.required) << c.key;
        EXPECT_EQ(listed->optional, wanted.optional) << c.key;
        EXPECT_EQ(listed->counts, wanted.counts) << c.key;
    }
}

// Over every key of the tool's table: a text that shows the placeholders it must show may also show each other one
// its caller fills, is refused when it leaves one of the first out, and for one its caller does not fill; a printf
// key's text holds its one conversion or none, and is refused for any other.
TEST(StringChecksTest, EveryKeyRefusesWhatItsCallerDoesNotPass)
{
    std::vector<datac::ListedKey> table;
    datac::Diagnostics diagnostics;
    ASSERT_TRUE(datac::ShippedKeyList(table, diagnostics)) << diagnostics.Messages().front();
    // More than 800 keys shows the real table was read and not some small or empty list.
    ASSERT_GT(table.size(), 800u);
    // Joins every fault into one "; "-separated string, so the empty string means the text was
    // accepted.
    const auto faultsOf = [](const datac::ListedKey& wanted, const std::u16string& text) {
        std::vector<std::string> faults;
        datac::CheckText(wanted, false, text, faults);
        std::string all;
        for (const std::string& fault : faults)
            all += fault + "; ";
        return all;
    };
    int printfKeys = 0;
    int passingKeys = 0;
    int requiredKeys = 0;
    for (const datac::ListedKey& wanted : table) {
        const char* const key = wanted.key.c_str();
        // A printf key takes plain text or text with only its own conversion. Another conversion
        // letter, an extra %0 or a stray '%' (as in "100%") must each produce a fault.
        if (wanted.printfConversion != 0) {
            EXPECT_EQ(faultsOf(wanted, u"Plain words."), "") << key << ": leaving its argument out";
            ++printfKeys;
            const char16_t own = static_cast<char16_t>(wanted.printfConversion);
            // Picks a conversion letter that differs from the key's own: 's' for a %d key and 'd'
            // for any other.
            const char16_t other = own == u'd' ? u's' : u'd';
            EXPECT_EQ(faultsOf(wanted, std::u16string(u"Now %") + own + u" more."), "") << key;
            EXPECT_NE(faultsOf(wanted, std::u16string(u"Now %") + other + u" more."), "") << key;
            EXPECT_NE(faultsOf(wanted, std::u16string(u"Now %") + own + u" of %0."), "") << key;
            EXPECT_NE(faultsOf(wanted, std::u16string(u"Now %") + own + u", 100%."), "") << key;
            continue;
        }
        // Passed is the union of the required and optional bit masks: bit n set means the caller
        // fills %n.
        const unsigned passed = wanted.required | wanted.optional;
        passingKeys += passed != 0 ? 1 : 0;
        const auto placeholder = [](int n) { return u"%" + std::u16string(1, static_cast<char16_t>(u'0' + n)) + u" "; };
        std::u16string must;
        // Builds the smallest acceptable text. For required bits 0b101 it is "%0 %2 " and then
        // "go.", which must pass even though every optional placeholder is left out.
        for (int n = 0; n < datac::MAX_PLACEHOLDERS; ++n)
            must += (wanted.required & (1u << n)) != 0 ? placeholder(n) : u"";
        EXPECT_EQ(faultsOf(wanted, must + u"go."), "") << key << ": leaving every optional argument out";
        requiredKeys += wanted.required != 0 ? 1 : 0;
        // Adds each placeholder in turn to the minimal text. A placeholder the caller passes must
        // be accepted, and any other must be refused as unfilled.
        for (int n = 0; n < datac::MAX_PLACEHOLDERS; ++n) {
            const std::u16string text = must + placeholder(n) + u"go.";
            if ((passed & (1u << n)) != 0)
                EXPECT_EQ(faultsOf(wanted, text), "") << key << " %" << n;
            else
                EXPECT_NE(faultsOf(wanted, text).find("which no caller fills"), std::string::npos) << key << " %" << n;
            // Each required placeholder must be reported by number when the text shows none of
            // them.
            if ((wanted.required & (1u << n)) != 0)
                EXPECT_NE(faultsOf(wanted, u"Plain words.").find("leaves out %" + std::to_string(n)),
                          std::string::npos)
                    << key << " %" << n;
        }
    }
    // The printf texts of the too-many-cards box and the ability payment are in the table as such.
    EXPECT_EQ(printfKeys, 3);
    // These lower bounds make sure that the placeholder branch above actually ran on a large share
    // of the table.
    EXPECT_GT(passingKeys, 200);
    EXPECT_GT(requiredKeys, 150);
}

// A recording cannot say what fills a placeholder, and a text cut down to its other sentences loses its point
// ("Use its ability once to save it."): such a clip must give its own words.
TEST(StringChecksTest, ClipsWhoseWordsHoldAPlaceholderAreRefused)
{
    const test::TempDir dir;
    dir.Write("clips.txt", "vo_phys\\save PROMPT\ndata\\wavsonl\\x \"Cast %0 now.\"\n"
                           "vo_phys\\y \"Save it.\" with PROMPT beside PROMTP\n");
    const std::vector<datac::StringEntry> strings = {
        {"PROMPT", u"PROMPT", u"Belunvin is about to be destroyed by %0 damage. Use its ability once to save it.",
         "s.txt", 1},
    };
    datac::Diagnostics diagnostics;
    // The compile must fail because of the three refused clips; the game and cache directories are
    // still passed in, so the output check below is meaningful.
    EXPECT_FALSE(datac::CompileVoiceClips({dir.File("clips.txt")}, strings, dir.File("game"), "data_en",
                                          dir.File("cache"), diagnostics));
    EXPECT_TRUE(HasMessage(diagnostics, "clips.txt:1: clip 'vo_phys\\save': its words hold a placeholder"));
    EXPECT_TRUE(HasMessage(diagnostics, "clips.txt:2: clip 'data\\wavsonl\\x': its words hold a placeholder"));
    // The box a clip is heard with is a text of the table.
    EXPECT_TRUE(HasMessage(diagnostics, "clips.txt:3: clip 'vo_phys\\y' is heard with the box 'PROMTP', which no text"));
    // A refused clip writes no wave file, even though its output path would be valid.
    EXPECT_FALSE(plat::IsReadable(plat::FromUtf8(dir.File("game/data_en/vo_phys/save.wav"))));
}

TEST(StringChecksTest, TrailingSilenceIsCutToWhatIsAsked)
{
    // 100 samples at 0.5 followed by 1000 at zero, so the sound ends in 1000 silent samples.
    datac::MonoSound sound{datac::VOICE_SAMPLE_RATE, std::vector<float>(100, 0.5f)};
    sound.samples.resize(1100, 0.0f);
    const std::vector<std::uint8_t> wave = datac::CanonicalWave(sound, 8);
    // At 8 bits each sample is one byte. Keeping the 100 loud samples plus 50 silent ones gives
    // 150 data bytes after the header.
    const std::vector<std::uint8_t> trimmed = datac::TrimTrailingSilence(wave, 50, 1);
    ASSERT_EQ(trimmed.size(), datac::WAVE_HEADER_BYTES + 150);
    datac::MonoSound read;
    std::string reason;
    ASSERT_TRUE(datac::ReadPcmWave(trimmed, read, reason)) << reason;
    EXPECT_EQ(read.samples.size(), 150u);
    // Bytes 4 and 5 hold the low half of the little-endian RIFF size, which must be updated to 36
    // plus the 150 data bytes, here 186.
    EXPECT_EQ(trimmed[4] | (trimmed[5] << 8), 36 + 150);
    // Less silence than asked for stays, and what is no canonical 8-bit wave is left alone.
    EXPECT_EQ(datac::TrimTrailingSilence(wave, 5000, 1), wave);
    // A 16-bit wave with the same silent tail must come back unchanged, byte for byte.
    const std::vector<std::uint8_t> wide = datac::CanonicalWave(sound, 16);
    EXPECT_EQ(datac::TrimTrailingSilence(wide, 50, 1), wide);
}

TEST(StringChecksTest, ClipSourcesNeedAKeyOrQuotedWords)
{
    std::vector<datac::ClipSource> clips;
    datac::Diagnostics diagnostics;
    // Quoted words name the boxes they are heard with: read aloud ("with") or beside them ("beside").
    EXPECT_FALSE(datac::ParseClipSources("clips.txt",
                                         "# c\nvo_phys\\a STR_A\ndata\\wavsonl\\b \"Hi there\"\nvo_phys\\c\n"
                                         "vo_phys\\d \"Hi.\" with STR_A STR_B beside STR_C\n"
                                         "vo_phys\\e \"Hi.\" STR_A\nvo_phys\\f \"Hi.\" with STR_A beside\n",
                                         clips, diagnostics));
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_EQ(clips[0].key, "STR_A");
    EXPECT_EQ(clips[1].literal, "Hi there");
    EXPECT_TRUE(clips[1].boxes.empty());
    EXPECT_EQ(clips[2].literal, "Hi.");
    ASSERT_EQ(clips[2].boxes.size(), 3u);
    EXPECT_TRUE(clips[2].boxes[0].key == "STR_A" && clips[2].boxes[0].reads);
    EXPECT_TRUE(clips[2].boxes[1].key == "STR_B" && clips[2].boxes[1].reads);
    EXPECT_TRUE(clips[2].boxes[2].key == "STR_C" && !clips[2].boxes[2].reads);
    EXPECT_TRUE(HasMessage(diagnostics, "clips.txt:4: clip 'vo_phys\\c' needs"));
    EXPECT_TRUE(HasMessage(diagnostics, "clips.txt:6: clip 'vo_phys\\e': after its words come"));
    EXPECT_TRUE(HasMessage(diagnostics, "clips.txt:7: clip 'vo_phys\\f': after its words come"));
    // A name under vo_phys goes into the language folder. A name starting with data goes under the
    // game folder directly. Backslashes become '/', and ".wav" is appended.
    EXPECT_EQ(datac::ClipOutputPath("/g", "data_en", "vo_phys\\a"), "/g/data_en/vo_phys/a.wav");
    EXPECT_EQ(datac::ClipOutputPath("/g", "data_en", "data\\wavsonl\\b"), "/g/data/wavsonl/b.wav");
    // A name that climbs out with ".." gets no path at all.
    EXPECT_EQ(datac::ClipOutputPath("/g", "data_en", "..\\x"), "");
}

} // namespace


namespace {

TEST(SoundRecipeTest, RecipesGiveCanonicalWavesAndBadLayersAreRefused)
{
    datac::MonoSound sound;
    std::string reason;
    // Four layer kinds are combined over a first argument of 100. The colon-separated fields of
    // each layer are parsed by SynthesizeRecipe.
    ASSERT_TRUE(datac::SynthesizeRecipe(100, {"sine:440:220:0.5", "noise:0.2", "notes:600:0.3:C4,-,F#5", "decay:30"},
                                        sound, reason));
    EXPECT_EQ(sound.sampleRate, datac::EFFECT_SAMPLE_RATE);
    EXPECT_EQ(sound.samples.size(), 2205u);
    const std::vector<std::uint8_t> wave = datac::CanonicalWave(sound, 16);
    // At 16 bits each of the 2205 samples takes two bytes after the header.
    ASSERT_EQ(wave.size(), datac::WAVE_HEADER_BYTES + 2 * 2205);
    EXPECT_EQ(std::string(wave.begin(), wave.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wave.begin() + 8, wave.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(std::string(wave.begin() + 36, wave.begin() + 40), "data");

    // Reading back and resampling to the voice rate halves the samples.
    datac::MonoSound read;
    ASSERT_TRUE(datac::ReadPcmWave(wave, read, reason)) << reason;
    // Halving 2205 samples gives 1102.5, which comes out as 1102.
    EXPECT_EQ(datac::Resample(read, datac::VOICE_SAMPLE_RATE).samples.size(), 1102u);

    // A sine missing a field, an unknown layer kind, a note name that is not a letter from A to G,
    // and a sine starting at frequency 0 must each be refused.
    for (const char* bad : {"sine:440:0.5", "hum:3", "notes:100:0.5:H4", "sine:0:440:0.5"})
        EXPECT_FALSE(datac::SynthesizeRecipe(100, {bad}, sound, reason)) << bad;
    // A zero first argument with no layers is refused as well.
    EXPECT_FALSE(datac::SynthesizeRecipe(0, {}, sound, reason));
}

} // namespace
