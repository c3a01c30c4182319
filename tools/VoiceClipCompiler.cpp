/*
 * Builds the voice clip wave files from the voice sources and the compiled string table. ReadText
 * and ParseClipSources turn each source line into a ClipSource. CompileVoiceClips then checks the
 * clips against the clip list and the string table and works out each clip's words with
 * SpokenWords. It names a cache file from a hash of the voice settings and those words, and queues
 * a SpeakJob for each cache file that does not exist yet. SpeakAll runs the jobs on worker threads
 * that call espeak-ng through the shell; each job writes only its own failure field, and the
 * failures are read only after every thread has joined. Each clip's output file is then copied
 * from its cache file.
 */
#include "tools/VoiceClipCompiler.h"

#include "tools/OutputFile.h"
#include "tools/SourceText.h"
#include "tools/Utf16Text.h"
#include "tools/WaveData.h"

#include "platform/Platform.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

namespace datac {

namespace {

// Part of every cache name: a change of voice or of the conversion speaks every clip again.
constexpr std::string_view VOICE_SETTINGS = "espeak-ng -v en-us -s 155 -p 45 | 11025 Hz 8-bit mono v1";
// The cache name hashes VOICE_SETTINGS, not this command. A change here that VOICE_SETTINGS does
// not repeat would leave old speech in the cache under the same names.
constexpr char SPEAK_COMMAND[] = "espeak-ng -v en-us -s 155 -p 45";
// Only a key with this prefix has its text spoken as formatted text; quoted words and other keys
// are spoken as plain text.
constexpr std::string_view FORMATTED_PREFIX = "FMT_";
constexpr std::string_view WAVE_EXTENSION = ".wav";
// 8-bit samples this close to the midpoint count as silence.
constexpr int SILENCE_THRESHOLD = 1;
// Characters that would need more than double quotes in a shell command.
constexpr std::string_view SHELL_UNSAFE = "\"$`\\";

// Maps one symbol of a '#' run to the word espeak-ng is given for it.
struct SymbolWord {
    char16_t symbol;
    const char* word;
};

// A symbol this table lacks is dropped from the spoken words, so "#2Q" is spoken as " two ".
const SymbolWord SYMBOL_WORDS[] = {
    {u'W', "white"}, {u'U', "blue"}, {u'B', "black"}, {u'R', "red"},   {u'G', "green"},
    {u'1', "one"},   {u'2', "two"},  {u'3', "three"}, {u'4', "four"},  {u'5', "five"},
    {u'6', "six"},   {u'7', "seven"}, {u'8', "eight"}, {u'X', "X"},     {u'T', "tap"},
};

// 64-bit FNV-1a. Each byte is xored in and then multiplied by the prime, with unsigned wraparound
// mod 2^64. Empty text gives the starting value unchanged.
std::uint64_t Fnv1a(std::string_view text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const char ch : text) {
        hash ^= static_cast<unsigned char>(ch);
        hash *= 1099511628211ull;
    }
    return hash;
}

// Sixteen digits and the terminator fill the 17-byte buffer exactly; leading zeros are kept, so
// every cache name has the same length.
std::string Hex(std::uint64_t value)
{
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(value));
    return buffer;
}

// Each known symbol adds a blank and its word, and one blank closes the run, so "2U" gives " two
// blue " and never runs into the words around it. SpokenWords collapses the doubled blanks later.
std::u16string SymbolRunWords(std::u16string_view run)
{
    std::u16string words;
    for (const char16_t ch : run) {
        for (const SymbolWord& entry : SYMBOL_WORDS) {
            if (entry.symbol == ch) {
                words += u' ';
                words += plat::FromUtf8(entry.word);
            }
        }
    }
    return words + u' ';
}

// The bytes are taken as they are, without decoding; an unreadable file is reported at its path.
bool ReadText(const std::string& path, std::string& out, Diagnostics& diagnostics)
{
    std::vector<std::uint8_t> bytes;
    if (!plat::ReadFileBytes(plat::FromUtf8(path), bytes)) {
        diagnostics.Error(path, "cannot be read");
        return false;
    }
    out.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return true;
}

// Any result but Failed counts as success, so a file left as it was is not an error.
bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    return WriteIfChanged(path, bytes) != WriteResult::Failed;
}

// failure stays empty when the cache file was written.
struct SpeakJob {
    std::string words;
    std::string cachePath;
    std::string failure;
};

// Speaks one job into its cache file; runs on a worker thread and touches nothing shared but the job.
void Speak(SpeakJob& job)
{
    // The words go through a text file beside the cache file, not on the command line, so only
    // paths must be quoted. Both temporary files are removed whether or not speaking worked.
    const std::string textPath = job.cachePath + ".txt";
    const std::string rawPath = job.cachePath + ".espeak.wav";
    if (!WriteBytes(textPath, std::vector<std::uint8_t>(job.words.begin(), job.words.end()))) {
        job.failure = "cannot write " + textPath;
        return;
    }
    // The paths sit inside double quotes. Only the cache folder part can hold shell characters,
    // and CompileVoiceClips rejects those before any job runs.
    const std::string command =
        std::string(SPEAK_COMMAND) + " -f \"" + textPath + "\" -w \"" + rawPath + "\" 2>/dev/null";
    const int status = std::system(command.c_str());
    std::vector<std::uint8_t> raw;
    // The raw wave is read only when the command exited with status 0.
    const bool read = status == 0 && plat::ReadFileBytes(plat::FromUtf8(rawPath), raw);
    plat::RemoveFile(plat::FromUtf8(textPath));
    plat::RemoveFile(plat::FromUtf8(rawPath));
    if (!read) {
        job.failure = "espeak-ng could not speak it (is espeak-ng installed? scripts/setup.sh installs it)";
        return;
    }
    MonoSound sound;
    std::string reason;
    if (!ReadPcmWave(raw, sound, reason)) {
        job.failure = "espeak-ng gave an unusable wave: " + reason;
        return;
    }
    if (sound.samples.empty()) {
        job.failure = "espeak-ng gave no sound";
        return;
    }
    // The cache keeps the resampled 8-bit wave, so a later run copies it without converting again.
    if (!WriteBytes(job.cachePath, CanonicalWave(Resample(sound, VOICE_SAMPLE_RATE), 8)))
        job.failure = "cannot write " + job.cachePath;
}

// Uses at least two workers even when hardware_concurrency reports 0, and never more threads than
// jobs, so an empty list starts none. Each thread takes indexes from the atomic counter, so each
// job is spoken by exactly one thread. The vector must not change size while the threads run.
void SpeakAll(std::vector<SpeakJob>& jobs)
{
    const unsigned workers = std::max(2u, std::thread::hardware_concurrency());
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < std::min<std::size_t>(workers, jobs.size()); ++i) {
        threads.emplace_back([&jobs, &next] {
            for (std::size_t index = next++; index < jobs.size(); index = next++)
                Speak(jobs[index]);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
}

// Each byte is lowered on its own and passed through unsigned char, so bytes above 127 never reach
// tolower as negative values.
std::string Lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char ch) { return static_cast<char>(std::tolower(static_cast<unsigned char>(ch))); });
    return text;
}

// Source clip names lack ".wav" while listed names have it, so the extension is added before
// comparing, and both sides are lowered. A listed clip with no source is reported at the list; a
// source clip nobody lists is reported at its source line.
void CheckAgainstList(const std::vector<ClipSource>& clips, const std::vector<std::string>& required,
                      const std::string& listName, Diagnostics& diagnostics)
{
    std::set<std::string> defined;
    for (const ClipSource& clip : clips)
        defined.insert(Lowered(clip.clip) + std::string(WAVE_EXTENSION));
    std::set<std::string> listed;
    for (const std::string& name : required) {
        listed.insert(Lowered(name));
        if (!defined.contains(Lowered(name)))
            diagnostics.Error(listName, "the program plays '" + name + "', but no voice source gives its words");
    }
    for (const ClipSource& clip : clips) {
        if (!listed.contains(Lowered(clip.clip) + std::string(WAVE_EXTENSION)))
            diagnostics.Error(clip.sourceName, clip.line,
                              "clip '" + clip.clip + "' is played by nobody (add it to the clip list if it is)");
    }
}

} // namespace

// Names are trimmed, and blank and '#' lines are skipped. Names are appended to out without
// clearing it or checking duplicates. The result is false only when the file cannot be read.
bool ReadClipList(const std::string& path, std::vector<std::string>& out, Diagnostics& diagnostics)
{
    std::string text;
    if (!ReadText(path, text, diagnostics))
        return false;
    std::string_view rest = text;
    std::string_view line;
    while (NextSourceLine(rest, line)) {
        const std::string name = TrimBlanks(line);
        if (!name.empty() && !name.starts_with('#'))
            out.push_back(name);
    }
    return true;
}

namespace {

// "with KEY... beside KEY...": each key takes the word before it; a word without keys, or a key without a word, is
// not a declaration.
bool ParseClipBoxes(const std::string& text, std::vector<ClipBox>& boxes)
{
    // reads stays unset until the first keyword, so a key before any keyword fails. keyless is
    // true right after a keyword, so two keywords in a row, or one at the end, fails. "with A B
    // beside C" gives A and B read aloud and C beside. Empty text succeeds with no boxes. A word
    // holding '"' fails, which catches a second quoted string. Boxes added before a failure stay
    // in the vector; the caller then drops the whole clip.
    std::istringstream words(text);
    std::optional<bool> reads;
    bool keyless = false;
    for (std::string word; words >> word;) {
        if (word == "with" || word == "beside") {
            if (keyless)
                return false;
            reads = word == "with";
            keyless = true;
            continue;
        }
        if (!reads || word.find('"') != std::string::npos)
            return false;
        boxes.push_back({word, *reads});
        keyless = false;
    }
    return !keyless;
}

} // namespace

// The result compares the message count before and after, so any message this call adds makes it
// false. The line count includes comment and blank lines, so reported numbers match the file.
bool ParseClipSources(std::string_view sourceName, std::string_view text, std::vector<ClipSource>& out,
                      Diagnostics& diagnostics)
{
    const std::size_t errorsBefore = diagnostics.Messages().size();
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    int number = 0;
    std::string_view line;
    while (NextSourceLine(text, line)) {
        ++number;
        const std::string trimmed = TrimBlanks(line);
        if (trimmed.empty() || trimmed.starts_with('#'))
            continue;
        const std::size_t split = trimmed.find_first_of(" \t");
        ClipSource clip;
        clip.sourceName = std::string(sourceName);
        clip.line = number;
        clip.clip = trimmed.substr(0, split);
        const std::string rest = split == std::string::npos ? std::string() : TrimBlanks(trimmed.substr(split));
        // A closing quote is looked for only when rest starts with one. For `"Tap it" with K`, the
        // literal is Tap it and the boxes come from ` with K`. Otherwise rest is a key only if it
        // is a single word with no quote; an unclosed quote or several bare words leaves both
        // empty and is reported below.
        const std::size_t close = rest.size() >= 2 && rest.front() == '"' ? rest.find('"', 1) : std::string::npos;
        if (close != std::string::npos)
            clip.literal = rest.substr(1, close - 1);
        else if (!rest.empty() && rest.find_first_of(" \t\"") == std::string::npos)
            clip.key = rest;
        // Quoted words made only of blanks count as no words.
        if (clip.key.empty() && TrimBlanks(clip.literal).empty()) {
            diagnostics.Error(sourceName, number, "clip '" + clip.clip + "' needs a string key or words in quotes");
            continue;
        }
        // Boxes are parsed only for quoted words; a key clip cannot have any, since its rest holds
        // no blank.
        if (close != std::string::npos && !ParseClipBoxes(rest.substr(close + 1), clip.boxes)) {
            diagnostics.Error(sourceName, number,
                              "clip '" + clip.clip + "': after its words come \"with\" or \"beside\" and the keys of "
                                                     "the boxes it is heard with");
            continue;
        }
        out.push_back(std::move(clip));
    }
    return diagnostics.Messages().size() == errorsBefore;
}

// The first pass flattens the text in UTF-16, and the second collapses blanks in UTF-8. Formatted
// "Pay #2U now." becomes "Pay  two blue  now.", then "Pay two blue now.".
std::string SpokenWords(std::u16string_view text, bool formatted)
{
    std::u16string flat;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i];
        if (ch == u'\r' || ch == u'\n' || ch == u'\t') {
            flat.push_back(u' ');
        } else if (formatted && (ch == u'~' || ch == u'*' || ch == u'^')) {
            continue;
        } else if (formatted && (ch == u'|' || ch == u'\\')) {
            flat.push_back(u' ');
        } else if (formatted && ch == u'#') {
            // The run ends at a blank or a marker. i is set to the run's last character, so the
            // loop's ++i resumes at the character that stopped it, which is then handled as usual.
            std::size_t end = i + 1;
            while (end < text.size() && text[end] != u' ' && std::u16string_view(u"~*^|\\").find(text[end]) ==
                                                                 std::u16string_view::npos)
                ++end;
            flat += SymbolRunWords(text.substr(i + 1, end - i - 1));
            i = end - 1;
        } else {
            flat.push_back(ch);
        }
    }
    std::string words;
    bool blank = true;
    // Only ASCII space is a blank here, since tabs and line breaks are already spaces. blank
    // starts true, so leading blanks are dropped; TrimBlanks removes a trailing one.
    for (const char ch : plat::ToUtf8(flat)) {
        const bool isBlank = ch == ' ';
        if (isBlank && blank)
            continue;
        words.push_back(ch);
        blank = isBlank;
    }
    return TrimBlanks(words);
}

// "Tap the card" is a fragment; "Done." and empty words are not.
bool IsFragment(std::string_view words)
{
    return !words.empty() && std::string_view(".!?").find(words.back()) == std::string_view::npos;
}

// A name with '/', "..", or a trailing backslash is refused. "vo_phys\basic_intro01" with language
// folder "en" gives install/en/vo_phys/basic_intro01.wav. "DATA\x" stays under the install folder
// with its case kept, because only the comparison is lowered.
std::string ClipOutputPath(const std::string& installFolder, const std::string& languageFolder,
                           const std::string& clip)
{
    if (clip.empty() || clip.find('/') != std::string::npos || clip.find("..") != std::string::npos ||
        clip.ends_with('\\'))
        return {};
    std::string relative = clip;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    const std::string lower = Lowered(relative.substr(0, 5));
    // As the voice queue resolves it: "data\" is the install folder's, anything else the language folder's.
    if (lower != "data/")
        relative = languageFolder + "/" + relative;
    return installFolder + "/" + relative + std::string(WAVE_EXTENSION);
}

bool CompileVoiceClips(const std::vector<std::string>& sourcePaths, const std::vector<StringEntry>& strings,
                       const std::string& installFolder, const std::string& languageFolder,
                       const std::string& cacheFolder, Diagnostics& diagnostics, VoiceRun* run,
                       const std::vector<std::string>* required)
{
    const std::size_t errorsBefore = diagnostics.Messages().size();
    std::vector<ClipSource> clips;
    for (const std::string& path : sourcePaths) {
        std::string text;
        if (ReadText(path, text, diagnostics))
            ParseClipSources(path, text, clips, diagnostics);
    }
    // The list check runs before the cache-folder checks, so its errors appear even when
    // compilation stops there.
    if (required != nullptr)
        CheckAgainstList(clips, *required, "data/lists/voice-clips.txt", diagnostics);
    if (cacheFolder.find_first_of(SHELL_UNSAFE) != std::string::npos) {
        diagnostics.Error(cacheFolder, "the voice cache folder's path may not hold '\"', '$', '`' or '\\'");
        return false;
    }
    if (!plat::MakeDirectories(plat::FromUtf8(cacheFolder))) {
        diagnostics.Error(cacheFolder, "cannot be created");
        return false;
    }

    // std::less<> lets find take a key without building a std::string. emplace keeps the first
    // entry when a key repeats.
    std::map<std::string, const StringEntry*, std::less<>> byKey;
    for (const StringEntry& entry : strings)
        byKey.emplace(entry.keyUtf8, &entry);

    struct Output {
        const ClipSource* source;
        std::string path;
        std::string cachePath;
        bool fragment;
    };
    std::vector<Output> outputs;
    // Names are keyed lowered, so names differing only in case collide; the first definition wins.
    std::map<std::string, const ClipSource*> seen;
    std::set<std::string> queued;
    std::vector<SpeakJob> jobs;
    for (const ClipSource& clip : clips) {
        const auto [first, isNew] = seen.emplace(Lowered(clip.clip), &clip);
        if (!isNew) {
            diagnostics.Error(clip.sourceName, clip.line,
                              "clip '" + clip.clip + "' is defined twice (first at " + first->second->sourceName +
                                  ":" + std::to_string(first->second->line) + "; names differing in case are one file)");
            continue;
        }
        const std::string path = ClipOutputPath(installFolder, languageFolder, clip.clip);
        if (path.empty()) {
            diagnostics.Error(clip.sourceName, clip.line, "clip name '" + clip.clip + "' is not a usable path");
            continue;
        }
        // A missing box is reported, but the clip is still made.
        for (const ClipBox& box : clip.boxes) {
            if (!byKey.contains(box.key))
                diagnostics.Error(clip.sourceName, clip.line,
                                  "clip '" + clip.clip + "' is heard with the box '" + box.key +
                                      "', which no text of the string table has");
        }
        std::u16string text = plat::FromUtf8(clip.literal);
        if (!clip.key.empty()) {
            const auto entry = byKey.find(clip.key);
            if (entry == byKey.end()) {
                diagnostics.Error(clip.sourceName, clip.line,
                                  "clip '" + clip.clip + "': no text has the key '" + clip.key + "'");
                continue;
            }
            text = entry->second->text;
        }
        // This applies to key texts and quoted words alike.
        if (text.find(u'%') != std::u16string::npos) {
            diagnostics.Error(clip.sourceName, clip.line,
                              "clip '" + clip.clip + "': its words hold a placeholder, which a recording cannot "
                                                     "say; give the words to speak in quotes");
            continue;
        }
        // Clips with identical words share one cache file. queued makes sure only one job writes
        // that file and its temporary files, so jobs can be fewer than outputs.
        const std::string words = SpokenWords(text, clip.key.starts_with(FORMATTED_PREFIX));
        const std::string cachePath =
            cacheFolder + "/" + Hex(Fnv1a(std::string(VOICE_SETTINGS) + "\n" + words)) + std::string(WAVE_EXTENSION);
        outputs.push_back({&clip, path, cachePath, IsFragment(words)});
        if (!plat::IsReadable(plat::FromUtf8(cachePath)) && queued.insert(cachePath).second)
            jobs.push_back({words, cachePath, {}});
    }

    // Runs only after all outputs are gathered; failures are read after every thread has joined.
    SpeakAll(jobs);
    std::map<std::string, std::string> failures;
    for (const SpeakJob& job : jobs) {
        if (!job.failure.empty())
            failures.emplace(job.cachePath, job.failure);
    }

    // A failed shared cache file is reported once for each clip that uses it.
    for (const Output& output : outputs) {
        const auto failure = failures.find(output.cachePath);
        if (failure != failures.end()) {
            diagnostics.Error(output.source->sourceName, output.source->line,
                              "clip '" + output.source->clip + "' cannot be made: " + failure->second);
            continue;
        }
        std::vector<std::uint8_t> bytes;
        if (!plat::ReadFileBytes(plat::FromUtf8(output.cachePath), bytes)) {
            diagnostics.Error(output.cachePath, "cannot be read");
            continue;
        }
        // Only the output copy is trimmed, so the cache keeps the full clip. At 11025 Hz the 50 ms
        // tail is 551 samples, after integer division.
        if (output.fragment)
            bytes = TrimTrailingSilence(bytes, VOICE_SAMPLE_RATE * FRAGMENT_TAIL_MS / 1000, SILENCE_THRESHOLD);
        if (WriteIfChanged(output.path, bytes) == WriteResult::Failed)
            diagnostics.Error(output.path, "cannot be written");
    }
    // spoken counts distinct uncached word sets, including those that failed.
    if (run != nullptr) {
        run->clips = outputs.size();
        run->spoken = jobs.size();
    }
    // The result is false when any message was added during the run, including parse and
    // list-check messages.
    return diagnostics.Messages().size() == errorsBefore;
}

} // namespace datac
