/*
 * Parses the list of string keys that callers look up, each with marks saying what its text may
 * hold, and checks compiled string entries against that list. ParseKeyList turns each line into a
 * ListedKey, with marks parsed into bit sets and flags. CheckEntries matches every entry to its
 * listed key, or a "FMT_" entry to its unprefixed key when that key is marked altfmt. CheckText
 * then runs either the printf check or the placeholder check, followed by the formatted-language,
 * advice-length and max-length checks. Faults are gathered as strings and reported at the entry's
 * source line; listed keys with no entry only go to the optional missing list.
 */
#include "tools/StringKeyList.h"

#include "tools/SourceText.h"
#include "tools/Utf16Text.h"

#include "platform/Platform.h"

#include <map>

namespace datac {

namespace {

// Entry keys starting with this are treated as formatted text, and CheckEntries strips it to look
// up an altfmt key.
constexpr std::string_view FORMATTED_PREFIX = "FMT_";
// Each of these ends a symbol run and a word inside formatted text.
constexpr std::u16string_view STYLE_MARKERS = u"~*^|\\";
// Besides placeholders, these are the only characters a '#' symbol run may hold.
constexpr std::u16string_view SYMBOL_LETTERS = u"WUBRG12345678XT_";

bool IsDigit(char16_t ch)
{
    return ch >= u'0' && ch <= u'9';
}

// Only blanks and tabs separate words, and a run of them counts as one separator, so a line of
// blanks yields no words.
std::vector<std::string> SplitWords(std::string_view line)
{
    std::vector<std::string> words;
    std::size_t pos = 0;
    while (pos < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t", pos);
        if (start == std::string_view::npos)
            break;
        const std::size_t end = line.find_first_of(" \t", start);
        words.emplace_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        pos = end == std::string_view::npos ? line.size() : end;
    }
    return words;
}

// Sets the fields of wanted that the mark names and returns false for an unknown mark. For
// example, "%3n" sets bit 8 in counts and in required, "%3n?" sets it in counts and optional, and
// "%3?" sets it in optional only.
bool ParseMark(const std::string& mark, ListedKey& wanted)
{
    if (mark == "%d" || mark == "%s") {
        wanted.printfConversion = mark[1];
        return true;
    }
    // Only one digit is read after '%', so placeholder bits run from 0 to 9.
    if (mark.size() >= 2 && mark[0] == '%' && mark[1] >= '0' && mark[1] <= '9') {
        const unsigned bit = 1u << (mark[1] - '0');
        std::string_view rest = std::string_view(mark).substr(2);
        if (rest.starts_with('n')) {
            wanted.counts |= bit;
            rest.remove_prefix(1);
        }
        if (rest.empty()) {
            wanted.required |= bit;
            return true;
        }
        if (rest == "?") {
            wanted.optional |= bit;
            return true;
        }
        return false;
    }
    if (mark == "fmtlang") {
        wanted.formattedLanguage = true;
        return true;
    }
    if (mark == "advice") {
        wanted.advice = true;
        return true;
    }
    if (mark == "altfmt") {
        wanted.alternativeFormatted = true;
        return true;
    }
    // "max=40" stores 40; "max=0" stores 0 but is rejected, and any non-digit rejects the mark.
    if (mark.starts_with("max=") && mark.size() > 4) {
        std::size_t value = 0;
        for (std::size_t i = 4; i < mark.size(); ++i) {
            if (mark[i] < '0' || mark[i] > '9')
                return false;
            value = value * 10 + static_cast<std::size_t>(mark[i] - '0');
        }
        wanted.maxLength = value;
        return value > 0;
    }
    return false;
}

// Every '%' is counted, so "%d%%" (two) and "100%" (one with no conversion after it) are both
// faults, while "%d cards" with conversion 'd' passes.
void CheckPrintf(const ListedKey& wanted, std::u16string_view text, std::vector<std::string>& faults)
{
    std::size_t percents = 0;
    bool conversionFound = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'%')
            continue;
        ++percents;
        conversionFound = conversionFound || (i + 1 < text.size() && text[i + 1] == wanted.printfConversion);
    }
    // Leaving the one argument out is harmless; any other conversion would read an argument that is not there.
    if (percents > 1 || (percents == 1 && !conversionFound))
        faults.push_back(std::string("may hold one '%") + wanted.printfConversion + "' and no other '%'");
}

bool IsLetter(char16_t ch)
{
    return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z');
}

// The word after a count, when it is an English plural ("lands", "cards", "times"): with the count 1 it reads
// wrong. Words ending in "ss", "us" or "is" are no plurals.
std::u16string PluralAfter(std::u16string_view text, std::size_t after)
{
    // The word must follow the placeholder after exactly one blank and is cut at the first
    // non-letter, so "%1 lands." gives "lands".
    if (after >= text.size() || text[after] != u' ')
        return {};
    std::size_t end = after + 1;
    while (end < text.size() && IsLetter(text[end]))
        ++end;
    const std::u16string_view word = text.substr(after + 1, end - after - 1);
    // "cards" counts as a plural ('d' before the 's'), while "bonus", "class" and "axis" do not,
    // and words under three letters are never plurals.
    if (word.size() < 3 || word.back() != u's')
        return {};
    const char16_t before = word[word.size() - 2];
    if (before == u's' || before == u'u' || before == u'i')
        return {};
    return std::u16string(word);
}

// Collects every %n used into a bit set, reports each '%' not followed by a digit, then compares
// the set with the required and optional marks.
void CheckPlaceholders(const ListedKey& wanted, std::u16string_view text, std::vector<std::string>& faults)
{
    unsigned used = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'%')
            continue;
        if (i + 1 >= text.size() || !IsDigit(text[i + 1])) {
            faults.push_back("a '%' that is no placeholder would be shown as it stands");
            continue;
        }
        const int n = text[i + 1] - u'0';
        used |= 1u << n;
        // Skips the digit so that "%1%2" is read as two placeholders.
        ++i;
        // Only placeholders marked as counts are checked, so "%1 cards" faults only when %1
        // carries the n mark.
        if ((wanted.counts & (1u << n)) != 0) {
            const std::u16string plural = PluralAfter(text, i + 1);
            if (!plural.empty())
                faults.push_back("reads '1 " + plat::ToUtf8(plural) + "' when its count %" + std::to_string(n) +
                                 " is 1");
        }
    }
    for (int n = 0; n < MAX_PLACEHOLDERS; ++n) {
        const unsigned bit = 1u << n;
        if ((used & bit) != 0 && ((wanted.required | wanted.optional) & bit) == 0)
            faults.push_back("shows %" + std::to_string(n) + ", which no caller fills");
        if ((used & bit) == 0 && (wanted.required & bit) != 0)
            faults.push_back("leaves out %" + std::to_string(n) + ", which it must show");
    }
}

// Symbol runs ('#' to the next blank) may hold only symbol letters and placeholders, and every segment
// (a word) fits its record.
void CheckFormattedLanguage(std::u16string_view text, std::vector<std::string>& faults)
{
    // inSymbols is true from a '#' until a blank or style marker; wordLength counts units since
    // the last break.
    bool inSymbols = false;
    std::size_t wordLength = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i];
        if (ch == u' ' || ch == u'\r' || ch == u'\n' || ch == u'\t') {
            inSymbols = false;
            wordLength = 0;
            continue;
        }
        if (ch == u'#') {
            inSymbols = true;
            wordLength = 0;
            continue;
        }
        if (STYLE_MARKERS.find(ch) != std::u16string_view::npos) {
            if (inSymbols)
                faults.push_back("a symbol run must end with a blank before the next marker");
            inSymbols = false;
            wordLength = 0;
            continue;
        }
        if (inSymbols) {
            // A placeholder, or the one "%s" of a printf format, fills the run in later.
            if (ch == u'%' && i + 1 < text.size() && (IsDigit(text[i + 1]) || text[i + 1] == u's')) {
                ++i;
                continue;
            }
            if (SYMBOL_LETTERS.find(ch) == std::u16string_view::npos) {
                faults.push_back("symbol run holds '" + plat::ToUtf8(std::u16string(1, ch)) +
                                 "', which is no mana symbol");
                // Leaving the run after the first bad character reports each run at most once.
                inSymbols = false;
            }
            continue;
        }
        // The comparison is for equality with the limit plus one, so a long word is reported once,
        // when it first goes over the limit, not for every unit after.
        if (++wordLength == MAX_SEGMENT_UNITS + 1)
            faults.push_back("a word longer than " + std::to_string(MAX_SEGMENT_UNITS) + " units");
    }
}

} // namespace

bool ParseKeyList(std::string_view listName, std::string_view text, std::vector<ListedKey>& out,
                  Diagnostics& diagnostics)
{
    // Success means no message was added here, so errors from earlier steps do not make this call
    // fail.
    const std::size_t errorsBefore = diagnostics.Messages().size();
    // Maps each key to the line it first appeared on, for the duplicate message.
    std::map<std::string, int> seen;
    int number = 0;
    std::string_view line;
    while (NextSourceLine(text, line)) {
        ++number;
        const std::vector<std::string> words = SplitWords(line);
        // A line whose first word starts with '#' is a comment.
        if (words.empty() || words[0].starts_with('#'))
            continue;
        ListedKey wanted;
        wanted.key = words[0];
        wanted.line = number;
        for (std::size_t i = 1; i < words.size(); ++i) {
            // An unknown mark is reported, but the key is still kept with its other marks.
            if (!ParseMark(words[i], wanted))
                diagnostics.Error(listName, number, "unknown mark '" + words[i] + "'");
        }
        const auto [first, isNew] = seen.emplace(wanted.key, number);
        if (!isNew)
            diagnostics.Error(listName, number,
                              "key '" + wanted.key + "' listed twice (first at line " + std::to_string(first->second) +
                                  ")");
        // A duplicate key is appended as well, after its error.
        out.push_back(std::move(wanted));
    }
    return diagnostics.Messages().size() == errorsBefore;
}

bool ShippedKeyList(std::vector<ListedKey>& out, Diagnostics& diagnostics)
{
    // The list text is compiled in, and the name given here is used only to label messages.
    return ParseKeyList("tools/StringKeys.txt", STRING_KEY_TABLE, out, diagnostics);
}

void CheckText(const ListedKey& wanted, bool formatted, std::u16string_view text, std::vector<std::string>& faults)
{
    // A printf key gets only the '%' format check; its text is not checked for %n placeholders.
    if (wanted.printfConversion != 0)
        CheckPrintf(wanted, text, faults);
    else
        CheckPlaceholders(wanted, text, faults);
    if (formatted || wanted.formattedLanguage)
        CheckFormattedLanguage(text, faults);
    // Estimates the longest shown length: each %n counts as MAX_CARD_NAME_UNITS and every other
    // unit counts as 1. For example, "Play %1 now" counts 9 units plus one card name.
    if (wanted.advice) {
        std::size_t filled = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const bool placeholder = text[i] == u'%' && i + 1 < text.size() && IsDigit(text[i + 1]);
            filled += placeholder ? MAX_CARD_NAME_UNITS : 1;
            i += placeholder ? 1 : 0;
        }
        if (filled > MAX_ADVICE_UNITS)
            faults.push_back("may grow to " + std::to_string(filled) + " characters with the longest card names; " +
                             "the advice box holds " + std::to_string(MAX_ADVICE_UNITS));
    }
    // The length is counted in UTF-16 units, not bytes.
    if (wanted.maxLength != 0 && text.size() > wanted.maxLength)
        faults.push_back("is " + std::to_string(text.size()) + " characters long; at most " +
                         std::to_string(wanted.maxLength) + " fit");
}

void CheckEntries(const std::vector<ListedKey>& wantedKeys, const std::vector<StringEntry>& entries,
                  Diagnostics& diagnostics, std::vector<std::string>* missing)
{
    // Where a key is listed twice, emplace keeps the first one, so checks use its marks.
    std::map<std::string, const ListedKey*, std::less<>> byKey;
    for (const ListedKey& wanted : wantedKeys)
        byKey.emplace(wanted.key, &wanted);
    std::map<std::string, const StringEntry*, std::less<>> byEntry;
    for (const StringEntry& entry : entries)
        byEntry.emplace(entry.keyUtf8, &entry);

    for (const StringEntry& entry : entries) {
        const bool formatted = entry.keyUtf8.starts_with(FORMATTED_PREFIX);
        auto wanted = byKey.find(entry.keyUtf8);
        // An unlisted "FMT_X" entry falls back to "X" only when X is marked altfmt; otherwise it
        // is reported as unknown.
        if (wanted == byKey.end() && formatted) {
            wanted = byKey.find(entry.keyUtf8.substr(FORMATTED_PREFIX.size()));
            if (wanted != byKey.end() && !wanted->second->alternativeFormatted)
                wanted = byKey.end();
        }
        if (wanted == byKey.end()) {
            diagnostics.Error(entry.sourceName, entry.line,
                              "no caller looks up '" + entry.keyUtf8 + "' (add it to the key list if one does)");
            continue;
        }
        std::vector<std::string> faults;
        CheckText(*wanted->second, formatted, entry.text, faults);
        for (const std::string& fault : faults)
            diagnostics.Error(entry.sourceName, entry.line, "text of '" + entry.keyUtf8 + "' " + fault);
    }

    // For each listed key, reports a key authored both plain and as "FMT_" at the formatted entry,
    // and records a key with neither form only when the caller asks for missing.
    for (const ListedKey& wanted : wantedKeys) {
        const bool plain = byEntry.contains(wanted.key);
        const bool asFormatted = wanted.alternativeFormatted && byEntry.contains(std::string(FORMATTED_PREFIX) + wanted.key);
        if (plain && asFormatted) {
            const StringEntry& entry = *byEntry.find(std::string(FORMATTED_PREFIX) + wanted.key)->second;
            diagnostics.Error(entry.sourceName, entry.line,
                              "'" + wanted.key + "' is authored both plain and formatted; the plain one would win");
        }
        if (!plain && !asFormatted && missing != nullptr)
            missing->push_back(wanted.key);
    }
}

} // namespace datac
