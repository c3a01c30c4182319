// Reads the screen as the learner does: every box, field, menu and page text that tells the learner to click a
// named button ("click OK", "Click End Turn") must have that button on screen, on its box or elsewhere, at some
// frame while the text shows. Call Look() after every frame; Faults() names each text that asked for a button
// nobody could press, or for one that no box has.
// The texts that follow the blocks say whether a side blocked: each must say what the table holds when it comes.
// A text of the table of box kinds (tests/app/BoxKinds.h) must come with every button the table gives its kind, so
// the table the data check reads is held to the boxes the program builds.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

class Messagebox;
struct FormattedText;

namespace test {

class NamedButtonWatch {
public:
    // Reads the frame just finished.
    void Look();
    // Texts still up count as gone: each fault names the text's key (or its words) and the missing button.
    std::vector<std::string> Faults();

    // How many texts were read.
    std::size_t TextsChecked() const { return m_Checked.size(); }

private:
    struct Shown {
        std::u16string words;
        std::set<std::u16string> named;
        std::set<std::u16string> seen;
        // Every button of its box (or on screen, for a text of no box) in any frame it showed.
        std::set<std::u16string> buttons;
        bool alive = false;
        int frames = 0;
        // The other texts and the buttons on screen when it came.
        std::string company;
    };
    void Judge(const std::u16string& id, const Shown& shown);

    std::map<std::u16string, Shown> m_Shown;
    // Every text seen, with the buttons it names.
    std::map<std::u16string, std::set<std::u16string>> m_Checked;
    std::set<std::string> m_Faults;
};

// The button names a text asks for, by the labels given: each label that follows "click", "click on" or "press" as
// whole words (the longest such label at that place), also as "the <label> button" and after "use the", and each
// the same sentence offers after it with "or".
std::set<std::u16string> NamedButtonsIn(const std::u16string& text, const std::set<std::u16string>& labels);
// Buttons asked for in those places that no box has: capitalised words that are none of the labels, the name of
// "the ... button", and a label written in another case than its button's ("click end turn").
std::set<std::u16string> UnknownButtonsIn(const std::u16string& text, const std::set<std::u16string>& labels);
// Every button label the data set has: the texts of the button keys of the key list.
const std::set<std::u16string>& ButtonLabels();
// The words of a formatted text as drawn, a symbol run as a blank.
std::u16string FormattedWords(const FormattedText* record);
// What a box draws: its formatted text's words, else its plain text.
std::u16string BoxWords(const Messagebox& box);

} // namespace test
