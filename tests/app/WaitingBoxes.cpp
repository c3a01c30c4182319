/*
 * Reads the physical lesson's boxes that are still waiting for the learner's answer. A box counts
 * as waiting while the lesson box shows and its answer is below zero. The casting box is told
 * apart by its words matching one of six opponent-spell strings, and the payment box by its kind
 * number. AsksForTheDraw looks at any box in sight, the stack's window or the lesson box, for both
 * "draw" and "library".
 */
#include "tests/app/WaitingBoxes.h"

#include "tests/app/NamedButtons.h"

#include "engine/core/StringTable.h"
#include "gui/Messagebox.h"
#include "lessons/LessonBox.h"
#include "rules/SpellStack.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace test {

namespace {

constexpr int KIND_PAYMENT = 8;

// The lesson box while it waits for an answer.
const Messagebox* WaitingBox()
{
    const Messagebox* const box = IsLessonBoxShowing() ? GetLessonBox() : nullptr;
    return box != nullptr && box->GetAnswer() < 0 ? box : nullptr;
}

// Whether the text is the key's text with its %0 and %1 filled in: it begins and ends as the key's text does.
bool IsKeysText(std::u16string_view text, std::u16string_view key)
{
    const std::u16string_view pattern = GetString(key);
    const std::size_t first = pattern.find(u'%');
    if (first == std::u16string_view::npos)
        return text == pattern;
    const std::u16string_view head = pattern.substr(0, first);
    // The +2 skips the last '%' and the one digit after it, so "Cast %0 on %1." gives the head
    // "Cast " and the tail "."; min keeps a '%' at the very end from reaching past the string.
    const std::u16string_view tail = pattern.substr(std::min(pattern.rfind(u'%') + 2, pattern.size()));
    // The length check keeps a short text from passing when its matched head and tail would
    // overlap.
    return text.size() >= head.size() + tail.size() && text.starts_with(head) && text.ends_with(tail);
}

} // namespace

std::u16string CastingBoxWords()
{
    static constexpr std::u16string_view KEYS[] = {
        u"PHYS_STACK_OPPSPELL_COUNTER_CR", u"PHYS_STACK_OPPSPELL_UNTARGETED", u"PHYS_STACK_OPPSPELL_TARGET_SELF",
        u"PHYS_STACK_OPPSPELL_TARGET_YOU", u"PHYS_STACK_OPPSPELL_TARGET_OWN", u"PHYS_STACK_OPPSPELL_TARGET_YOUR"};
    const Messagebox* const box = WaitingBox();
    if (box == nullptr)
        return {};
    const std::u16string words = BoxWords(*box);
    // Any of the keys will do, and the words come back whole, not just the matching part.
    return std::any_of(std::begin(KEYS), std::end(KEYS), [&words](std::u16string_view key) { return IsKeysText(words, key); })
               ? words
               : std::u16string();
}

std::u16string PaymentBoxWords()
{
    const Messagebox* const box = WaitingBox();
    return box != nullptr && box->GetKindNumber() == KIND_PAYMENT ? BoxWords(*box) : std::u16string();
}

std::string LowerWords(const std::u16string& text)
{
    std::string out;
    // Each character past ASCII becomes one '?', so only ASCII phrases can be found and the text
    // keeps its length.
    for (const char16_t ch : text)
        out += static_cast<char>(ch < 128 ? std::tolower(static_cast<int>(ch)) : '?');
    return out;
}

bool AsksForTheDraw()
{
    const auto asks = [](const Messagebox* box) {
        if (box == nullptr || box->IsHidden())
            return false;
        const std::string text = LowerWords(box->GetText());
        return text.find("draw") != std::string::npos && text.find("library") != std::string::npos;
    };
    const SpellStack& stack = GetSpellStack();
    // The stack's window is checked before the lesson box, and each only while it is up.
    return (stack.IsWindowUp() && asks(stack.GetWindow())) || (IsLessonBoxShowing() && asks(GetLessonBox()));
}

} // namespace test
